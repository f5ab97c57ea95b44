#include "publisher_sdk/TQSDK_Core/TQSDKCoreTypes.h"

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK_Core/JsonKeyAttribute.h"
#include "publisher_sdk/TQSDK_Core/TQClient.h"
#include "publisher_sdk/TQSDK_Core/TQEntity.h"
#include "publisher_sdk/TQSDK_Core/TQInvoker.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"
#include "publisher_sdk/TQSDK_Core/TQResult.h"

namespace TQSDK {

void RegisterTQSDKCoreTypes(engine::reflect::Registry& registry) {
    registry.Class<BaseKeyAttribute>("TQSDK.BaseKeyAttribute").ScriptVisible(false);
    registry.Class<JsonKeyAttribute, BaseKeyAttribute>("TQSDK.JsonKeyAttribute").ScriptVisible(false);
    registry.Class<JsonKeyInAttribute, BaseKeyAttribute>("TQSDK.JsonKeyInAttribute").ScriptVisible(false);
    registry.Class<JsonKeyOutAttribute, BaseKeyAttribute>("TQSDK.JsonKeyOutAttribute").ScriptVisible(false);
    registry.Class<BaseKeyIgnoreAttribute>("TQSDK.BaseKeyIgnoreAttribute").ScriptVisible(false);
    registry.Class<JsonKeyIgnoreAttribute, BaseKeyIgnoreAttribute>("TQSDK.JsonKeyIgnoreAttribute").ScriptVisible(false);
    registry.Class<JsonKeyInIgnoreAttribute, BaseKeyIgnoreAttribute>("TQSDK.JsonKeyInIgnoreAttribute")
        .ScriptVisible(false);
    registry.Class<JsonKeyOutIgnoreAttribute, BaseKeyIgnoreAttribute>("TQSDK.JsonKeyOutIgnoreAttribute")
        .ScriptVisible(false);

    registry.Class<TQEntity>("TQSDK.TQEntity").ScriptVisible(false);
    registry.Class<TQParam, TQEntity>("TQSDK.TQParam").ScriptVisible(false);
    registry.Class<TQResult, TQParam>("TQSDK.TQResult")
        .ScriptVisible(false)
        .Field("code", &TQResult::code)
        .Field("msg", &TQResult::msg)
        .Field("data", &TQResult::data);

    // The call model: a client's run-time type is looked up for its "setInvoker".
    registry.Class<TQClient>("TQSDK.TQClient").ScriptVisible(false);
    registry.Class<TQInvoker>("TQSDK.TQInvoker").ScriptVisible(false);
}

}  // namespace TQSDK
