#pragma once

#include <vector>

#include "engine/ui/UIBehaviour.h"

namespace engine {

class Toggle;

// Keeps at most one of its toggles on. Its members are the enabled, active toggles whose group it
// is. Unless `allowSwitchOff`, the toggle that is on cannot be switched off by itself; only
// another one turning on, or SetAllTogglesOff, moves it.
class ToggleGroup : public UIBehaviour {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool value) { _allowSwitchOff = value; }

    bool AnyTogglesOn() const;
    // The members that are on, in the order they joined.
    std::vector<Toggle*> ActiveToggles() const;
    // Every member off, whatever `allowSwitchOff` says; with `notify` each one that changes reports.
    void SetAllTogglesOff(bool notify = true);

private:
    friend class Toggle;

    void RegisterToggle(Toggle& toggle);
    void UnregisterToggle(Toggle& toggle);
    // `toggle` went on: every other member goes off.
    void NotifyToggleOn(Toggle& toggle, bool notify);
    bool AnyOtherToggleOn(const Toggle& toggle) const;
    std::vector<Toggle*> Members() const;

    bool _allowSwitchOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine
