/*
 * Runs HTTP GET and POST requests as coroutines on one host component and builds the signed
 * addresses of the "client_api" pages. Init supplies the component, and the functions that start a
 * routine fetch it through Host, which answers at once when there is none. A WebHttpVO carries the
 * address, body and callbacks by value into GetRequest or PostRequest, which sends, waits, parses
 * the reply and calls back. The address builders collect name-value pairs and end in FormatGetUrl,
 * which sorts them and adds the time and an MD5 over the same pairs.
 */
#include "net/Net/WebUtil.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/web/WebManager.h"
#include "engine/web/WebRequest.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/TimeUtil.h"
#include "net/Net/ChannelIdHook.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
using json = nlohmann::ordered_json;

engine::Ref<engine::Component> WebUtil::mono;
std::string WebUtil::errorMsg;

namespace {

constexpr int32_t kMaxConnectionsPerHost = 512;
// Counts all tries, the first included.
constexpr int32_t kGetAttempts = 3;
// The built-in setting holding the 16-character key of the "client_api" sign text, and the key
// used when the setting is absent. The key is never logged: SystemConfig registers the setting's
// value as a secret, and the fallback is registered when it is used.
const char* const kSignKeySetting = "ClientApiKey";
const char* const kDefaultSignKey = "VeskClientApiKey";
const char* const kNotJson = "reply is not JSON";
const char* const kNoHost = "WebUtil has no routine host; request dropped";

// Frees the request's transfer however the routine ends: done, failed, or stopped with its host.
struct DisposeOnExit {
    // Shared ownership keeps the request alive until the destructor has disposed of it.
    std::shared_ptr<engine::WebRequest> request;
    ~DisposeOnExit() { request->Dispose(); }
};

std::string Router() { return SystemConfig::GetSysCfg("Router"); }

// Primary weight of a byte in the culture-aware order: other characters, digits, letters, then
// bytes of non-ASCII characters.
int32_t ByteClass(unsigned char c) {
    // Tested first, so the locale has no say over bytes from 0x80 up. Examples of the rest: '_'
    // gives 0, '7' gives 1 and 'a' gives 2.
    if (c >= 0x80) return 3;
    if (std::isalpha(c)) return 2;
    if (std::isdigit(c)) return 1;
    return 0;
}

}  // namespace

std::string WebUtil::SignKey() {
    const std::string key = SystemConfig::GetSysCfg(kSignKeySetting);
    if (!key.empty()) return key;
    LogRedact::AddSecret(kDefaultSignKey);
    return kDefaultSignKey;
}

// ---- routines

void WebUtil::Init(engine::Component* host) {
    mono = host;
    // Without a current engine the connection limit is left as it is.
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine::WebManager::Of(*engine).SetMaxConnectionsPerHost(kMaxConnectionsPerHost);
    }
    Start();
}

// Returns null only after the failure has been logged and the error callback called, so callers
// simply skip their work. That callback runs before the caller's own function returns.
engine::Component* WebUtil::Host(const std::string& url, const Error& error) {
    engine::Component* host = mono.Get();
    if (!host) {
        // Said at once: without a host nothing would ever answer the caller.
        errorMsg = kNoHost;
        GLog::Warning(std::string(kNoHost) + ": " + LogRedact::Url(url));
        if (error) error();
    }
    return host;
}

void WebUtil::AsynHttpGet(const std::string& url, Callback callback, Error error) {
    GLog::Info("--->[Http GET]url:" + LogRedact::Url(url));
    // Host needs the error callback intact, so it is moved into the request only after this check.
    if (engine::Component* host = Host(url, error)) {
        host->StartCoroutine(GetRequest(WebHttpVO{url, std::move(callback), std::move(error), "", false}));
    }
}

