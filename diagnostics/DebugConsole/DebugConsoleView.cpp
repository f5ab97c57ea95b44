/*
 * Loads the console prefab, wires its controls and keeps its lists in step with the DebugConsole
 * model. Show starts the load; LoadComplete stores the instance, then binds, places and registers
 * the per-frame callback, so control references stay empty until then and are tested before use.
 * Stored messages reach the message list through Refill and new ones through Append, with Passes
 * deciding in both cases. The live message callback is registered when the panel opens and dropped
 * when it closes. The callbacks held by the model and the frame loop capture this, so the
 * destructor withdraws them.
 */
#include "diagnostics/DebugConsole/DebugConsoleView.h"

#include <algorithm>
#include <cctype>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/Render/ConsoleRenders.h"
#include "diagnostics/Debugger/DiagnosticsTypes.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryRecord.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/reflect/Registry.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"
#include "ui/Util/VeskUIUtil.h"

namespace Assets::Script::Module::DebugConsole {

using engine::Color;
using engine::reflect::Registry;
using engine::reflect::ScriptValue;
using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;

namespace {

// Shortest time, in seconds, over which frames are counted before the rate is worked out again.
constexpr float kFpsPeriod = 0.5f;

// Works on single bytes, so multi-byte UTF-8 letters get no real case folding. The parameter is
// unsigned char because std::tolower is undefined for negative values other than EOF, which bytes
// above 127 would be where char is signed.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// An item of a native cell: the value scripts would see as the registered record.
template <class T>
ScriptValue RecordValue(std::shared_ptr<T> item) {
    // The type is looked up on each call, so registration only has to happen before the first item
    // is built. For an unregistered T the result is an empty value.
    const engine::reflect::TypeInfo* type = Registry::Global().Of<T>();
    return type ? ScriptValue::Record(std::move(item), type) : ScriptValue();
}

// Null while T is unregistered, which is how Show finds out whether registration is still to be
// done.
template <class T>
const engine::reflect::TypeInfo* RenderType() {
    return Registry::Global().Of<T>();
}

// This overload takes the object itself, so callers holding a Ref to a GameObject pass Get(); the
// template below takes component references and switches the object they sit on. Both ignore an
// empty target, which lets callers skip the check for a missing child.
void SetShown(engine::GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

template <class T>
void SetShown(const engine::Ref<T>& component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

void Dispatch(const std::string& event) { ::Script::LuaBind::Join::LuaEngine::Instance().DoDispatcher(event); }

// Filter texts travel as plain script strings, not records, to match FilterRender, which reads
// them with String().
CList::DataList TextItems(const std::vector<std::string>& texts) {
    CList::DataList items;
    items.reserve(texts.size());
    for (const std::string& text : texts) items.push_back(ScriptValue::From(text));
    return items;
}

}  // namespace

Color DebugConsoleView::FpsColor(int32_t fps) {
    if (fps >= 30) return Color(0, 1, 0, 1);
    if (fps >= 20) return Color(1, 235.0f / 255, 4.0f / 255, 1);
    return Color(1, 0, 0, 1);
}

DebugConsoleView::~DebugConsoleView() {
    // The frame callback captures this and would otherwise run on a destroyed view.
    Qy::LoopManager::RemoveFromFrame(_frameKey);
    // Current() is tested for null, so teardown also works when there is no model. The empty hook
    // and RemoveLogBack drop the lambdas that point at this view.
    if (DebugConsole* model = DebugConsole::Current()) {
        model->SetViewHook({});
        model->RemoveLogBack();
    }
}

// The hook's functions are, in order, the shown query, the error tip and the hide request. The
// model may call them before the prefab has arrived, and each of them checks for that.
void DebugConsoleView::SetHook() {
    DebugConsole::Instance().SetViewHook(
        {[this] { return IsShow(); }, [this](bool value) { ShowErrorTip(value); }, [this] { Hide(); }});
}

// ---- showing

void DebugConsoleView::Show() {
    SetHook();
    if (!_console) {
        // A second Show during the load must not start another one, or the controls would be bound
        // to two instances.
        if (_loading) return;
        // Set before the request, so that a callback arriving at once can clear the flag without
        // it being set again afterwards.
        _loading = true;
        // The cells and their items are registered types; the game entry registers them, a view
        // started without it does so itself.
        if (!RenderType<ConsoleMsgRender>()) Qy::RegisterDiagnosticsTypes(Registry::Global());
        Qy::Loader::AssetLoader::LoadUIPrefab(
            kTemplate, [this](const std::shared_ptr<Qy::Loader::AssetVo>& asset) { LoadComplete(asset); },
            kLoadPriority);
        return;
    }
    Place();
    // A Show that left the console hidden would show nothing.
    _console->SetActive(true);
}

void DebugConsoleView::LoadComplete(const std::shared_ptr<Qy::Loader::AssetVo>& asset) {
    // Cleared before the result is checked, so after a failed load the next Show can try again.
    _loading = false;
    engine::GameObject* instance = asset ? asset->GetInstance() : nullptr;
    if (!instance) {
        engine::Console::Warning(std::string("DebugConsoleView: no console template at ") + kTemplate);
        return;
    }
    // Must come before Bind and Place, which both dereference _console.
    _console = instance;
    Bind();
    Place();
    // Registered only after a successful load, when the button showing the rate has been looked
    // up.
    Qy::LoopManager::AddToFrame(
        _frameKey, [this] { OnFrameUpdate(); }, "DebugConsoleView.OnFrameUpdate");
}

void DebugConsoleView::Place() {
    engine::GameObject* root = Qy::SystemConfig::uiRoot.Get();
    // Reparenting comes first because the local position and the sibling order below are relative
    // to the parent. Without a UI root the console keeps its present parent.
    if (root) VeskUIUtil::AddChild(_console.Get(), root);
    _console->GetTransform()->SetLocalPosition({0, 0, kDepth});
    _console->GetTransform()->SetAsLastSibling();
}

// Hides the whole console, including the frame rate button, whereas OnCloseConsole leaves that
// button on screen. HideView also resets the open flag, so the next Show brings back the button
// with the panel closed. The frame callback stays registered.
void DebugConsoleView::Hide() {
    if (!_console) return;
    if (engine::GameObject* root = Qy::SystemConfig::uiRoot.Get()) {
        VeskUIUtil::AddChild(_console.Get(), root);
    }
    _console->SetActive(false);
    HideView();
}

void DebugConsoleView::HideView() {
    SetShown(_codeView.Get(), false);
    SetShown(_view.Get(), false);
    _viewShowTag = false;
    // While the panel is closed nothing is appended to the list; the Refill in OnEnterClick
    // catches up from the model's msgList.
    DebugConsole::Instance().RemoveLogBack();
}

void DebugConsoleView::ShowErrorTip(bool value) {
    if (HasInit() && _btnEnter) _btnEnter->ShowRedTip(value);
}

// ---- binding

void DebugConsoleView::Bind() {
    engine::Transform* root = _console->GetTransform();
    // Finds a button by child name and adds the click handler, dropping the event data the
    // handlers don't need. A missing child gives an empty reference, which later code tests.
    auto button = [root](const char* name, auto onClick) {
        engine::Ref<CButton> found = ChildComponent<CButton>(root, name);
        if (found) found->AddClick([onClick](const engine::PointerEventData&) { onClick(); });
        return found;
    };
    auto object = [root](const char* name) {
        return engine::Ref<engine::GameObject>(Qy::SceneObjectUtil::GetChildObjByName(root, name));
    };
    _btnEnter = button("Btn_Enter", [this] { OnEnterClick(); });
    _btnShot = button("Btn_Shot", [] {
        ::Plugins::Scripts::GUIDebugger::AllowDebugging = !::Plugins::Scripts::GUIDebugger::AllowDebugging;
    });
    _imgWatchState = ChildComponent<CSprite>(root, "Img_WatchState");
    _view = object("View");
    _btnCloseConsole = button("Btn_CloseConsole", [this] { OnCloseConsole(); });
    _btnFilter = button("Btn_Filter", [this] { OnFilterPanel(); });
    _btnFlexUp = button("Btn_FlexUp", [this] { OnFlex(true); });
    _btnFlexDown = button("Btn_FlexDown", [this] { OnFlex(false); });
    _btnCopy = button("Btn_Copy", [this] { OnCopy(); });
    _btnClear = button("Btn_Clear", [this] { OnClear(); });
    _btnError = button("Btn_Error", [this] { OnLevelToggle(LogLevel::Error); });
    _btnWaring = button("Btn_Waring", [this] { OnLevelToggle(LogLevel::Warning); });
    _btnInfo = button("Btn_Info", [this] { OnLevelToggle(LogLevel::Info); });
    // These show their state by their scale: no press effect may tween it back.
    for (const engine::Ref<CButton>& level : {_btnError, _btnWaring, _btnInfo}) {
        if (level) level->SetOpenButtonEffect(false);
    }
    _btnAutoSroll = button("Btn_AutoSroll", [this] { OnAutoScroll(); });
    _btnInfoSwitch = button("Btn_InfoSwitch", [this] { OnInfoSwitch(); });
    _inputSearch = ChildComponent<CTextInput>(root, "Input_Search");
    if (_inputSearch) _inputSearch->AddChange([this](const std::string& text) { OnSearch(text); });
    _btnDebugCode = button("Btn_DebugCode", [this] { OnCodePanel(); });
    _btnQuickFreeShop = button("Btn_QuickFreeShop", [this] { OnQuickFreeShop(); });
    // A list with its native cell and, when given, its selection callback.
    auto list = [root](const char* name, const engine::reflect::TypeInfo* cell, UIDelegates::IntDelegate onSelect) {
        engine::Ref<CList> found = ChildComponent<CList>(root, name);
        if (!found) return found;
        found->itemRender = cell;
        // Lists passed nullptr, such as List_Code, get no selection callback.
        if (onSelect) found->AddSelect(std::move(onSelect));
        return found;
    };
    _listMsg = list("List_Msg", RenderType<ConsoleMsgRender>(), [this](int32_t index) { OnSelectMsg(index); });
    _containerTraceBack = ChildComponent<CContainer>(root, "Container_TraceBack");
    _txtTraceMsg = ChildComponent<CLabel>(root, "Txt_TraceMsg");
    _filterView = object("FilterView");
    _inputFilter = ChildComponent<CTextInput>(root, "Input_Filter");
    _btnAdd = button("Btn_Add", [this] { OnAddFilter(); });
    _btnDel = button("Btn_Del", [this] { OnDelFilter(); });
    _btnAddFilter = button("Btn_AddFilter", [this] { OnAddInputFilter(); });
    _btnCloseFilter = button("Btn_CloseFilter", [this] { OnCloseFilter(); });
    _listPreFilter =
        list("List_PreFilter", RenderType<FilterRender>(), [this](int32_t index) { OnSelectPreFilter(index); });
    _listUseFilter =
        list("List_UseFilter", RenderType<FilterRender>(), [this](int32_t index) { OnSelectUseFilter(index); });
    _codeView = object("CodeView");
    _btnCloseCode = button("Btn_CloseCode", [this] { OnCloseCode(); });
    _listCode = list("List_Code", RenderType<ConsoleCodeRender>(), nullptr);
    _assetVoView = object("AssetVoView");
    _listAssetVo = list("List_AssetVo", RenderType<ConsoleAssetVoInfoRender>(), nullptr);

    SetWatchState(false);
    SetShown(_btnFlexDown, false);
    SetShown(_filterView.Get(), false);
    SetShown(_codeView.Get(), false);
    SetShown(_assetVoView.Get(), false);
    // Applies the flag instead of a fixed false, so a change made to it before the load finished
    // still holds.
    SetShown(_view.Get(), _viewShowTag);
    // Starts the first measuring window now. Counted from zero, it would span the whole time since
    // startup: 1 frame over 20 seconds would show as 0.
    _lastShowFpsTime = engine::Time::RealtimeSinceStartup();
}

// ---- frame rate

void DebugConsoleView::OnFrameUpdate() {
    // Counts every call, but recomputes only once the period has passed. It divides by the time
    // really elapsed, not by the period: 31 frames in 0.51 s give 60.78, which the cast truncates
    // to 60.
    ++_frameNumber;
    const float now = engine::Time::RealtimeSinceStartup();
    const float elapsed = now - _lastShowFpsTime;
    if (elapsed < kFpsPeriod) return;
    _fps = static_cast<int32_t>(static_cast<float>(_frameNumber) / elapsed);
    _frameNumber = 0;
    _lastShowFpsTime = now;
    _fpsColor = FpsColor(_fps);
    // The figures above are updated even without a button, so Fps() stays current.
    if (!_btnEnter) return;
    _btnEnter->SetText(std::to_string(_fps));
    if (_btnEnter->label) _btnEnter->label->SetColor(_fpsColor);
}

// ---- the panel and its messages

void DebugConsoleView::OnEnterClick() {
    _viewShowTag = !_viewShowTag;
    SetShown(_view.Get(), _viewShowTag);
    DebugConsole& model = DebugConsole::Instance();
    if (_viewShowTag) {
        ShowErrorTip(false);
        // Refill shows what was stored up to now, and the callback registered next adds what
        // follows. The toggles and search text from the last opening still apply.
        Refill();
        model.AddLogBack([this](const DebugConsoleMsg& msg) { Append(msg); });
    } else {
        model.RemoveLogBack();
    }
    // Runs on opening and closing alike, so either click ends the memory display.
    MemoryRecord::Disable();
}

void DebugConsoleView::OnCloseConsole() {
    _viewShowTag = false;
    SetShown(_view.Get(), false);
    SetShown(_codeView.Get(), false);
    DebugConsole::Instance().RemoveLogBack();
}

bool DebugConsoleView::Passes(const DebugConsoleMsg& msg) const {
    // The search looks at the message text, not the trace, and ignores ASCII case on both sides:
    // "net" finds "NetWork lost". An empty search lets everything through to the level toggles.
    if (!_searchText.empty() && Lower(msg.msg).find(Lower(_searchText)) == std::string::npos) return false;
    switch (msg.type) {
        case LogLevel::Info:
            return _infoTag;
        case LogLevel::Warning:
            return _warningTag;
        case LogLevel::Error:
        // Exceptions share the error toggle. Levels without a case here can't be switched off and
        // pass.
        case LogLevel::Except:
            return _errorTag;
        default:
            return true;
    }
}

void DebugConsoleView::Refill() {
    if (!_listMsg) return;
    CList::DataList items;
    for (const DebugConsoleMsg& msg : DebugConsole::Instance().msgList) {
        // Each row owns a copy of its message, so clearing or changing msgList leaves the rows
        // valid.
        if (Passes(msg)) items.push_back(RecordValue(std::make_shared<DebugConsoleMsg>(msg)));
    }
    _listMsg->SetDataProvider(std::move(items));
    _listMsg->ScrollToBottom(false, nullptr);
}

void DebugConsoleView::Append(const DebugConsoleMsg& msg) {
    // Uses the same test as Refill, so appending gives the rows a full rebuild would give.
    if (!_listMsg || !Passes(msg)) return;
    _listMsg->AppendData(RecordValue(std::make_shared<DebugConsoleMsg>(msg)), _autoScroll, false);
}

void DebugConsoleView::OnSearch(const std::string& text) {
    _searchText = text;
    // A full rebuild is needed because messages rejected under the old text may pass under the new
    // one.
    Refill();
}

void DebugConsoleView::OnLevelToggle(LogLevel level) {
    // Any level other than Info or Warning falls to the error toggle and its button.
    bool* tag = level == LogLevel::Info ? &_infoTag : level == LogLevel::Warning ? &_warningTag : &_errorTag;
    const engine::Ref<CButton>& button = level == LogLevel::Info      ? _btnInfo
                                         : level == LogLevel::Warning ? _btnWaring
                                                                      : _btnError;
    *tag = !*tag;
    if (button) {
        // The scale is the toggle's only visible state: full size for on, 0.9 for off.
        const float scale = *tag ? 1.0f : 0.9f;
        button->GetTransform()->SetLocalScale({scale, scale, 0});
    }
    Refill();
}

void DebugConsoleView::OnAutoScroll() {
    _autoScroll = !_autoScroll;
    // The caption names what the next click does, so while scrolling is on it offers to stop it.
    if (_btnAutoSroll) _btnAutoSroll->SetText(_autoScroll ? "停止滚动" : "开始滚动");
}

void DebugConsoleView::OnInfoSwitch() {
    _infoSwitchTag = !_infoSwitchTag;
    if (_btnInfoSwitch) _btnInfoSwitch->SetText(_infoSwitchTag ? "关闭Info收集" : "开启Info收集");
    // Separate from _infoTag: this switch is handed to the model, while _infoTag only filters what
    // the list displays.
    DebugConsole::Instance().SetInfoTag(_infoSwitchTag);
}

void DebugConsoleView::OnSelectMsg(int32_t index) {
    if (!_listMsg) return;
    // The index counts filtered rows, not msgList entries: with Info off, row 0 may be msgList[3].
    // The data is therefore read from the list, and the local value holds the record while its
    // trace is used.
    const ScriptValue item = _listMsg->GetItemData(index);
    if (const DebugConsoleMsg* msg = item.As<DebugConsoleMsg>()) SetTraceData(msg->trace);
}

void DebugConsoleView::SetTraceData(const std::string& text) {
    if (_txtTraceMsg) _txtTraceMsg->SetText(text);
}

void DebugConsoleView::OnCopy() {
    // Copies what the trace label currently shows, so before a message is selected this is
    // whatever text the label holds.
    if (_txtTraceMsg) engine::GUIUtility::SetSystemCopyBuffer(_txtTraceMsg->GetText());
}

void DebugConsoleView::OnClear() {
    if (_listMsg) _listMsg->SetDataProvider(CList::DataList());
    SetTraceData({});
    // The model's store has to be emptied too, or the next Refill would bring the old messages
    // back.
    DebugConsole::Instance().msgList.clear();
}

void DebugConsoleView::OnFlex(bool up) {
    SetShown(_btnFlexUp, !up);
    SetShown(_btnFlexDown, up);
}

// ---- filters

void DebugConsoleView::OnFilterPanel() {
    if (!_filterView) return;
    // The state is read from the object, not from a flag of the view, so the toggle stays right
    // after OnCloseFilter has hidden the panel.
    const bool open = !_filterView->ActiveSelf();
    _filterView->SetActive(open);
    if (!open) return;
    RefreshFilterLists();
    // The lists have just been refilled, so neither move button is offered until a row is picked.
    SetFilterButtons(false, false);
}

void DebugConsoleView::RefreshFilterLists() {
    DebugConsole& model = DebugConsole::Instance();
    if (_listPreFilter) _listPreFilter->SetDataProvider(TextItems(model.preFilterList));
    if (_listUseFilter) _listUseFilter->SetDataProvider(TextItems(model.useFilterList()));
}

void DebugConsoleView::SetFilterButtons(bool add, bool del) {
    if (_btnAdd) _btnAdd->SetIsEnabled(add);
    if (_btnDel) _btnDel->SetIsEnabled(del);
}

// Selecting a row enables only the button that moves it to the other list: add for the available
// filters, delete for those in use.
void DebugConsoleView::OnSelectPreFilter(int32_t) { SetFilterButtons(true, false); }
void DebugConsoleView::OnSelectUseFilter(int32_t) { SetFilterButtons(false, true); }

void DebugConsoleView::OnAddFilter() {
    DebugConsole& model = DebugConsole::Instance();
    // A missing list counts as no selection. The range test below also covers an index that no
    // longer fits the model's list.
    const int32_t index = _listPreFilter ? _listPreFilter->SelectIndex() : -1;
    if (index >= 0 && static_cast<size_t>(index) < model.preFilterList.size()) {
        // The text is copied out before the removal, since a reference into the list would not
        // survive it.
        std::string text = model.preFilterList[static_cast<size_t>(index)];
        model.RemovePreFilter(index);
        model.AddUseFilter(std::move(text));
    }
    // Both lists are rebuilt because a move changes both, and row indices after the removed entry
    // shift down by one.
    RefreshFilterLists();
    SetFilterButtons(false, false);
}

// The reverse of OnAddFilter: the selected entry leaves the filters in use and returns to the
// available ones, with the same copy before removal.
void DebugConsoleView::OnDelFilter() {
    DebugConsole& model = DebugConsole::Instance();
    const int32_t index = _listUseFilter ? _listUseFilter->SelectIndex() : -1;
    if (index >= 0 && static_cast<size_t>(index) < model.useFilterList().size()) {
        std::string text = model.useFilterList()[static_cast<size_t>(index)];
        model.RemoveUseFilter(index);
        model.AddPreFilter(std::move(text));
    }
    RefreshFilterLists();
    SetFilterButtons(false, false);
}

void DebugConsoleView::OnAddInputFilter() {
    // Empty input is ignored, so no empty filter is added from here.
    if (!_inputFilter || _inputFilter->GetText().empty()) return;
    DebugConsole::Instance().AddUseFilter(_inputFilter->GetText());
    // Cleared only after the text has been handed over.
    _inputFilter->Clear();
    RefreshFilterLists();
}

void DebugConsoleView::OnCloseFilter() { SetShown(_filterView.Get(), false); }

// ---- commands

void DebugConsoleView::OnCodePanel() {
    if (!_codeView) return;
    // HideView and OnCloseConsole also hide this panel, so its real state is asked for.
    const bool open = !_codeView->ActiveSelf();
    _codeView->SetActive(open);
    // The commands are copied from the model at each opening, so entries added since the last one
    // appear.
    if (!open || !_listCode) return;
    CList::DataList items;
    for (const ConsoleCodeVo& vo : DebugConsole::Instance().consoleCodeList) {
        items.push_back(RecordValue(std::make_shared<ConsoleCodeVo>(vo)));
    }
    _listCode->SetDataProvider(std::move(items));
}

void DebugConsoleView::OnCloseCode() { SetShown(_codeView.Get(), false); }

// Sends the event to the Lua side first, then closes the panel.
void DebugConsoleView::OnQuickFreeShop() {
    Dispatch("DevKeyboard_Click_F7");
    OnCloseConsole();
}

// ---- bound to no control

void DebugConsoleView::onBtnHierarchyClick() { Dispatch("OPEN_HIERARCHY_PANEL"); }
void DebugConsoleView::onBtnTileClick() { Dispatch("SHOW_MAP_TILE"); }
void DebugConsoleView::onBtnNavClick() { Dispatch("SHOW_MAP_NAV"); }

void DebugConsoleView::onShowMemoryInfo() {
    if (MemoryRecord::isShowing()) {
        MemoryRecord::Disable();
    } else {
        MemoryRecord::Enable();
    }
}

void DebugConsoleView::ReLogin() { HideView(); }

void DebugConsoleView::OnBtnPoint() {
    // Flips the button's own active flag; the frame rate goes on being measured while it is
    // hidden.
    if (_btnEnter) _btnEnter->GetGameObject()->SetActive(!_btnEnter->GetGameObject()->ActiveSelf());
}

void DebugConsoleView::SetWatchState(bool value) {
    if (_imgWatchState) _imgWatchState->SetColor(value ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1));
}

void DebugConsoleView::OnPrintAssetVo() {
    _assetVoShow = !_assetVoShow;
    SetShown(_assetVoView.Get(), _assetVoShow);
    if (_assetVoShow) {
        UpdateAssetVoView();
        return;
    }
    // The member list and the rows both share ownership of the records. Emptying both keeps a
    // closed panel from holding them alive.
    _assetVoList.clear();
    if (_listAssetVo) _listAssetVo->SetDataProvider(CList::DataList());
}

void DebugConsoleView::UpdateAssetVoView() {
    _assetVoList = Qy::Loader::ResPool::GetAssetVoList();
    // Counts of 3, KEEP 0, 1 and KEEP 5 come out as 1, 3, KEEP 0, KEEP 5. KEEP entries compare
    // equal to one another whatever their counts, so the stable sort leaves them in pool order.
    std::stable_sort(_assetVoList.begin(), _assetVoList.end(), [](const auto& a, const auto& b) {
        const bool keepA = a->GetLoadType() == Qy::Loader::LoadType::KEEP;
        const bool keepB = b->GetLoadType() == Qy::Loader::LoadType::KEEP;
        if (keepA != keepB) return keepB;
        return !keepA && a->RefCount() < b->RefCount();
    });
    if (!_listAssetVo) return;
    CList::DataList items;
    // Unlike the message and command rows, these share the pool's records instead of copying them.
    for (const auto& vo : _assetVoList) items.push_back(RecordValue(vo));
    _listAssetVo->SetDataProvider(std::move(items));
    // Only a list with rows can have its first one selected.
    if (!_assetVoList.empty()) _listAssetVo->SetSelectIndex(0);
}

void DebugConsoleView::OnAssetVoCheck() {
    // The collection check runs first, so the rebuilt list reflects its outcome.
    Qy::Loader::ResPool::CheckGC();
    UpdateAssetVoView();
}

void DebugConsoleView::OnAssetVoClean() { OnAssetVoCheck(); }

}  // namespace Assets::Script::Module::DebugConsole
