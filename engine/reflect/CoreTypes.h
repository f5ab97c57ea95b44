#pragma once

#include <string>

namespace engine {
class Object;
}

namespace engine::reflect {

class Registry;

// "engine.Object" (with its "name" property), "engine.Component", the transforms and renderers, and
// "engine.AsyncOperation". The engine calls this at start-up; tests that register components call
// it on their own registry first.
void RegisterEngineCoreTypes(Registry& registry);

}  // namespace engine::reflect