namespace {

// The attempts of AsynGet, one after the other with no pause; each attempt's failure is seen
// here, never by the caller, whose error waits for the tick after the last one.
engine::Routine AsynGetAttempts(std::string url, WebUtil::Callback callback, WebUtil::Error error) {
    // The parameters are values because the routine outlives the references AsynGet was given.
    // Attempts count 1, 2, 3, and the third failure ends the loop.
    for (int32_t attempt = 1;; ++attempt) {
        bool failed = false;
        // Named, not a temporary in the co_await: g++ 12 destroys such temporaries twice.
        engine::Routine get = WebUtil::GetRequest(WebHttpVO{url, callback, [&failed] { failed = true; }, "", false});
        co_await get;
        if (!failed) co_return;
        if (attempt >= kGetAttempts) {
            // Queued, so the caller's error runs outside this routine.
            if (error) LoopManager::RunOnMainThread(std::move(error));
            co_return;
        }
    }
}

}  // namespace

void WebUtil::AsynGet(const std::string& url, Callback callback, Error error) {
    if (engine::Component* host = Host(url, error)) {
        host->StartCoroutine(AsynGetAttempts(url, std::move(callback), std::move(error)));
    }
}

void WebUtil::AsyncHttpPost(const std::string& url, const std::string& param, Callback callback, Error error) {
    GLog::Info("--->[HTTP POST REQUEST]url:" + LogRedact::Url(url));
    if (engine::Component* host = Host(url, error)) {
        host->StartCoroutine(PostRequest(WebHttpVO{url, std::move(callback), std::move(error), param, true}));
    }
}

// Nobody is told the outcome; it shows only in the logs.
void WebUtil::HttpPost(const std::string& url, const std::string& param, bool isJson) {
    if (engine::Component* host = Host(url, nullptr)) {
        host->StartCoroutine(PostRequest(WebHttpVO{url, nullptr, nullptr, param, isJson}));
    }
}

// The request data is taken by value, so it lives in the coroutine frame across the wait.
engine::Routine WebUtil::GetRequest(WebHttpVO vo) {
    const auto request = engine::WebRequest::Get(vo.url);
    const DisposeOnExit release{request};
    request->Send();
    co_await request;

    std::string failure;
    const std::string body = request->Text();
    if (request->Result() != engine::WebResult::Success) {
        failure = request->Error();
    } else if (vo.callback) {
        // A reply that is not JSON fails like a dead server, so AsynGet tries again and its
        // caller always hears back.
        const json document = json::parse(body, nullptr, false);
        // Parsing without exceptions marks bad input as discarded, and an empty body counts as bad
        // too. With no callback the body is not parsed, and any successful reply is accepted.
        if (document.is_discarded()) {
            failure = kNotJson;
        } else {
            vo.callback(document);
        }
    }
    // Replies carry logins and keys: outside a development build the line holds the address's
    // shape, the status and the size only.
    const std::string reply = LogRedact::Url(vo.url) + " " + LogRedact::Reply(request->ResponseCode(), body);
    if (failure.empty()) {
        GLog::Info("--->[WebRequest Get返回]url:" + reply);
    } else {
        // Called directly inside the routine; for AsynGet this only sets the flag that its loop
        // reads next.
        if (vo.error) vo.error();
        GLog::Info("--->[WebRequest Get请求失败]url:" + reply + "\n error:" + LogRedact::MaskSecrets(failure));
    }
}

engine::Routine WebUtil::PostRequest(WebHttpVO vo) {
    // JSON goes out as text, anything else as the raw bytes of param; only the content type tells
    // the server which it is.
    const auto request = vo.isJson
                             ? engine::WebRequest::Post(vo.url, vo.param, "application/json")
                             : engine::WebRequest::Post(vo.url, std::vector<uint8_t>(vo.param.begin(), vo.param.end()),
                                                        "application/octet-stream");
    const DisposeOnExit release{request};
    request->Send();
    co_await request;

    std::string failure;
    const std::string body = request->Text();
    const std::string reply = LogRedact::Url(vo.url) + " " + LogRedact::Reply(request->ResponseCode(), body);
    if (request->Result() != engine::WebResult::Success) {
        failure = request->Error();
    } else {
        // Logged before parsing, so a successful reply that is not JSON leaves this line and the
        // error line below.
        GLog::Info("--->[Http POST RESPONSE]url:" + reply);
        if (vo.callback) {
            const json document = json::parse(body, nullptr, false);
            if (document.is_discarded()) {
                failure = kNotJson;
            } else {
                vo.callback(document);
            }
        }
    }
    if (!failure.empty()) {
        const std::string line = LogRedact::MaskSecrets(failure) + " " + reply;
        engine::Console::Error(line);
        GLog::Info("--->[HTTP POST RESPONSE_ERROR] " + line);
        if (vo.error) vo.error();
    }
}

