/*
 * Keeps an ordered list of toggles with one selected index, and builds, removes and lays out the
 * buttons from a template. A click reaches OnToggleChanged, which finds the button's index and
 * goes through SetSelectIndex, the same path scripts use. Two flags guard that path: _switching
 * marks changes the group makes itself, and _ignoreCallBack silences the callbacks. Adding or
 * removing a button must keep the selected index on the same button, then lay out again. CTabGroup
 * adds calls that act only on entries that are CTabBar.
 */
#include "ui/Core/CToggleGroup.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CCheckBox.h"
#include "ui/Core/CTabBar.h"

namespace {

// Tab buttons are destroyed at once in the editor, where no frame end comes.
void DestroyButton(engine::Toggle* toggle) {
    if (!toggle) return;
    // Listeners go first, so a button on its way out can no longer report to the group.
    toggle->OnValueChanged().RemoveAllListeners();
    if (VeskUIAgent::IsEditorMode) {
        engine::Object::DestroyImmediate(toggle->GetGameObject());
    } else {
        engine::Object::Destroy(toggle->GetGameObject());
    }
}

}  // namespace

engine::Toggle* CToggleGroup::At(int32_t index) const {
    // Index -1, meaning nothing selected, gives null here, so callers can pass _selectIndex
    // unchecked.
    return index >= 0 && index < Count() ? toggleList[static_cast<size_t>(index)].Get() : nullptr;
}

void CToggleGroup::SetSelectIndex(int32_t value) {
    if (value < 0 || value >= Count()) return;
    // Choosing the selected index again changes no toggle and reports through the double-select
    // callback instead.
    if (value == _selectIndex) {
        if (!_ignoreCallBack) UIDelegates::Invoke(_onDoubleSelect, value);
        return;
    }
    // SetIsOn can raise the value event, which would come back through OnToggleChanged and select
    // again in the middle of the switch.
    _switching = true;
    if (engine::Toggle* old = At(_selectIndex)) old->SetIsOn(false);
    _selectIndex = value;
    if (engine::Toggle* now = At(value)) now->SetIsOn(true);
    _switching = false;
    if (!_ignoreCallBack) OnSelectChange();
}

void CToggleGroup::SetSelect(int32_t index) {
    // The earlier value is restored rather than false, so a call made while callbacks are already
    // silenced keeps them silenced.
    const bool ignore = _ignoreCallBack;
    _ignoreCallBack = true;
    SetSelectIndex(index);
    _ignoreCallBack = ignore;
}

void CToggleGroup::ResetSelect() {
    _selectIndex = -1;
    _switching = true;
    // Loops over a copy, because listeners run by SetIsOn may add or remove buttons.
    for (const engine::Ref<engine::Toggle>& ref : std::vector<engine::Ref<engine::Toggle>>(toggleList)) {
        if (engine::Toggle* toggle = ref.Get()) toggle->SetIsOn(false);
    }
    _switching = false;
}

void CToggleGroup::OnSelectChange() { UIDelegates::Invoke(_onSelect, _selectIndex); }

void CToggleGroup::Listen(engine::Toggle& toggle) {
    toggle.OnValueChanged().AddListener([self = engine::Ref<CToggleGroup>(this)](bool isOn) {
        if (CToggleGroup* group = self.Get()) group->OnToggleChanged(isOn);
    });
}

void CToggleGroup::OnToggleChanged(bool isOn) {
    // Buttons turning off are ignored: a selection moves only when another button turns on.
    if (!isOn || _ignoreCallBack || _switching) return;
    // The event carries no index, so the list is searched for the toggle that is on.
    for (int32_t i = 0; i < Count(); ++i) {
        if (engine::Toggle* toggle = At(i); toggle && toggle->IsOn()) {
            SetSelectIndex(i);
            return;
        }
    }
}

void CToggleGroup::Awake() {
    SetAllTogglesOff(true);
    for (const engine::Ref<engine::Toggle>& ref : toggleList) {
        if (engine::Toggle* toggle = ref.Get()) Listen(*toggle);
    }
}

engine::RectTransform* CToggleGroup::TemplateRect() {
    if (!_toggleRenderTransfrm) {
        if (engine::Toggle* render = toggleRender.Get()) _toggleRenderTransfrm = render->GetRectTransform();
    }
    return _toggleRenderTransfrm.Get();
}

void CToggleGroup::Shifted(int32_t index, int32_t by) {
    // With index 2 selected, an insert at 1 or 2 moves the selection to 3, and a removal at 1
    // moves it to 1. Remove handles the selected index itself before calling this.
    if (_selectIndex >= 0 && index <= _selectIndex) _selectIndex += by;
}

