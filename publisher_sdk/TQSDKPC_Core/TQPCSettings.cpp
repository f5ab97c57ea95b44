#include "publisher_sdk/TQSDKPC_Core/TQPCSettings.h"

#include <iterator>

#include "boot/Util/SystemConfig.h"
#include "foundation/Util/LogRedact.h"

namespace {

struct Entry {
    std::string_view name, value;
    bool secret = false;
};

// In TQPCSetting's order. Hosts sit under the reserved ".invalid" domain, so an unconfigured
// client reaches nobody.
constexpr Entry kSettings[] = {
    {"TQPC_HOST_TQAPI", "https://api.publisher.invalid"},
    {"TQPC_HOST_TQSDK", "https://sdk.publisher.invalid"},
    {"TQPC_HOST_TEST", "https://test.publisher.invalid"},
    {"TQPC_LOG_KP_URL", "https://report.publisher.invalid/api/report/"},
    {"TQPC_LOG_KP_URL_EXTERNAL", "https://report-ext.publisher.invalid/api/report/"},
    {"TQPC_LOG_KP_URL_TEST", "https://report-test.publisher.invalid/api/report/"},
    {"TQPC_MJ_HOST_1", "https://api.brand1.invalid"},
    {"TQPC_MJ_HOST_2", "https://api.brand2.invalid"},
    {"TQPC_MJ_HOST_3", "https://api.brand3.invalid"},
    {"TQPC_MJ_LOG_KP_URL_1", "https://report.brand1.invalid/datacf/api/push/"},
    {"TQPC_MJ_LOG_KP_URL_2", "https://report.brand2.invalid/datacf/api/push/"},
    {"TQPC_MJ_LOG_KP_URL_3", "https://report.brand3.invalid/datacf/api/push/"},
    {"TQPC_BRAND_KEY", "__brandCode__"},
    {"TQPC_BRAND_CODE", "mj"},
    {"REPORT_SIGN_KEY", "0123456789abcdef0123456789abcdef", true},
    {"TQPC_TIME_SALT", "vesk-server-time", true},
    {"TID_OPEN_APP", "000000000000000000000001"},
    {"TID_REGISTER_USER", "000000000000000000000002"},
    {"TID_LOGIN_FINISH", "000000000000000000000003"},
    {"TID_SELECT_SERVER", "000000000000000000000004"},
    {"TID_CREATE_ROLE", "000000000000000000000005"},
    {"TID_ROLE_LEVEL", "000000000000000000000006"},
    {"TID_ENTER_GAME", ""},
    {"TID_CUSTOM_EVENT", "000000000000000000000008"},
    {"TID_GAME_EVENT", "000000000000000000000009"},
};
static_assert(std::size(kSettings) == static_cast<size_t>(TQPCSetting::Count));

const Entry& Of(TQPCSetting setting) { return kSettings[static_cast<size_t>(setting)]; }

}  // namespace

std::string TQPCSettings::Get(TQPCSetting setting) {
    const Entry& entry = Of(setting);
    std::string value = Qy::SystemConfig::GetSysCfg(std::string(entry.name));
    if (value.empty()) value = entry.value;
    if (entry.secret) Qy::LogRedact::AddSecret(value);
    return value;
}

std::string_view TQPCSettings::Name(TQPCSetting setting) { return Of(setting).name; }

std::string_view TQPCSettings::Default(TQPCSetting setting) { return Of(setting).value; }
