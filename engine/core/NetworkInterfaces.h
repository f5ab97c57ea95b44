#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class AddressFamily { InterNetwork, InterNetworkV6 };

// "InterNetwork" or "InterNetworkV6": the names the client compares families by.
std::string_view AddressFamilyName(AddressFamily family);

struct IpAddress {
    std::string text;  // numeric form, an IPv6 zone kept ("fe80::1%eth0")
    AddressFamily family = AddressFamily::InterNetwork;

    // The address a numeric text spells; nothing for a host name or anything else.
    static std::optional<IpAddress> Parse(std::string_view text);
    bool operator==(const IpAddress&) const = default;
};

// One network interface as the device reports it.
struct NetworkInterfaceInfo {
    std::string name;
    bool up = false;
    std::vector<IpAddress> addresses;
    std::vector<std::string> gateways;     // numeric addresses
    std::vector<std::string> dnsServers;   // numeric addresses
    std::vector<uint8_t> physicalAddress{};  // the hardware address; empty when the interface has none
    bool loopback = false;
    bool operator==(const NetworkInterfaceInfo&) const = default;
};

// The device's network interfaces: the running engine's facts when they list them, else the host's.
class NetworkInterfaces {
public:
    // In the platform's order. Reads the facts as they are: from another thread only while nobody
    // changes them. Throws std::system_error when the host's list cannot be read.
    static std::vector<NetworkInterfaceInfo> All();

    // The host's interfaces in the order the system lists them, with their hardware addresses, gateways from the
    // kernel's route table at routeTablePath, and the resolver's servers (resolverPath) on every interface that is up,
    // loopback excepted.
    static std::vector<NetworkInterfaceInfo> ReadHost(const std::string& routeTablePath,
                                                      const std::string& resolverPath);
    // (interface, gateway) of every route with the gateway flag, in file order, each pair once; a
    // file that is missing has none, a row that does not read is passed over.
    static std::vector<std::pair<std::string, std::string>> ReadRouteGateways(const std::string& path);
    // The addresses of the "nameserver" lines in file order; a missing file has none.
    static std::vector<std::string> ReadResolverServers(const std::string& path);
};

}  // namespace engine
