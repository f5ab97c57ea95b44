/*
 * Forwards the two serialization hooks to components that implement the receiver interface,
 * through one helper that does the cast and turns a standard exception into a console error.
 */
#include "engine/core/SerializationCallback.h"

#include <exception>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Console.h"

namespace engine::detail {

namespace {

template <class F>
void CallReceiver(Component* component, const char* what, F&& call) {
    // The cast gives null for a null component as well as for one that is no receiver, so both are
    // skipped quietly.
    auto* receiver = dynamic_cast<ISerializationCallbackReceiver*>(component);
    if (!receiver) return;
    try {
        call(*receiver);
    } catch (const std::exception& e) {
        Console::Error(std::string(what) + " of " + component->Name() + " failed: " + e.what());
    }
}

}  // namespace

void CallBeforeSerialize(Component* component) {
    CallReceiver(component, "OnBeforeSerialize", [](ISerializationCallbackReceiver& r) { r.OnBeforeSerialize(); });
}

void CallAfterDeserialize(Component* component) {
    CallReceiver(component, "OnAfterDeserialize", [](ISerializationCallbackReceiver& r) { r.OnAfterDeserialize(); });
}

}  // namespace engine::detail