// The document is written on one line, with invalid UTF-8 replaced by U+FFFD; the default handler
// would throw instead.
void WebUtil::SendLose(const std::string& /*step*/, const json& document) {
    const std::string& endpoint = SystemConfig::RouterUrl;
    // Without a router address the report is dropped silently.
    if (endpoint.empty()) return;
    // Texts from the scripts may hold broken UTF-8; a report must still go out.
    HttpPost(endpoint, document.dump(-1, ' ', false, json::error_handler_t::replace), true);
}

// ---- signed URLs

std::string WebUtil::GetUpdateUrl() { return Router(); }

WebUtil::UrlArgs WebUtil::GetUrlBaseArgv() {
    // Extends the smaller set, which GetGameNoticeUrl uses alone, with the device and "oid" pairs.
    UrlArgs args = GetUrlBaseArgvSpec();
    args["deviceID"] = SystemConfig::deviceId;
    args["oid"] = SystemConfig::GetSysCfg("OID");
    return args;
}

WebUtil::UrlArgs WebUtil::GetUrlBaseArgvSpec() {
    return UrlArgs{{"agentName", SystemConfig::GetAllCfg("AgentName")},
                   {"pfName", SystemConfig::GetAllCfg("PfName")},
                   {"gameName", SystemConfig::GetSysCfg("GameNameEn")}};
}

void WebUtil::CheckAndroidAddChannelParam(UrlArgs& args) { args["channelID"] = ChannelIdHook::Get(); }

void WebUtil::FillDefaultParamForDict(UrlArgs& args) {
    args["apkVersion"] = std::to_string(SystemConfig::AppVersion);
    args["resVersion"] = std::to_string(SystemConfig::ResVersion);
}

// Compares in three stages: class and case-folded byte at each position, then length, then case.
// "a_b" comes before "ab" because '_' has class 0 and 'b' class 2. Zero is returned only for
// identical keys, which gives std::sort a consistent order.
int32_t WebUtil::CompareKeys(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        const int32_t classA = ByteClass(ca);
        const int32_t classB = ByteClass(cb);
        if (classA != classB) return classA < classB ? -1 : 1;
        const int32_t foldA = std::tolower(ca);
        const int32_t foldB = std::tolower(cb);
        if (foldA != foldB) return foldA < foldB ? -1 : 1;
    }
    // A key that is the beginning of another comes first: "page" before "pageNum".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    // The same letters: the first difference in case decides, lower case first.
    for (size_t i = 0; i < a.size(); ++i) {
        // Only case can still differ here: "name" against "Name" gives -1.
        if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) ? -1 : 1;
    }
    return 0;
}

std::string WebUtil::EscapeQueryComponent(std::string_view text) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (const char ch : text) {
        // The character functions need a non-negative value, and plain char may be signed.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            escaped += ch;
        } else {
            escaped += '%';
            // Each byte becomes two hex digits: a space gives "%20", and a two-byte UTF-8 letter
            // such as C3 A9 gives "%C3%A9".
            escaped += kHex[c >> 4];
            escaped += kHex[c & 0x0F];
        }
    }
    return escaped;
}

std::string WebUtil::FormatGetUrl(const std::string& baseUrl, const UrlArgs& args) {
    // Read once, because the signed text and the address must carry the same time.
    const std::string time = TimeUtil::TimeStamp();
    std::string sign = "Router:CLIENT_API:" + SignKey() + "#" + time;

    // Points into args instead of copying the pairs, so args must stay unchanged until the loop
    // below ends.
    std::vector<const UrlArgs::value_type*> pairs;
    pairs.reserve(args.size());
    for (const auto& pair : args) pairs.push_back(&pair);
    // This order fixes both the query and the signed text; another order would give another MD5.
    std::sort(pairs.begin(), pairs.end(),
              [](const auto* a, const auto* b) { return CompareKeys(a->first, b->first) < 0; });

    std::string query;
    for (const auto* pair : pairs) {
        if (!query.empty()) query += '&';
        query += EscapeQueryComponent(pair->first);
        query += '=';
        query += EscapeQueryComponent(pair->second);
        // The signature covers the raw text, the query the escaped text. With a = "x y" and b =
        // "2" the query is "a=x%20y&b=2", while the signed text gains "#a|x y#b|2".
        sign += "#" + pair->first + "|" + pair->second;
    }
    return baseUrl + "?" + query + "&time=" + time + "&md5=" + Md5Util::CreateMd5(sign);
}

