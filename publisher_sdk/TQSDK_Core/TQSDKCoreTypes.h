#pragma once

namespace engine::reflect {
class Registry;
}

namespace TQSDK {

// Describes the publisher SDK's entities (TQEntity, TQParam, TQResult), the key mark classes and
// the call model's client and invoker to the registry, which the JSON mapping, the query form and
// the invoker read; none of them is seen by scripts. The mapping reads the global registry, so
// start-up calls this on Registry::Global(). Registering twice changes nothing.
void RegisterTQSDKCoreTypes(engine::reflect::Registry& registry);

}  // namespace TQSDK
