#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace Plugins::Scripts::Util {

// Samples the device's network path (its own, gateway, DNS and public addresses, and the round
// trips to the gateway, the content server, the router and the game server) into one diagnostic
// JSON document and posts it to the maker's endpoint. Synchronous: it blocks the calling thread
// for every lookup, ping (up to 1 s each), the page fetch and the POST. Its statics are shared
// unguarded, so one thread at a time.
class NetReporter {
public:
    static int32_t appId;                       // sent as "appid" and "game_id"
    static std::optional<std::string> loginId;  // sent as "device_id"; nothing sets it
    static std::optional<std::string> cdnDomain;
    static std::optional<std::string> cdnIp;   // the first address cdnDomain resolved to
    static std::optional<std::string> gameIp;  // as given, never resolved
    static std::optional<std::string> rounterDomain;
    static std::optional<std::string> rounterIp;  // the first address rounterDomain resolved to
    static int64_t gatewayDelay;                  // of the last sample, in ms

    // "http://" + the built-in setting "NetReportHost" + "/api/v1/etl".
    static std::string url();
    // The IP-echo page: "http://" + the built-in setting "IpEchoHost" + "/static/customercare/yourip.asp".
    static std::string ipEchoUrl();

    // Stores the three values, then resolves the content server and then the router to their
    // first address; the first lookup that fails ends that step silently, leaving what it would
    // have set as it was.
    static void SetupData(const std::optional<std::string>& cdn, const std::optional<std::string>& serverIp,
                          const std::optional<std::string>& router);
    // Posts Sample's document. Throws, posting nothing, when Sample does, when the endpoint is no
    // HTTP address or when the POST's connection fails; the reply's status is not looked at.
    static void Report();
    // Runs every measurement and builds the document. Throws when the device's own name does not
    // resolve or its interfaces cannot be read.
    static nlohmann::ordered_json Sample();

    // The public address as the IP-echo page shows it; "" when it cannot be had.
    static std::string GetOutIp();
    // The first IPv4 address of the device's own name, "" when it has none.
    static std::string GetInterIp();
    // The addresses of the device's own name in the lookup's order: every one for "", else those
    // of the family named ("InterNetwork", "InterNetworkV6"). Throws when the name does not resolve.
    static std::vector<std::string> GetLocalIpAddress(const std::string& family);
    // The page decoded in the named encoding; "" on any failure.
    static std::string HttpGetPageHtml(const std::string& pageUrl, const std::string& encoding);
    // The first dotted quad in the text, "" when there is none.
    static std::string GetIPFromHtml(const std::string& html);
    // The first gateway of any interface (whatever its state) that answers a ping, its round trip
    // in delay; else "" with the last ping's result in delay, or 1 when no interface has a gateway.
    static std::string GetGateway(int64_t& delay);
    // The first DNS server of the first interface that is up and has one; "" when none has.
    static std::string GetDnsAdress();
    // "4g" over the carrier network, "wifi" over a local one, else "".
    static std::string GetNetType();
    // One echo with a time-out of 1000 ms: its round trip in ms, -1 on any error (none included).
    static int64_t PingIP(const std::optional<std::string>& address);
    // The same echo on a worker thread; its result goes nowhere.
    static void PingIpAsync(const std::optional<std::string>& address);
    // Always 0.
    static int32_t GetLocalNetworkDeviceCount();

private:
    static void PingComplete(int64_t roundTripMs);
};

}  // namespace Plugins::Scripts::Util
