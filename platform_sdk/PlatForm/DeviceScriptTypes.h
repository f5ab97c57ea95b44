#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the device facts and of the mini-game branch's components.
void RegisterDeviceScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
