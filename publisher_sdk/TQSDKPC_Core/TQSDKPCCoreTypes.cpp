#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCAbsAdapter.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCInnerAdapters.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKClientPCImpl.h"
#include "publisher_sdk/TQSDK_Core/TQClient.h"
#include "publisher_sdk/TQSDK_Core/TQSDKCoreTypes.h"

void RegisterTQSDKPCCoreTypes(engine::reflect::Registry& registry) {
    TQSDK::RegisterTQSDKCoreTypes(registry);
    registry.Class<TQPCGlobalBehaviour, engine::Component>("TQPCGlobalBehaviour").ScriptVisible(false);

    // Adapters are found by their registered types: api methods are the registered ones taking a TQParam.
    registry.Class<TQPCAbsAdapter>("TQSDKPC.TQPCAbsAdapter").ScriptVisible(false);
    registry.Class<TQPCAbsPlatformAdapter, TQPCAbsAdapter>("TQSDKPC.TQPCAbsPlatformAdapter")
        .ScriptVisible(false)
        .Method("setCallbackLoginState", &TQPCAbsPlatformAdapter::setCallbackLoginState)
        .Method("setOauthData", &TQPCAbsPlatformAdapter::setOauthData);
    registry.Class<TQPCAbsPluginAdapter, TQPCAbsAdapter>("TQSDKPC.TQPCAbsPluginAdapter").ScriptVisible(false);
    registry.Class<InnerAdapterInfo, TQPCAbsAdapter>("TQSDKPC.InnerAdapterInfo")
        .ScriptVisible(false)
        .Method("init", &InnerAdapterInfo::init)
        .Method("getTQInfo", &InnerAdapterInfo::getTQInfo)
        .Method("getPlatformInfo", &InnerAdapterInfo::getPlatformInfo)
        .Method("getDeviceInfo", &InnerAdapterInfo::getDeviceInfo)
        .Method("getCfgData", &InnerAdapterInfo::getCfgData);
    registry.Class<InnerAdapterBase, TQPCAbsAdapter>("TQSDKPC.InnerAdapterBase")
        .ScriptVisible(false)
        .Method("init", &InnerAdapterBase::init)
        .Method("beforeInit", &InnerAdapterBase::beforeInit)
        .Method("afterInitFinish", &InnerAdapterBase::afterInitFinish)
        .Method("setCallbackInitState", &InnerAdapterBase::setCallbackInitState)
        .Method("release", &InnerAdapterBase::release);
    registry.Class<InnerAdapterCircleLife, TQPCAbsAdapter>("TQSDKPC.InnerAdapterCircleLife").ScriptVisible(false);
    registry.Class<InnerAdapterKPLog, TQPCAbsAdapter>("TQSDKPC.InnerAdapterKPLog")
        .ScriptVisible(false)
        .Method("logLoginFinish", &InnerAdapterKPLog::logLoginFinish)
        .Method("logSelectServer", &InnerAdapterKPLog::logSelectServer)
        .Method("logCreateRole", &InnerAdapterKPLog::logCreateRole)
        .Method("logRoleLevel", &InnerAdapterKPLog::logRoleLevel)
        .Method("logEnterGame", &InnerAdapterKPLog::logEnterGame)
        .Method("logCustomEvent", &InnerAdapterKPLog::logCustomEvent)
        .Method("logGameEvent", &InnerAdapterKPLog::logGameEvent);
    registry.Class<AdapterWrapper>("TQSDKPC.AdapterWrapper").ScriptVisible(false);
    registry.Class<AdapterWrapperDefault, AdapterWrapper>("TQSDKPC.AdapterWrapperDefault").ScriptVisible(false);
    registry.Class<TQSDKClientPCImpl, TQSDK::TQClient>("TQSDKPC.TQSDKClientPCImpl").ScriptVisible(false);
}
