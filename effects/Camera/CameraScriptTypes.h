#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What scripts and templates see of the camera effects, the follow and strategy rigs, the shake,
// the effect trigger and the shake clips.
void RegisterCameraScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
