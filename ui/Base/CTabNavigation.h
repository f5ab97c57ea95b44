#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/CToggleGroup.h"
#include "ui/Core/UIDelegates.h"

// A tab bar with its pages: one view per tab, its page made or loaded on the first selection the
// host's open check allows, then only shown and hidden. A tab may be shielded: its page stays
// hidden under a mask drawn above the window.
class CTabNavigation : public engine::UIBehaviour {
public:
    enum class BindMode : int32_t { Directly = 0, ByLoad = 1 };
    using ViewPtr = std::shared_ptr<BaseView>;
    using ScriptTablePtr = std::shared_ptr<engine::reflect::ScriptTable>;

    // The mask sorts this far above the window's panel.
    static constexpr int32_t kShieldOrderAbovePanel = 501;

    BindMode mode = BindMode::ByLoad;
    engine::Ref<CTabGroup> tabBars;
    // The pages' templates in Directly mode, one per tab.
    std::vector<engine::Ref<engine::GameObject>> templateList;
    engine::Ref<engine::GameObject> shieldMaskTemplate;
    engine::Vector3 shieldMaskPos{0, -16, 0};

    const std::vector<ViewPtr>& ViewList() const { return _viewList; }
    engine::RectTransform* SelfTransform() const { return _selfTransform ? _selfTransform.Get() : GetRectTransform(); }
    // The mask, once a shielded tab needed it.
    engine::GameObject* ShieldMask() const { return _shieldMask.Get(); }

    ViewPtr AddView(const ScriptTablePtr& luaView);
    ViewPtr AddView(const ScriptTablePtr& luaView, const std::string& assetName);
    void AddView(const ViewPtr& view);
    void AddView(const ViewPtr& view, const std::string& assetName);
    // Destroys every page and forgets the views.
    void ClearViewList();

    int32_t SelectIndex() const { return _selectIndex; }
    void SetSelectIndex(int32_t value);
    void SetSelect(int32_t index, bool ignoreOnPreSelect, bool ignoreOnSelect);

    void AddSelect(UIDelegates::IntDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddPreSelect(UIDelegates::IntDelegate callback) { _onPreSelect = std::move(callback); }
    // The tab group's double-select slot.
    void AddDoubleSelect(UIDelegates::IntDelegate callback);
    void RemoveDoubleSelect();

    void SetTabBarLabel(int32_t index, const std::string& label);
    void SetTabBarLabelList(const ScriptTablePtr& labels);
    void ShowRedTip(int32_t index, bool visible);
    // Hiding the selected tab hides its page; the selection stays.
    void SetVisible(int32_t index, bool visible);
    void SetTabBarsVisible(bool visible);
    // Only a page already made gets the data.
    void SetData(int32_t index, const engine::reflect::ScriptValue& data);

    void ShieldTab(int32_t index, bool shield);
    // Selects the selected tab again: the callbacks run again and the page is not hidden first.
    void Refresh();

    // The view at `index` (null outside the list); with `loadIfMissing` a page without object
    // that is not loading gets one.
    ViewPtr GetView(int32_t index, bool loadIfMissing);
    // True when `index` is the selected tab and it is shielded; shows or hides the mask to match.
    bool CheckShield(int32_t index);

    void Awake() override;
    void OnDestroy() override;

private:
    ViewPtr At(int32_t index) const;

    engine::Ref<engine::GameObject> _shieldMask;
    std::map<int32_t, bool> _shieldDic;
    std::vector<std::string> _assetList;
    std::vector<ViewPtr> _viewList;
    int32_t _selectIndex = -1;
    UIDelegates::IntDelegate _onSelect;
    UIDelegates::IntDelegate _onPreSelect;
    bool _ignoreOnSelect = false;
    bool _ignoreOnPreSelect = false;
    engine::Ref<engine::RectTransform> _selfTransform;
};
