#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Facts.h"
#include "engine/socket/Dns.h"
#include "engine/socket/Ping.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Exceptions.h"
#include "net/SendLose/NetReporter.h"
#include "net/tests/NetWorld.h"

namespace {

using engine::AddressFamily;
using engine::NetworkInterfaceInfo;
using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using nettest::json;
using Plugins::Scripts::Util::NetReporter;
using Texts = std::vector<std::string>;

constexpr const char* kEchoPath = "/static/customercare/yourip.asp";
constexpr const char* kReportPath = "/api/v1/etl";
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/68.0.3440.84 Safari/537.36";
// "您的IP是：1.2.3.4" in GBK, as the echo page writes it.
const std::string kGbkPage = "<html>\xC4\xFA\xB5\xC4IP\xCA\xC7\xA3\xBA[1.2.3.4]</html>";

std::string Keys(const json& object) {
    std::string keys;
    for (const auto& [key, value] : object.items()) keys += (keys.empty() ? "" : ",") + key;
    return keys;
}

// The device, its network and its servers all on this machine: the echo page and the endpoint on
// the loopback server, names in the host table, every ping to 127.0.0.x.
class NetReporterTest : public nettest::NetWorld {
protected:
    void SetUp() override {
        NetWorld::SetUp();
        UseSettings(Host(server.Port()));
        NetReporter::loginId.reset();
        NetReporter::cdnDomain.reset();
        NetReporter::cdnIp.reset();
        NetReporter::gameIp.reset();
        NetReporter::rounterDomain.reset();
        NetReporter::rounterIp.reset();
        NetReporter::gatewayDelay = 0;

        engine::Facts& facts = h.GetEngine().GetFacts();
        facts.deviceModel = "Model X";
        facts.operatingSystem = "Android OS 13 / API-33";
        facts.hostName = "phone";
        facts.hostTable = std::map<std::string, Texts>{{"phone", {"10.0.0.5", "fe80::5", "10.0.0.6"}},
                                                       {"cdn.test", {"127.0.0.2", "127.0.0.20"}},
                                                       {"cdn2.test", {"127.0.0.22"}},
                                                       {"router.test", {"127.0.0.3"}},
                                                       {"loop.test", {"127.0.0.1"}}};
        facts.networkInterfaces = std::vector<NetworkInterfaceInfo>{};
        server.ServeBytes(kEchoPath, kGbkPage, "text/html");
        server.Handle("POST", kReportPath, [](const HttpRequestRecord&) { return HttpReply{}; });
    }

    static std::string Host(int port) { return "127.0.0.1:" + std::to_string(port); }

    void UseSettings(const std::string& reportHost, const std::string& echoHost = "") {
        json cfg = Syscfg();
        cfg["NetReportHost"] = reportHost;
        cfg["IpEchoHost"] = echoHost.empty() ? Host(server.Port()) : echoHost;
        Qy::SystemConfig::Init(cfg.dump());
    }

    void SetInterfaces(std::vector<NetworkInterfaceInfo> interfaces) {
        h.GetEngine().GetFacts().networkInterfaces = std::move(interfaces);
    }

    size_t Posts() const {
        size_t n = 0;
        for (const HttpRequestRecord& request : server.Log()) n += request.method == "POST";
        return n;
    }

