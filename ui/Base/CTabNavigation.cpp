/*
 * Drives a row of tabs and the pages behind them. A click reaches SetSelectIndex through the
 * callback Awake puts on the tab group; code can call it directly or through SetSelect. It hides
 * the old page, moves the bar, then asks CheckShield and the host's open check before GetView
 * makes or loads the new page. The view list, asset list, template list and shield marks are
 * matched by tab index, so they must be filled in the same order. _selectIndex is the shared
 * state, and -1 means no tab.
 */
#include "ui/Base/CTabNavigation.h"

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CLabel.h"
#include "ui/Util/VeskUIUtil.h"

namespace {

// Parents first, because the scale, rotation and position that follow are relative to the parent.
void PlaceUnder(engine::GameObject* go, engine::Transform* parent, const engine::Vector3& position) {
    engine::Transform* transform = go->GetTransform();
    transform->SetParent(parent, false);
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalRotation(engine::Quaternion::Identity());
    transform->SetLocalPosition(position);
}

}  // namespace

// Turns an index outside the list into null, so callers may pass the initial -1. With three views,
// 0 to 2 give a view while -1 and 3 give null.
CTabNavigation::ViewPtr CTabNavigation::At(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(_viewList.size()) ? _viewList[static_cast<size_t>(index)]
                                                                        : nullptr;
}

CTabNavigation::ViewPtr CTabNavigation::AddView(const ScriptTablePtr& luaView) {
    auto view = std::make_shared<BaseView>();
    view->BindLuaView(luaView);
    AddView(view);
    return view;
}

// The view and its asset name are appended together so that both get the same index. GetView looks
// up the name by the view's index, so in ByLoad mode views should all be added with a name.
CTabNavigation::ViewPtr CTabNavigation::AddView(const ScriptTablePtr& luaView, const std::string& assetName) {
    ViewPtr view = AddView(luaView);
    _assetList.push_back(assetName);
    return view;
}

void CTabNavigation::AddView(const ViewPtr& view) {
    if (!view) return;
    view->SetParentTransfrom(GetGameObject()->GetTransform());
    _viewList.push_back(view);
}

void CTabNavigation::AddView(const ViewPtr& view, const std::string& assetName) {
    if (!view) return;
    AddView(view);
    _assetList.push_back(assetName);
}

void CTabNavigation::ClearViewList() {
    // Walks a copy, so a view whose OnDestroy changes _viewList cannot invalidate the loop, and
    // the copy keeps each view alive until the loop ends.
    for (const ViewPtr& view : std::vector<ViewPtr>(_viewList)) {
        if (engine::GameObject* page = view->MyObj()) engine::Object::Destroy(page);
        view->OnDestroy();
    }
    _viewList.clear();
    _assetList.clear();
}

void CTabNavigation::SetSelectIndex(int32_t value) {
    if (value < 0 || value == _selectIndex) return;
    // The old page is fetched without loading: hiding a tab must not create its page. At the
    // initial -1 there is no old view and nothing is hidden.
    if (ViewPtr old = GetView(_selectIndex, false); old && old->MyObj()) old->SetActive(false);
    // Stored before the bar is told: if the group answers SetSelect by calling back into
    // SetSelectIndex with the same value, the equality test above ends that call. CheckShield also
    // needs the new index, since it answers false for a tab that is not selected.
    _selectIndex = value;
    if (CTabGroup* group = tabBars.Get()) group->SetSelect(value);
    if (!_ignoreOnPreSelect) UIDelegates::Invoke(_onPreSelect, _selectIndex);
    if (!CheckShield(_selectIndex)) {
        ViewPtr view = At(_selectIndex);
        // A tab past the view list has no page to fetch or show; its callbacks still run.
        if (view && VeskUIAgent::CheckOpen(view->LuaViewName().value_or(std::string()), this)) {
            if (ViewPtr page = GetView(_selectIndex, true)) page->SetActive(true);
        }
    }
    if (!_ignoreOnSelect) UIDelegates::Invoke(_onSelect, _selectIndex);
}

// The two flags mute callbacks for this one call. They are cleared afterwards even when
// SetSelectIndex returned early, so the next selection is heard again.
void CTabNavigation::SetSelect(int32_t index, bool ignoreOnPreSelect, bool ignoreOnSelect) {
    _ignoreOnPreSelect = ignoreOnPreSelect;
    _ignoreOnSelect = ignoreOnSelect;
    SetSelectIndex(index);
    _ignoreOnPreSelect = false;
    _ignoreOnSelect = false;
}

void CTabNavigation::AddDoubleSelect(UIDelegates::IntDelegate callback) {
    if (CTabGroup* group = tabBars.Get()) group->AddDoubleSelect(std::move(callback));
}

void CTabNavigation::RemoveDoubleSelect() {
    if (CTabGroup* group = tabBars.Get()) group->RemoveDoubleSelect();
}

void CTabNavigation::SetTabBarLabel(int32_t index, const std::string& label) {
    if (CTabGroup* group = tabBars.Get(); group && index >= 0) group->SetTabBarLabel(index, label);
}

