/*
 * Checks where the engine gets its view of the network: route and resolver files, the host's own
 * interfaces, or values set in the engine's Facts. The first tests feed written files to the
 * parsers and to ReadHost; the later ones create a Harness and change its Facts before calling
 * NetworkInterfaces::All or Dns, which take no engine argument. Interfaces of the machine running
 * the tests vary, so assertions about them cover rules and the loopback entry, not a fixed list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NetworkInterfaces.h"
#include "engine/socket/Dns.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"

namespace engine {
namespace {

using Gateways = std::vector<std::pair<std::string, std::string>>;
using Texts = std::vector<std::string>;

// GoogleTest builds a new fixture for each test, so each has its own directory and names such as
// "route" can be reused.
class NetworkFiles : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir.Path() / name).string();
        // The stream is a temporary that dies at the end of this statement, which flushes and
        // closes the file before the path is handed to a reader.
        std::ofstream(path) << text;
        return path;
    }
    testing::TempDir dir;
};

TEST_F(NetworkFiles, RouteTableGivesTheGatewayOfEveryRouteWithTheGatewayFlag) {
    // Gateways are hex with the lowest byte first: 0100007F holds the bytes 7F 00 00 01 from the
    // end, which is 127.0.0.1. The flag bit with value 2 decides: 0003 and 0002 have it, 0001 does
    // not. Repeated gateways of an interface, bad hex and short lines are dropped.
    const std::string path =
        Write("route",
              "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
              "eth0\t00000000\t0100007F\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
              "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n"  // no gateway flag
              "wlan0\t00000000\t0402A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n"
              "eth0\t0000000A\t0100007F\t0003\t0\t0\t0\t000000FF\t0\t0\t0\n"  // same gateway again
              "eth0\t0000000B\tnothex\t0003\n"
              "short\n"
              "eth1\t00000000\t0200007F\t0002\t0\t0\t0\t00000000\t0\t0\t0\n");
    EXPECT_EQ(NetworkInterfaces::ReadRouteGateways(path),
              (Gateways{{"eth0", "127.0.0.1"}, {"wlan0", "192.168.2.4"}, {"eth1", "127.0.0.2"}}));
    // An unreadable file gives an empty list, not an error.
    EXPECT_TRUE(NetworkInterfaces::ReadRouteGateways((dir.Path() / "missing").string()).empty());
}

TEST_F(NetworkFiles, ResolverFileGivesTheNameserversInFileOrder) {
    // Leading blanks, a tab as separator and a trailing comment are accepted. The keyword must
    // match as a whole word, so "nameservers" is skipped, as is a value that is not an address.
    const std::string path = Write("resolv.conf",
                                   "# nameserver 9.9.9.9\n"
                                   "search example.test\n"
                                   "nameserver 10.0.0.53\n"
                                   "  nameserver\t::1   # local\n"
                                   "nameservers 8.8.8.8\n"
                                   "nameserver not-an-address\n"
                                   "options ndots:2\n"
                                   "nameserver 127.0.0.53\n");
    EXPECT_EQ(NetworkInterfaces::ReadResolverServers(path), (Texts{"10.0.0.53", "::1", "127.0.0.53"}));
    EXPECT_TRUE(NetworkInterfaces::ReadResolverServers((dir.Path() / "missing").string()).empty());
}

TEST_F(NetworkFiles, HostInterfacesTakeGatewaysByNameAndDnsWhenUpButNotLoopback) {
    // One gateway names the loopback interface and the other an interface the host is not expected
    // to have, which must not create an entry.
    const std::string route = Write("route",
                                    "Iface\tDestination\tGateway\tFlags\n"
                                    "lo\t00000000\t0300007F\t0003\n"
                                    "nosuch9\t00000000\t0400007F\t0003\n");
    const std::string resolver = Write("resolv.conf", "nameserver 127.0.0.53\nnameserver 127.0.0.54\n");
    const std::vector<NetworkInterfaceInfo> interfaces = NetworkInterfaces::ReadHost(route, resolver);

    // Points into the vector above, which stays unchanged until the end of the test.
    const NetworkInterfaceInfo* loopback = nullptr;
    for (const NetworkInterfaceInfo& info : interfaces) {
        if (info.name == "lo") {
            loopback = &info;
            continue;
        }
        EXPECT_TRUE(info.gateways.empty()) << info.name;
        // Resolver servers are not tied to an interface in the file, so each non-loopback
        // interface that is up gets the whole list and one that is down gets none.
        EXPECT_EQ(info.dnsServers, (info.up ? Texts{"127.0.0.53", "127.0.0.54"} : Texts{})) << info.name;
    }
    // Must be an ASSERT, since the following lines dereference the pointer.
    ASSERT_NE(loopback, nullptr);
    EXPECT_TRUE(loopback->up);
    EXPECT_EQ(loopback->gateways, Texts{"127.0.0.3"});
    EXPECT_TRUE(loopback->dnsServers.empty());
    EXPECT_NE(std::find(loopback->addresses.begin(), loopback->addresses.end(),
                        IpAddress{"127.0.0.1", AddressFamily::InterNetwork}),
              loopback->addresses.end());
}

TEST(NetworkFacts, HostInterfacesCarryTheKernelsHardwareAddressesAndLoopbackFlag) {
    std::map<std::string, std::vector<uint8_t>> kernel;
    std::error_code ec;
    // With an error code the iterator does not throw if the directory cannot be opened. The loop
    // then ends at once, the map stays empty and the address comparison below is skipped.
    for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
        std::ifstream in(entry.path() / "address");
        std::string text;
        in >> text;
        std::vector<uint8_t> bytes;
        // Reads two hex digits and steps over the colon: "02:1f" gives 2 and 31. Writing i + 1 <
        // size avoids the unsigned wrap that size - 1 would have on an empty text.
        for (size_t i = 0; i + 1 < text.size(); i += 3) bytes.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
        kernel[entry.path().filename().string()] = bytes;
    }
    // The missing files leave out routes and resolvers, so this covers what comes from the host
    // itself.
    for (const NetworkInterfaceInfo& info : NetworkInterfaces::ReadHost("/nonexistent", "/nonexistent")) {
        EXPECT_EQ(info.loopback, info.name == "lo") << info.name;
        if (kernel.count(info.name)) {
            EXPECT_EQ(info.physicalAddress, kernel[info.name]) << info.name;
        }
    }
}

TEST(NetworkFacts, InterfacesComeFromTheFactsWhenSetElseFromTheFactsFiles) {
    testing::TempDir dir;
    const std::string route = (dir.Path() / "route").string();
    std::ofstream(route) << "Iface\tDestination\tGateway\tFlags\nlo\t00000000\t0500007F\t0003\n";
    testing::Harness h;
    Facts& facts = h.GetEngine().GetFacts();
    // Only the paths are replaced here; the interfaces still come from the host, so loopback must
    // appear with the gateway from the written file.
    facts.routeTablePath = route;
    facts.resolverPath = (dir.Path() / "none").string();
    bool sawLoopback = false;
    for (const NetworkInterfaceInfo& info : NetworkInterfaces::All()) {
        EXPECT_TRUE(info.dnsServers.empty()) << info.name;
        if (info.name == "lo") {
            sawLoopback = true;
            EXPECT_EQ(info.gateways, Texts{"127.0.0.5"});
        }
    }
    EXPECT_TRUE(sawLoopback);

    const std::vector<NetworkInterfaceInfo> given = {{"wlan0",
                                                      true,
                                                      {{"10.1.1.2", AddressFamily::InterNetwork}},
                                                      {"10.1.1.1"},
                                                      {"10.1.1.53"},
                                                      {2, 0, 0, 0, 0, 1},
                                                      false},
                                                     {"rmnet0", false, {}, {}, {}, {}, false}};
    // Once set, the list replaces everything read from the host or the files, and comes back
    // unchanged and in order.
    facts.networkInterfaces = given;
    EXPECT_EQ(NetworkInterfaces::All(), given);
}

TEST(NetworkFacts, AddressParsingTellsFamiliesAndRefusesNames) {
    // A scope suffix such as %eth0 is valid and kept for IPv6 but refused for IPv4. Numbers above
    // 255 and host names give no value, so parsing does not fall back to a lookup.
    const struct {
        const char* text;
        std::optional<IpAddress> parsed;
    } cases[] = {
        {"127.0.0.1", IpAddress{"127.0.0.1", AddressFamily::InterNetwork}},
        {"::1", IpAddress{"::1", AddressFamily::InterNetworkV6}},
        {"fe80::1%eth0", IpAddress{"fe80::1%eth0", AddressFamily::InterNetworkV6}},
        {"1.2.3.256", std::nullopt},
        {"127.0.0.1%lo", std::nullopt},
        {"localhost", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(IpAddress::Parse(c.text), c.parsed) << c.text;
    EXPECT_EQ(AddressFamilyName(AddressFamily::InterNetwork), "InterNetwork");
    EXPECT_EQ(AddressFamilyName(AddressFamily::InterNetworkV6), "InterNetworkV6");
}

// ---- host lookup

TEST(HostLookup, TheHostTableAnswersAloneInItsOrderIgnoringCase) {
    testing::Harness h;
    Facts& facts = h.GetEngine().GetFacts();
    facts.hostName = "phone";
    // The addresses of "phone" mix both families on purpose: the result must keep this order
    // instead of grouping them by family.
    facts.hostTable = std::map<std::string, std::vector<std::string>>{
        {"phone", {"10.0.0.5", "fe80::5", "10.0.0.6"}}, {"cdn.test", {"127.0.0.2"}}, {"empty.test", {}}};

    EXPECT_EQ(Dns::GetHostName(), "phone");
    EXPECT_EQ(Dns::GetHostAddresses("PHONE"), (std::vector<IpAddress>{{"10.0.0.5", AddressFamily::InterNetwork},
                                                                      {"fe80::5", AddressFamily::InterNetworkV6},
                                                                      {"10.0.0.6", AddressFamily::InterNetwork}}));
    // A numeric address is its own answer, table or not.
    EXPECT_EQ(Dns::GetHostAddresses("127.0.0.9"), (std::vector<IpAddress>{{"127.0.0.9", AddressFamily::InterNetwork}}));
    // Once a table is set it is the whole answer: even "localhost", which a system normally
    // resolves, throws. A name listed with no addresses counts as unknown too.
    for (const char* unknown : {"localhost", "empty.test", ""}) {
        EXPECT_THROW(Dns::GetHostAddresses(unknown), HostLookupError) << unknown;
    }
}

TEST(HostLookup, WithoutAHostNameFactTheSystemsNameIsTheDevices) {
    testing::Harness h;
    // The machine's name is not known in advance, so the test can only ask for some name.
    EXPECT_FALSE(Dns::GetHostName().empty());
    h.GetEngine().GetFacts().hostName = "";
    EXPECT_EQ(Dns::GetHostName(), "");
}

}  // namespace
}  // namespace engine
