#include "publisher_sdk/TQSDKPC_Core/TQPCInnerAdapters.h"

#include <algorithm>
#include <memory>

#include "engine/core/Application.h"
#include "engine/reflect/TypeInfo.h"
#include "publisher_sdk/TQSDKPC_Core/TQCfgManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCDeviceUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCRefUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCTimeManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"

namespace {

using TQSDK::TQParam;

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

// "" for an empty value; an absent one stays absent.
void CopyEvenEmpty(TQParam& out, const std::string& key) {
    if (std::optional<std::string> value = TQGlobalData::Get(key)) out.put(key, std::move(value));
}

void CopyIfNotEmpty(TQParam& out, const std::string& key) {
    std::optional<std::string> value = TQGlobalData::Get(key);
    if (value && !value->empty()) out.put(key, std::move(value));
}

}  // namespace

// InnerAdapterInfo

InnerAdapterInfo::InnerAdapterInfo() {
    TQConfigAll::Instance().HasLoad = false;
    TQPCTimeManager::Instance().RecordOpenTime();
    TQGlobalData::Put(TQKey::KEY_sdkVersion, "1.0.0");
    if (TQPCRefUtil::TryGetType(Stored(TQPCText::VersionClass))) {
        const engine::reflect::Value version =
            TQPCRefUtil::GetPropertyStatic(Stored(TQPCText::VersionClass), Stored(TQPCText::VersionField));
        if (!version.IsNull() && !version.ToText().empty()) TQGlobalData::Put(TQKey::KEY_sdkVersion, version.ToText());
    }
    TQGlobalData::Put(TQKey::KEY_osId, Stored(TQPCText::OsIdValue));
    TQGlobalData::Put(TQKey::KEY_os, Stored(TQPCText::OsValue));
    TQGlobalData::Put(TQKey::KEY_osType, Stored(TQPCText::OsTypeValue));
    TQGlobalData::Put(TQKey::KEY_rid, std::to_string(TQPCUtil::GetMilliseconds()) + TQPCUtil::RandomChars(7, true));
    TQGlobalData::Put(TQKey::KEY_deviceId, TQPCDeviceUtil::GetMacAddr());
    engine::Resolution size{engine::Screen::Width(), engine::Screen::Height()};
    for (const engine::Resolution& mode : engine::Screen::Resolutions()) {
        if (mode.width > size.width) size = mode;
    }
    if (size.width > 0 || size.height > 0) {
        TQGlobalData::Put(TQKey::KEY_screen,
                          std::to_string(size.width) + Stored(TQPCText::ScreenSeparator) + std::to_string(size.height));
    }
    TQGlobalData::Put(TQKey::KEY_deviceName, engine::SystemInfo::DeviceModel());
    TQGlobalData::Put(TQKey::KEY_deviceType, Stored(TQPCText::OsValue));
    TQGlobalData::Put(TQKey::KEY_osVersion, engine::SystemInfo::OperatingSystem());
    TQGlobalData::Put(TQKey::KEY_networkName, "");
    TQGlobalData::Put(TQKey::KEY_operatorName, "");
    TQGlobalData::PutIfNotEmpty(Stored(TQPCText::LangKey), TQPCUtil::GetLangCode());
}

void InnerAdapterInfo::init(Param param) {
    for (const std::string* key :
         {&TQInnerKey::KEY_isTestServer, &TQKey::KEY_appVersion, &TQKey::KEY_tqgid, &TQKey::KEY_tqgtag,
          &TQKey::KEY_tqpid, &TQKey::KEY_tqpidraw, &TQKey::KEY_tqptag, &TQKey::KEY_projectId}) {
        TQGlobalData::PutFromParamIfNotEmpty(param.get(), *key, std::nullopt);
    }
    for (const std::string* key : {&TQKey::KEY_cid, &TQKey::KEY_aid, &TQKey::KEY_oid}) {
        TQGlobalData::PutFromParamIfNotEmpty(param.get(), *key, Stored(TQPCText::IdDefault));
    }
    TQGlobalData::PutFromParamIfNotEmpty(param.get(), TQKey::KEY_tqchannel, std::nullopt);
    TQGlobalData::PutFromParamIfNotEmpty(param.get(), TQKey::KEY_packageName, std::nullopt);
}

