#pragma once

namespace engine::reflect {
class Registry;
}

namespace TQSDK {

// Describes the SDK's records (TQSDK.Platform, TQSDK.Share, TQSDK.Plugin) to the registry, after
// the core entities they derive from; the members' order is their JSON and query order. None is
// seen by scripts. Registering twice changes nothing.
void RegisterTQSDKRecordTypes(engine::reflect::Registry& registry);

}  // namespace TQSDK
