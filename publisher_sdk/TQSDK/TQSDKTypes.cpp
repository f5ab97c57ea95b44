/*
 * Fills the registry base first: engine types, then core entities and records, then the clients
 * and the answer receiver that derive from them.
 */
#include "publisher_sdk/TQSDK/TQSDKTypes.h"

#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/TQSDK/SDK/TQSDKRecordTypes.h"
#include "publisher_sdk/TQSDK/TQSDK.h"

namespace TQSDK {

void RegisterTQSDKTypes(engine::reflect::Registry& registry) {
    engine::reflect::RegisterEngineCoreTypes(registry);
    RegisterTQSDKRecordTypes(registry);
    registry.Class<TQSDKClientAndroid, TQClient>("TQSDK.TQSDKClientAndroid").ScriptVisible(false);
    // This name also ends up in the receiver object's name, giving "TQBackObj:TQSDK.TQSDKClient".
    registry.Class<TQSDKClient, TQSDKClientAndroid>("TQSDK.TQSDKClient").ScriptVisible(false);
    // The message name comes from kMessage, the same constant Init gives the client.
    registry.Class<TQSDK::TQCallbackHolder, engine::Component>("TQSDK.TQSDK.TQCallbackHolder")
        .ScriptVisible(false)
        .Message(TQSDK::TQCallbackHolder::kMessage, &TQSDK::TQCallbackHolder::OnCallbackTQ);
}

}  // namespace TQSDK
