#pragma once

#include <string>
#include <string_view>

// The desktop client's deployment settings: hosts, report URLs, the brand, the signing key, the
// server-time salt and the report type ids. docs/publisher_sdk_desktop.md lists names and defaults.
enum class TQPCSetting : int {
    HostApi,
    HostSdk,
    HostTest,
    ReportUrl,
    ReportUrlExternal,
    ReportUrlTest,
    BrandHost1,
    BrandHost2,
    BrandHost3,
    BrandReportUrl1,
    BrandReportUrl2,
    BrandReportUrl3,
    BrandKey,
    BrandCode,
    ReportSignKey,
    TimeSalt,
    TidOpenApp,
    TidRegisterUser,
    TidLoginFinish,
    TidSelectServer,
    TidCreateRole,
    TidRoleLevel,
    TidEnterGame,
    TidCustomEvent,
    TidGameEvent,
    Count
};

class TQPCSettings {
public:
    // The built-in setting (SystemConfig::GetSysCfg) when not empty, else our default. The signing
    // key and the salt are registered as secrets, so no log line shows them.
    static std::string Get(TQPCSetting setting);
    static std::string_view Name(TQPCSetting setting);
    static std::string_view Default(TQPCSetting setting);
};
