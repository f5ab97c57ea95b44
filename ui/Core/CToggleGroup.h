#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "ui/Core/UIDelegates.h"

// A group of toggles that knows its selection by index and builds its buttons from a template
// toggle, laid out in a grid from the group's top-left corner. One select and one double-select
// callback; a selection made through the group's setters does not echo back through the toggles'
// own reports.
class CToggleGroup : public engine::ToggleGroup {
public:
    // 1: one column; n > 1: n per row; 0 or less: one row.
    int32_t columns = 1;
    // x between columns, y between rows.
    engine::Vector2 pad{0, 0};
    engine::Ref<engine::Toggle> toggleRender;
    std::vector<engine::Ref<engine::Toggle>> toggleList;
    bool autoLayout = true;

    int32_t SelectIndex() const { return _selectIndex; }
    void SetSelectIndex(int32_t value);
    // The setter without the group's callbacks.
    void SetSelect(int32_t index);
    // No selection, every toggle switched off by its own setter (the engine group's rules apply).
    void ResetSelect();

    void AddSelect(UIDelegates::IntDelegate callback) { _onSelect = std::move(callback); }
    void RemoveSelect() { _onSelect = nullptr; }
    void AddDoubleSelect(UIDelegates::IntDelegate callback) { _onDoubleSelect = std::move(callback); }
    void RemoveDoubleSelect() { _onDoubleSelect = nullptr; }

    // Null outside the list.
    engine::Toggle* At(int32_t index) const;
    int32_t Count() const { return static_cast<int32_t>(toggleList.size()); }

    engine::Toggle* Add() { return Add(-1); }
    virtual engine::Toggle* Add(int32_t index, const std::string& label);
    virtual void SetLabel(int32_t index, const std::string& label);
    // 0 or less appends, otherwise inserts there; an index above the count is refused (null).
    virtual engine::Toggle* Add(int32_t index);
    virtual void Remove(int32_t index);
    // Destroys every button; the selection goes with them.
    void RemoveAll();
    virtual void SetVisible(int32_t index, bool visible);
    virtual void Reposition();
    // The sound key of every tab button.
    void SetTabSound(const std::string& key);
    const std::string& TabSound() const { return _tabSound; }

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void OnSelectChange();

private:
    void Listen(engine::Toggle& toggle);
    void OnToggleChanged(bool isOn);
    // Keeps the selection on the same toggle when the list changes before it.
    void Shifted(int32_t index, int32_t by);
    engine::RectTransform* TemplateRect();

    int32_t _selectIndex = -1;
    bool _ignoreCallBack = false;
    // While the group switches its own toggles their reports are not selections.
    bool _switching = false;
    UIDelegates::IntDelegate _onSelect;
    UIDelegates::IntDelegate _onDoubleSelect;
    engine::Ref<engine::RectTransform> _toggleRenderTransfrm;
    // Kept only so scripts read back what they set.
    std::string _tabSound;
};

// A toggle group of tab buttons: their labels and red dots by index.
class CTabGroup : public CToggleGroup {
public:
    void ShowRedTip(int32_t index, bool visible);
    void SetTabBarLabel(int32_t index, const std::string& label);
    // Item i labels button i, for the buttons that have one; an item that is no text clears the label.
    void SetTabBarLabelList(const std::vector<engine::reflect::ScriptValue>& labels);
};
