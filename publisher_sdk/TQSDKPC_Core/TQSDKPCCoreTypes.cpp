#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDK_Core/TQSDKCoreTypes.h"

void RegisterTQSDKPCCoreTypes(engine::reflect::Registry& registry) {
    TQSDK::RegisterTQSDKCoreTypes(registry);
    registry.Class<TQPCGlobalBehaviour, engine::Component>("TQPCGlobalBehaviour").ScriptVisible(false);
}
