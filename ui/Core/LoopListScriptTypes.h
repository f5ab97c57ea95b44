#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// The loop list (CLoopList, CLoopList.Mode), the hoop (CHoop, CHoop.HoopMode) and the tree (CTree)
// as templates and scripts see them.
void RegisterLoopListScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
