#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/DebugConsole/DebugConsoleMsg.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/Single.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CContainer.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CList.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CTextInput.h"

namespace Qy::Loader {
class AssetVo;
}

namespace Assets::Script::Module::DebugConsole {

// The console's screen, for debug builds: an always-present FPS button that opens a panel with the
// filtered messages, their trace, the filter and command panels. The template is loaded once, by
// the first Show; every control is found by its child name, and a missing one leaves its part idle.
// The view answers the console model through the model's view hook, set at the first Show.
// Main thread only.
class DebugConsoleView : public Qy::Single<DebugConsoleView> {
public:
    static constexpr const char* kTemplate = "UI/LoginSystem/Prefabs/DebugConsole";
    static constexpr int32_t kLoadPriority = 700;
    // The console's depth under the UI root. Not the -12000 of old: an overlay canvas's pointer ray
    // starts 100 units in front of its plane, so a console pushed further forward takes no input.
    // It stays in front by being the root's last child.
    static constexpr float kDepth = 0;

    // The FPS button's label colour at a frame rate: green at 30 or more, yellow from 20, red below.
    static engine::Color FpsColor(int32_t fps);

    // Loads the template the first time; after, puts the console back under the UI root, in place,
    // and active.
    void Show();
    void Hide();
    // Closes the panel and the command panel and drops the live hook.
    void HideView();
    bool IsShow() const { return HasInit() && _viewShowTag; }
    bool HasInit() const { return static_cast<bool>(_console); }
    void ShowErrorTip(bool value);

    // The controls' operations, also for code that binds them elsewhere.
    void OnEnterClick();
    void OnCloseConsole();
    void OnLevelToggle(Assets::Plugins::Scripts::Comlib::LogLevel level);
    void OnAutoScroll();
    void OnInfoSwitch();
    void OnSelectMsg(int32_t index);
    void OnCopy();
    void OnClear();
    void OnFlex(bool up);
    void OnFilterPanel();
    void OnSelectPreFilter(int32_t index);
    void OnSelectUseFilter(int32_t index);
    void OnAddFilter();
    void OnDelFilter();
    void OnAddInputFilter();
    void OnCloseFilter();
    void OnCodePanel();
    void OnCloseCode();
    void OnQuickFreeShop();
    void OnSearch(const std::string& text);

    // Bound to no control of the template.
    void onBtnHierarchyClick();
    void onBtnTileClick();
    void onBtnNavClick();
    void onShowMemoryInfo();
    void ReLogin();
    void OnBtnPoint();
    void SetWatchState(bool value);
    void SetTraceData(const std::string& text);
    void OnPrintAssetVo();
    void UpdateAssetVoView();
    void OnAssetVoCheck();
    void OnAssetVoClean();
    // The loaded-bundle panel's list: KEEP bundles last, the others by reference count ascending;
    // empty while the panel is closed.
    const std::vector<std::shared_ptr<Qy::Loader::AssetVo>>& AssetVoList() const { return _assetVoList; }

    // Whether the message passes the search and the level toggles.
    bool Passes(const DebugConsoleMsg& msg) const;

    engine::GameObject* Console() const { return _console.Get(); }
    int32_t Fps() const { return _fps; }
    const std::string& SearchText() const { return _searchText; }

    ~DebugConsoleView();

private:
    friend class Qy::Single<DebugConsoleView>;
    DebugConsoleView() = default;

    void LoadComplete(const std::shared_ptr<Qy::Loader::AssetVo>& asset);
    void Bind();
    void Place();
    void OnFrameUpdate();
    void Refill();
    void Append(const DebugConsoleMsg& msg);
    void RefreshFilterLists();
    void SetFilterButtons(bool add, bool del);
    void SetHook();

    engine::Ref<engine::GameObject> _console;
    // The per-frame callback's key: the view itself.
    Qy::LoopKey _frameKey{static_cast<const DebugConsoleView*>(this)};
    bool _loading = false;
    bool _viewShowTag = false;
    bool _infoSwitchTag = true, _autoScroll = true, _infoTag = true, _warningTag = true, _errorTag = true;
    bool _assetVoShow = false;
    int32_t _fps = 0;
    engine::Color _fpsColor = engine::Color::White();
    int32_t _frameNumber = 0;
    float _lastShowFpsTime = 0;
    std::string _searchText;
    std::vector<std::shared_ptr<Qy::Loader::AssetVo>> _assetVoList;

    engine::Ref<CButton> _btnEnter, _btnShot, _btnCloseConsole, _btnFilter, _btnFlexUp, _btnFlexDown, _btnCopy,
        _btnClear, _btnError, _btnWaring, _btnInfo, _btnAutoSroll, _btnInfoSwitch, _btnDebugCode, _btnQuickFreeShop,
        _btnAdd, _btnDel, _btnAddFilter, _btnCloseFilter, _btnCloseCode;
    engine::Ref<CSprite> _imgWatchState;
    engine::Ref<engine::GameObject> _view, _filterView, _codeView, _assetVoView;
    engine::Ref<CTextInput> _inputSearch, _inputFilter;
    engine::Ref<CList> _listMsg, _listPreFilter, _listUseFilter, _listCode, _listAssetVo;
    engine::Ref<CContainer> _containerTraceBack;
    engine::Ref<CLabel> _txtTraceMsg;
};

}  // namespace Assets::Script::Module::DebugConsole
