#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the effects, cameras and tweens. The shader lookup is native only. The
// engine's core types and the earlier libraries' types must be registered first.
void RegisterEffectsScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
