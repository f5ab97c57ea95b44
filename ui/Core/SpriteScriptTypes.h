#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The toolkit's graphics (sprites, atlases, textures, labels, sprite animations), buttons with
// their press feedback and the list cell, as the scripts see them.
void RegisterSpriteScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
