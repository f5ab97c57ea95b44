#include "publisher_sdk/TQSDKPC_Core/TQPCDeviceUtil.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/HostPrograms.h"
#include "engine/core/NetworkInterfaces.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"

namespace {

// The adapter list prints "<label> . . . : <value>" with every value at this column.
constexpr size_t kValueColumn = 36;

}  // namespace

bool TQPCDeviceUtil::IsWindows() {
    const engine::RuntimePlatform platform = engine::Application::Platform();
    return platform == engine::RuntimePlatform::WindowsPlayer || platform == engine::RuntimePlatform::WindowsEditor;
}

std::string TQPCDeviceUtil::GetMacAddr() {
    if (!IsWindows()) return TQPCStored::Get(TQPCText::FallbackDeviceId);
    std::string mac = GetMacByNetworkInterface();
    if (!mac.empty()) return mac;
    return GetMacByIpConfig().value_or("");
}

std::string TQPCDeviceUtil::GetMacByNetworkInterface() {
    if (!IsWindows()) return "";
    std::vector<engine::NetworkInterfaceInfo> interfaces;
    try {
        interfaces = engine::NetworkInterfaces::All();
    } catch (const std::system_error& e) {
        TQPCLog::Log(e.what());
        return "";
    }
    for (const engine::NetworkInterfaceInfo& info : interfaces) {
        const std::vector<uint8_t>& address = info.physicalAddress;
        if (std::any_of(address.begin(), address.end(), [](uint8_t b) { return b != 0; })) {
            std::string hex = TQPCUtil::ToHex(address);
            std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
            return hex;
        }
    }
    return "";
}

std::optional<std::string> TQPCDeviceUtil::GetMacByIpConfig() {
    if (!IsWindows()) return std::nullopt;
    std::string output;
    try {
        output = TQPCUtil::RunCmd(TQPCStored::Get(TQPCText::MacCommand));
    } catch (const engine::HostProgramError& e) {
        TQPCLog::Error(TQPCStored::Get(TQPCText::MacCommandFailed) + e.what());
        return std::nullopt;
    }
    const std::string& addressPrefix = TQPCStored::Get(TQPCText::MacAddressPrefix);
    const std::string& statePrefix = TQPCStored::Get(TQPCText::MacStatePrefix);
    const std::string& stateToken = TQPCStored::Get(TQPCText::MacStateToken);
    const std::string& selectPrefix = TQPCStored::Get(TQPCText::MacSelectPrefix);
    const std::string& selectToken = TQPCStored::Get(TQPCText::MacSelectToken);
    std::vector<std::string> candidates;
    size_t start = 0;
    while (start < output.size()) {
        const size_t end = std::min(output.find('\n', start), output.size());
        const std::string_view line = TQPCUtil::Trim(std::string_view(output).substr(start, end - start));
        start = end + 1;
        if (line.empty()) continue;
        if (line.starts_with(addressPrefix)) {
            if (line.size() > kValueColumn) candidates.emplace_back(line.substr(kValueColumn));
        } else if (line.starts_with(statePrefix) && line.size() > kValueColumn) {
            if (line.substr(kValueColumn).find(stateToken) != std::string_view::npos) candidates.clear();
        } else if (!candidates.empty() && line.starts_with(selectPrefix) &&
                   line.find(selectToken) != std::string_view::npos) {
            return candidates.back();
        }
    }
    if (candidates.empty()) return std::nullopt;
    return candidates.front();
}
