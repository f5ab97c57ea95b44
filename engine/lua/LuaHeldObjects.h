#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/reflect/ScriptCall.h"

namespace engine::lua {

class LuaRuntime;

// One entry of the binding's held-object map: an engine object the scripts hold a handle to.
struct HeldObject {
    // "name (Type)" of a live object, "null" once it is destroyed (the handle outlives it).
    std::string text;
    // The registered type the handle was made as ("engine.GameObject").
    std::string type;
    int32_t id = 0;  // the object's instance id
    bool destroyed = false;
};

// The held-object map of a runtime's binding: one entry per engine object that a script value
// still refers to (entries go when the scripts' garbage collector frees the handle). Empty for a
// disposed runtime. Main thread only.
size_t HeldObjectCount(const LuaRuntime& runtime);
// In the map's own order; `visit` must not run scripts.
void ForEachHeldObject(const LuaRuntime& runtime, reflect::FunctionRef<void(const HeldObject&)> visit);

}  // namespace engine::lua
