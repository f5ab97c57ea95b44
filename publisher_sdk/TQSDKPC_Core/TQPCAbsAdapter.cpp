#include "publisher_sdk/TQSDKPC_Core/TQPCAbsAdapter.h"

#include <typeindex>

#include "engine/core/Console.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQLogManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKClientPCImpl.h"

namespace {

using engine::reflect::Registry;
using engine::reflect::SharedHandle;
using engine::reflect::TypeInfo;
using TQSDK::TQParam;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

}  // namespace

// TQPCAbsAdapter

std::string TQPCAbsAdapter::TypeName() const {
    const TypeInfo* type = Registry::Global().Find(std::type_index(typeid(*this)));
    return type ? type->fullName : std::string(typeid(*this).name());
}

std::shared_ptr<TQPCAbsAdapter> TQPCAbsAdapter::FromValue(const engine::reflect::Value& value) {
    static const TypeInfo* adapterType = Registry::Global().Of<TQPCAbsAdapter>();
    const SharedHandle* handle = value.TryGet<SharedHandle>();
    if (!handle || !handle->type || !handle->instance || !adapterType) return nullptr;
    void* adapter = handle->type->Upcast(handle->instance.get(), adapterType);
    if (!adapter) return nullptr;
    return std::shared_ptr<TQPCAbsAdapter>(handle->instance, static_cast<TQPCAbsAdapter*>(adapter));
}

void TQPCAbsAdapter::DoCallback(const TQParam* request, int32_t code, const std::optional<std::string>& msg,
                                const Param& data) {
    TQPCLog::Log("DoCallback -> code: " + std::to_string(code) + ", msg: " + msg.value_or("") +
                 ", data: " + TQPCLog::Redact(data ? data->toJson() : std::string()));
    SendResultJson(TQSDKClientPCImpl::ResultToJsonStr(request, code, msg, data));
}

void TQPCAbsAdapter::SendResultJson(const std::string& json) {
    if (_invoker) {
        _invoker->onCallbackDefault(json);
        return;
    }
    TQPCLog::LogAlways(TypeName() + ": " + TQPCLog::Redact(json));
}

// TQPCAbsPlatformAdapter

void TQPCAbsPlatformAdapter::InitPlatInfo(const std::string& pid, const std::string& ptag, const std::string& pidRaw,
                                          const std::string& ptagRaw) {
    TQGlobalData::Put(TQKey::KEY_tqpid, pid);
    TQGlobalData::Put(TQKey::KEY_tqptag, ptag);
    TQGlobalData::Put(TQKey::KEY_tqpidraw, pidRaw);
    TQGlobalData::Put(TQKey::KEY_tqptagraw, ptagRaw);
}

void TQPCAbsPlatformAdapter::setCallbackLoginState(Param param) {
    if (!param) param = std::make_shared<TQParam>();
    param->put(TQParam::KEY_KEEP, Stored(TQPCText::TrueWord));
    _loginStateParam = std::move(param);
    if (!TQPCLog::IsWriteLog) TQPCLog::Log("setCallbackLoginState");
}

void TQPCAbsPlatformAdapter::DoCallbackLoginState(int32_t code, const std::optional<std::string>& msg,
                                                  const std::string& uid, const std::string& name, Param ext) {
    TQPCLog::LogAlways("DoCallbackLoginState -> code: " + std::to_string(code) + ", msg: " + msg.value_or("") +
                       ", uid: " + uid);
    Param data;
    if (code == TQCODE_LOGIN_STATE_LOGIN_SUCC || code == TQCODE_LOGIN_STATE_SWITCH_SUCC) {
        TQGlobalData::Put(TQKey::KEY_uid, uid);
        TQGlobalData::Put(TQKey::KEY_userName, name);
        data = MakeLoginData(uid, name, std::move(ext));
    } else if (code == TQCODE_LOGIN_STATE_LOGOUT_SUCC) {
        for (const std::string* key :
             {&TQKey::KEY_uid, &TQKey::KEY_userName, &TQKey::KEY_serverId, &TQKey::KEY_serverName, &TQKey::KEY_roleId,
              &TQKey::KEY_roleName, &TQKey::KEY_roleLevel}) {
            TQGlobalData::Put(*key, "");
        }
        _oauthData = std::make_shared<TQParam>();
        data = std::make_shared<TQParam>();
    } else {
        data = std::make_shared<TQParam>();
    }
    DoCallback(_loginStateParam.get(), code, msg.value_or(""), data);
}

TQPCAbsAdapter::Param TQPCAbsPlatformAdapter::MakeLoginData(const std::string& uid, const std::string& name,
                                                            Param ext) {
    if (!ext) ext = std::make_shared<TQParam>();
    ext->put(TQKey::KEY_uid, uid);
    ext->put(TQKey::KEY_userName, name);
    ext->put(TQKey::KEY_tqpid, TQGlobalData::Get(TQKey::KEY_tqpid));
    ext->put(TQKey::KEY_tqgid, TQGlobalData::Get(TQKey::KEY_tqgid));
    auto data = std::make_shared<TQParam>();
    data->put(TQKey::KEY_uid, uid);
    data->put(TQKey::KEY_userName, name);
    data->putObj(TQKey::KEY_ext, std::move(ext));
    return data;
}

void TQPCAbsPlatformAdapter::setOauthData(Param param) {
    if (!param) param = std::make_shared<TQParam>();
    const std::string oauth = param->get(Stored(TQPCText::OauthTextField)).value_or("");
    std::string error;
    if (oauth.empty()) {
        error = Stored(TQPCText::OauthEmpty) + param->toJson();
    } else {
        auto parsed = std::make_shared<TQParam>(oauth);
        // -99 is the "no code" default: any integer code makes the data usable.
        if (parsed->get<int32_t>(Stored(TQPCText::CodeField), -99) != -99) {
            _oauthData = std::move(parsed);
            DoCallback(param.get(), 1, "", nullptr);
            return;
        }
        error = Stored(TQPCText::OauthUnusable) + oauth;
    }
    // The log line is redacted; the caller's answer carries the text as it came.
    engine::Console::Error(oauth.empty() ? Stored(TQPCText::OauthEmpty) + TQPCLog::Redact(param->toJson())
                                         : Stored(TQPCText::OauthUnusable) + TQPCLog::Redact(oauth));
    DoCallback(param.get(), -1, error, nullptr);
}

void TQPCAbsPlatformAdapter::LogCustomEvent(const std::string& eventType, const std::string& eventName,
                                            const std::string& eventValue) {
    const std::string& separator = Stored(TQPCText::CustomEventSeparator);
    std::string value = Stored(TQPCText::CustomEventPrefix) + TQPCTimeManager::Instance().GetOnlineTimeStr();
    if (!eventValue.empty()) {
        if (!eventValue.starts_with(separator)) value += separator;
        value += eventValue;
    }
    if (!value.ends_with(separator)) value += separator;
    value += Stored(TQPCText::CustomEventLabel) + TQGlobalData::Get(TQKey::KEY_rid).value_or("");
    const std::string& replaced = Stored(TQPCText::CustomEventReplaced);
    const char by = Stored(TQPCText::CustomEventReplacement).front();
    for (char& c : value) {
        if (replaced.find(c) != std::string::npos) c = by;
    }
    auto data = std::make_shared<TQParam>();
    data->put(TQKey::KEY_event, eventType);
    data->put(TQKey::KEY_eventName, eventName);
    data->put(TQKey::KEY_eventValue, value);
    TQLogManager::Instance().LogCustomEvent(data, [](int32_t, const auto&, const auto&) {});
}
