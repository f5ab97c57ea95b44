/*
 * Holds the group's toggles in joining order through references that can go null, and skips or
 * erases the dead ones as it reads or edits the list. A toggle that turns on arrives through
 * NotifyToggleOn, which calls Set(false) on the others; their Set may in turn ask AnyOtherToggleOn
 * before it accepts the change.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

std::vector<Toggle*> ToggleGroup::Members() const {
    std::vector<Toggle*> members;
    members.reserve(_toggles.size());
    for (const Ref<Toggle>& ref : _toggles) {
        if (Toggle* toggle = ref.Get()) members.push_back(toggle);
    }
    return members;
}

void ToggleGroup::RegisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [](const Ref<Toggle>& ref) { return !ref; });
    for (const Ref<Toggle>& ref : _toggles) {
        // SetGroup and OnEnable can both register the same toggle; a repeat changes nothing and
        // keeps its first place in the order.
        if (ref.Get() == &toggle) return;
    }
    _toggles.emplace_back(&toggle);
}

void ToggleGroup::UnregisterToggle(Toggle& toggle) {
    std::erase_if(_toggles, [&toggle](const Ref<Toggle>& ref) { return !ref || ref.Get() == &toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    const std::vector<Toggle*> members = Members();
    return std::any_of(members.begin(), members.end(), [](const Toggle* t) { return t->IsOn(); });
}

bool ToggleGroup::AnyOtherToggleOn(const Toggle& toggle) const {
    const std::vector<Toggle*> members = Members();
    return std::any_of(members.begin(), members.end(),
                       [&toggle](const Toggle* t) { return t != &toggle && t->IsOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> on = Members();
    std::erase_if(on, [](const Toggle* t) { return !t->IsOn(); });
    return on;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    // A listener may destroy or regroup members while this runs; each is looked up again.
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(_toggles)) {
        Toggle* other = ref.Get();
        if (!other || other == &toggle || other->GetGroup() != this) continue;
        other->Set(false, notify);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool allow = _allowSwitchOff;
    // Lifted for the loop, because otherwise the last toggle still on would be refused by its own
    // Set. The saved setting goes back once the loop ends.
    _allowSwitchOff = true;
    for (const Ref<Toggle>& ref : std::vector<Ref<Toggle>>(_toggles)) {
        if (Toggle* toggle = ref.Get(); toggle && toggle->GetGroup() == this) toggle->Set(false, notify);
    }
    _allowSwitchOff = allow;
}

}  // namespace engine
