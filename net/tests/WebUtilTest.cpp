/*
 * Checks WebUtil against an HTTP server inside the test: how it builds signed URLs, how the
 * outcome of a GET or POST comes back, what the log keeps, and how the post thread stops and
 * starts. Expected signatures are recomputed here from the key, the standing clock and the sorted
 * pairs, so a change to one of them breaks the match. Asynchronous requests report back while the
 * test steps frames, and RunUntil steps until its condition holds. Callbacks and errors are
 * counted separately, which lets a test show that a request ended once and in one way. WebLogTest
 * sends the same two requests under a release and a development build.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "foundation/Comlib/Exceptions.h"
#include "net/Net/ChannelIdHook.h"
#include "net/Net/WebUtil.h"
#include "net/tests/NetWorld.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using nettest::json;
using Qy::SystemConfig;
using Qy::WebUtil;

// The harness clock stands at 2026-01-01 00:00:00 UTC until the first frame; the stamp is local
// time (UTC+8) minus eight hours.
constexpr const char* kStamp = "1767225600";

// Gives the digest in lower-case hex, two digits a byte with the leading zero kept: 0x0a becomes
// "0a", and the 16 bytes of an MD5 become 32 characters.
std::string Md5Hex(const std::string& text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Two digits and the terminator that snprintf writes.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof(pair), "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Expects the pairs already sorted and written as #key|value. For "#a|1#b|2" the hashed text is
// the fixed prefix, the key, "#", 1767225600 and then "#a|1#b|2". It matches only URLs built while
// the clock still reads kStamp, so a test must build them before its first frame.
std::string SignOf(const std::string& pairs) {
    return Md5Hex(std::string("Router:CLIENT_API:") + nettest::kSignKey + "#" + kStamp + pairs);
}

HttpReply Json(const std::string& body) { return HttpReply{200, {}, body, "application/json"}; }

// Takes over the base constructors so that WebLogTest can pass in harness options of its own.
class WebUtilTest : public nettest::NetWorld {
protected:
    using NetWorld::NetWorld;

    // Counts the callbacks of one request.
    struct Outcome {
        // Separate counts, so that a request ending twice, or in both ways, is noticed. The
        // document is that of the latest callback only.
        int callbacks = 0;
        int errors = 0;
        json document;
    };
    // The callback keeps a reference to the Outcome, not a copy, so the Outcome has to live until
    // its request has ended.
    WebUtil::Callback CallbackOf(Outcome& o) {
        return [&o](const json& document) {
            ++o.callbacks;
            o.document = document;
        };
    }
    WebUtil::Error ErrorOf(Outcome& o) {
        return [&o] { ++o.errors; };
    }
};

// ---- signed URLs

TEST_F(WebUtilTest, ConfigUrlIsSignedOverTheSortedPairsAndArrivesAsBuilt) {
    // The channel reader and the device id are set before the URL is built, since both values go
    // into the query and the signature.
    Qy::ChannelIdHook::Install([] { return std::string("c"); });
    SystemConfig::deviceId = "d";
    const std::string url = WebUtil::GetCfgUrl();

    const std::string query = "agentName=a&apkVersion=3&channelID=c&deviceID=d&gameName=g&oid=o&pfName=p&resVersion=7";
    // The same pairs as in the query, in the same order. The time is not among them: it enters the
    // hash ahead of the pairs, through the stamp in SignOf.
    const std::string sign =
        SignOf("#agentName|a#apkVersion|3#channelID|c#deviceID|d#gameName|g#oid|o#pfName|p#resVersion|7");
    EXPECT_EQ(url,
              server.Url("/api/client_api/GetAgentServerConfig.php?") + query + "&time=" + kStamp + "&md5=" + sign);

    server.Handle("GET", "/api/client_api/GetAgentServerConfig.php",
                  [](const HttpRequestRecord&) { return Json(R"({"code":0})"); });
    Outcome o;
    WebUtil::AsynHttpGet(url, CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.callbacks == 1; }));
    // The server logs the query as it received it, so this shows that AsynHttpGet neither escapes
    // the finished URL a second time nor reorders it.
    EXPECT_EQ(server.Log().at(0).query, query + "&time=" + kStamp + "&md5=" + sign);
    EXPECT_EQ(o.document, json({{"code", 0}}));
    EXPECT_EQ(o.errors, 0);
    // The key feeds the hash and must not show up in the console.
    EXPECT_EQ(ConsoleCount(nettest::kSignKey), 0u);
}

TEST_F(WebUtilTest, EachBuilderSignsItsOwnPairs) {
    Qy::ChannelIdHook::Install([] { return std::string("c"); });
    SystemConfig::deviceId = "d";
    SystemConfig::SetAccount("acc");
    // These keys are neighbours in sort order: accountName falls before them, and oid, pageNum and
    // serverID after, so a case can extend the text at either end. The notice case spells out its
    // own query, because it has no channelID or deviceID.
    const std::string base = "agentName=a&apkVersion=3&channelID=c&deviceID=d&gameName=g";
    struct Case {
        // The query and signPairs hold the same pairs in the same order, once as key=value for the
        // URL and once as #key|value for the hash.
        std::string url, path, query, signPairs;
    };
    const std::vector<Case> cases = {
        {WebUtil::GetServerPageUrl(4), "/api/client_api/GetAgentServerConfig.php",
         base + "&oid=o&pageNum=4&pfName=p&resVersion=7",
         "#agentName|a#apkVersion|3#channelID|c#deviceID|d#gameName|g#oid|o#pageNum|4#pfName|p#resVersion|7"},
        {WebUtil::GetServerInfoUrl("s9"), "/api/client_api/GetAgentServerConfig.php",
         "accountName=acc&" + base + "&oid=o&pfName=p&resVersion=7&serverID=s9",
         "#accountName|acc#agentName|a#apkVersion|3#channelID|c#deviceID|d#gameName|g#oid|o#pfName|p#resVersion|7"
         "#serverID|s9"},
        {WebUtil::GetRecommandServerUrl(), "/api/client_api/GetRecommendServer.php",
         "accountName=acc&" + base + "&oid=o&pfName=p&resVersion=7",
         "#accountName|acc#agentName|a#apkVersion|3#channelID|c#deviceID|d#gameName|g#oid|o#pfName|p#resVersion|7"},
        {WebUtil::GetGameNoticeUrl("s9", "n1"), "/api/client_api/GetGameNotice.php",
         "agentName=a&apkVersion=3&gameName=g&noticeID=n1&pfName=p&resVersion=7&serverID=s9",
         "#agentName|a#apkVersion|3#gameName|g#noticeID|n1#pfName|p#resVersion|7#serverID|s9"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.url, server.Url(c.path) + "?" + c.query + "&time=" + kStamp + "&md5=" + SignOf(c.signPairs))
            << c.path;
    }
    // The update URL is the plain base address, with no pairs, stamp or signature.
    EXPECT_EQ(WebUtil::GetUpdateUrl(), server.Url("/api"));
}

// Byte order would give Alpha, Zed, a1, a_b, alpha, beta. The expected order puts the underscore
// before the digit, mixes upper and lower case, and lets case decide only between equal words,
// with alpha before Alpha. The signed text has to follow the same order as the query.
TEST_F(WebUtilTest, KeysSortAsTheCultureOrdersThemNotByteByByte) {
    const WebUtil::UrlArgs args = {{"beta", "2"}, {"Alpha", "1"}, {"alpha", "0"},
                                   {"Zed", "9"},  {"a1", "x"},    {"a_b", "y"}};
    EXPECT_EQ(WebUtil::FormatGetUrl("http://h/p", args),
              std::string("http://h/p?a_b=y&a1=x&alpha=0&Alpha=1&beta=2&Zed=9&time=") + kStamp +
                  "&md5=" + SignOf("#a_b|y#a1|x#alpha|0#Alpha|1#beta|2#Zed|9"));
}

// The signature covers the text before escaping. In the query the space, &, = and / become %20,
// %26, %3D and %2F, and é becomes its two UTF-8 bytes, %C3%A9. Keys are escaped in the same way as
// values.
TEST_F(WebUtilTest, ValuesAreEscapedInTheQueryAndRawInTheSignText) {
    const WebUtil::UrlArgs args = {{"name", "a b&c=d/é"}, {"k y", "1"}};
    const std::string url = WebUtil::FormatGetUrl(server.Url("/api/echo"), args);
    EXPECT_EQ(url, server.Url("/api/echo") + "?k%20y=1&name=a%20b%26c%3Dd%2F%C3%A9&time=" + kStamp +
                       "&md5=" + SignOf("#k y|1#name|a b&c=d/é"));

    // The server's own query parser gets back what was signed.
    std::string seen;
    server.Handle("GET", "/api/echo", [&seen](const HttpRequestRecord& r) {
        seen = r.query;
        return Json("{}");
    });
    Outcome o;
    WebUtil::AsynHttpGet(url, CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.callbacks == 1; }));
    // The stamp and signature are cut off, as only the escaped pairs matter here.
    EXPECT_EQ(seen.substr(0, seen.find("&time=")), "k%20y=1&name=a%20b%26c%3Dd%2F%C3%A9");
}

TEST_F(WebUtilTest, QueryTextIsSplitIntoPairsOrRefused) {
    // Pairs given as text are sorted too, so a comes before b. In "a=1=x" whatever follows the
    // second = is dropped, leaving a=1.
    EXPECT_EQ(WebUtil::FormatGetUrl(std::string("http://h/p"), std::string("b=2&a=1=x")),
              std::string("http://h/p?a=1&b=2&time=") + kStamp + "&md5=" + SignOf("#a|1#b|2"));
    // With no pairs the ? still stands and the time still follows an &, giving "?&time=". The
    // signature then covers just the prefix, the key and the stamp.
    EXPECT_EQ(WebUtil::FormatGetUrl("http://h/p", WebUtil::UrlArgs{}),
              std::string("http://h/p?&time=") + kStamp + "&md5=" + SignOf(""));
    // Among the refused texts are a pair without =, an empty pair between two &, and a repeated
    // key. One bad pair refuses the whole text.
    for (const char* bad : {"a=1&b", "a=1&&b=2", "", "a=1&a=2"}) {
        EXPECT_THROW(WebUtil::FormatGetUrl(std::string("http://h/p"), std::string(bad)), Qy::ArgumentException) << bad;
    }
}

TEST_F(WebUtilTest, ChannelIsEmptyUntilThePlatformLayerInstallsItsReader) {
    WebUtil::UrlArgs args;
    // The key is added even before a reader is installed, so it still takes its place among the
    // pairs. The second call replaces the value under the same key.
    WebUtil::CheckAndroidAddChannelParam(args);
    EXPECT_EQ(args, (WebUtil::UrlArgs{{"channelID", ""}}));
    Qy::ChannelIdHook::Install([] { return std::string("77"); });
    WebUtil::CheckAndroidAddChannelParam(args);
    EXPECT_EQ(args.at("channelID"), "77");
}

// ---- GET

TEST_F(WebUtilTest, AsynGetTriesThreeTimesThenErrsAtTheNextTick) {
    // Starting a server and stopping it again yields a port where nothing listens, so an attempt
    // fails by a refused connection and not by a long wait.
    HttpServer dead;
    const std::string url = dead.Url("/router");
    dead.Stop();

    Outcome o;
    WebUtil::AsynGet(url, CallbackOf(o), ErrorOf(o));
    const std::string failure = "Get请求失败]url:" + url;
    ASSERT_TRUE(RunUntil([&] { return ConsoleCount(failure) == 3; }));
    EXPECT_EQ(o.errors, 0) << "the error waits for the scheduler's next tick";
    // A single frame has to be enough to bring the error after the third failure.
    h.Step();
    EXPECT_EQ(o.errors, 1);
    // Thirty frames of 1/60 second are half a second more, in which a fourth attempt or a second
    // error would show.
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(ConsoleCount(failure), 3u);
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.callbacks, 0);
}

TEST_F(WebUtilTest, AReplyThatIsNotJsonIsAFailedAttempt) {
    // The status is 200, so it is the body alone that makes the attempt fail.
    server.Handle("GET", "/router", [](const HttpRequestRecord&) { return HttpReply{200, {}, "<html>busy</html>"}; });
    Outcome o;
    WebUtil::AsynGet(server.Url("/router"), CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.errors == 1; }));
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(server.RequestCount(), 3u);
    EXPECT_EQ(o.errors, 1);
    EXPECT_EQ(o.callbacks, 0);

    // A single GET hears about it through its own error.
    Outcome single;
    WebUtil::AsynHttpGet(server.Url("/router"), CallbackOf(single), ErrorOf(single));
    ASSERT_TRUE(RunUntil([&] { return single.errors == 1; }));
    EXPECT_EQ(single.callbacks, 0);
    // Three attempts by AsynGet and the one single GET make four requests.
    EXPECT_EQ(server.RequestCount(), 4u);
}

TEST_F(WebUtilTest, AsynGetStopsAtTheFirstSuccess) {
    std::atomic<int> calls{0};
    server.Handle("GET", "/router", [&calls](const HttpRequestRecord&) {
        // The first request gets a 500 and later ones a valid reply, so the second attempt must
        // succeed and a third must not be made.
        return ++calls == 1 ? HttpReply{500, {}, "down"} : Json(R"({"code":300,"url":"x"})");
    });
    Outcome o;
    WebUtil::AsynGet(server.Url("/router"), CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.callbacks == 1; }));
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(o.callbacks, 1);
    EXPECT_EQ(o.errors, 0);
    EXPECT_EQ(server.RequestCount(), 2u);
    // The 300 inside the document is handed on to the caller and does not count as a failure; a
    // 200 with readable JSON is a success.
    EXPECT_EQ(o.document.at("code"), 300);
}

TEST_F(WebUtilTest, AFailedSingleGetErrsOnceWithoutRetrying) {
    server.Handle("GET", "/gone", [](const HttpRequestRecord&) { return HttpReply{404, {}, "no such page"}; });
    Outcome o;
    WebUtil::AsynHttpGet(server.Url("/gone"), CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.errors == 1; }));
    // Ten more frames in which a retry would show up at the server.
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(server.RequestCount(), 1u);
    EXPECT_EQ(o.callbacks, 0);
    EXPECT_EQ(ConsoleCount("--->[Http GET]url:" + server.Url("/gone")), 1u);
    // "no such page" is 12 bytes long. The size stands in the log in place of the text.
    EXPECT_EQ(ConsoleCount(server.Url("/gone") + " status:404 size:12 bytes"), 1u);
    EXPECT_EQ(ConsoleCount("no such page"), 0u) << "a release log never holds a reply";
}

TEST_F(WebUtilTest, RequestsEndSilentlyWithTheirHost) {
    server.Handle("GET", "/slow", [](const HttpRequestRecord&) { return Json("{}"); });
    // A delay of 60 seconds keeps the request open far beyond the frames stepped here, so what
    // ends it is the loss of its host.
    server.SetFault("/slow", HttpFault{.delaySeconds = 60});
    Outcome o;
    WebUtil::AsynGet(server.Url("/slow"), CallbackOf(o), ErrorOf(o));
    // Waits until the server has the request, so that the host is destroyed while the request is
    // under way and not before it starts.
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    engine::Object::DestroyImmediate(host->GetGameObject());
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(PendingRequests(), 0u);
    // The sum is zero only if neither kind of callback ran.
    EXPECT_EQ(o.callbacks + o.errors, 0);

    // Without a host nothing starts and nothing throws.
    WebUtil::AsynGet(server.Url("/slow"), CallbackOf(o), ErrorOf(o));
    EXPECT_EQ(PendingRequests(), 0u);
    // The refused start leaves one log line, and the caller gets no error callback for it.
    EXPECT_EQ(ConsoleCount("no routine host"), 1u);
}

// ---- POST

TEST_F(WebUtilTest, PostsCarryTheirBodyAndContentType) {
    server.Handle("POST", "/api/post", [](const HttpRequestRecord&) { return Json(R"({"ok":true})"); });
    Outcome o;
    WebUtil::AsyncHttpPost(server.Url("/api/post"), R"({"a":1,"b":"é"})", CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.callbacks == 1; }));
    // Called with false, HttpPost sends its body as application/octet-stream. It takes no
    // callback, so its arrival is checked at the server. The first post has already finished,
    // which fixes the order of the two log records read below.
    WebUtil::HttpPost(server.Url("/api/post"), "raw=1&b=2", false);
    ExpectRequests(2);

    const auto log = server.Log();
    EXPECT_EQ(log[0].method, "POST");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(log[0].body, R"({"a":1,"b":"é"})");
    EXPECT_EQ(log[1].Header("Content-Type"), "application/octet-stream");
    EXPECT_EQ(log[1].body, "raw=1&b=2");
    EXPECT_EQ(o.document, json({{"ok", true}}));
    // AsyncHttpPost writes a request line and HttpPost does not, while both write a response line,
    // hence 1 and 2.
    EXPECT_EQ(ConsoleCount("--->[HTTP POST REQUEST]url:"), 1u);
    EXPECT_EQ(ConsoleCount("--->[Http POST RESPONSE]url:" + server.Url("/api/post")), 2u);
}

TEST_F(WebUtilTest, AFailedPostErrsAndLogs) {
    server.Handle("POST", "/api/post", [](const HttpRequestRecord&) { return HttpReply{500, {}, "broken"}; });
    Outcome o;
    WebUtil::AsyncHttpPost(server.Url("/api/post"), "{}", CallbackOf(o), ErrorOf(o));
    ASSERT_TRUE(RunUntil([&] { return o.errors == 1; }));
    EXPECT_EQ(o.callbacks, 0);
    EXPECT_EQ(ConsoleCount("--->[HTTP POST RESPONSE_ERROR] "), 1u);
    // The line must be at Error level, and 6 is the length of "broken".
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, server.Url("/api/post") + " status:500 size:6 bytes"));
    EXPECT_EQ(ConsoleCount("broken"), 0u) << "a release log never holds a reply";
}

// ---- what the log keeps of a request

// A router-like reply: a login secret of its own, and the report key, which is a secret setting.
constexpr const char* kLoginSecret = "ROUTER-LOGIN-SECRET-5531";
// Distinctive values that would not turn up in a log by chance, so that a plain text search
// settles whether they leaked.
constexpr const char* kAccount = "acc-LOG-31";
constexpr const char* kDevice = "dev-LOG-77";

// appKey carries the configured secret, which neither build may log, while loginSecret exists only
// in this reply and may show in development. Keep the two fields next to each other in this order:
// the development check searches for them as one run of text.
std::string RouterReply() {
    return json{{"code", 0}, {"loginSecret", kLoginSecret}, {"appKey", nettest::kAppSecret}, {"resStatic", "x"}}.dump();
}

engine::testing::HarnessOptions BuildOptions(bool development) {
    engine::testing::HarnessOptions options = nettest::WorldOptions();
    options.facts.isDevelopmentBuild = development;
    return options;
}

// Run as a release build and as a development build.
class WebLogTest : public WebUtilTest, public ::testing::WithParamInterface<bool> {
protected:
    // The build kind is part of the options the world is constructed with, so it cannot wait for
    // SetUp. GetParam already works here, because googletest sets the parameter before it creates
    // the test object.
    WebLogTest() : WebUtilTest(BuildOptions(GetParam())) {}
};

// Sends one GET and one POST with account, device and signature in the URL, then searches the
// console and the log file alike. A development build keeps full URLs and the reply with its
// secret masked; a release build keeps parameter names, the status and the size.
TEST_P(WebLogTest, SignedRequestsAndTheirRepliesReachTheLogAsTheBuildAllows) {
    const bool development = GetParam();
    SystemConfig::deviceId = kDevice;
    SystemConfig::SetAccount(kAccount);
    const std::string path = "/api/client_api/GetAgentServerConfig.php";
    for (const char* method : {"GET", "POST"}) {
        server.Handle(method, path, [](const HttpRequestRecord&) { return Json(RouterReply()); });
    }
    const std::string getUrl = WebUtil::GetServerInfoUrl("s9");
    const std::string postUrl =
        WebUtil::FormatGetUrl(server.Url(path), WebUtil::UrlArgs{{"account", kAccount}, {"device", kDevice}});
    // Five is the length of "&md5=", and md5 comes last in the URL, so the rest is the signature
    // alone.
    const auto signOf = [](const std::string& url) { return url.substr(url.rfind("&md5=") + 5); };

    int replies = 0;
    const WebUtil::Callback count = [&replies](const json&) { ++replies; };
    // No error callback is given: a failed request would leave the count below 2 and the wait
    // below would fail.
    WebUtil::AsynHttpGet(getUrl, count, nullptr);
    WebUtil::AsyncHttpPost(postUrl, R"({"q":1})", count, nullptr);
    ASSERT_TRUE(RunUntil([&] { return replies == 2; }));

    std::string console;
    for (const engine::ConsoleEntry& entry : h.Console().Entries()) console += entry.message + "\n";
    const std::string size = " status:200 size:" + std::to_string(RouterReply().size()) + " bytes";
    // The release form of a URL drops the values and keeps the names in their order, so ?a=1&b=2
    // would be logged as ?a&b.
    const std::string getShape = server.Url(path) +
                                 "?accountName&agentName&apkVersion&channelID&deviceID&gameName&oid&pfName&resVersion"
                                 "&serverID&time&md5";
    const std::string postShape = server.Url(path) + "?account&device&time&md5";
    for (const auto& [where, text] : {std::pair{"console", console}, std::pair{"file", LogFileText()}}) {
        SCOPED_TRACE(where);
        EXPECT_EQ(text.find(nettest::kAppSecret), std::string::npos) << text;
        EXPECT_EQ(text.find(nettest::kSignKey), std::string::npos) << text;
        if (development) {
            EXPECT_NE(text.find("--->[WebRequest Get返回]url:" + getUrl + size + "\n"), std::string::npos) << text;
            EXPECT_NE(text.find("--->[Http POST RESPONSE]url:" + postUrl + size + "\n"), std::string::npos) << text;
            // Only the value of appKey is masked; the field and the rest of the reply stay
            // readable.
            EXPECT_NE(text.find(std::string(R"("loginSecret":")") + kLoginSecret + R"(","appKey":"***")"),
                      std::string::npos)
                << text;
        } else {
            // Both signatures are searched for, since the GET and the POST sign different pairs.
            for (const std::string& hidden : {std::string(kLoginSecret), std::string(kAccount), std::string(kDevice),
                                              signOf(getUrl), signOf(postUrl)}) {
                EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in " << text;
            }
            EXPECT_NE(text.find("--->[Http GET]url:" + getShape), std::string::npos) << text;
            EXPECT_NE(text.find("--->[WebRequest Get返回]url:" + getShape + size), std::string::npos) << text;
            EXPECT_NE(text.find("--->[HTTP POST REQUEST]url:" + postShape), std::string::npos) << text;
            EXPECT_NE(text.find("--->[Http POST RESPONSE]url:" + postShape + size), std::string::npos) << text;
        }
    }
}

// Bool() yields false and true, so each test runs once as Release and once as Development. The
// names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Builds, WebLogTest, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Development" : "Release";
});

// ---- the post thread

TEST_F(WebUtilTest, PostThreadRunsIdleAndPostsWhatItIsGivenUntilStopped) {
    EXPECT_TRUE(WebUtil::IsPostAlive()) << "started with the routine host";
    // Stopped first, so that the entry is queued while no thread takes from the queue; Start then
    // has to pick up what is already waiting.
    WebUtil::Stop();
    EXPECT_FALSE(WebUtil::IsPostAlive());

    server.Handle("POST", "/api/queued", [](const HttpRequestRecord&) { return HttpReply{200, {}, "ok"}; });
    WebUtil::postQueue().Enqueue(Qy::WebHttpVO{server.Url("/api/queued"), nullptr, nullptr, R"({"q":1})", true});
    WebUtil::Start();
    EXPECT_TRUE(WebUtil::IsPostAlive());
    ASSERT_TRUE(RunUntil([&] { return server.RequestCount() == 1; }));
    // Stopped before the checks, so that the thread no longer touches the queue while its count is
    // read.
    WebUtil::Stop();
    EXPECT_FALSE(WebUtil::IsPostAlive());

    const HttpRequestRecord request = server.Log().at(0);
    EXPECT_EQ(request.method, "POST");
    // The queued post names a charset, unlike AsyncHttpPost, which sends plain application/json.
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(request.body, R"({"q":1})");
    EXPECT_EQ(WebUtil::postQueue().Count(), 0u);
}

// ---- the machine's addresses

TEST_F(WebUtilTest, MacAddressIsOneOfTheMachinesInterfaces) {
    std::set<std::string> addresses;
    std::error_code ec;
    // On Linux this directory has an entry for each network interface. With the error code
    // overload a missing directory does not throw: the set stays empty, and no address is
    // expected.
    for (const auto& entry : fs::directory_iterator("/sys/class/net", ec)) {
        std::ifstream in(entry.path() / "address");
        std::string text;
        in >> text;
        // Brings the system's notation to the one GetMacAddress uses, with no colons and
        // upper-case digits: "0a:1b" becomes "0A1B".
        text.erase(std::remove(text.begin(), text.end(), ':'), text.end());
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
        // Leaves out interfaces without an address and those whose address is all zeros, as the
        // loopback's is.
        if (!text.empty() && text.find_first_not_of('0') != std::string::npos) addresses.insert(text);
    }
    const std::string mac = WebUtil::GetMacAddress();
    if (addresses.empty()) {
        EXPECT_EQ(mac, "");
    } else {
        // Which interface is picked is left open, so being one of the set is enough.
        EXPECT_TRUE(addresses.count(mac)) << mac;
    }
}

TEST_F(WebUtilTest, LocalIpIsANumericAddressOrNothing) {
    const std::string ip = WebUtil::GetLocalIp();
    // inet_pton writes 4 bytes for IPv4 and 16 for IPv6, so the buffer fits both. It returns 1
    // only for a numeric address, so a host name would fail the test.
    unsigned char buffer[16];
    EXPECT_TRUE(ip.empty() || inet_pton(AF_INET, ip.c_str(), buffer) == 1 ||
                inet_pton(AF_INET6, ip.c_str(), buffer) == 1)
        << ip;
}

}  // namespace
