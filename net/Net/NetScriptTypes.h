#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// What the scripts see of the networking layer: the game transport and the second WebSocket
// client, the HTTP utility and the loss-code reports. After the boot layer's types.
void RegisterNetScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
