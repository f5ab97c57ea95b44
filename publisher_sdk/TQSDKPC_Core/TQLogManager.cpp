#include "publisher_sdk/TQSDKPC_Core/TQLogManager.h"

#include <span>
#include <utility>
#include <vector>

#include "publisher_sdk/TQSDKPC_Core/TQCfgManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNetWrapper.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCSettings.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQCode.h"

namespace {

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

}  // namespace

// A report field, the key its value is read under (request, then global data when `fallback`).
struct TQLogManager::Row {
    std::string_view field;
    std::string_view key;
    bool fallback;
};

struct TQLogManager::Event {
    TQPCSetting tid;
    const std::string* switchKey;  // none: no switch, and nothing stored to global data
    std::span<const Row> rows;
    bool opensApp = false;
};

namespace {

using Row = TQLogManager::Row;
using K = TQKey;

const std::vector<Row>& UserRows(bool fallback) {
    static const std::vector<Row> with{{K::KEY_uid, K::KEY_uid, true}, {K::KEY_userName, K::KEY_userName, true}};
    static const std::vector<Row> without{{K::KEY_uid, K::KEY_uid, false}, {K::KEY_userName, K::KEY_userName, false}};
    return fallback ? with : without;
}

const std::vector<Row>& RoleRows() {
    static const std::vector<Row> rows{
        {K::KEY_serverId, K::KEY_serverId, true},   {K::KEY_serverName, K::KEY_serverName, true},
        {K::KEY_roleId, K::KEY_roleId, true},       {K::KEY_roleName, K::KEY_roleName, true},
        {K::KEY_roleLevel, K::KEY_roleLevel, true}, {K::KEY_uid, K::KEY_uid, true},
        {K::KEY_userName, K::KEY_userName, true},
    };
    return rows;
}

const std::vector<Row>& RoleLevelRows() {
    static const std::vector<Row> rows{
        {K::KEY_roleId, K::KEY_roleId, true},
        {K::KEY_roleName, K::KEY_roleName, true},
        {K::KEY_roleLevel, K::KEY_roleLevel, true},
        {Stored(TQPCText::LogRoleLevelField), K::KEY_roleLevel, true},
        {K::KEY_serverId, K::KEY_serverId, true},
        {K::KEY_serverName, K::KEY_serverName, true},
        {K::KEY_uid, K::KEY_uid, true},
        {K::KEY_userName, K::KEY_userName, true},
    };
    return rows;
}

// The player's rows of custom and game events, then the event's own.
std::vector<Row> EventRows(std::vector<Row> own) {
    std::vector<Row> rows{
        {K::KEY_uid, K::KEY_uid, true},
        {K::KEY_userName, K::KEY_userName, true},
        {K::KEY_roleId, K::KEY_roleId, true},
        {K::KEY_roleName, K::KEY_roleName, true},
        {K::KEY_roleLevel, K::KEY_roleLevel, true},
        {K::KEY_serverId, K::KEY_serverId, true},
        {K::KEY_serverName, K::KEY_serverName, true},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    return rows;
}

const std::vector<Row>& CustomEventRows() {
    static const std::vector<Row> rows = EventRows({{K::KEY_event, K::KEY_event, false},
                                                    {K::KEY_eventName, K::KEY_eventName, false},
                                                    {K::KEY_eventValue, K::KEY_eventValue, false}});
    return rows;
}

const std::vector<Row>& GameEventRows() {
    static const std::vector<Row> rows =
        EventRows({{K::KEY_event, K::KEY_event, false},
                   {Stored(TQPCText::LogGameEventField), Stored(TQPCText::LogGameEventField), false}});
    return rows;
}

std::shared_ptr<TQSDK::TQParam> BuildReportData(std::span<const Row> rows, const TQSDK::TQParam* param) {
    auto data = std::make_shared<TQSDK::TQParam>();
    for (const Row& row : rows) {
        std::optional<std::string> value = param ? param->get(row.key) : std::nullopt;
        if (TQPCUtil::IsEmpty(value) && row.fallback) value = TQGlobalData::Get(row.key);
        if (value) data->put(row.field, std::move(value));
    }
    return data;
}

// Later reports and other parts see the latest user, server and role.
void StoreRowValuesToGlobal(std::span<const Row> rows, const TQSDK::TQParam* param) {
    if (!param) return;
    for (const Row& row : rows) TQGlobalData::PutIfNotEmpty(row.key, param->get(row.key));
}

std::string ErrorJson(std::string_view text) {
    TQSDK::TQParam error;
    error.put(Stored(TQPCText::MessageField), std::string(text));
    return error.toJson();
}

}  // namespace

void TQLogManager::LogEvent(const Event& event, const Param& param, TQSDK::TQBack back) {
    if (event.opensApp && !TQConfigAll::Instance().HasLoad) TQConfigAll::Instance().Load(nullptr, nullptr, nullptr);
    if (event.switchKey) {
        StoreRowValuesToGlobal(event.rows, param.get());
        if (TQGlobalData::Get(*event.switchKey, false)) {
            if (back) back(TQSDK::TQCode::SUCC, Stored(TQPCText::LogEventOff), "");
            return;
        }
    }
    SendLog(BuildReportData(event.rows, param.get()), TQPCSettings::Get(event.tid), std::move(back));
}

void TQLogManager::LogOpenApp(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidOpenApp, &TQInnerKey::KEY_CONFIG_DISABLE_KP_OPEN_APP_LOG, {}, true}, param,
             std::move(back));
}

