#include "publisher_sdk/TQSDKPC_Core/TQOrderManager.h"

#include <optional>
#include <utility>

#include "engine/core/Clock.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNetWrapper.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQCode.h"

namespace {

using K = TQKey;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

std::string Wrap(const std::string& orderId, const std::string& callbackInfo, const std::string& serverId,
                 const std::string& uid) {
    return orderId + Stored(TQPCText::OrderSep1) + callbackInfo + Stored(TQPCText::OrderSep2) + serverId +
           Stored(TQPCText::OrderSep3) + uid;
}

}  // namespace

void TQOrderManager::GetOrderId(Param param, TQSDK::TQBack back) {
    TQPCTimeManager::Instance().LoadServerTime(
        [param = std::move(param), back = std::move(back)](int32_t, const std::optional<std::string>&,
                                                           const std::optional<std::string>&) {
            Instance().RequestOrder(param, back);
        });
}

std::string TQOrderManager::MakeOrderId() const {
    const int64_t serverMs = TQPCTimeManager::Instance().GetServerMilliseconds();
    return TQPCUtil::FormatDateTime(engine::ToLocal(serverMs, 0), Stored(TQPCText::OrderDateFormat)) +
           std::to_string(TQPCUtil::_random().Next(1000, 9999)) + Stored(TQPCText::OrderIdSuffix);
}

std::shared_ptr<TQSDK::TQParam> TQOrderManager::BuildBaseOrderParam() const {
    auto param = std::make_shared<TQSDK::TQParam>();
    for (const std::string* key :
         {&K::KEY_tqgid, &K::KEY_tqpid, &K::KEY_projectId, &K::KEY_deviceId, &K::KEY_deviceName, &K::KEY_deviceType,
          &K::KEY_screen, &K::KEY_appVersion, &K::KEY_sdkVersion, &K::KEY_osVersion, &K::KEY_operatorName,
          &K::KEY_networkName, &K::KEY_os}) {
        param->put(*key, TQGlobalData::Get(*key));
    }
    param->put(Stored(TQPCText::OrderPlatformField), Stored(TQPCText::OrderPlatformValue));
    for (const std::string* key : {&K::KEY_os, &K::KEY_osId, &K::KEY_deviceType, &K::KEY_rid}) {
        param->put(*key, TQGlobalData::Get(*key));
    }
    return param;
}

std::string TQOrderManager::MakeCallbackInfoJson(const std::string& orderId, const std::string& uid,
                                                 const std::string& serverId, const std::string& callbackInfo) const {
    TQSDK::TQParam info;
    info.put(Stored(TQPCText::OrderInfoField), Wrap(orderId, callbackInfo, serverId, uid));
    info.put(K::KEY_deviceId, TQGlobalData::Get(K::KEY_deviceId));
    return info.toJson();
}

void TQOrderManager::RequestOrder(const Param& param, TQSDK::TQBack back) {
    const TQSDK::TQParam* request = param.get();
    auto read = [request](const std::string& key) {
        return TQGlobalData::GetFromParamOrGlobal(request, key).value_or("");
    };
    const std::string uid = read(K::KEY_uid);
    const std::string serverId = read(K::KEY_serverId);
    const std::string callbackInfo = read(K::KEY_callbackInfo);
    std::string payType = read(Stored(TQPCText::OrderPayKey));
    if (payType.empty()) payType = Stored(TQPCText::OrderPayDefault);

    std::shared_ptr<TQSDK::TQParam> query = BuildBaseOrderParam();
    query->put(K::KEY_serverId, serverId);
    query->put(K::KEY_uid, uid);
    for (const std::string* key :
         {&K::KEY_userName, &K::KEY_roleLevel, &K::KEY_price, &K::KEY_productId, &K::KEY_productCount}) {
        query->put(*key, read(*key));
    }
    query->put(Stored(TQPCText::OrderKindField), Stored(TQPCText::OrderKindValue));
    query->put(Stored(TQPCText::OrderPayKey), payType);
    const std::string orderId = MakeOrderId();
    query->put(Stored(TQPCText::OrderLocalIdField), orderId);
    query->put(Stored(TQPCText::OrderCallbackField), MakeCallbackInfoJson(orderId, uid, serverId, callbackInfo));
    const std::optional<std::string> build = TQGlobalData::Get(K::KEY_sdkBuild);
    if (!TQPCUtil::IsEmpty(build)) query->put(K::KEY_sdkBuild, build);

    TQPCNetWrapper::Get(TQPCConfigUrl::Current().TQ_ORDER_URL, query,
                        [back = std::move(back), uid, serverId, callbackInfo](int32_t code, const std::string& msg,
                                                                              const std::string& text) {
                            const TQSDK::TQParam answer(text);
                            const std::string serverMsg = code == TQSDK::TQCode::SUCC
                                                              ? answer.get(Stored(TQPCText::MessageField)).value_or("")
                                                              : msg;
                            const std::string id = answer.get(Stored(TQPCText::OrderIdField)).value_or("");
                            TQSDK::TQParam out;
                            int32_t result = TQSDK::TQCode::SUCC;
                            std::string message = serverMsg;
                            if (!id.empty()) {
                                out.put(TQInnerKey::KEY_orderId, id);
                                out.put(TQInnerKey::KEY_callbackInfoWrap, Wrap(id, callbackInfo, serverId, uid));
                            } else {
                                message = Stored(TQPCText::OrderFailed) + serverMsg;
                                TQPCLog::LogAlways(message);
                                result = TQSDK::TQCode::FAIL;
                            }
                            if (back) back(result, message, out.toJson());
                        });
}