void CTabNavigation::SetTabBarLabelList(const ScriptTablePtr& labels) {
    if (!labels) return;
    // An empty list leaves the present labels as they are.
    const std::vector<engine::reflect::ScriptValue> list = labels->Items();
    if (CTabGroup* group = tabBars.Get(); group && !list.empty()) group->SetTabBarLabelList(list);
}

void CTabNavigation::ShowRedTip(int32_t index, bool visible) {
    if (CTabGroup* group = tabBars.Get()) group->ShowRedTip(index, visible);
}

void CTabNavigation::SetVisible(int32_t index, bool visible) {
    // A tab without a view is ignored entirely, its bar button included. The check also guarantees
    // that the second At below is not null.
    if (!At(index)) return;
    if (CTabGroup* group = tabBars.Get()) group->SetVisible(index, visible);
    if (index == _selectIndex && !visible) {
        if (ViewPtr page = At(index); page->MyObj()) page->SetActive(false);
    }
}

void CTabNavigation::SetTabBarsVisible(bool visible) {
    if (CTabGroup* group = tabBars.Get()) group->GetGameObject()->SetActive(visible);
}

void CTabNavigation::SetData(int32_t index, const engine::reflect::ScriptValue& data) {
    if (ViewPtr page = At(index); page && page->MyObj()) page->SetData(data);
}

CTabNavigation::ViewPtr CTabNavigation::GetView(int32_t index, bool loadIfMissing) {
    ViewPtr view = At(index);
    // A page that exists or is still loading is left alone, so selecting a tab again during a load
    // does not start a second one.
    if (!view || !loadIfMissing || view->MyObj() || view->IsLoadingTemplate()) return view;
    const auto slot = static_cast<size_t>(index);
    if (mode == BindMode::ByLoad) {
        // Loading may finish later, so the returned view can still be without an object. A slot
        // with no asset name starts no load.
        if (slot < _assetList.size()) view->LoadTemplate(_assetList[slot]);
    } else if (slot < templateList.size() && templateList[slot]) {
        engine::GameObject* page = engine::GameObject::Instantiate(templateList[slot].Get());
        engine::Transform* transform = page->GetTransform();
        transform->SetParent(GetGameObject()->GetTransform(), false);
        transform->SetLocalPosition({0, 0, 0});
        transform->SetLocalScale({1, 1, 1});
        view->SetMyObj(page);
    }
    return view;
}

bool CTabNavigation::CheckShield(int32_t index) {
    // An unselected tab leaves the mask untouched, because the one mask belongs to whichever tab
    // is selected.
    if (index != _selectIndex) return false;
    const auto marked = _shieldDic.find(index);
    const bool shielded = marked != _shieldDic.end() && marked->second;
    // The mask is made once, for the first selected tab found shielded, and then reused. Its text
    // is read at that moment, so a later change of FUNCTION_SHIELD does not reach a mask already
    // made.
    if (shielded && !_shieldMask && shieldMaskTemplate) {
        engine::GameObject* mask = engine::GameObject::Instantiate(shieldMaskTemplate.Get());
        PlaceUnder(mask, GetGameObject()->GetTransform(), shieldMaskPos);
        if (engine::Transform* txt = mask->GetTransform()->Find("Txt")) {
            if (auto* label = txt->GetGameObject()->GetComponent<CLabel>())
                label->SetText(VeskUIAgent::FUNCTION_SHIELD);
        }
        _shieldMask = mask;
    }
    if (engine::GameObject* mask = _shieldMask.Get()) {
        mask->SetActive(shielded);
        if (auto* canvas = mask->GetComponent<engine::Canvas>()) {
            // Worked out on each check, so the mask follows a panel whose order has changed. A
            // panel at order 100 puts the mask at 601.
            canvas->SetSortingOrder(VeskUIUtil::GetCPanelOrder(GetGameObject()) + kShieldOrderAbovePanel);
        }
    }
    return shielded;
}

void CTabNavigation::ShieldTab(int32_t index, bool shield) {
    const auto marked = _shieldDic.find(index);
    const bool old = marked != _shieldDic.end() && marked->second;
    _shieldDic[index] = shield;
    // Marking the selected tab for the first time turns false into true and selects it again.
    // Newly marking another tab gives false both times, so the mask waits until that tab is
    // selected.
    if (old != CheckShield(index)) Refresh();
}

void CTabNavigation::Refresh() {
    const int32_t index = _selectIndex;
    // Resetting to -1 gets past the equality test in SetSelectIndex. If nothing was selected, the
    // saved -1 is rejected there and no callback runs.
    _selectIndex = -1;
    SetSelectIndex(index);
}

void CTabNavigation::Awake() {
    _selfTransform = GetRectTransform();
    if (CTabGroup* group = tabBars.Get()) {
        // The callback holds a Ref and checks it on each click instead of keeping a bare this
        // pointer, so a click after the reference has gone null does nothing.
        group->AddSelect([self = engine::Ref<CTabNavigation>(this)](int32_t index) {
            if (CTabNavigation* nav = self.Get()) nav->SetSelectIndex(index);
        });
    }
}

void CTabNavigation::OnDestroy() {
    tabBars = nullptr;
    templateList.clear();
    _assetList.clear();
    // The copy protects the loop from a view that changes the list while it is being destroyed.
    for (const ViewPtr& view : std::vector<ViewPtr>(_viewList)) view->OnDestroy();
    _viewList.clear();
}
