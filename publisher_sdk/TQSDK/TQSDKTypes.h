#pragma once

namespace engine::reflect {
class Registry;
}

namespace TQSDK {

// Describes the whole engine side to the registry: the entities and records, the clients (the
// invoker looks up "setInvoker" on a client's run-time type) and the answer receiver with its
// engine message. None is seen by scripts. Registering twice changes nothing.
void RegisterTQSDKTypes(engine::reflect::Registry& registry);

}  // namespace TQSDK
