#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// AnimatorEventAgent and UnitAgent as the scripts and unit templates see them.
void RegisterEventAgentScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
