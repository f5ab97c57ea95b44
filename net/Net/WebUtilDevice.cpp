// The machine's own addresses, as the device-facts code reads them.

#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "net/Net/WebUtil.h"

namespace Qy {

std::string WebUtil::GetLocalIp() {
    std::array<char, 256> hostName{};
    if (gethostname(hostName.data(), hostName.size() - 1) != 0) return "";
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;  // one entry per address
    addrinfo* found = nullptr;
    if (getaddrinfo(hostName.data(), nullptr, &hints, &found) != 0) return "";
    std::string last;
    for (const addrinfo* a = found; a != nullptr; a = a->ai_next) {
        std::array<char, NI_MAXHOST> text{};
        if (getnameinfo(a->ai_addr, a->ai_addrlen, text.data(), text.size(), nullptr, 0, NI_NUMERICHOST) == 0) {
            last = text.data();
        }
    }
    freeaddrinfo(found);
    return last;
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
