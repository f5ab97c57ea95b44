#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// The camera, the render texture, the renderers and the particle system, with their enums; called
// with the engine's core types.
void RegisterRenderTypes(reflect::Registry& registry);

}  // namespace engine
