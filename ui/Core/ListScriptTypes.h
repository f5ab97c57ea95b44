#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The virtualised list (CList, CList.DragMode) and CListDymatic as templates and scripts see them.
void RegisterListScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
