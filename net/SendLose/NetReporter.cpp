#include "net/SendLose/NetReporter.h"

#include <exception>
#include <string_view>
#include <utility>

// g++ 12 sees uninitialized state in <regex>'s automaton under the sanitizers' optimisation; it is
// a known false positive of the library's own code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#pragma GCC diagnostic pop

#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/NetworkInterfaces.h"
#include "engine/core/TextEncoding.h"
#include "engine/core/ThreadPool.h"
#include "engine/socket/Dns.h"
#include "engine/socket/Ping.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/Exceptions.h"

namespace Plugins::Scripts::Util {

using Json = nlohmann::ordered_json;

namespace {

constexpr int32_t kPingTimeoutMs = 1000;
constexpr double kPostTimeoutSeconds = 10;
// The page fetch has no time-out of its own; this bounds a server that never answers.
constexpr double kPageFetchSeconds = 100;
constexpr const char* kContentType = "application/json; charset=UTF-8";
constexpr const char* kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; WOW64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/68.0.3440.84 "
    "Safari/537.36";

Json TextOrNull(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

std::string FirstAddress(const std::optional<std::string>& name) {
    if (!name) throw engine::HostLookupError("no host name");
    return engine::Dns::GetHostAddresses(*name).front().text;
}

// "http://" or "https://" followed by a host: the only addresses an HTTP request is made for.
bool IsHttpAddress(std::string_view address) {
    for (std::string_view scheme : {"http://", "https://"}) {
        if (address.substr(0, scheme.size()) != scheme) continue;
        const std::string_view rest = address.substr(scheme.size());
        return !rest.empty() && rest.find_first_of("/?#:") != 0;
    }
    return false;
}

}  // namespace

int32_t NetReporter::appId = 26;
std::optional<std::string> NetReporter::loginId;
std::optional<std::string> NetReporter::cdnDomain;
std::optional<std::string> NetReporter::cdnIp;
std::optional<std::string> NetReporter::gameIp;
std::optional<std::string> NetReporter::rounterDomain;
std::optional<std::string> NetReporter::rounterIp;
int64_t NetReporter::gatewayDelay = 0;

std::string NetReporter::url() { return "http://" + Qy::SystemConfig::GetSysCfg("NetReportHost") + "/api/v1/etl"; }

std::string NetReporter::ipEchoUrl() {
    return "http://" + Qy::SystemConfig::GetSysCfg("IpEchoHost") + "/static/customercare/yourip.asp";
}

void NetReporter::SetupData(const std::optional<std::string>& cdn, const std::optional<std::string>& serverIp,
                            const std::optional<std::string>& router) {
    cdnDomain = cdn;
    rounterDomain = router;
    gameIp = serverIp;
    try {
        cdnIp = FirstAddress(cdnDomain);
        rounterIp = FirstAddress(rounterDomain);
    } catch (const std::exception&) {
        // A name that does not resolve leaves its address as it was, and ends the step.
    }
}

void NetReporter::Report() {
    const std::string body = Sample().dump(-1, ' ', false, Json::error_handler_t::replace);
    const std::string endpoint = url();
    if (!IsHttpAddress(endpoint)) throw Qy::FormatException("NetReporter: \"" + endpoint + "\" is no HTTP address");
    auto request = engine::WebRequest::Post(endpoint, std::vector<uint8_t>(body.begin(), body.end()), kContentType);
    request->SetTimeout(kPostTimeoutSeconds);
    if (request->SendBlocking() == engine::WebResult::ConnectionError) {
        throw Qy::InvalidOperationException("NetReporter: the report did not reach " + endpoint + ": " +
                                            request->Error());
    }
}

Json NetReporter::Sample() {
    // The measurements run in this order whatever the document's order.
    const std::string outIp = GetOutIp();
    const std::string interIp = GetInterIp();
    int64_t delay = 0;
    const std::string gateway = GetGateway(delay);
    gatewayDelay = delay;
    const std::string dns = GetDnsAdress();
    const std::string netType = GetNetType();
    const int64_t cdnDelay = PingIP(cdnIp);
    const int64_t gameDelay = PingIP(gameIp);
    const int64_t routerDelay = PingIP(rounterIp);

    Json document;
    document["timestamp"] = engine::Engine::Instance().WallClockMs() / 1000;
    document["appid"] = appId;
    document["device_id"] = TextOrNull(loginId);
    document["device_model"] = engine::SystemInfo::DeviceModel();
    document["device_os"] = engine::SystemInfo::OperatingSystem();
    document["game_id"] = appId;
    document["local_info"] = Json{
        {"local_ext_ip", outIp}, {"local_int_ip", interIp}, {"local_gateway_ip", gateway},        {"local_dns", dns},
        {"local_dev_num", 1},    {"net_type", netType},     {"local_gateway_delay", gatewayDelay}};
    document["cdn_info"] =
        Json{{"cdn_ip", TextOrNull(cdnIp)}, {"domain", TextOrNull(cdnDomain)}, {"cdn_delay", cdnDelay}};
    document["game_info"] = Json{{"game_delay", gameDelay}, {"game_ip", TextOrNull(gameIp)}};
    document["router_info"] = Json{
        {"domain", TextOrNull(rounterDomain)}, {"router_ip", TextOrNull(rounterIp)}, {"router_delay", routerDelay}};
    return document;
}

std::string NetReporter::GetOutIp() { return GetIPFromHtml(HttpGetPageHtml(ipEchoUrl(), "gbk")); }

std::string NetReporter::GetInterIp() {
    const std::vector<std::string> addresses = GetLocalIpAddress("InterNetwork");
    return addresses.empty() ? "" : addresses.front();
}

std::vector<std::string> NetReporter::GetLocalIpAddress(const std::string& family) {
    std::vector<std::string> texts;
    for (const engine::IpAddress& address : engine::Dns::GetHostAddresses(engine::Dns::GetHostName())) {
        if (family.empty() || engine::AddressFamilyName(address.family) == family) texts.push_back(address.text);
    }
    return texts;
}

std::string NetReporter::HttpGetPageHtml(const std::string& pageUrl, const std::string& encoding) {
    try {
        auto request = engine::WebRequest::Get(pageUrl);
        request->SetRequestHeader("User-Agent", kUserAgent);
        if (request->SendBlocking(kPageFetchSeconds) != engine::WebResult::Success) return "";
        const std::vector<uint8_t>& bytes = request->Data();
        return engine::TextEncoding::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                            encoding)
            .value_or("");
    } catch (const std::exception&) {
        return "";
    }
}

std::string NetReporter::GetIPFromHtml(const std::string& html) {
    // Leftmost match, first alternative first, no anchors: "1.2.3.256" reads as "1.2.3.25".
    static const std::regex kDottedQuad(
        R"((?:(?:(25[0-5])|(2[0-4]\d)|((1\d{2})|([1-9]?\d)))\.){3}(?:(25[0-5])|(2[0-4]\d)|((1\d{2})|([1-9]?\d))))",
        std::regex::ECMAScript | std::regex::optimize);
    std::smatch match;
    return std::regex_search(html, match, kDottedQuad) ? match.str(0) : "";
}

std::string NetReporter::GetGateway(int64_t& delay) {
    // 1, not -1, tells a device without any gateway from one whose gateways did not answer.
    delay = 1;
    for (const engine::NetworkInterfaceInfo& info : engine::NetworkInterfaces::All()) {
        for (const std::string& gateway : info.gateways) {
            delay = PingIP(gateway);
            if (delay >= 0) return gateway;
        }
    }
    return "";
}

std::string NetReporter::GetDnsAdress() {
    for (const engine::NetworkInterfaceInfo& info : engine::NetworkInterfaces::All()) {
        if (info.up && !info.dnsServers.empty()) return info.dnsServers.front();
    }
    return "";
}

std::string NetReporter::GetNetType() {
    switch (engine::Application::InternetReachability()) {
        case engine::NetworkReachability::ReachableViaCarrierDataNetwork:
            return "4g";
        case engine::NetworkReachability::ReachableViaLocalAreaNetwork:
            return "wifi";
        default:
            return "";
    }
}

int64_t NetReporter::PingIP(const std::optional<std::string>& address) {
    if (!address) return -1;
    const engine::PingReply reply = engine::Ping::Send(*address, kPingTimeoutMs);
    return reply.Ok() ? reply.roundTripMs : -1;
}

void NetReporter::PingIpAsync(const std::optional<std::string>& address) {
    engine::ThreadPool::Shared().Post([address] { PingComplete(PingIP(address)); });
}

void NetReporter::PingComplete(int64_t) {}

int32_t NetReporter::GetLocalNetworkDeviceCount() { return 0; }

}  // namespace Plugins::Scripts::Util
