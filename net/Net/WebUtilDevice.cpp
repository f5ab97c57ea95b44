// The machine's own addresses, as the device-facts code reads them.

#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <sys/types.h>

#include <algorithm>
#include <string>
#include <vector>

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
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return "";
    // Loopback and all-zero addresses say nothing about the device; an interface that is up is
    // preferred to one that is down.
    std::string firstUp, firstAny;
    for (const ifaddrs* i = list; i != nullptr; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_PACKET || (i->ifa_flags & IFF_LOOPBACK)) continue;
        const auto* link = reinterpret_cast<const sockaddr_ll*>(i->ifa_addr);
        const size_t length = std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
        if (length == 0 ||
            std::all_of(link->sll_addr, link->sll_addr + length, [](unsigned char b) { return b == 0; })) {
            continue;
        }
        static const char* const kHex = "0123456789ABCDEF";
        std::string text;
        for (size_t b = 0; b < length; ++b) {
            text += kHex[link->sll_addr[b] >> 4];
            text += kHex[link->sll_addr[b] & 0x0F];
        }
        if (firstAny.empty()) firstAny = text;
        if (firstUp.empty() && (i->ifa_flags & IFF_UP)) firstUp = text;
    }
    freeifaddrs(list);
    return firstUp.empty() ? firstAny : firstUp;
}

}  // namespace Qy