std::string InnerAdapterInfo::getTQInfo(Param param) {
    auto data = std::make_shared<TQParam>();
    if (param) {
        for (const auto& [key, value] : param->getDictionary()) data->put(key, TQGlobalData::Get(key));
    }
    DoCallback(param.get(), 1, "", data);
    return data->toJson();
}

std::string InnerAdapterInfo::getPlatformInfo(Param param) {
    auto data = std::make_shared<TQParam>();
    for (const std::string* key : {&TQKey::KEY_tqgid, &TQKey::KEY_tqpid, &TQKey::KEY_tqpidraw, &TQKey::KEY_tqptag,
                                   &TQKey::KEY_tqptagraw, &TQKey::KEY_channelTQ, &TQKey::KEY_tqchannel,
                                   &TQKey::KEY_projectId, &TQKey::KEY_cid, &TQKey::KEY_aid, &TQKey::KEY_oid}) {
        CopyEvenEmpty(*data, *key);
    }
    for (const std::string* key : {&TQKey::KEY_tqgkey, &TQKey::KEY_tqgidOld, &TQKey::KEY_tqpidOld,
                                   &TQKey::KEY_projectIdOld, &TQKey::KEY_channelRK, &TQKey::KEY_tqpidunion}) {
        CopyIfNotEmpty(*data, *key);
    }
    DoCallback(param.get(), 1, "", data);
    return data->toJson();
}

std::string InnerAdapterInfo::getDeviceInfo(Param param) {
    auto data = std::make_shared<TQParam>();
    for (const std::string* key :
         {&TQKey::KEY_deviceId, &TQKey::KEY_deviceName, &TQKey::KEY_deviceType, &TQKey::KEY_sdkVersion,
          &TQKey::KEY_osVersion, &TQKey::KEY_osId, &TQKey::KEY_os, &TQKey::KEY_networkName, &TQKey::KEY_operatorName,
          &TQKey::KEY_packageName, &TQKey::KEY_screen}) {
        CopyEvenEmpty(*data, *key);
    }
    CopyIfNotEmpty(*data, TQKey::KEY_sdkBuild);
    DoCallback(param.get(), 1, "", data);
    return data->toJson();
}

void InnerAdapterInfo::getCfgData(Param param) {
    std::weak_ptr<TQPCAbsAdapter> self = weak_from_this();
    TQCfgManager::Instance().GetCfg(
        [self, param](int32_t code, const std::optional<std::string>& msg, const std::optional<std::string>& dataStr) {
            const std::shared_ptr<TQPCAbsAdapter> adapter = self.lock();
            if (!adapter) return;
            auto data = std::make_shared<TQParam>();
            data->put(Stored(TQPCText::CfgDataKey), dataStr);
            adapter->DoCallback(param.get(), code, msg, data);
        });
}

// InnerAdapterKPLog

void InnerAdapterKPLog::Send(Report report, Param param) {
    std::weak_ptr<TQPCAbsAdapter> self = weak_from_this();
    (TQLogManager::Instance().*report)(param, [self, param](int32_t code, const std::optional<std::string>& msg,
                                                            const std::optional<std::string>& dataStr) {
        if (const std::shared_ptr<TQPCAbsAdapter> adapter = self.lock()) {
            adapter->DoCallback(param.get(), code, msg, std::make_shared<TQParam>(dataStr));
        }
    });
}

void InnerAdapterKPLog::logLoginFinish(Param param) { Send(&TQLogManager::LogLoginFinish, std::move(param)); }
void InnerAdapterKPLog::logSelectServer(Param param) { Send(&TQLogManager::LogSelectServer, std::move(param)); }
void InnerAdapterKPLog::logCreateRole(Param param) { Send(&TQLogManager::LogCreateRole, std::move(param)); }
void InnerAdapterKPLog::logRoleLevel(Param param) { Send(&TQLogManager::LogRoleLevel, std::move(param)); }
void InnerAdapterKPLog::logEnterGame(Param param) { Send(&TQLogManager::LogEnterGame, std::move(param)); }
void InnerAdapterKPLog::logCustomEvent(Param param) { Send(&TQLogManager::LogCustomEvent, std::move(param)); }
void InnerAdapterKPLog::logGameEvent(Param param) { Send(&TQLogManager::LogGameEvent, std::move(param)); }
