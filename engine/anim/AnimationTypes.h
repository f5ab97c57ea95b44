#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// The animator, its controller and clips; called with the engine's core types.
void RegisterAnimationTypes(reflect::Registry& registry);

}  // namespace engine
