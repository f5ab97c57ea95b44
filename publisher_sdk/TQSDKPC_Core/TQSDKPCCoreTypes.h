#pragma once

namespace engine::reflect {
class Registry;
}

// Describes the desktop client's types to the registry (with the SDK's entities they build on);
// scripts see none of them. Registering twice changes nothing.
void RegisterTQSDKPCCoreTypes(engine::reflect::Registry& registry);
