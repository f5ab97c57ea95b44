#include "publisher_sdk/TQSDKPC_Core/TQPCConfigUrl.h"

#include <memory>

#include "publisher_sdk/TQSDKPC_Core/TQGlobalData.h"
#include "publisher_sdk/TQSDKPC_Core/TQInnerKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCSettings.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

std::unique_ptr<TQPCConfigUrl::Urls> MakeUrls() {
    auto urls = std::make_unique<TQPCConfigUrl::Urls>();
    urls->DEFAULT_HOST_TQAPI = TQPCSettings::Get(TQPCSetting::HostApi);
    urls->DEFAULT_HOST_TQSDK = TQPCSettings::Get(TQPCSetting::HostSdk);
    urls->DEFAULT_LOG_KP_URL = TQPCSettings::Get(TQPCSetting::ReportUrl);
    urls->DEFAULT_LOG_KP_URL_EXTERNAL = TQPCSettings::Get(TQPCSetting::ReportUrlExternal);
    urls->HOST_TQAPI = urls->DEFAULT_HOST_TQAPI;
    urls->HOST_TQSDK = urls->DEFAULT_HOST_TQSDK;
    urls->LOG_KP_URL = urls->DEFAULT_LOG_KP_URL;
    return urls;
}

std::unique_ptr<TQPCConfigUrl::Urls>& Slot() {
    static std::unique_ptr<TQPCConfigUrl::Urls> urls;
    return urls;
}

std::optional<std::string> ParamValue(const TQSDK::TQParam* param, std::string_view key) {
    return param ? param->get(key) : std::nullopt;
}

void Derive(TQPCConfigUrl::Urls& urls) {
    urls.TQ_INIT_URL = urls.HOST_TQAPI + Stored(TQPCText::PathInit);
    urls.TQ_ORDER_URL = urls.HOST_TQSDK + Stored(TQPCText::PathOrder);
    urls.TQ_TQCFG_URL = urls.HOST_TQAPI + Stored(TQPCText::PathTqCfg);
    urls.TQ_INITCFG_URL = urls.HOST_TQAPI + Stored(TQPCText::PathInitCfg);
}

}  // namespace

TQPCConfigUrl::Urls& TQPCConfigUrl::Current() {
    std::unique_ptr<Urls>& urls = Slot();
    if (!urls) {
        urls = MakeUrls();
        Derive(*urls);
    }
    return *urls;
}

void TQPCConfigUrl::ResetForTests() { Slot().reset(); }

bool TQPCConfigUrl::IsUrl(std::optional<std::string_view> value) {
    const std::string& scheme = Stored(TQPCText::UrlScheme);
    if (!value || value->size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
        const char c = (*value)[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != scheme[i]) return false;
    }
    return true;
}

std::string TQPCConfigUrl::GetUrlFromParam(const TQSDK::TQParam* param, std::string_view key,
                                           std::string_view defaultUrl) {
    std::optional<std::string> value = ParamValue(param, key);
    return IsUrl(value) ? *value : std::string(defaultUrl);
}

bool TQPCConfigUrl::IsTestServer(const TQSDK::TQParam* param) {
    if (TQGlobalData::Get(TQInnerKey::KEY_isTestServer, false)) return true;
    return param && param->get<bool>(TQInnerKey::KEY_isTestServer, false);
}

