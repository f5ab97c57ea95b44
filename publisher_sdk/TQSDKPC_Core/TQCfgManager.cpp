#include "publisher_sdk/TQSDKPC_Core/TQCfgManager.h"

#include <exception>
#include <memory>
#include <utility>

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

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

// Sent even when empty.
const std::string* const kQueryKeys[] = {
    &TQKey::KEY_tqgid,       &TQKey::KEY_tqpid,      &TQKey::KEY_appVersion, &TQKey::KEY_sdkVersion,
    &TQKey::KEY_deviceId,    &TQKey::KEY_deviceName, &TQKey::KEY_screen,     &TQKey::KEY_operatorName,
    &TQKey::KEY_networkName, &TQKey::KEY_cid,        &TQKey::KEY_aid,        &TQKey::KEY_oid,
    &TQKey::KEY_os,          &TQKey::KEY_osId,       &TQKey::KEY_deviceType, &TQKey::KEY_rid,
    &TQKey::KEY_uid,
};

}  // namespace

void TQCfgLoader::Request(TQSDK::TQBack back, const TQSDK::TQParam* extra, const Source& source) {
    switch (_state) {
        case STATE_LOADING:
            if (back) _waitingBacks.push_back(std::move(back));
            return;
        case STATE_LOADED:
            if (back) back(_resultCode, _resultMsg, _resultData);
            return;
        default:
            Load(std::move(back), extra, source);
    }
}

void TQCfgLoader::Load(TQSDK::TQBack back, const TQSDK::TQParam* extra, const Source& source) {
    const std::optional<std::string> overrideUrl = TQGlobalData::Get(source.overrideKey);
    if (TQGlobalData::Get(TQInnerKey::KEY_CONFIG_DISABLE_TQ_REQUEST, false) && TQPCUtil::IsEmpty(overrideUrl)) {
        TQPCLog::Log(source.skippedMsg);
        _resultCode = TQSDK::TQCode::SUCC;
        _resultMsg = source.skippedMsg;
        _resultData = Stored(TQPCText::CfgDefaultData);
        _resultParam = TQSDK::TQParam(_resultData);
        _state = STATE_LOADED;
        Finish(back);
        return;
    }
    auto query = std::make_shared<TQSDK::TQParam>();
    for (const std::string* key : kQueryKeys) query->put(*key, TQGlobalData::Get(*key).value_or(""));
    if (source.withExtras) {
        if (extra) {
            for (const auto& entry : extra->getDictionary()) query->put(entry.key, entry.value);
        }
        const std::optional<std::string> build = TQGlobalData::Get(TQKey::KEY_sdkBuild);
        if (!TQPCUtil::IsEmpty(build)) query->put(TQKey::KEY_sdkBuild, build);
    }
    _state = STATE_LOADING;
    TQCfgLoader& (*self)() = source.self;
    TQPCNetWrapper::Get(TQPCUtil::IsEmpty(overrideUrl) ? source.defaultUrl : *overrideUrl, query,
                        [self, back = std::move(back)](int32_t code, const std::string& msg, const std::string& text) {
                            self().Answer(back, code, msg, text);
                        });
}

void TQCfgLoader::Answer(TQSDK::TQBack back, int32_t code, const std::string& msg, std::string data) {
    if (data == Stored(TQPCText::CfgMarker)) data = Stored(TQPCText::CfgDefaultData);
    _resultData = std::move(data);
    _resultMsg = msg;
    _resultParam = TQSDK::TQParam(_resultData);
    _state = code == TQSDK::TQCode::SUCC ? STATE_LOADED : STATE_FAILED;
    _resultCode = code;
    Finish(back);
}

void TQCfgLoader::Finish(const TQSDK::TQBack& back) {
    std::vector<TQSDK::TQBack> waiting = std::move(_waitingBacks);
    _waitingBacks.clear();
    // Copies: a callback may start the next load, which changes the stored result.
    const int32_t code = _resultCode;
    const std::string msg = _resultMsg;
    const std::string data = _resultData;
    auto call = [&](const TQSDK::TQBack& one) {
        if (!one) return;
        try {
            one(code, msg, data);
        } catch (...) {
            TQPCLog::Error(Stored(TQPCText::CfgCallbackFailed), std::current_exception());
        }
    };
    call(back);
    for (const TQSDK::TQBack& one : waiting) call(one);
}

void TQCfgManager::GetCfg(TQSDK::TQBack back, const TQSDK::TQParam* extra) {
    Request(std::move(back), extra,
            {[]() -> TQCfgLoader& { return Instance(); }, TQInnerKey::KEY_tqcfgUrl,
             TQPCConfigUrl::Current().TQ_TQCFG_URL, Stored(TQPCText::CfgSkipped), true});
}

void TQInitCfgManager::GetInitCfg(TQSDK::TQBack back) {
    Request(std::move(back), nullptr,
            {[]() -> TQCfgLoader& { return Instance(); }, TQInnerKey::KEY_initcfgUrl,
             TQPCConfigUrl::Current().TQ_INITCFG_URL, Stored(TQPCText::InitCfgSkipped), false});
}

TQConfigAll& TQConfigAll::Instance() {
    static TQConfigAll instance;
    return instance;
}

void TQConfigAll::Load(const TQSDK::TQParam* param, TQSDK::TQBack back, const TQSDK::TQParam* extra) {
    TQPCConfigUrl::Init(param);
    TQPCTimeManager::Instance().LoadServerTime(nullptr);
    TQCfgManager::Instance().GetCfg(
        [back = std::move(back)](int32_t code, const std::optional<std::string>& msg,
                                 const std::optional<std::string>& data) {
            if (back) back(code, msg, data);
        },
        extra);
    HasLoad = true;
}
