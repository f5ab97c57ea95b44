#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// The UI layer's components, enums and the sprite asset, with every serialised member, so that
// templates build UI trees and Instantiate copies them. Called with the engine's core types.
void RegisterUITypes(reflect::Registry& registry);
// The event data and the selectable controls; RegisterUITypes calls it.
void RegisterUIControlTypes(reflect::Registry& registry);
// The scroll-list views and their items; RegisterUITypes calls it.
void RegisterListViewTypes(reflect::Registry& registry);

}  // namespace engine