void TQLogManager::LogRegisterUser(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidRegisterUser, &TQInnerKey::KEY_CONFIG_DISABLE_KP_REG_USER_LOG, UserRows(true)}, param,
             std::move(back));
}

void TQLogManager::LogLoginFinish(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidLoginFinish, &TQInnerKey::KEY_CONFIG_DISABLE_KP_LOGIN_FINISH_LOG, UserRows(false)}, param,
             std::move(back));
}

void TQLogManager::LogSelectServer(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidSelectServer, &TQInnerKey::KEY_CONFIG_DISABLE_KP_SELECT_SERVER_LOG, RoleRows()}, param,
             std::move(back));
}

void TQLogManager::LogCreateRole(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidCreateRole, &TQInnerKey::KEY_CONFIG_DISABLE_KP_CREATE_ROLE_LOG, RoleRows()}, param,
             std::move(back));
}

void TQLogManager::LogRoleLevel(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidRoleLevel, &TQInnerKey::KEY_CONFIG_DISABLE_KP_ROLE_LEVEL_LOG, RoleLevelRows()}, param,
             std::move(back));
}

void TQLogManager::LogEnterGame(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidEnterGame, &TQInnerKey::KEY_CONFIG_DISABLE_KP_ENTER_GAME_LOG, RoleRows()}, param,
             std::move(back));
}

void TQLogManager::LogCustomEvent(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidCustomEvent, nullptr, CustomEventRows()}, param, std::move(back));
}

void TQLogManager::LogGameEvent(const Param& param, TQSDK::TQBack back) {
    LogEvent({TQPCSetting::TidGameEvent, nullptr, GameEventRows()}, param, std::move(back));
}

void TQLogManager::AddGlobalExtraData(std::string_view key, std::optional<std::string> value) {
    if (!key.empty()) _globalExtraData.put(key, std::move(value));
}

void TQLogManager::AddOnceExtraData(std::string_view key, std::optional<std::string> value) {
    if (!key.empty()) _onceExtraData.put(key, std::move(value));
}

void TQLogManager::SendLog(Param data, const std::string& tid, TQSDK::TQBack back) {
    if (TQGlobalData::Get(TQInnerKey::KEY_CONFIG_DISABLE_KP_LOG, false)) {
        if (back) back(-2, Stored(TQPCText::LogAllOff), std::nullopt);
        return;
    }
    PushReport(std::move(data), tid, std::move(back));
}

