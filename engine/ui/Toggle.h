#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// An on/off control. A click or a submit flips it while it is active and interactable; listeners
// hear each real change. Its graphic (a check mark) is enabled exactly while it is on. In a group
// that is active, turning it on turns the group's other toggles off first (each reporting its
// change), and turning off the only one that is on is refused unless the group allows it.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value) { Set(value, true); }
    // The same rules, without calling listeners; toggles the group switches off stay silent too.
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* graphic);
    ToggleGroup* GetGroup() const { return _group.Get(); }
    // Joining a group while on switches the group's other toggles off.
    void SetGroup(ToggleGroup* group);

    UIEvent<bool>& OnValueChanged() { return _onValueChanged; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;

    void Set(bool value, bool notify);
    void Flip();
    void UpdateGraphic();
    // The group when its rules apply: it is active and so is this toggle.
    ToggleGroup* ActiveGroup() const;

    bool _isOn = false;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
    UIEvent<bool> _onValueChanged;
};

}  // namespace engine