engine::Toggle* CToggleGroup::Add(int32_t index) {
    engine::Toggle* render = toggleRender.Get();
    if (!render) {
        engine::Console::Error("CToggleGroup.Add: there is no toggle template");
        return nullptr;
    }
    if (index > Count()) {
        engine::Console::Error("CToggleGroup.Add: index " + std::to_string(index) + " is past the " +
                               std::to_string(Count()) + " buttons");
        return nullptr;
    }
    auto* toggle = engine::GameObject::Instantiate(render);
    if (!toggle) return nullptr;
    toggle->SetGroup(this);
    if (engine::Application::IsPlaying()) Listen(*toggle);
    int32_t at = Count();
    // Zero or a negative index appends: with three buttons, Add(0) puts the new one at 3. Nothing
    // selected lies after it, so no shift is needed.
    if (index <= 0) {
        toggleList.emplace_back(toggle);
    } else {
        at = index;
        toggleList.insert(toggleList.begin() + index, engine::Ref<engine::Toggle>(toggle));
        Shifted(index, 1);
    }
    engine::GameObject* go = toggle->GetGameObject();
    engine::Transform* transform = go->GetTransform();
    transform->SetParent(GetGameObject()->GetTransform(), false);
    transform->SetLocalScale({1, 1, 1});
    transform->SetLocalPosition({0, 0, 0});
    transform->SetLocalRotation(engine::Quaternion::Identity());
    // The number is the position at creation; later inserts and removals do not rename buttons.
    go->SetName(render->GetGameObject()->Name() + std::to_string(at));
    if (engine::RectTransform* rect = toggle->GetRectTransform()) {
        // Reposition counts x rightwards and y downwards from the parent's top left corner, so
        // every button is anchored there.
        rect->SetAnchorMin({0, 1});
        rect->SetAnchorMax({0, 1});
    }
    Reposition();
    return toggle;
}

engine::Toggle* CToggleGroup::Add(int32_t index, const std::string& label) {
    engine::Toggle* toggle = Add(index);
    // A failed Add gives null, which the cast passes on, so the label is skipped.
    if (auto* box = dynamic_cast<CCheckBox*>(toggle)) box->SetText(label);
    return toggle;
}

void CToggleGroup::SetLabel(int32_t index, const std::string& label) {
    if (auto* box = dynamic_cast<CCheckBox*>(At(index))) box->SetText(label);
}

void CToggleGroup::Remove(int32_t index) {
    if (index < 0 || index >= Count()) return;
    engine::Toggle* toggle = At(index);
    toggleList.erase(toggleList.begin() + index);
    // Removing the selected button leaves nothing selected, and the select callback is not called.
    if (index == _selectIndex) {
        _selectIndex = -1;
    } else {
        Shifted(index, -1);
    }
    DestroyButton(toggle);
    Reposition();
}

void CToggleGroup::RemoveAll() {
    for (const engine::Ref<engine::Toggle>& ref : toggleList) DestroyButton(ref.Get());
    toggleList.clear();
    _selectIndex = -1;
}

void CToggleGroup::SetVisible(int32_t index, bool visible) {
    engine::Toggle* toggle = At(index);
    if (!toggle || toggle->GetGameObject()->ActiveSelf() == visible) return;
    toggle->GetGameObject()->SetActive(visible);
    Reposition();
}

void CToggleGroup::Reposition() {
    if (!autoLayout) return;
    engine::RectTransform* cell = TemplateRect();
    if (!cell) return;
    const engine::Vector2 pivot = cell->Pivot();
    const engine::Vector2 size = cell->GetRect().size();
    // The pivot offset puts the first cell's top left corner on the anchor: a 100 by 40 cell with
    // a centred pivot starts at (50, -20).
    const float firstX = pivot.x * size.x;
    float x = firstX;
    float y = (pivot.y - 1) * size.y;
    for (int32_t i = 0; i < Count(); ++i) {
        engine::Toggle* toggle = At(i);
        // Hidden buttons take no place; those after them move up.
        if (!toggle || !toggle->GetGameObject()->ActiveSelf()) continue;
        if (engine::RectTransform* rect = toggle->GetRectTransform()) rect->SetAnchoredPosition({x, y});
        if (columns == 1) {
            // One column steps down after each button. With 3 columns, indices 2 and 5 end their
            // rows; with 0 columns the row never breaks.
            y -= size.y + pad.y;
        } else if (columns != 0 && i % columns == columns - 1) {
            x = firstX;
            y -= size.y + pad.y;
        } else {
            x += size.x + pad.x;
        }
    }
}

void CToggleGroup::SetTabSound(const std::string& key) {
    _tabSound = key;
    for (const engine::Ref<engine::Toggle>& ref : toggleList) {
        if (auto* tab = dynamic_cast<CTabBar*>(ref.Get())) tab->SetSound(key);
    }
}

void CToggleGroup::OnDestroy() {
    // Only references and callbacks are dropped; the buttons themselves are not destroyed here.
    toggleRender = nullptr;
    _toggleRenderTransfrm = nullptr;
    toggleList.clear();
    _onSelect = nullptr;
    _onDoubleSelect = nullptr;
}

void CTabGroup::ShowRedTip(int32_t index, bool visible) {
    if (auto* tab = dynamic_cast<CTabBar*>(At(index))) tab->ShowRedTip(visible);
}

void CTabGroup::SetTabBarLabel(int32_t index, const std::string& label) {
    if (auto* tab = dynamic_cast<CTabBar*>(At(index))) tab->SetTabBarLabel(label);
}

void CTabGroup::SetTabBarLabelList(const std::vector<engine::reflect::ScriptValue>& labels) {
    // Surplus labels are ignored, and buttons beyond the labels keep their text.
    const size_t count = std::min(labels.size(), toggleList.size());
    for (size_t i = 0; i < count; ++i) {
        const std::string* text = labels[i].String();
        // An entry that yields no string blanks its button's label.
        SetTabBarLabel(static_cast<int32_t>(i), text ? *text : std::string());
    }
}
