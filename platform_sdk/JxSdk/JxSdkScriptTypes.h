#pragma once

namespace engine::reflect {
class Registry;
}

namespace Jx::SDK::Interface {

// Describes what the platform SDK layer shows the scripts (JxSDK with its status and login
// enums, result handlers and records, JxSDKLuaTrap, RoleInfo, LoginResult) and the engine messages
// of JxOriginalActionListener. Messages are read from the global registry, so the start-up calls
// this on Registry::Global(). Registering twice changes nothing.
void RegisterJxSdkScriptTypes(engine::reflect::Registry& registry);

}  // namespace Jx::SDK::Interface
