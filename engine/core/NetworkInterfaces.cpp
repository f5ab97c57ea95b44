#include "engine/core/NetworkInterfaces.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netpacket/packet.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/core/Engine.h"

namespace engine {

namespace {

bool ParseHex(const std::string& text, uint32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
    return ec == std::errc() && ptr == end && !text.empty();
}

// The route table prints each address as the hexadecimal of its 32 bits read in the machine's
// (little-endian) byte order: "0100007F" is 127.0.0.1.
std::string RouteAddressText(uint32_t value) {
    return std::to_string(value & 0xFF) + "." + std::to_string((value >> 8) & 0xFF) + "." +
           std::to_string((value >> 16) & 0xFF) + "." + std::to_string(value >> 24);
}

std::optional<IpAddress> SocketAddressOf(const sockaddr* address) {
    if (address == nullptr) return std::nullopt;
    socklen_t length = 0;
    AddressFamily family = AddressFamily::InterNetwork;
    if (address->sa_family == AF_INET) {
        length = sizeof(sockaddr_in);
    } else if (address->sa_family == AF_INET6) {
        length = sizeof(sockaddr_in6);
        family = AddressFamily::InterNetworkV6;
    } else {
        return std::nullopt;
    }
    char text[NI_MAXHOST] = {};
    if (getnameinfo(address, length, text, sizeof(text), nullptr, 0, NI_NUMERICHOST) != 0) return std::nullopt;
    return IpAddress{text, family};
}

template <class T>
void AddOnce(std::vector<T>& list, T value) {
    if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

}  // namespace

std::string_view AddressFamilyName(AddressFamily family) {
    return family == AddressFamily::InterNetworkV6 ? "InterNetworkV6" : "InterNetwork";
}

std::optional<IpAddress> IpAddress::Parse(std::string_view text) {
    std::string plain(text.substr(0, text.find('%')));
    unsigned char buffer[sizeof(in6_addr)];
    if (plain.size() == text.size() && inet_pton(AF_INET, plain.c_str(), buffer) == 1) {
        return IpAddress{plain, AddressFamily::InterNetwork};
    }
    if (inet_pton(AF_INET6, plain.c_str(), buffer) == 1)
        return IpAddress{std::string(text), AddressFamily::InterNetworkV6};
    return std::nullopt;
}

std::vector<NetworkInterfaceInfo> NetworkInterfaces::All() {
    if (Engine* engine = Engine::Current()) {
        const Facts& facts = engine->GetFacts();
        if (facts.networkInterfaces) return *facts.networkInterfaces;
        return ReadHost(facts.routeTablePath, facts.resolverPath);
    }
    const Facts defaults;
    return ReadHost(defaults.routeTablePath, defaults.resolverPath);
}

std::vector<NetworkInterfaceInfo> NetworkInterfaces::ReadHost(const std::string& routeTablePath,
                                                              const std::string& resolverPath) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) throw std::system_error(errno, std::generic_category(), "getifaddrs");
    std::vector<NetworkInterfaceInfo> interfaces;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [&](const NetworkInterfaceInfo& i) { return i.name == entry->ifa_name; });
        if (it == interfaces.end()) {
            NetworkInterfaceInfo info;
            info.name = entry->ifa_name;
            // Up as the kernel's operational state says: administratively up with a carrier.
            info.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
            info.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
            interfaces.push_back(std::move(info));
            it = interfaces.end() - 1;
        }
        // The link-layer entry carries the hardware address; the others carry the IP addresses.
        if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_PACKET) {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            const size_t length = std::min<size_t>(link->sll_halen, sizeof(link->sll_addr));
            it->physicalAddress.assign(link->sll_addr, link->sll_addr + length);
            continue;
        }
        if (std::optional<IpAddress> address = SocketAddressOf(entry->ifa_addr)) AddOnce(it->addresses, *address);
    }
    freeifaddrs(list);

    for (auto& [name, gateway] : ReadRouteGateways(routeTablePath)) {
        for (NetworkInterfaceInfo& info : interfaces) {
            if (info.name == name) info.gateways.push_back(gateway);
        }
    }
    const std::vector<std::string> servers = ReadResolverServers(resolverPath);
    for (NetworkInterfaceInfo& info : interfaces) {
        if (info.up && !info.loopback) info.dnsServers = servers;
    }
    return interfaces;
}

std::vector<std::pair<std::string, std::string>> NetworkInterfaces::ReadRouteGateways(const std::string& path) {
    constexpr uint32_t kGatewayFlag = 0x0002;  // RTF_GATEWAY
    std::vector<std::pair<std::string, std::string>> gateways;
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);  // the column names
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string name, destination, gateway, flagsText;
        uint32_t address = 0, flags = 0;
        if (!(row >> name >> destination >> gateway >> flagsText)) continue;
        if (!ParseHex(gateway, address) || !ParseHex(flagsText, flags) || !(flags & kGatewayFlag)) continue;
        AddOnce(gateways, {name, RouteAddressText(address)});
    }
    return gateways;
}

std::vector<std::string> NetworkInterfaces::ReadResolverServers(const std::string& path) {
    std::vector<std::string> servers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string keyword, address;
        if (!(row >> keyword >> address) || keyword != "nameserver") continue;
        if (IpAddress::Parse(address)) servers.push_back(address);
    }
    return servers;
}

}  // namespace engine
