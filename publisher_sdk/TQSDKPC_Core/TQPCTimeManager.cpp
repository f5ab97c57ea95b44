#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"

#include <charconv>
#include <memory>
#include <utility>

#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNetWrapper.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCSettings.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQCode.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

const std::string* const kQueryKeys[] = {
    &TQKey::KEY_tqgid, &TQKey::KEY_tqpid,      &TQKey::KEY_deviceId, &TQKey::KEY_os,
    &TQKey::KEY_osId,  &TQKey::KEY_deviceType, &TQKey::KEY_rid,      &TQKey::KEY_uid,
};

}  // namespace

void TQPCTimeManager::RecordOpenTime() {
    _hasServerTime = false;
    _serverOffsetMs = 0;
    _openTimeMs = TQPCUtil::GetMilliseconds();
}

int64_t TQPCTimeManager::GetOnlineTimeMs() const { return TQPCUtil::GetMilliseconds() - _openTimeMs; }

std::string TQPCTimeManager::GetOnlineTimeStr() const {
    const int64_t ms = GetOnlineTimeMs();
    struct Step {
        int64_t unitMs;
        TQPCText unit;
    };
    for (const Step& step : {Step{86'400'000, TQPCText::UnitDay}, Step{3'600'000, TQPCText::UnitHour},
                             Step{60'000, TQPCText::UnitMinute}}) {
        if (const int64_t n = ms / step.unitMs; n > 10) return std::to_string(n) + Stored(step.unit);
    }
    return std::to_string(ms / 1000) + Stored(TQPCText::UnitSecond);
}

void TQPCTimeManager::LoadServerTime(TQSDK::TQBack back) {
    const std::optional<std::string> overrideUrl = TQGlobalData::Get(TQInnerKey::KEY_initInfoUrl);
    if (TQGlobalData::Get(TQInnerKey::KEY_CONFIG_DISABLE_TQ_REQUEST, false) && TQPCUtil::IsEmpty(overrideUrl)) {
        TQPCLog::Log(Stored(TQPCText::TimeSkipped));
        if (back) back(TQSDK::TQCode::SUCC, Stored(TQPCText::TimeSkipped), std::nullopt);
        return;
    }
    if (_hasServerTime) {
        if (back) back(TQSDK::TQCode::SUCC, "", std::nullopt);
        return;
    }
    const std::string seconds = std::to_string(TQPCUtil::GetSeconds());
    auto query = std::make_shared<TQSDK::TQParam>();
    query->put(Stored(TQPCText::TimeQuerySeconds), seconds);
    query->put(Stored(TQPCText::TimeQuerySign), TQPCUtil::MD5(seconds + TQPCSettings::Get(TQPCSetting::TimeSalt)));
    for (const std::string* key : kQueryKeys) query->put(*key, TQGlobalData::Get(*key).value_or(""));
    const std::optional<std::string> build = TQGlobalData::Get(TQKey::KEY_sdkBuild);
    if (!TQPCUtil::IsEmpty(build)) query->put(TQKey::KEY_sdkBuild, build);
    TQPCNetWrapper::Get(TQPCUtil::IsEmpty(overrideUrl) ? TQPCConfigUrl::Current().TQ_INIT_URL : *overrideUrl, query,
                        [back = std::move(back)](int32_t, const std::string&, const std::string& text) {
                            Instance().SetServerTime(TQSDK::TQParam(text).get(Stored(TQPCText::TimeField)));
                            if (back) back(TQSDK::TQCode::SUCC, "", std::nullopt);
                        });
}

void TQPCTimeManager::SetServerTime(std::optional<std::string_view> text) {
    if (!text || (text->size() != 10 && text->size() != 13)) return;
    int64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    if (error != std::errc() || at != end) return;
    const int64_t serverMs = text->size() == 10 ? value * 1000 : value;
    _hasServerTime = true;
    _serverOffsetMs = serverMs - TQPCUtil::GetMilliseconds();
    TQGlobalData::Put(Stored(TQPCText::TimeOffsetKey), std::to_string(_serverOffsetMs));
}

int64_t TQPCTimeManager::GetServerMilliseconds() const { return TQPCUtil::GetMilliseconds() + _serverOffsetMs; }
