#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The grid list (VDraggableList) and the carousel (CFancyList, its cell CFancyRender and enums) as
// templates and scripts see them.
void RegisterGridCarouselScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