void TQPCConfigUrl::Init(const TQSDK::TQParam* param) {
    const TQSDK::TQParam empty;
    if (!param) param = &empty;
    Urls& urls = Current();
    const std::string brandCode = TQPCSettings::Get(TQPCSetting::BrandCode);
    if (IsTestServer(param)) {
        const std::string testHost = TQPCSettings::Get(TQPCSetting::HostTest);
        urls.HOST_TQAPI = GetUrlFromParam(param, TQInnerKey::KEY_tqapiHostTest, testHost);
        urls.HOST_TQSDK = GetUrlFromParam(param, TQInnerKey::KEY_tqsdkHostTest, testHost);
        urls.LOG_KP_URL =
            GetUrlFromParam(param, TQInnerKey::KEY_kpUrlTest, TQPCSettings::Get(TQPCSetting::ReportUrlTest));
    } else if (!brandCode.empty() &&
               TQGlobalData::GetFromParamOrGlobal(param, TQPCSettings::Get(TQPCSetting::BrandKey)) == brandCode) {
        const std::string brandHost = TQPCSettings::Get(TQPCSetting::BrandHost1);
        urls.HOST_TQAPI = GetUrlFromParam(param, TQInnerKey::KEY_tqapiHost, brandHost);
        urls.HOST_TQSDK = GetUrlFromParam(param, TQInnerKey::KEY_tqsdkHost, brandHost);
        urls.LOG_KP_URL =
            GetUrlFromParam(param, TQInnerKey::KEY_kpUrl, TQPCSettings::Get(TQPCSetting::BrandReportUrl1));
    } else {
        urls.DEFAULT_HOST_TQAPI = urls.HOST_TQAPI =
            GetUrlFromParam(param, TQInnerKey::KEY_tqapiHost, urls.DEFAULT_HOST_TQAPI);
        urls.DEFAULT_HOST_TQSDK = urls.HOST_TQSDK =
            GetUrlFromParam(param, TQInnerKey::KEY_tqsdkHost, urls.DEFAULT_HOST_TQSDK);
        const bool external =
            TQPCUtil::IsBool(TQGlobalData::GetFromParamOrGlobal(param, Stored(TQPCText::UrlExternalKey)));
        urls.LOG_KP_URL = GetUrlFromParam(param, TQInnerKey::KEY_kpUrl,
                                          external ? urls.DEFAULT_LOG_KP_URL_EXTERNAL : urls.DEFAULT_LOG_KP_URL);
    }
    UpdateUrlPath();
    PutUrlFromParamToGlobal(param, TQInnerKey::KEY_tqcfgUrl);
    PutUrlFromParamToGlobal(param, TQInnerKey::KEY_initInfoUrl);
}

void TQPCConfigUrl::UpdateUrlPath() { Derive(Current()); }

void TQPCConfigUrl::PutUrlFromParamToGlobal(const TQSDK::TQParam* param, std::string_view key) {
    std::optional<std::string> value = ParamValue(param, key);
    if (IsUrl(value)) TQGlobalData::Put(key, std::move(value));
}

void TQPCConfigUrl::UpdateUrlFromParamIfNotEmpty(const TQSDK::TQParam* param) {
    Urls& urls = Current();
    urls.HOST_TQAPI = GetUrlFromParamWithCheckTestServer(param, TQInnerKey::KEY_tqapiHost, urls.HOST_TQAPI);
    urls.HOST_TQSDK = GetUrlFromParamWithCheckTestServer(param, TQInnerKey::KEY_tqsdkHost, urls.HOST_TQSDK);
    urls.LOG_KP_URL = GetUrlFromParamWithCheckTestServer(param, TQInnerKey::KEY_kpUrl, urls.LOG_KP_URL);
}

std::string TQPCConfigUrl::GetUrlFromParamWithCheckTestServer(const TQSDK::TQParam* param, std::string_view key,
                                                              std::string_view defaultUrl) {
    std::optional<std::string> value = ParamValue(param, key);
    if (IsUrl(value) && IsTestServer(param)) {
        value = ParamValue(param, std::string(key) + Stored(TQPCText::UrlTestSuffix));
    }
    return IsUrl(value) ? *value : std::string(defaultUrl);
}

std::string TQPCConfigUrl::GetUrlFromGlobalWithCheckTestServer(std::string_view key, std::string_view defaultUrl) {
    std::optional<std::string> value = TQGlobalData::Get(key);
    if (IsTestServer(nullptr)) {
        std::optional<std::string> test = TQGlobalData::Get(std::string(key) + Stored(TQPCText::UrlTestSuffix));
        if (IsUrl(test)) value = std::move(test);
    }
    return IsUrl(value) ? *value : std::string(defaultUrl);
}
