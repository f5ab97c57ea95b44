#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The scene render controls, mirrors, projector, audio visualisers, small scene components and
// authored tween trees, for templates and scenes; scripts see only DissolveDir and AudioDataToTexture.
void RegisterSceneScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
