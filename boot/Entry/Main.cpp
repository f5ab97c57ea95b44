/*
 * Runs the client's start-up as a chain of callbacks, in which each step is handed to the one
 * before it as its completion. Start launches the configuration coroutine, and its end leads
 * through the SDK start, the purge, the update check and the manifests to StartVeskGame. Update
 * has to keep running throughout, because it ticks the scheduler that fires the delayed step in
 * UpdateComplete. The later steps hold the component through an engine::Ref, so a callback that
 * arrives after its destruction does nothing.
 */
#include "boot/Entry/Main.h"

#include <stdexcept>

#include "boot/Entry/EntryHooks.h"
#include "boot/First/FirstLoading.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasScaler.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/AssemblyLoader.h"
#include "foundation/Util/FirstiOSUtil.h"
#include "net/SendLose/CheckPoint.h"
#include "net/SendLose/FunctionUtil.h"
#include "platform_sdk/JxSdk/JxOriginalActionListener.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "resources/AppPackage/AppResMgr.h"
#include "resources/AppPackage/AppUpdateMgr.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/DependMgr.h"
#include "resources/Loader/Preload/FirstResMgr.h"
#include "ui/Base/UIRoot.h"

namespace Assets::Plugins::Scripts {

namespace {

using Comlib::GLog;
using Qy::CheckPoint;
using Qy::SystemConfig;

constexpr float kWideScreenRate = 1.78f;

void SendLose(const std::string& code) { Qy::LoseReportHook::Send(code, nullptr, "loseCode"); }

}  // namespace

engine::Ref<engine::GameObject> Main::uiRoot;
engine::Ref<engine::GameObject> Main::audioRoot;

// 1920 x 1080 gives 1.777, just under the limit, so the width decides; 2400 x 1080 gives 2.22 and
// the height decides. The casts matter, as integer division would turn these into 1 and 2.
float Main::CanvasMatchFor(int32_t screenWidth, int32_t screenHeight) {
    const float rate = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    return rate > kWideScreenRate ? 1.0f : 0.0f;
}

void Main::Awake() { engine::Console::Log("***********************Main*************************"); }

void Main::Start() {
    engine::Console::Log("***********************Start***********************");
    // Lets the component survive scene changes, and with it the scheduler tick and the shared
    // routines.
    GetGameObject()->SetKeepAcrossScenes(true);
    // Must come before the configuration load below, which is one of the users of this host.
    Qy::HostSharedRoutines(this);

    PlaceUIRoot();
    StartCoroutine(SystemConfig::AsyncLoadCfg([this] { OnSysCfgComplete(); }));
}

void Main::PlaceUIRoot() {
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    if (!root) throw std::runtime_error("the scene has no object named UIRoot");
    auto* scaler = root->GetComponent<engine::CanvasScaler>();
    if (!scaler) throw std::runtime_error("the scene object UIRoot has no canvas scaler");
    root->GetTransform()->SetPosition({0, 100, 0});
    root->AddComponent<UIRoot>();
    // Computed once from the screen size at start; nothing in this class updates it when the size
    // changes later.
    scaler->SetMatchWidthOrHeight(CanvasMatchFor(engine::Screen::Width(), engine::Screen::Height()));
    uiRoot = root;
    SystemConfig::uiRoot = root;
}

void Main::Update() { Qy::LoopManager::Loop(); }

void Main::OnDestroy() {
    StopAllCoroutines();
    // Clears the host only if it is still this component, so one that has taken over the role in
    // the meantime keeps it.
    if (SystemConfig::main.Get() == this) SystemConfig::main = nullptr;
}

void Main::OnSysCfgComplete() {
    // The native SDK answers to the entry object's name, so its listener must be here before the start.
    GetGameObject()->AddComponent<Jx::SDK::Interface::JxOriginalActionListener>();
    Jx::SDK::Interface::JxSDK::Instance()->InitSDK(nullptr);
    // Opens the log before the steps below, which write to it.
    GLog::InitLog();
    SendLose(CheckPoint::START_GAME_SEND_LOSE);
    Qy::FirstiOSUtil::isMaybeIOSInLying = false;
    // DelOldRes reports its end through a callback, so its return need not mean that the purge is
    // finished. The chain therefore continues from that callback, not from here.
    Qy::FunctionUtil::DoFunc([this] { DelOldRes(); }, CheckPoint::DEL_OLD_RES_START, CheckPoint::DEL_OLD_RES_END,
                             CheckPoint::DEL_OLD_RES_ERROR);
}

void Main::DelOldRes() {
    // The type is only logged; the chain goes on in the same way for every value.
    AppMgr::AppResMgr::Instance().DelOldRes([this](const std::string& type) {
        GLog::Info("type ===>>>" + type);
        OnFisrtResComplete();
    });
}

void Main::OnFisrtResComplete() {
    GLog::Info("===OnFisrtResComplete ===");
    Qy::FirstLoading::Instance().Show("");
    Qy::FirstLoading::Instance().ShowMainInfo("初始资源加载完毕", 0.1f, 1, true);
    engine::Screen::SetSleepTimeout(engine::kSleepTimeoutNeverSleep);
    engine::Application::SetTargetFrameRate(60);
    Qy::FunctionUtil::DoFunc([this] { CheckUpdate(); }, CheckPoint::FOR_NEWEST, "", CheckPoint::FOR_NEWEST_CODE_FAIL);
}

void Main::CheckUpdate() {
    GLog::Info("=== CheckUpdate ===");
    // The update check is skipped only in the editor, and there only when resources do not come
    // from bundles. Elsewhere the chain waits for AppUpdateMgr to call back.
    if (engine::Application::IsEditor() && !SystemConfig::IsResFromAB) {
        UpdateComplete();
        return;
    }
    AppMgr::AppUpdateMgr::Instance().CheckUpdate([this] { UpdateComplete(); });
}

void Main::UpdateComplete() {
    Qy::FirstLoading::Instance().ShowMainInfo("初始化验证完毕", -1, 1, true);
    GLog::Info("=== 初始化验证完毕 ===");
    Qy::FirstResMgr::Instance().UnloadAb();
    // The editor goes straight to the dependency manifest and leaves out the remote one, unless
    // isRemoteTest is exactly "true".
    if (engine::Application::IsEditor() && SystemConfig::GetExtCfg("isRemoteTest") != "true") {
        InitDependMgr();
        return;
    }
    // The scheduler does not belong to this component and may fire after it is gone, so the lambda
    // takes a checked reference in place of a bare this.
    engine::Ref<Main> self(this);
    Qy::LoopManager::SetTimeout(
        [self] {
            if (self) self->InitGlobalRes();
        },
        0.05f);
}

void Main::InitGlobalRes() {
    engine::Ref<Main> self(this);
    Qy::Loader::GlobalRes::Init([self] {
        if (self) self->InitDependMgr();
    });
}

// Reached directly in the editor and through InitGlobalRes otherwise, so it must not assume that
// the remote manifest is loaded.
void Main::InitDependMgr() {
    GLog::Info("InitDependMgr");
    engine::Ref<Main> self(this);
    Qy::Loader::DependMgr::Init([self] {
        if (self) self->StartVeskGame();
    });
}

void Main::StartVeskGame() {
    Qy::FirstLoading::Instance().ShowMainInfo("初始化验证完毕", 0.3f, 0, true);
    SendLose(CheckPoint::LOAD_VESK_GAME);
    GLog::Info("StartVeskGame");
    const engine::reflect::TypeInfo* type = Qy::AssemblyLoader::GetDefType(GAME_ENTRY_TYPE);
    // Covers both an unregistered name and a component that could not be added. Either way the
    // failure is logged, not thrown, and the chain stops here.
    if (!type || !GetGameObject()->AddComponent(type->name)) {
        GLog::Error(std::string("no component type ") + GAME_ENTRY_TYPE, true);
    }
}

}  // namespace Assets::Plugins::Scripts
