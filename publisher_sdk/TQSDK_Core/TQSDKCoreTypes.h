#pragma once

namespace engine::reflect {
class Registry;
}

namespace TQSDK {

// Describes the publisher SDK's entities (TQEntity, TQParam, TQResult) and the key mark classes
// to the registry, which the JSON mapping and the query form read; none of them is seen by
// scripts. The mapping reads the global registry, so start-up calls this on Registry::Global().
// Registering twice changes nothing.
void RegisterTQSDKCoreTypes(engine::reflect::Registry& registry);

}  // namespace TQSDK