// Splits the query into pairs and signs them with the other overload. Values must arrive
// unescaped, because that overload escapes them: "%20" would go out as "%2520".
std::string WebUtil::FormatGetUrl(const std::string& baseUrl, const std::string& query) {
    UrlArgs args;
    size_t start = 0;
    while (true) {
        const size_t end = query.find('&', start);
        const std::string piece = query.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const size_t equals = piece.find('=');
        // An empty query or a trailing '&' also ends here, since each yields an empty piece
        // without "=".
        if (equals == std::string::npos) {
            throw ArgumentException("every piece of the query needs a \"=\": \"" + piece + "\"", "query");
        }
        // The value stops at a second "=": "b=2=3" gives b the value "2".
        const size_t valueEnd = piece.find('=', equals + 1);
        std::string key = piece.substr(0, equals);
        std::string value =
            piece.substr(equals + 1, valueEnd == std::string::npos ? std::string::npos : valueEnd - equals - 1);
        // A repeated key is refused, not overwritten. The key is passed as a copy, so the message
        // can still name it.
        if (!args.emplace(key, std::move(value)).second) {
            throw ArgumentException("An item with the same key has already been added. Key: " + key, "query");
        }
        // The last piece has no '&' after it; it has already been added when the loop ends.
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return FormatGetUrl(baseUrl, args);
}

std::string WebUtil::GetServerPageUrl(int32_t page) {
    UrlArgs args = GetUrlBaseArgv();
    args["pageNum"] = std::to_string(page);
    CheckAndroidAddChannelParam(args);
    FillDefaultParamForDict(args);
    // GetServerInfoUrl and GetCfgUrl use the same page; the pairs tell the requests apart, here
    // "pageNum".
    return FormatGetUrl(Router() + "/client_api/GetAgentServerConfig.php", args);
}

std::string WebUtil::GetServerInfoUrl(const std::string& serverID) {
    UrlArgs args = GetUrlBaseArgv();
    args["serverID"] = serverID;
    args["accountName"] = SystemConfig::Account();
    CheckAndroidAddChannelParam(args);
    FillDefaultParamForDict(args);
    return FormatGetUrl(Router() + "/client_api/GetAgentServerConfig.php", args);
}

std::string WebUtil::GetRecommandServerUrl() {
    UrlArgs args = GetUrlBaseArgv();
    args["accountName"] = SystemConfig::Account();
    // Channel and versions must be added before FormatGetUrl, or the signature would not cover
    // them.
    CheckAndroidAddChannelParam(args);
    FillDefaultParamForDict(args);
    return FormatGetUrl(Router() + "/client_api/GetRecommendServer.php", args);
}

std::string WebUtil::GetGameNoticeUrl(const std::string& serverID, const std::string& noticeID) {
    // Starts from the smaller set, so this address carries no device, "oid" or channel pair.
    UrlArgs args = GetUrlBaseArgvSpec();
    args["serverID"] = serverID;
    args["noticeID"] = noticeID;
    FillDefaultParamForDict(args);
    return FormatGetUrl(Router() + "/client_api/GetGameNotice.php", args);
}

// Asks for the configuration with the common pairs alone, naming no page, server or account.
std::string WebUtil::GetCfgUrl() {
    UrlArgs args = GetUrlBaseArgv();
    CheckAndroidAddChannelParam(args);
    FillDefaultParamForDict(args);
    return FormatGetUrl(Router() + "/client_api/GetAgentServerConfig.php", args);
}

}  // namespace Qy
