#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The event components, the drag state and the listener facade; the click area and the animation
// event relay for templates only.
void RegisterEventScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
