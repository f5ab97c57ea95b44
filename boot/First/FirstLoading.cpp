/*
 * Builds the loading screen from its template and drives its bar, texts, background and callbacks.
 * The constructor runs Create, which finds the elements, hooks the slider and fills in the texts
 * from the configuration. Progress calls only move the slider; its value-changed listener then
 * updates the percentage and the marker and fires the end callback at 1. Elements are held as Refs
 * and tested at use, so a missing one costs its own part and not the screen. Listeners test _life
 * before touching the instance, and OnDestroy resets it first.
 */
#include "boot/First/FirstLoading.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/anim/TweenManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/java/AndroidJava.h"
#include "engine/java/JavaRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/SceneObjectUtil.h"
#include "resources/Loader/Theme/QyImageUtil.h"

namespace Qy {

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;

constexpr const char* kTemplate = "FirstLoading/Templates/FirstLoading";
constexpr const char* kTextureFolder = "FirstRes/Texture/";
constexpr int32_t kSortingOrder = 30000;
// The marker runs along the 620-unit bar, from its left end at -326.
constexpr float kBarLength = 620;
constexpr float kBarStart = -326;
constexpr float kMarkerY = 13;
// Window mode "never": the window stays out of the cutout area.
constexpr int32_t kCutoutModeNever = 2;
// Android windows have the layoutInDisplayCutoutMode attribute from this API level on.
constexpr int32_t kCutoutApiLevel = 28;

// The dynamic_cast gives null both for a missing child and for a component of another type. Either
// way a warning is logged and an empty Ref returned, which the callers treat as an absent element.
template <class T>
engine::Ref<T> FindComponent(engine::Transform* root, const char* name, const char* typeName) {
    auto* found = dynamic_cast<T*>(SceneObjectUtil::GetChildComponent(root, name, typeName));
    if (!found) GLog::Warning(fmt::format("FirstLoading: no {} \"{}\" in the template", typeName, name));
    return engine::Ref<T>(found);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

// The number after the first "API-" (any case) that a digit follows, as the pattern "API-(\d+)"
// finds it; 0 when there is none or it does not fit.
int32_t ApiLevel(std::string_view osText) {
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // The bound keeps at + 4 inside the text, so all five characters tested below exist. In
    // "Android OS 9 / API-28" the first A fails on the n after it, and the match at "API-" reads
    // 2, then 28.
    for (size_t at = 0; at + 4 < osText.size(); ++at) {
        if (lower(osText[at]) != 'a' || lower(osText[at + 1]) != 'p' || lower(osText[at + 2]) != 'i' ||
            osText[at + 3] != '-' || !isDigit(osText[at + 4])) {
            continue;
        }
        int64_t level = 0;
        for (size_t i = at + 4; i < osText.size() && isDigit(osText[i]); ++i) {
            level = level * 10 + (osText[i] - '0');
            // Checked after each digit, so the 64-bit value cannot overflow however long the
            // digits run. The 0 returned is below kCutoutApiLevel, so the cutout step is skipped.
            if (level > std::numeric_limits<int32_t>::max()) return 0;
        }
        return static_cast<int32_t>(level);
    }
    return 0;
}

// A handle the platform gave, or the failure that it gave none.
engine::AndroidJavaObject Required(engine::AndroidJavaObject object, const char* call) {
    // The exception ends the cutout steps and is turned into a warning by AdaptAbnormalScreen.
    if (object.IsNull()) throw std::runtime_error(std::string(call) + " gave null");
    return object;
}

}  // namespace

FirstLoading::FirstLoading() { Create(); }

FirstLoading::~FirstLoading() = default;

// If the template cannot be loaded or instantiated, the Refs stay empty and the later calls leave
// the screen alone. An end callback can still be stored then, but without a bar nothing fires it.
void FirstLoading::Create() {
    const auto prefab = engine::Resources::LoadTemplate(kTemplate);
    if (!prefab) {
        GLog::Error(std::string("FirstLoading: no template ") + kTemplate);
        return;
    }
    engine::GameObject* uiRoot = engine::GameObject::Find("UIRoot");
    if (!uiRoot) GLog::Warning("FirstLoading: no scene object UIRoot; the screen is built at the scene's root");
    engine::GameObject* obj = prefab->Instantiate(uiRoot ? uiRoot->GetTransform() : nullptr);
    if (!obj) return;
    _obj = obj;
    engine::Transform* transform = obj->GetTransform();
    transform->SetLocalPosition(engine::Vector3(0, 0, 0));
    transform->SetLocalScale(engine::Vector3(1, 1, 1));
    if (auto* rect = dynamic_cast<engine::RectTransform*>(transform)) {
        rect->SetPivot(engine::Vector2(0.5f, 0.5f));
        // With both offsets at zero the screen fills exactly the area its anchors span, whatever
        // the size of the parent.
        rect->SetOffsetMin(engine::Vector2(0, 0));
        rect->SetOffsetMax(engine::Vector2(0, 0));
    }
    _canvas = obj->GetComponent<engine::Canvas>();
    if (engine::Canvas* canvas = _canvas.Get()) canvas->SetSortingLayerName("Default");

    FindElements();
    if (engine::Slider* bar = _progressBar.Get()) {
        // Set before the listener is added, so this reset does not run OnProgressChanged.
        bar->SetValue(0);
        // The listener holds a raw this, so it also carries a weak copy of _life and does nothing
        // once that has expired.
        std::weak_ptr<int> life = _life;
        bar->OnValueChanged().AddListener([this, life](float value) {
            if (!life.expired()) OnProgressChanged(value);
        });
    }

    SetTxtVersion();
    SetTxtCopyright();
    SetAgeInfo();
    AdaptAbnormalScreen();
}

// Needs _obj to be set, which Create does just before. The names must match the objects in the
// template.
void FirstLoading::FindElements() {
    engine::Transform* root = _obj->GetTransform();
    _mainBg = FindComponent<engine::RawImage>(root, "Tex_MainBg", "engine.RawImage");
    _progressBar = FindComponent<engine::Slider>(root, "ProBar", "engine.Slider");
    _txtVersion = FindComponent<engine::Text>(root, "Txt_Version", "engine.Text");
    _txtBottom = FindComponent<engine::Text>(root, "Txt_Bottom", "engine.Text");
    _txtProgress = FindComponent<engine::Text>(root, "Txt_Process", "engine.Text");
    imageCat = FindComponent<engine::Image>(root, "ImageCat", "engine.Image");
    _copyright = SceneObjectUtil::GetChildObjByName(root, "Copyright");
    if (!_copyright) GLog::Warning("FirstLoading: no object \"Copyright\" in the template");
    _txtOwner = FindComponent<engine::Text>(root, "TxtOwner", "engine.Text");
    _txtPublisher = FindComponent<engine::Text>(root, "TxtPublisher", "engine.Text");
    _txtRegNumber = FindComponent<engine::Text>(root, "TxtRegNumber", "engine.Text");
    _txtApproval = FindComponent<engine::Text>(root, "TxtApproval", "engine.Text");
    _txtPublicationNumber = FindComponent<engine::Text>(root, "TxtPublicationNumber", "engine.Text");
    _btnAge = FindComponent<engine::Button>(root, "BtnAge", "engine.Button");
}

FirstLoading& FirstLoading::Show(const std::string& loadBg) {
    ChangeBackground(loadBg);
    // Written again on each Show, as the version numbers may have changed since the screen was
    // built.
    SetTxtVersion();
    if (engine::GameObject* obj = _obj.Get()) {
        obj->SetActive(true);
        obj->GetTransform()->SetAsLastSibling();
    }
    if (engine::Canvas* canvas = _canvas.Get()) {
        canvas->SetOverrideSorting(true);
        canvas->SetSortingOrder(kSortingOrder);
        canvas->SetSortingLayerID(0);
    }
    return *this;
}

void FirstLoading::ChangeBackground(const std::string& loadBg) {
    if (loadBg.empty() || loadBg == _loadBg) return;
    // Recorded before loading, so a repeat of the same name returns early whether or not a texture
    // was found.
    _loadBg = loadBg;
    // The image utility is asked first; the packaged texture of the same name is the fallback. If
    // neither gives one, the current background stays.
    std::shared_ptr<engine::Texture2D> texture = QyImageUtil::GetQyImageTexture(loadBg, 1334, 750);
    if (!texture) texture = engine::Resources::LoadTexture(kTextureFolder + loadBg);
    if (!texture) return;
    if (engine::RawImage* bg = _mainBg.Get()) {
        // The image gets a raw pointer and _bgTexture keeps the texture alive. The new one is set
        // before the move releases the old, so the image is not left pointing at a freed texture.
        bg->SetTexture(texture.get());
        _bgTexture = std::move(texture);
    }
}

bool FirstLoading::IsShowing() {
    engine::GameObject* obj = _obj.Get();
    return obj && obj->ActiveSelf();
}

// The end callback is dropped before the bar is touched, so hiding cannot fire it. The tween is
// killed before the reset, or it would go on moving the bar away from 0. The age callback is kept.
void FirstLoading::Hide() {
    if (engine::GameObject* obj = _obj.Get()) obj->SetActive(false);
    _endCallBackAction = nullptr;
    if (engine::Slider* bar = _progressBar.Get()) {
        engine::Tweens::Kill(bar);
        bar->SetValue(0);
    }
}

void FirstLoading::ShowMainInfo(const std::string& msg, float rate, float duration, bool isAuto) {
    SetText(_txtBottom, msg);
    SetProgressBar(rate, duration, isAuto);
}

// The percentage flag is stored before the bar moves, because OnProgressChanged reads it, and it
// is stored even when there is no bar.
void FirstLoading::SetProgressBar(float rate, float duration, bool isAuto) {
    _isAutoShowProgressNum = isAuto;
    engine::Slider* bar = _progressBar.Get();
    if (!bar) return;
    // The current value is read before the tween is killed and becomes the target, so ShowMainInfo
    // can change the message without moving the bar.
    if (rate == -1) rate = bar->Value();
    // Without this an earlier tween would go on pulling the same bar towards its old target.
    engine::Tweens::Kill(bar);
    if (duration > 0) {
        engine::Tweens::SliderValue(*bar, rate, duration);
    } else {
        bar->SetValue(rate);
    }
}

void FirstLoading::OnProgressChanged(float value) {
    if (_isAutoShowProgressNum) {
        // Single precision, as the bar holds it, so 0.375 shows 38 (half to even) and not 37.
        const float percent = value * 100.0f;
        SetText(_txtProgress, fmt::format("{}%", static_cast<int64_t>(std::nearbyint(percent))));
    }
    if (engine::Image* marker = imageCat.Get()) {
        // At 0.5 the marker stands at 0.5 x 620 - 326 = -16, and at 1 it stands at 294.
        marker->GetTransform()->SetLocalPosition(engine::Vector3(value * kBarLength + kBarStart, kMarkerY, 0));
    }
    if (value >= 1 && _endCallBackAction) {
        // The callback may replace itself, hide the screen or destroy this instance: it runs from a
        // copy, and whatever it set is cleared afterwards only while the instance lives.
        const std::function<void()> callback = _endCallBackAction;
        std::weak_ptr<int> life = _life;
        try {
            callback();
        } catch (...) {
            // Cleared on failure too, so a callback that threw is not run again by the next value
            // change.
            if (!life.expired()) _endCallBackAction = nullptr;
            throw;
        }
        if (!life.expired()) _endCallBackAction = nullptr;
    }
}

void FirstLoading::SetProgressTxt(const std::string& msg) {
    // Without this the next value change would overwrite the text with a percentage.
    _isAutoShowProgressNum = false;
    SetText(_txtProgress, msg);
}

void FirstLoading::SetTxtBottomTips(const std::string& str) { SetText(_txtBottom, str); }

void FirstLoading::SetTxtVersion() {
    SetText(_txtVersion, fmt::format("Version {0}.{1}.{2}", SystemConfig::AppVersion, SystemConfig::ResVersion,
                                     SystemConfig::PatchVersion));
}

void FirstLoading::SetTxtCopyright() {
    // Any value but "1" hides the whole group and leaves its texts as they were.
    const bool on = SystemConfig::GetExtCfg("qualificationSwitch") == "1";
    if (engine::GameObject* group = _copyright.Get()) group->SetActive(on);
    if (!on) return;
    SetText(_txtOwner, "著作权人：" + SystemConfig::GetExtCfg("copyrightOwner"));
    SetText(_txtPublisher, "出版单位：" + SystemConfig::GetExtCfg("publisher"));
    SetText(_txtRegNumber, "著作权登记号：" + SystemConfig::GetExtCfg("copyrightRegNumber"));
    SetText(_txtApproval, "批准文号：" + SystemConfig::GetExtCfg("approvalNumber"));
    SetText(_txtPublicationNumber, "出版物号：" + SystemConfig::GetExtCfg("publicationNumber"));
}

void FirstLoading::SetAgeInfo() {
    engine::Button* button = _btnAge.Get();
    if (!button) return;
    button->GetGameObject()->SetActive(SystemConfig::GetExtCfg("needAgeInfo") == "1");
    // One handler however often this runs: it calls whichever callback is current.
    if (_ageHandlerAdded) return;
    // The handler is added even while the button is hidden, so a later call can show the button
    // and have it work.
    _ageHandlerAdded = true;
    std::weak_ptr<int> life = _life;
    button->OnClick().AddListener([this, life] {
        if (!life.expired()) OnAgeClick();
    });
}

void FirstLoading::OnAgeClick() {
    if (_callBackAction) {
        // Runs from a copy, so the callback can replace or remove itself without destroying the
        // function being executed.
        const std::function<void(int32_t)> callback = _callBackAction;
        callback(0);
    }
}

// There is one slot: a new callback replaces the old one, and an empty function counts as none. It
// fires on a value change, so setting it while the bar already rests at 1 does not call it.
void FirstLoading::AddEndCallback(std::function<void()> callback) { _endCallBackAction = std::move(callback); }

void FirstLoading::RemoveEndCallback() { _endCallBackAction = nullptr; }

// Also a single slot, but it stays after a click, until it is replaced or removed.
void FirstLoading::AddCallback(std::function<void(int32_t)> callback) { _callBackAction = std::move(callback); }

void FirstLoading::RemoveCallback() { _callBackAction = nullptr; }

void FirstLoading::CheckHide() {}

void FirstLoading::AdaptAbnormalScreen() {
    if (engine::Application::Platform() != engine::RuntimePlatform::Android) return;
    const int32_t api = ApiLevel(engine::SystemInfo::OperatingSystem());
    GLog::Info("------------------->>> buildApi:" + std::to_string(api));
    if (api < kCutoutApiLevel) return;
    // A platform that fails here costs the cutout mode only, never the screen.
    try {
        // The inner try releases the player class on failure as well and passes the exception on
        // to the outer handler, which logs it.
        engine::AndroidJavaClass player(engine::kEnginePlayerClass);
        try {
            const auto activity =
                Required(player.GetStatic<engine::AndroidJavaObject>("currentActivity"), "currentActivity");
            const auto window = Required(activity.Call<engine::AndroidJavaObject>("getWindow"), "getWindow");
            const auto decorView = Required(window.Call<engine::AndroidJavaObject>("getDecorView"), "getDecorView");
            const auto insets =
                Required(decorView.Call<engine::AndroidJavaObject>("getRootWindowInsets"), "getRootWindowInsets");
            // Not wrapped in Required, because null is the normal answer for a display without a
            // cutout; the window attributes are then left alone.
            if (!insets.Call<engine::AndroidJavaObject>("getDisplayCutout").IsNull()) {
                const auto attributes =
                    Required(window.Call<engine::AndroidJavaObject>("getAttributes"), "getAttributes");
                GLog::Info("------------------->>> AdaptAbnormalScreen");
                // One value for the process: g++ 12 under the sanitizers takes a temporary's variant here
                // for maybe uninitialized.
                static const engine::JavaValue never(kCutoutModeNever);
                attributes.Set("layoutInDisplayCutoutMode", never);
            }
        } catch (...) {
            player.Dispose();
            throw;
        }
        player.Dispose();
    } catch (const std::exception& e) {
        GLog::Warning(std::string("FirstLoading: display cutout not adapted: ") + e.what());
    }
}

// _life goes first, so that no listener reaches this instance while the tween and the screen
// object are removed. It also tells an OnProgressChanged still inside its end callback not to
// touch the members afterwards.
void FirstLoading::OnDestroy() {
    _life.reset();
    if (engine::Slider* bar = _progressBar.Get()) engine::Tweens::Kill(bar);
    if (engine::GameObject* obj = _obj.Get()) engine::Object::Destroy(obj);
}

}  // namespace Qy
