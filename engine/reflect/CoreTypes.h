#pragma once

#include <string>

namespace engine {
class Object;
}

namespace engine::reflect {

class Registry;

// "engine.Object" (with its "name" and "hideFlags" properties), "engine.Component", the transforms,
// "engine.AsyncOperation", and the assets, rendering, animation, audio and UI types of their folders.
// The engine calls this at start-up; tests that register components call it on their own registry first.
void RegisterEngineCoreTypes(Registry& registry);

}  // namespace engine::reflect
