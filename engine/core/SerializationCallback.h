#pragma once

namespace engine {

class Component;

// A component whose serialised members are a flat form of state it keeps otherwise (a map built
// from a list): templates and clones call OnAfterDeserialize once they set its members, before any
// object of the tree wakes, and a clone calls OnBeforeSerialize on the original before reading
// them. A callback that throws is reported on the console and the build goes on.
class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

namespace detail {
// Calls one of the two on a component that is a receiver; failures go to the console.
void CallBeforeSerialize(Component* component);
void CallAfterDeserialize(Component* component);
}  // namespace detail

}  // namespace engine