    static bool CanPing() { return engine::Ping::AvailableSocket() != engine::IcmpSocketKind::None; }
    // The round trip a loopback echo gives: 0 or more, or -1 where no ICMP socket opens.
    static void ExpectLoopbackDelay(int64_t delay, const std::string& what) {
        if (CanPing()) {
            EXPECT_GE(delay, 0) << what;
        } else {
            EXPECT_EQ(delay, -1) << what;
        }
    }
    void SkipWithoutPing() {
        if (!CanPing()) {
            GTEST_SKIP() << "no ICMP socket opens here: the echoes' failures were checked, their replies were not; "
                         << "allow one with " << engine::Ping::kSysctlHint;
        }
    }
};

// ---- public address

TEST_F(NetReporterTest, TheFirstDottedQuadIsTakenWithoutAnchorsOrBoundaries) {
    const struct {
        const char* page;
        const char* address;
    } cases[] = {
        {"x 1.2.3.256", "1.2.3.25"},  // the last group stops at two digits
        {"999.1.1.1", "99.1.1.1"},
        {"ip:10.20.30.40;", "10.20.30.40"},
        {"a255.255.255.255b 8.8.8.8", "255.255.255.255"},
        {"1.2.3", ""},
        {"no address here", ""},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(NetReporter::GetIPFromHtml(c.page), c.address) << c.page;
}

TEST_F(NetReporterTest, ThePublicAddressIsReadFromTheGbkEchoPageWithTheBrowsersUserAgent) {
    EXPECT_EQ(NetReporter::GetOutIp(), "1.2.3.4");
    const std::vector<HttpRequestRecord> log = server.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, kEchoPath);
    EXPECT_EQ(log[0].Header("User-Agent"), kUserAgent);
    EXPECT_EQ(NetReporter::HttpGetPageHtml(server.Url(kEchoPath), "gbk"),
              "<html>\u60A8\u7684IP\u662F\uFF1A[1.2.3.4]</html>");
}

TEST_F(NetReporterTest, APageThatCannotBeReadGivesNoPublicAddress) {
    const struct {
        const char* what;
        std::string page;
        HttpFault fault;
        const char* encoding;
    } cases[] = {
        {"no dotted quad", "<html>\xC4\xFA</html>", {}, "gbk"},
        {"bad GBK bytes", "1.2.3.4 \xFF\xFF", {}, "gbk"},
        {"unknown encoding", "1.2.3.4", {}, "no-such-encoding"},
        {"error status", "1.2.3.4", HttpFault{.status = 500}, "gbk"},
        {"dropped connection", "1.2.3.4", HttpFault{.dropConnection = true}, "gbk"},
    };
    for (const auto& c : cases) {
        server.ServeBytes("/page", c.page, "text/html");
        server.SetFault("/page", c.fault);
        EXPECT_EQ(NetReporter::GetIPFromHtml(NetReporter::HttpGetPageHtml(server.Url("/page"), c.encoding)), "")
            << c.what;
    }
    EXPECT_EQ(NetReporter::HttpGetPageHtml("not a url", "gbk"), "");
}

// ---- own addresses, gateway, DNS

TEST_F(NetReporterTest, OwnAddressesComeFromTheLookupOfTheDevicesName) {
    const struct {
        const char* family;
        Texts addresses;
    } cases[] = {
        {"", {"10.0.0.5", "fe80::5", "10.0.0.6"}},
        {"InterNetwork", {"10.0.0.5", "10.0.0.6"}},
        {"InterNetworkV6", {"fe80::5"}},
        {"AppleTalk", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(NetReporter::GetLocalIpAddress(c.family), c.addresses) << c.family;
    EXPECT_EQ(NetReporter::GetInterIp(), "10.0.0.5");
    // The HTTP utility's own address is the last answer of the same lookup.
    EXPECT_EQ(Qy::WebUtil::GetLocalIp(), "10.0.0.6");

    h.GetEngine().GetFacts().hostTable->at("phone") = {"fe80::5"};
    EXPECT_EQ(NetReporter::GetInterIp(), "");
    h.GetEngine().GetFacts().hostName = "unknown.test";
    EXPECT_THROW(NetReporter::GetInterIp(), engine::HostLookupError);
    EXPECT_EQ(Qy::WebUtil::GetLocalIp(), "");
}

TEST_F(NetReporterTest, TheGatewayIsTheFirstThatAnswersOnAnyInterface) {
    const std::string answering = CanPing() ? "127.0.0.4" : "";
    const struct {
        const char* what;
        std::vector<NetworkInterfaceInfo> interfaces;
        std::string gateway;
        bool delayIsLoopback;  // else -1
    } cases[] = {
        {"on a down interface", {{"lo", true, {}, {}, {}}, {"eth0", false, {}, {"127.0.0.4"}, {}}}, answering, true},
        // "::1" cannot be pinged over IPv4: its echo fails and the next one is tried.
        {"after one that fails",
         {{"eth0", true, {}, {"::1"}, {}}, {"wlan0", true, {}, {"::1", "127.0.0.4"}, {}}},
         answering,
         true},
        {"none answers", {{"eth0", true, {}, {"::1"}, {}}}, "", false},
    };
    for (const auto& c : cases) {
        SetInterfaces(c.interfaces);
        int64_t delay = 99;
        EXPECT_EQ(NetReporter::GetGateway(delay), c.gateway) << c.what;
        if (c.delayIsLoopback) {
            ExpectLoopbackDelay(delay, c.what);
        } else {
            EXPECT_EQ(delay, -1) << c.what;
        }
    }
    SkipWithoutPing();
}

TEST_F(NetReporterTest, WithoutAnyGatewayTheSearchGivesNothingAndDelayOne) {
    SetInterfaces({{"lo", true, {{"127.0.0.1", AddressFamily::InterNetwork}}, {}, {}}, {"eth0", false, {}, {}, {}}});
    int64_t delay = 99;
    EXPECT_EQ(NetReporter::GetGateway(delay), "");
    EXPECT_EQ(delay, 1);
    const json local = NetReporter::Sample().at("local_info");
    EXPECT_EQ(local.at("local_gateway_ip"), "");
    EXPECT_EQ(local.at("local_gateway_delay"), 1);
    EXPECT_EQ(NetReporter::gatewayDelay, 1);
}

TEST_F(NetReporterTest, TheDnsServerIsTheFirstOfTheFirstUpInterfaceThatHasOne) {
    SetInterfaces({{"lo", true, {}, {}, {}},
                   {"rmnet0", false, {}, {}, {"10.0.0.1"}},
                   {"wlan0", true, {}, {}, {}},
                   {"eth0", true, {}, {}, {"127.0.0.53", "127.0.0.54"}},
                   {"eth1", true, {}, {}, {"127.0.0.55"}}});
    EXPECT_EQ(NetReporter::GetDnsAdress(), "127.0.0.53");
    SetInterfaces({{"rmnet0", false, {}, {}, {"10.0.0.1"}}, {"wlan0", true, {}, {}, {}}});
    EXPECT_EQ(NetReporter::GetDnsAdress(), "");
}

TEST_F(NetReporterTest, WithoutInterfaceFactsTheHostsRouteAndResolverFilesAnswer) {
    engine::testing::TempDir dir;
    engine::Facts& facts = h.GetEngine().GetFacts();
    facts.networkInterfaces.reset();
    facts.routeTablePath = (dir.Path() / "route").string();
    facts.resolverPath = (dir.Path() / "resolv.conf").string();
    std::ofstream(facts.routeTablePath) << "Iface\tDestination\tGateway\tFlags\nlo\t00000000\t0400007F\t0003\n";
    std::ofstream(facts.resolverPath) << "nameserver 127.0.0.53\n";

    int64_t delay = 99;
    EXPECT_EQ(NetReporter::GetGateway(delay), CanPing() ? "127.0.0.4" : "");
    ExpectLoopbackDelay(delay, "lo's gateway");
    // The resolver's servers belong to every up interface but loopback, if the host has one.
    bool otherUp = false;
    for (const NetworkInterfaceInfo& info : engine::NetworkInterfaces::All()) otherUp |= info.up && info.name != "lo";
    EXPECT_EQ(NetReporter::GetDnsAdress(), otherUp ? "127.0.0.53" : "");
    SkipWithoutPing();
}

TEST_F(NetReporterTest, TheNetworkTypeFollowsReachability) {
    const struct {
        engine::NetworkReachability reachability;
        const char* type;
    } cases[] = {{engine::NetworkReachability::ReachableViaCarrierDataNetwork, "4g"},
                 {engine::NetworkReachability::ReachableViaLocalAreaNetwork, "wifi"},
                 {engine::NetworkReachability::NotReachable, ""}};
    for (const auto& c : cases) {
        h.GetEngine().GetFacts().internetReachability = c.reachability;
        EXPECT_EQ(NetReporter::GetNetType(), c.type);
        EXPECT_EQ(NetReporter::Sample().at("local_info").at("net_type"), c.type);
    }
}

// ---- lookups of the servers

TEST_F(NetReporterTest, BeforeAnySetupTheServersAreNullWithFailedDelays) {
    const json document = NetReporter::Sample();
    EXPECT_EQ(document.at("cdn_info"), (json{{"cdn_ip", nullptr}, {"domain", nullptr}, {"cdn_delay", -1}}));
    EXPECT_EQ(document.at("game_info"), (json{{"game_delay", -1}, {"game_ip", nullptr}}));
    EXPECT_EQ(document.at("router_info"), (json{{"domain", nullptr}, {"router_ip", nullptr}, {"router_delay", -1}}));
}

TEST_F(NetReporterTest, SetupResolvesBothNamesAndAFailedLookupKeepsWhatItWouldHaveSet) {
    NetReporter::SetupData("cdn.test", "127.0.0.9", "router.test");
    EXPECT_EQ(NetReporter::cdnIp, "127.0.0.2");
    EXPECT_EQ(NetReporter::rounterIp, "127.0.0.3");
    EXPECT_EQ(NetReporter::gameIp, "127.0.0.9");

    const struct {
        const char* what;
        std::optional<std::string> cdn, game, router;
        const char* cdnIp;
        const char* routerIp;
    } cases[] = {
        {"unknown content server: the router is not looked up", "nope.test", "127.0.0.8", "loop.test", "127.0.0.2",
         "127.0.0.3"},
        {"unknown router", "cdn2.test", "127.0.0.7", "nope.test", "127.0.0.22", "127.0.0.3"},
        {"no names", std::nullopt, std::nullopt, std::nullopt, "127.0.0.22", "127.0.0.3"},
    };
    for (const auto& c : cases) {
        NetReporter::SetupData(c.cdn, c.game, c.router);
        EXPECT_EQ(NetReporter::cdnDomain, c.cdn) << c.what;
        EXPECT_EQ(NetReporter::rounterDomain, c.router) << c.what;
        EXPECT_EQ(NetReporter::gameIp, c.game) << c.what;
        EXPECT_EQ(NetReporter::cdnIp, c.cdnIp) << c.what;
        EXPECT_EQ(NetReporter::rounterIp, c.routerIp) << c.what;
    }

    NetReporter::SetupData("nope.test", "127.0.0.9", "router.test");
    const json document = NetReporter::Sample();
    EXPECT_EQ(document.at("cdn_info").at("cdn_ip"), "127.0.0.22");
    EXPECT_EQ(document.at("cdn_info").at("domain"), "nope.test");
    EXPECT_EQ(document.at("router_info").at("router_ip"), "127.0.0.3");
    ExpectLoopbackDelay(document.at("cdn_info").at("cdn_delay"), "cdn");
    ExpectLoopbackDelay(document.at("game_info").at("game_delay"), "game");
    ExpectLoopbackDelay(document.at("router_info").at("router_delay"), "router");
    SkipWithoutPing();
}

// ---- the document and its report

TEST_F(NetReporterTest, TheDocumentHoldsEveryMeasurementInItsKeyOrder) {
    SetInterfaces({{"wlan0", true, {}, {"127.0.0.4"}, {"127.0.0.53"}}});
    NetReporter::SetupData("cdn.test", "127.0.0.9", "router.test");
    const json document = NetReporter::Sample();

    EXPECT_EQ(Keys(document),
              "timestamp,appid,device_id,device_model,device_os,game_id,local_info,cdn_info,game_info,router_info");
    EXPECT_EQ(document.at("timestamp"), 1'767'225'600) << "the harness's wall clock, in whole UTC seconds";
    EXPECT_EQ(document.at("appid"), 26);
    EXPECT_EQ(document.at("device_id"), nullptr);
    EXPECT_EQ(document.at("device_model"), "Model X");
    EXPECT_EQ(document.at("device_os"), "Android OS 13 / API-33");
    EXPECT_EQ(document.at("game_id"), 26);

    const json& local = document.at("local_info");
    EXPECT_EQ(Keys(local),
              "local_ext_ip,local_int_ip,local_gateway_ip,local_dns,local_dev_num,net_type,local_gateway_delay");
    EXPECT_EQ(local.at("local_ext_ip"), "1.2.3.4");
    EXPECT_EQ(local.at("local_int_ip"), "10.0.0.5");
    EXPECT_EQ(local.at("local_gateway_ip"), CanPing() ? "127.0.0.4" : "");
    ExpectLoopbackDelay(local.at("local_gateway_delay"), "gateway");
    EXPECT_EQ(local.at("local_gateway_delay"), NetReporter::gatewayDelay);
    EXPECT_EQ(local.at("local_dns"), "127.0.0.53");
    EXPECT_EQ(local.at("local_dev_num"), 1);
    EXPECT_EQ(local.at("net_type"), "wifi");

    EXPECT_EQ(Keys(document.at("cdn_info")), "cdn_ip,domain,cdn_delay");
    EXPECT_EQ(Keys(document.at("game_info")), "game_delay,game_ip");
    EXPECT_EQ(Keys(document.at("router_info")), "domain,router_ip,router_delay");
    EXPECT_EQ(document.at("game_info").at("game_ip"), "127.0.0.9");
    EXPECT_EQ(document.at("router_info").at("domain"), "router.test");
    SkipWithoutPing();
}

TEST_F(NetReporterTest, ReportPostsTheDocumentAsUtf8JsonWithItsLength) {
    NetReporter::SetupData("cdn.test", "127.0.0.9", "router.test");
    NetReporter::Report();

    ASSERT_EQ(Posts(), 1u);
    const HttpRequestRecord post = server.Log().back();
    EXPECT_EQ(post.path, kReportPath);
    EXPECT_EQ(post.Header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(post.Header("Content-Length"), std::to_string(post.body.size()));
    ASSERT_FALSE(post.body.empty());
    EXPECT_NE(post.body.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
    const json posted = json::parse(post.body);
    EXPECT_EQ(Keys(posted),
              "timestamp,appid,device_id,device_model,device_os,game_id,local_info,cdn_info,game_info,router_info");
    EXPECT_EQ(posted.at("local_info").at("local_ext_ip"), "1.2.3.4");
    EXPECT_EQ(posted.at("cdn_info").at("domain"), "cdn.test");
    EXPECT_EQ(posted.at("device_id"), nullptr);
}

TEST_F(NetReporterTest, AReportThatFailsThrowsAndPostsNothing) {
    engine::testing::HttpServer dead;
    const int deadPort = dead.Port();
    dead.Stop();
    UseSettings(Host(deadPort));
    EXPECT_THROW(NetReporter::Report(), Qy::InvalidOperationException) << "the connection fails";
    UseSettings("");
    EXPECT_THROW(NetReporter::Report(), Qy::FormatException) << "an endpoint without a host is no HTTP address";
    UseSettings(Host(server.Port()));
    h.GetEngine().GetFacts().hostName = "unknown.test";
    EXPECT_THROW(NetReporter::Report(), engine::HostLookupError) << "the device's own name does not resolve";
    EXPECT_EQ(Posts(), 0u);
    // The echo page was read for each sample the failures came after.
    EXPECT_EQ(server.RequestCount(), 3u);
}

// ---- pings

TEST_F(NetReporterTest, PingGivesTheRoundTripOrMinusOne) {
    for (const char* target : {"127.0.0.1", "loop.test"}) ExpectLoopbackDelay(NetReporter::PingIP(target), target);
    EXPECT_EQ(NetReporter::PingIP(std::nullopt), -1);
    EXPECT_EQ(NetReporter::PingIP("unknown.test"), -1);
    EXPECT_EQ(NetReporter::PingIP("::1"), -1);
    EXPECT_EQ(NetReporter::GetLocalNetworkDeviceCount(), 0);
    SkipWithoutPing();
}

}  // namespace
