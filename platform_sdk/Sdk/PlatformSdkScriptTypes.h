#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the platform layer: the string-command bridge and its receiver (with the
// receiver's engine messages). After the engine's core types.
void RegisterPlatformSdkScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
