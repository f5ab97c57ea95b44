// The machine's own addresses, as the device-facts code reads them.

#include <algorithm>
#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/NetworkInterfaces.h"
#include "engine/socket/Dns.h"
#include "net/Net/WebUtil.h"

namespace Qy {

std::string WebUtil::GetLocalIp() {
    try {
        const std::vector<engine::IpAddress> addresses = engine::Dns::GetHostAddresses(engine::Dns::GetHostName());
        return addresses.back().text;
    } catch (const engine::HostLookupError&) {
        return "";
    }
}

std::string WebUtil::GetMacAddress() {
    std::vector<engine::NetworkInterfaceInfo> interfaces;
    try {
        interfaces = engine::NetworkInterfaces::All();
    } catch (const std::system_error&) {
        return "";
    }
    // Loopback and all-zero addresses say nothing about the device; an interface that is up is
    // preferred to one that is down.
    std::string firstUp, firstAny;
    for (const engine::NetworkInterfaceInfo& info : interfaces) {
        const std::vector<uint8_t>& address = info.physicalAddress;
        if (info.loopback || std::all_of(address.begin(), address.end(), [](uint8_t b) { return b == 0; })) continue;
        static const char* const kHex = "0123456789ABCDEF";
        std::string text;
        for (const uint8_t b : address) {
            text += kHex[b >> 4];
            text += kHex[b & 0x0F];
        }
        if (firstAny.empty()) firstAny = text;
        if (firstUp.empty() && info.up) firstUp = text;
    }
    return firstUp.empty() ? firstAny : firstUp;
}

}  // namespace Qy
