#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TQSDK {
class TQParam;
}

// The desktop client's hosts and URLs: the API host, the SDK host, the report endpoint and the four
// URLs derived from the hosts. Defaults come from the built-in settings on first use. Main thread only.
class TQPCConfigUrl {
public:
    struct Urls {
        std::string DEFAULT_HOST_TQAPI, DEFAULT_HOST_TQSDK, DEFAULT_LOG_KP_URL, DEFAULT_LOG_KP_URL_EXTERNAL;
        std::string HOST_TQAPI, HOST_TQSDK, LOG_KP_URL;
        std::string TQ_INIT_URL, TQ_ORDER_URL, TQ_TQCFG_URL, TQ_INITCFG_URL;
    };
    // Made from the settings on first use, the current values from the defaults, the URLs derived.
    static Urls& Current();

    // An https address (prefix in any case): the hosts carry signed reports, device ids and orders.
    static bool IsUrl(std::optional<std::string_view> value);
    // The param's value under key when it is a valid URL, else the default (also for a null param).
    static std::string GetUrlFromParam(const TQSDK::TQParam* param, std::string_view key, std::string_view defaultUrl);
    // The global switch first, then the param's.
    static bool IsTestServer(const TQSDK::TQParam* param);
    // Test server, alternate brand, or production (where an override host also becomes the
    // default); then the derived URLs and the two override URLs to global data.
    static void Init(const TQSDK::TQParam* param);
    static void UpdateUrlPath();
    // A valid URL under key goes to global data.
    static void PutUrlFromParamToGlobal(const TQSDK::TQParam* param, std::string_view key);
    // Each host and the report URL from the param (test-server aware) when it holds a valid one.
    static void UpdateUrlFromParamIfNotEmpty(const TQSDK::TQParam* param);
    static std::string GetUrlFromParamWithCheckTestServer(const TQSDK::TQParam* param, std::string_view key,
                                                          std::string_view defaultUrl);
    static std::string GetUrlFromGlobalWithCheckTestServer(std::string_view key, std::string_view defaultUrl);

    // Back to the settings' values; for tests.
    static void ResetForTests();
};