void TQLogManager::AddCommonReportFields(TQSDK::TQParam& data) {
    for (const std::string* key : {&K::KEY_osId, &K::KEY_os, &K::KEY_osVersion, &K::KEY_deviceId, &K::KEY_tqgid,
                                   &K::KEY_tqpid, &K::KEY_appVersion, &K::KEY_sdkVersion, &K::KEY_deviceName,
                                   &K::KEY_deviceType, &K::KEY_screen, &K::KEY_operatorName, &K::KEY_networkName}) {
        data.put(*key, TQGlobalData::Get(*key));
    }
    for (const std::string* key : {&K::KEY_cid, &K::KEY_oid, &K::KEY_aid}) {
        std::optional<std::string> value = TQGlobalData::Get(*key);
        data.put(*key, TQPCUtil::IsEmpty(value) ? Stored(TQPCText::LogCommonDefault) : *value);
    }
    data.put(K::KEY_rid, TQGlobalData::Get(K::KEY_rid));
    data.put(K::KEY_ip, "");
    const std::optional<std::string> build = TQGlobalData::Get(K::KEY_sdkBuild);
    if (!TQPCUtil::IsEmpty(build)) data.put(K::KEY_sdkBuild, build);
    for (const TQSDK::TQParam* extra : {&_globalExtraData, &_onceExtraData}) {
        for (const auto& entry : extra->getDictionary()) data.put(entry.key, entry.value);
    }
    _onceExtraData = TQSDK::TQParam();
}

void TQLogManager::PushReport(Param data, const std::string& tid, TQSDK::TQBack back) {
    if (!data) data = std::make_shared<TQSDK::TQParam>();
    AddCommonReportFields(*data);
    if (TQPCUtil::IsEmpty(data->get(K::KEY_deviceId))) {
        if (back) back(TQSDK::TQCode::FAIL, Stored(TQPCText::LogNoDevice), "");
        return;
    }
    if (tid.empty()) {
        if (back) back(TQSDK::TQCode::SUCC, Stored(TQPCText::LogNoType), "");
        return;
    }
    const std::string t = std::to_string(TQPCTimeManager::Instance().GetServerSeconds());
    data->put(Stored(TQPCText::LogTimeField), t);
    const std::string json = data->toJson();
    const std::string sign = TQPCUtil::MD5(TQPCSettings::Get(TQPCSetting::ReportSignKey) + t + json);
    std::string url = TQPCConfigUrl::Current().LOG_KP_URL;
    url += Stored(TQPCText::LogQueryProject) + TQPCUtil::UrlEncode(TQGlobalData::Get(K::KEY_projectId).value_or(""));
    url += Stored(TQPCText::LogQueryType) + tid;
    url += Stored(TQPCText::LogQueryTime) + t;
    url += Stored(TQPCText::LogQuerySign) + sign;
    url += Stored(TQPCText::LogQueryData) + TQPCUtil::UrlEncode(json);
    TQPCNetWrapper::Get(url, std::make_shared<TQSDK::TQParam>(),
                        [back = std::move(back), eventName = data->get(K::KEY_eventName).value_or("")](
                            int32_t code, const std::string& msg, const std::string& text) {
                            if (!back) return;
                            if (code != TQSDK::TQCode::SUCC) {
                                back(code, msg, ErrorJson(Stored(TQPCText::LogTransportFailed)));
                                return;
                            }
                            const TQSDK::TQParam answer(text);
                            const TQSDK::TQParam result(answer.get(Stored(TQPCText::ResultField)));
                            const int32_t c = result.get<int32_t>(Stored(TQPCText::CodeField), -1);
                            std::string m = result.get(Stored(TQPCText::MessageField)).value_or("");
                            TQSDK::TQParam out;
                            out.put(Stored(TQPCText::CodeField), std::to_string(c));
                            out.put(Stored(TQPCText::MessageField), m);
                            if (!eventName.empty()) {
                                m = Stored(TQPCText::LogEventPrefix) + eventName + Stored(TQPCText::LogEventSeparator) +
                                    m;
                            }
                            back(c == 0 ? TQSDK::TQCode::SUCC : TQSDK::TQCode::FAIL, m, out.toJson());
                        });
}
