/*
 * Sends web requests to HTTP servers inside the test process and checks the result, status code,
 * error text and bytes that come back. Most tests set up a route or a fault, configure a request
 * and hand it to Fetch, which sends it and steps engine frames until it is done; the server's log
 * then shows what arrived. Options are set before sending. Blocking requests need no frames, and
 * the quit tests make their own Harness so that requests can outlive it or the engine can quit in
 * a callback. The last test covers URL escaping without server or engine.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "engine/web/WebRequest.h"

namespace {

using engine::Component;
using engine::FramePhase;
using engine::GameObject;
using engine::Routine;
using engine::WebFormPart;
using engine::WebManager;
using engine::WebRequest;
using engine::WebResult;
using engine::testing::Harness;
using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using engine::testing::HttpServerOptions;
using Request = std::shared_ptr<WebRequest>;
namespace fs = std::filesystem;

// Bytes with zeros and every byte value in them, different at every position of a period.
std::string Pattern(size_t size) {
    // Since 131 is odd, i * 131 alone would run through all 256 values and then repeat every 256
    // bytes. Adding i / 251 breaks that repeat: byte 0 is 0 but byte 256 is 1. A piece that is
    // lost, doubled or shifted by a block therefore shows in a comparison.
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

std::vector<uint8_t> AsBytes(const std::string& s) { return {s.begin(), s.end()}; }

// A file that cannot be opened reads as an empty string, so a test that must tell missing from
// empty has to ask fs::exists.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed before the
// function returns and the file can be read right after.
void WriteFile(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A loopback port where connecting hangs: it listens with a backlog of one that is kept full and
// never accepts, so the kernel drops every further connection's SYN.
class FullBacklog {
public:
    FullBacklog() {
        _listener = ::socket(AF_INET, SOCK_STREAM, 0);
        // The port is left at zero, which makes bind pick a free one. getsockname then writes the
        // chosen port back into this same struct.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // On Linux a backlog of 0 still leaves room for one waiting connection, which the fillers
        // below use up.
        if (::bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(_listener, 0) != 0 ||
            ::getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("cannot listen on loopback");
        }
        // Turned into host order because Url prints it as a decimal number.
        _port = ntohs(address.sin_port);
        // Two connections are started so that the single place in the queue is surely taken. They
        // are non-blocking because a connect to a full queue would hang right here, and their
        // return values are ignored since a connect still in progress is the normal case.
        for (int& filler : _fillers) {
            filler = ::socket(AF_INET, SOCK_STREAM, 0);
            ::fcntl(filler, F_SETFL, O_NONBLOCK);
            ::connect(filler, reinterpret_cast<sockaddr*>(&address), length);
        }
    }
    // The port hangs only while the fillers are open, so the object has to live as long as any
    // request that is meant to hang on it.
    ~FullBacklog() {
        for (const int filler : _fillers) ::close(filler);
        ::close(_listener);
    }
    // A copy would close the same descriptors a second time.
    FullBacklog(const FullBacklog&) = delete;
    FullBacklog& operator=(const FullBacklog&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/"; }

private:
    int _listener = -1;
    int _fillers[2] = {-1, -1};
    int _port = 0;
};

// Gives each test its own server and engine, so routes, faults, the log and connection settings
// never carry over from one test to the next.
class WebRequestTest : public ::testing::Test {
protected:
    // Steps frames until every request is done; false when the cap ran out first.
    bool RunUntilDone(std::initializer_list<Request> requests) {
        // The check runs once per frame and looks at the requests in order until it meets an
        // unfinished one. Capturing the list by reference is fine because RunUntil returns before
        // this call does.
        return h.RunUntil([&] {
            for (const Request& r : requests) {
                if (!r->IsDone()) return false;
            }
            return true;
        });
    }
    std::shared_ptr<WebRequest> Fetch(Request request) {
        // Headers, time-outs, ranges and target files must be set before this call. If the frame
        // cap runs out, the failure is recorded with the address and the request is returned
        // unfinished, so the caller's own checks still run.
        request->Send();
        EXPECT_TRUE(RunUntilDone({request})) << request->Url();
        return request;
    }
    // Places test files in the harness's persistent folder. Nothing is created here, and the name
    // may contain folders that do not exist.
    fs::path File(const std::string& name) const { return fs::path(h.PersistentPath()) / name; }

    HttpServer server;  // declared first: outlives the engine and its connections
    Harness h;
};

TEST_F(WebRequestTest, GetsTextAndBytes) {
    const std::string bytes = Pattern(5000);
    server.ServeBytes("/data.bin", bytes);
    server.Handle("GET", "/hello", [](const HttpRequestRecord&) {
        return HttpReply{200, {}, "hi there", "text/plain"};
    });

    Request text = Fetch(WebRequest::Get(server.Url("/hello")));
    EXPECT_EQ(text->Result(), WebResult::Success);
    EXPECT_EQ(text->ResponseCode(), 200);
    EXPECT_EQ(text->Error(), "");
    EXPECT_EQ(text->Text(), "hi there");
    // Header names are looked up without regard to case, so this odd spelling must find
    // Content-Type.
    EXPECT_EQ(text->GetResponseHeader("content-TYPE"), "text/plain");

    Request binary = Fetch(WebRequest::Get(server.Url("/data.bin")));
    EXPECT_EQ(binary->Result(), WebResult::Success);
    EXPECT_EQ(binary->Data(), AsBytes(bytes));
    EXPECT_EQ(binary->DownloadedBytes(), 5000);
    // Compared exactly: a finished download reports a full 1, not a rounded ratio.
    EXPECT_EQ(binary->Progress(), 1.0f);
    EXPECT_EQ(server.Log().back().method, "GET");

    // A redirect is followed; what is read is the final answer's.
    server.Handle("GET", "/moved", [](const HttpRequestRecord&) {
        return HttpReply{302, {{"Location", "/hello"}, {"X-Hop", "1"}}, "moved away", "text/plain"};
    });
    // The Location is a path without a host, to be resolved against the address just asked.
    // Neither the hop's text nor its X-Hop header may be left over in the result.
    Request moved = Fetch(WebRequest::Get(server.Url("/moved")));
    EXPECT_EQ(moved->Result(), WebResult::Success);
    EXPECT_EQ(moved->ResponseCode(), 200);
    EXPECT_EQ(moved->Text(), "hi there");
    EXPECT_EQ(moved->GetResponseHeader("X-Hop"), "");
}

TEST_F(WebRequestTest, HeadGivesTheLengthWithoutABody) {
    server.ServeBytes("/data.bin", Pattern(1234));
    Request head = Fetch(WebRequest::Head(server.Url("/data.bin")));
    EXPECT_EQ(head->Result(), WebResult::Success);
    // The length describes the body a GET would bring. None arrives, so the byte count below stays
    // 0 rather than 1234.
    EXPECT_EQ(head->GetResponseHeader("Content-Length"), "1234");
    EXPECT_TRUE(head->Data().empty());
    EXPECT_EQ(head->DownloadedBytes(), 0);
    EXPECT_EQ(server.Log().back().method, "HEAD");
}

TEST_F(WebRequestTest, PostsBodiesAsSent) {
    server.Handle("POST", "/echo", [](const HttpRequestRecord&) { return HttpReply{200, {}, "ok", "text/plain"}; });
    const std::string binary = Pattern(3000);  // past the size where curl would ask for 100-continue
    // Each row holds a function instead of a finished request, so a request is made only when its
    // round comes. The lambdas refer to the test's local data, which outlives the loop.
    struct Case {
        const char* name;
        std::function<Request()> make;
        std::string contentType, body;
    };
    const std::vector<Case> cases = {
        {"text", [&] { return WebRequest::Post(server.Url("/echo"), "héllo world", "text/plain; charset=utf-8"); },
         "text/plain; charset=utf-8", "héllo world"},
        {"bytes", [&] { return WebRequest::Post(server.Url("/echo"), AsBytes(binary), "application/octet-stream"); },
         "application/octet-stream", binary},
        {"empty", [&] { return WebRequest::Post(server.Url("/echo"), std::vector<uint8_t>{}, "text/plain"); },
         "text/plain", ""},
        {"form",
         [&] {
             // A space becomes a plus, reserved characters become percent codes and ü becomes its
             // two UTF-8 bytes, %C3%BC. An empty value keeps its equals sign, the characters ~._-
             // pass unchanged, and the fields keep the order given.
             return WebRequest::PostForm(server.Url("/echo"),
                                         {{"name", "Ann Lee"}, {"q", "a&b=c/ü"}, {"empty", ""}, {"a", "~._-"}});
         },
         "application/x-www-form-urlencoded", "name=Ann+Lee&q=a%26b%3Dc%2F%C3%BC&empty=&a=~._-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps the count of one and the front of the log about this round alone.
        server.ClearLog();
        Request post = Fetch(c.make());
        EXPECT_EQ(post->Result(), WebResult::Success);
        EXPECT_EQ(post->Text(), "ok");
        ASSERT_EQ(server.RequestCount(), 1u);
        const HttpRequestRecord arrived = server.Log().front();
        EXPECT_EQ(arrived.method, "POST");
        EXPECT_EQ(arrived.Header("Content-Type"), c.contentType);
        EXPECT_EQ(arrived.body, c.body);
        // With an Expect header the client would hold the body back for an interim answer, so it
        // must be absent even for the 3000-byte body.
        EXPECT_EQ(arrived.Header("Expect"), "");
    }
}

TEST_F(WebRequestTest, PostsMultipartTextAndFileParts) {
    server.Handle("POST", "/upload", [](const HttpRequestRecord&) { return HttpReply{}; });
    const std::string file = Pattern(2000);
    // The parts differ on purpose: a text part with characters that a form would escape, a file
    // with its own type, and a file without one that must fall back to application/octet-stream.
    Request post = Fetch(WebRequest::PostMultipart(
        server.Url("/upload"),
        {WebFormPart::Text("user", "ann & co"), WebFormPart::File("shot", AsBytes(file), "shot 1.png", "image/png"),
         WebFormPart::File("log", AsBytes("line\n"), "log.txt")}));
    EXPECT_EQ(post->Result(), WebResult::Success);
    const HttpRequestRecord arrived = server.Log().back();
    EXPECT_THAT(arrived.Header("Content-Type"), ::testing::StartsWith("multipart/form-data; boundary="));
    ASSERT_EQ(arrived.parts.size(), 3u);  // by field name
    // Sent as user, shot, log, but recorded in name order, so index 0 is the part that was sent
    // last.
    const auto& log = arrived.parts[0];
    EXPECT_EQ(log.name, "log");
    EXPECT_EQ(log.fileName, "log.txt");
    EXPECT_EQ(log.contentType, "application/octet-stream");
    EXPECT_EQ(log.content, "line\n");
    const auto& shot = arrived.parts[1];
    EXPECT_EQ(shot.name, "shot");
    EXPECT_EQ(shot.fileName, "shot 1.png");
    EXPECT_EQ(shot.contentType, "image/png");
    EXPECT_EQ(shot.content, file);
    const auto& user = arrived.parts[2];
    EXPECT_EQ(user.name, "user");
    // A text part carries no file name, which is what sets it apart from a file part.
    EXPECT_EQ(user.fileName, "");
    EXPECT_EQ(user.content, "ann & co");
}

TEST_F(WebRequestTest, SendsRequestHeadersAndReadsResponseHeaders) {
    // The handler sends the request's token back in a header of its own, so one round trip proves
    // both directions. X-Twice is sent twice to show how repeats are kept.
    server.Handle("GET", "/h", [](const HttpRequestRecord& r) {
        return HttpReply{
            200, {{"X-Echo", r.Header("x-token")}, {"X-Twice", "one"}, {"X-Twice", "two"}}, "", "text/plain"};
    });
    Request get = WebRequest::Get(server.Url("/h?a=1&b=two"));
    get->SetRequestHeader("X-Token", "abc 123");
    Fetch(get);
    EXPECT_EQ(get->Result(), WebResult::Success);
    const HttpRequestRecord arrived = server.Log().back();
    // The query is split off, so a route registered as /h also answers /h?a=1&b=two.
    EXPECT_EQ(arrived.path, "/h");
    EXPECT_EQ(arrived.query, "a=1&b=two");
    EXPECT_EQ(arrived.Header("X-TOKEN"), "abc 123");
    EXPECT_EQ(get->GetResponseHeader("x-echo"), "abc 123");
    // A lookup by name gives the first of several equal headers. Reading them all takes the full
    // list, as below.
    EXPECT_EQ(get->GetResponseHeader("X-Twice"), "one");
    EXPECT_EQ(get->GetResponseHeader("X-Missing"), "");
    std::vector<std::string> twice;
    // The list keeps repeated headers as separate entries in the order they arrived, with the
    // server's own spelling, so an exact comparison finds both.
    for (const auto& [name, value] : get->ResponseHeaders()) {
        if (name == "X-Twice") twice.push_back(value);
    }
    EXPECT_THAT(twice, ::testing::ElementsAre("one", "two"));
}

TEST_F(WebRequestTest, FailuresMapToResults) {
    server.ServeBytes("/big", Pattern(100'000));
    // Starting a server and stopping it again gives an address whose port was just free and where
    // nothing listens, so connecting to it is refused.
    HttpServer closed;
    const std::string refused = closed.Url("/x");
    closed.Stop();
    struct Case {
        const char* name;
        std::string url;
        std::optional<HttpFault> fault;
        WebResult result;
        int64_t code;
        std::string error;  // empty: any non-empty text
    };
    // The code is 0 when no status line arrived. A body cut short keeps its 200, because the
    // headers came before the break, and still counts as a ConnectionError, so callers must look
    // at the result and not just the code. The HTTP errors use the status line as their error
    // text.
    const std::vector<Case> cases = {
        {"missing", server.Url("/nothing"), std::nullopt, WebResult::ProtocolError, 404, "HTTP/1.1 404 Not Found"},
        {"server error", server.Url("/big"), HttpFault{.status = 503}, WebResult::ProtocolError, 503,
         "HTTP/1.1 503 Service Unavailable"},
        {"dropped", server.Url("/big"), HttpFault{.dropConnection = true}, WebResult::ConnectionError, 0, ""},
        {"cut short", server.Url("/big"), HttpFault{.cutBodyShort = true}, WebResult::ConnectionError, 200, ""},
        {"refused", refused, std::nullopt, WebResult::ConnectionError, 0, ""},
        {"bad scheme", "gopher://127.0.0.1/", std::nullopt, WebResult::ConnectionError, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) server.SetFault("/big", *c.fault);
        Request get = Fetch(WebRequest::Get(c.url));
        // The fault rows share one path, so a fault left in place would leak into the next row.
        // Rows without a fault clear nothing.
        server.ClearFault("/big");
        EXPECT_EQ(get->Result(), c.result);
        EXPECT_EQ(get->ResponseCode(), c.code);
        if (c.error.empty()) {
            EXPECT_NE(get->Error(), "");
        } else {
            EXPECT_EQ(get->Error(), c.error);
        }
    }
    // An error answer's body is still there to read.
    Request missing = Fetch(WebRequest::Get(server.Url("/nothing")));
    // The text comes from the server's own answer for an unknown path, kept although the result is
    // a ProtocolError.
    EXPECT_EQ(missing->Text(), "not found: /nothing");
}

TEST_F(WebRequestTest, TimesOutTheWholeRequest) {
    server.ServeBytes("/slow", "late");
    // The server waits far longer than the 0.2 s limit, so an answer cannot win the race.
    server.SetFault("/slow", HttpFault{.delaySeconds = 30});
    Request get = WebRequest::Get(server.Url("/slow"));
    get->SetTimeout(0.2);
    Fetch(get);
    EXPECT_EQ(get->Result(), WebResult::ConnectionError);
    EXPECT_EQ(get->Error(), "Request timeout");

    // A body that trickles in past the time-out fails the same way.
    server.ServeBytes("/trickle", Pattern(64 * 1024));
    // 64 KiB in pieces of 1024 bytes makes 64 pieces with 63 pauses of 0.1 s between them, which
    // is where the 6.3 s come from.
    server.SetFault("/trickle", HttpFault{.chunkBytes = 1024, .chunkDelaySeconds = 0.1});
    Request trickle = WebRequest::Get(server.Url("/trickle"));
    trickle->SetTimeout(1);  // the first piece comes at once, the last after 6.3 s
    Fetch(trickle);
    EXPECT_EQ(trickle->Result(), WebResult::ConnectionError);
    EXPECT_EQ(trickle->Error(), "Request timeout");
    // What arrived before the time-out stays counted, unlike in the first case, where nothing
    // came.
    EXPECT_GT(trickle->DownloadedBytes(), 0);
}

TEST_F(WebRequestTest, ConnectAndStallTimeOutsBoundTheirOwnPhase) {
    // Declared outside the loop so that the port keeps hanging for the whole test. Once closed, it
    // would refuse connections at once.
    FullBacklog silent;
    constexpr size_t kSize = 64 * 1024;
    server.ServeBytes("/late", "late");
    server.SetFault("/late", HttpFault{.delaySeconds = 30});
    server.ServeBytes("/stalls", Pattern(kSize));
    // The first 16 KiB come at once and then nothing for 30 s, so the transfer has a status and
    // some bytes before it goes quiet.
    server.SetFault("/stalls", HttpFault{.chunkBytes = kSize / 4, .chunkDelaySeconds = 30});
    // 16 pieces, 1.5 s in all: far longer than the stall limit, never quiet for long.
    server.ServeBytes("/streams", Pattern(kSize));
    // 16 pieces have 15 pauses of 0.1 s between them. Each pause is well under the 0.6 s stall
    // limit used for this path.
    server.SetFault("/streams", HttpFault{.chunkBytes = kSize / 16, .chunkDelaySeconds = 0.1});
    struct Case {
        const char* name;
        std::string url;
        // All in seconds. A zero does not mean expiring at once: the last row has a whole time-out
        // of 0 and still runs for about 1.5 s to a success.
        double whole, connect, stall;
        WebResult result;
        int64_t code;
        bool someBytes;
    };
    // The second row is already connected, so it is the stall limit that covers the wait for an
    // answer. In the third the stall limit fires long before the 20 s for the whole. The last
    // takes longer than its connect and stall limits put together, which shows that neither one
    // bounds the full transfer.
    const std::vector<Case> cases = {
        {"connecting hangs", silent.Url(), 0, 0.3, 0, WebResult::ConnectionError, 0, false},
        {"connected, no answer", server.Url("/late"), 0, 0, 0.3, WebResult::ConnectionError, 0, false},
        {"stall in the body, whole time-out far off", server.Url("/stalls"), 20, 0, 0.3, WebResult::ConnectionError,
         200, true},
        {"a body that keeps coming", server.Url("/streams"), 0, 0.3, 0.6, WebResult::Success, 200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request get = WebRequest::Get(c.url);
        get->SetTimeout(c.whole);
        get->SetConnectTimeout(c.connect);
        get->SetStallTimeout(c.stall);
        Fetch(get);
        EXPECT_EQ(get->Result(), c.result);
        EXPECT_EQ(get->ResponseCode(), c.code);
        // Compares two yes or no answers, because the exact count at a time-out depends on timing.
        EXPECT_EQ(get->DownloadedBytes() > 0, c.someBytes);
        if (c.result == WebResult::Success) {
            EXPECT_EQ(get->DownloadedBytes(), static_cast<int64_t>(kSize));
        } else {
            // Whichever limit fires, the text is the same, so a caller cannot tell from it which
            // phase ran out.
            EXPECT_EQ(get->Error(), "Request timeout");
        }
    }

    // A blocking request keeps the same watch.
    Request blocking = WebRequest::Get(server.Url("/late"));
    blocking->SetStallTimeout(0.3);
    // Called without a time limit of its own, so the stall limit set above is what ends it.
    EXPECT_EQ(blocking->SendBlocking(), WebResult::ConnectionError);
    EXPECT_EQ(blocking->Error(), "Request timeout");
}

TEST_F(WebRequestTest, RedirectsReachNeitherFilesNorPlainHttpFromHttps) {
    const fs::path path = File("secret.txt");
    // The file really exists and the request may read files, so a redirect followed by mistake
    // would show up as a success with this text.
    WriteFile(path, "local secret");
    HttpServer secure(HttpServerOptions{.tls = true});
    // Without this the requests to the https server would fail over its certificate, and the rows
    // that expect a failure would pass for the wrong reason.
    WebManager::Of(h.GetEngine()).SetTrustedCaFile(secure.CaFile());
    server.ServeBytes("/plain", "plain text");
    secure.ServeBytes("/plain", "plain text");
    // The last two rows are the counterpart: the same kind of redirect works from http to http and
    // from https to https. So the failures come from the target's scheme and not from redirecting
    // as such.
    const struct {
        HttpServer* from;
        std::string location;
        bool followed;
    } cases[] = {
        {&server, "file://" + path.string(), false},
        {&secure, "file://" + path.string(), false},
        {&secure, server.Url("/plain"), false},
        {&server, server.Url("/plain"), true},
        {&secure, secure.Url("/plain"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // Replaces the route in each round. The captured c refers to the element in the array, not
        // to a copy made by the loop.
        c.from->Handle("GET", "/hop", [&c](const HttpRequestRecord&) {
            return HttpReply{302, {{"Location", c.location}}, "", "text/plain"};
        });
        Request hop = WebRequest::Get(c.from->Url("/hop"));
        hop->AllowFileUrls();  // a file the request may read is still no target of a redirect
        Fetch(hop);
        EXPECT_EQ(hop->Result(), c.followed ? WebResult::Success : WebResult::ConnectionError);
        // A refused redirect leaves no text, neither from the hop nor from its target.
        EXPECT_EQ(hop->Text(), c.followed ? "plain text" : "");
    }
}

TEST_F(WebRequestTest, HttpsTrustsAnExtraCaFile) {
    HttpServer secure(HttpServerOptions{.tls = true});
    secure.ServeBytes("/s", "secret");
    ASSERT_THAT(secure.Url("/s"), ::testing::StartsWith("https://"));

    // Must run before the CA file is set, as it shows that the server's certificate is rejected by
    // default.
    Request unknown = Fetch(WebRequest::Get(secure.Url("/s")));
    EXPECT_EQ(unknown->Result(), WebResult::ConnectionError);
    EXPECT_THAT(unknown->Error(), ::testing::HasSubstr("certificate"));

    // The manager's setting covers the requests it runs from here on, without a change to the
    // requests themselves.
    WebManager::Of(h.GetEngine()).SetTrustedCaFile(secure.CaFile());
    Request trusted = Fetch(WebRequest::Get(secure.Url("/s")));
    EXPECT_EQ(trusted->Result(), WebResult::Success);
    EXPECT_EQ(trusted->Text(), "secret");

    // A blocking request does not see the manager's setting; it names its own.
    Request blocking = WebRequest::Get(secure.Url("/s"));
    // Blocking requests do not go through the manager's settings, so leaving this out would fail
    // with a certificate error as in the first request.
    blocking->SetTrustedCaFile(secure.CaFile());
    EXPECT_EQ(blocking->SendBlocking(5), WebResult::Success);
    EXPECT_EQ(blocking->Text(), "secret");
}

// Marks the part of the frame that runs: the Pump phase (hook made before any request, so it
// runs before the web manager's), Update, or the later phases.
class Phase : public Component {
public:
    // Must be set before the first frame, since Update writes through it without a check.
    std::string* phase = nullptr;
    void Update() override { *phase = "update"; }
};

TEST_F(WebRequestTest, CompletesInThePumpPhaseOnTheMainThread) {
    std::string phase = "none";
    // The string acts as a clock for the frame: this hook sets it when pumping starts, Update and
    // the Tweens hook move it on, and a callback reads it to learn when it runs.
    h.GetEngine().AddFrameHook(FramePhase::Pump, [&] { phase = "pump"; });
    h.GetEngine().AddFrameHook(FramePhase::Tweens, [&] { phase = "late"; });
    GameObject::Create("phase")->AddComponent<Phase>()->phase = &phase;
    server.ServeBytes("/a", "a");

    std::vector<std::string> seen;
    Request get = WebRequest::Get(server.Url("/a"));
    get->OnCompleted([&](engine::AsyncOperation&) {
        // Only the phase is noted here. The order and number of completions are checked at the
        // end, for both requests together.
        seen.push_back(phase);
        EXPECT_TRUE(h.GetEngine().IsMainThread());
    });
    Fetch(get);
    // An abort completes at the next pump too, not in the middle of Update.
    Request aborted = WebRequest::Get(server.Url("/a"));
    aborted->OnCompleted([&](engine::AsyncOperation&) { seen.push_back(phase); });
    aborted->Send();
    // Sent and aborted with no frame between, so the callback must not run inside Abort. The
    // request is not done until the step below pumps it.
    aborted->Abort();
    EXPECT_FALSE(aborted->IsDone());
    h.Step();
    EXPECT_TRUE(aborted->IsDone());
    EXPECT_THAT(seen, ::testing::ElementsAre("pump", "pump"));
}

TEST_F(WebRequestTest, AbortStopsARunningRequest) {
    server.ServeBytes("/stream", Pattern(64 * 1024));
    // 64 KiB in 16 pieces with pauses of 0.05 s takes about 0.75 s, which leaves time to abort in
    // the middle.
    server.SetFault("/stream", HttpFault{.chunkBytes = 4096, .chunkDelaySeconds = 0.05});
    Request get = WebRequest::Get(server.Url("/stream"));
    int completions = 0;
    get->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
    get->Send();
    // Waiting for the first bytes makes sure that a running transfer is aborted, not one that has
    // yet to connect.
    ASSERT_TRUE(h.RunUntil([&] { return get->DownloadedBytes() > 0; }));
    get->Abort();
    // The result and the error are readable right after Abort. Being done and the callback wait
    // for the next frames.
    EXPECT_EQ(get->Result(), WebResult::ConnectionError);
    EXPECT_EQ(get->Error(), "Request aborted");
    // Taken after the abort, so any data still added to the request during the following frames
    // would show as a difference.
    const int64_t received = get->DownloadedBytes();
    h.Step(1.0f / 60, 3);
    EXPECT_TRUE(get->IsDone());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(get->DownloadedBytes(), received);
    // An aborted request must leave the manager's list as well, or it would go on counting as
    // pending.
    EXPECT_EQ(WebManager::Of(h.GetEngine()).PendingCount(), 0u);
    get->Abort();  // nothing left to stop
    EXPECT_EQ(completions, 1);
}

TEST_F(WebRequestTest, RangedGetResumesAPartialFile) {
    const std::string whole = Pattern(100'000);
    server.ServeBytes("/pack.bin", whole);
    struct Case {
        const char* name;
        bool serverIgnoresRange;
        int64_t code;
        std::string file;
    };
    const size_t have = 30'000;
    // When the range is honoured, the server sends bytes 30,000 to 99,999 and appending those
    // 70,000 completes the file. When it is ignored, all 100,000 bytes go after the 30,000 already
    // there, giving a file of 130,000 bytes although the result is Success.
    const std::vector<Case> cases = {
        {"honoured", false, 206, whole},
        // The caller sees 200 and must start over: appending gave it the prefix twice.
        {"ignored", true, 200, whole.substr(0, have) + whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This fault is not cleared afterwards, so the row that sets it has to come last.
        if (c.serverIgnoresRange) server.SetFault("/pack.bin", HttpFault{.ignoreRange = true});
        const fs::path path = File(std::string("pack-") + c.name);
        WriteFile(path, whole.substr(0, have));
        Request get = WebRequest::Get(server.Url("/pack.bin"));
        get->SetRange(static_cast<int64_t>(have));
        get->DownloadToFile(path.string(), true);
        Fetch(get);
        EXPECT_EQ(get->Result(), WebResult::Success);
        EXPECT_EQ(get->ResponseCode(), c.code);
        // The range is open at the end and starts at the count of bytes on disk, since offsets
        // begin at 0. It was asked for in both rows, even where the server paid no heed.
        EXPECT_EQ(server.Log().back().Header("Range"), "bytes=30000-");
        // Bytes that go to a file are not kept in memory too.
        EXPECT_TRUE(get->Data().empty());
        // Compared with EXPECT_TRUE so that a failure prints the file's size instead of 100,000
        // unreadable bytes.
        EXPECT_TRUE(ReadFile(path) == c.file) << "file of " << fs::file_size(path) << " bytes";
    }
}

TEST_F(WebRequestTest, DownloadToFileTruncatesOrAppends) {
    server.ServeBytes("/body", "new body");
    struct Case {
        const char* name;
        std::string path;  // under the test folder
        bool append;
        WebResult result;
        std::string file;  // what the file holds after; it held "old " before
    };
    // The error row shows that an existing file is not emptied just because a download was
    // started, so a failed update keeps the old copy. The last row has no parent folder, which is
    // a failure of its own kind, apart from connection and protocol errors.
    const std::vector<Case> cases = {
        {"truncate", "body", false, WebResult::Success, "new body"},
        {"append", "body", true, WebResult::Success, "old new body"},
        {"error answer", "missing", false, WebResult::ProtocolError, "old "},  // left alone
        {"no folder", "no/such/folder", false, WebResult::DataProcessingError, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = File(c.path);
        // The row without a folder has to stay without one, so nothing is prepared for it.
        if (fs::exists(path.parent_path())) WriteFile(path, "old ");
        Request get = WebRequest::Get(server.Url(c.path == "missing" ? "/missing" : "/body"));
        get->DownloadToFile(path.string(), c.append);
        Fetch(get);
        EXPECT_EQ(get->Result(), c.result);
        if (c.result == WebResult::DataProcessingError) {
            // The error names the path, and the missing folders are not created on the way.
            EXPECT_THAT(get->Error(), ::testing::HasSubstr(path.string()));
            EXPECT_FALSE(fs::exists(path));
        } else {
            EXPECT_EQ(ReadFile(path), c.file);
        }
    }
    // An empty successful body still leaves the file emptied.
    server.ServeBytes("/empty", "");
    const fs::path emptied = File("emptied");
    WriteFile(emptied, "stale");
    Request get = WebRequest::Get(server.Url("/empty"));
    // No body bytes arrive here, so emptying the file cannot depend on a first piece being
    // written.
    get->DownloadToFile(emptied.string(), false);
    Fetch(get);
    EXPECT_EQ(get->Result(), WebResult::Success);
    EXPECT_EQ(ReadFile(emptied), "");
}

TEST_F(WebRequestTest, ProgressAndDownloadedBytesGrowOverFrames) {
    constexpr int64_t kSize = 64 * 1024;
    server.ServeBytes("/slow.bin", Pattern(kSize));
    // Pauses long enough that even a starved main thread looks in between pieces several times.
    server.SetFault("/slow.bin", HttpFault{.chunkBytes = 8 * 1024, .chunkDelaySeconds = 0.1});
    // Send returns the request, so the call can be chained and the result kept.
    Request get = WebRequest::Get(server.Url("/slow.bin"))->Send();
    // A set, because many frames see the same count between two pieces. Its size is the number of
    // different partial sizes seen.
    std::set<int64_t> partial;
    int64_t last = 0;
    bool monotonic = true;
    ASSERT_TRUE(h.RunUntil([&] {
        const int64_t bytes = get->DownloadedBytes();
        monotonic = monotonic && bytes >= last;
        last = bytes;
        // Leaves out both ends, zero and complete, so the set holds real partial states. After the
        // first 8 KiB piece of 64 KiB the progress must read 0.125.
        if (!get->IsDone() && bytes > 0 && bytes < kSize) {
            partial.insert(bytes);
            EXPECT_FLOAT_EQ(get->Progress(), static_cast<float>(bytes) / kSize);
        }
        return get->IsDone();
    }));
    EXPECT_TRUE(monotonic);
    // Eight pieces give up to seven partial sizes. Asking for three leaves room for frames that
    // miss some.
    EXPECT_GE(partial.size(), 3u);
    EXPECT_EQ(get->DownloadedBytes(), kSize);
    EXPECT_EQ(get->Progress(), 1.0f);
}

TEST_F(WebRequestTest, ReadsFileAddresses) {
    const std::string bytes = Pattern(10'000);
    const fs::path path = File("local.bin");
    WriteFile(path, bytes);
    // Only a request that asks for it reads the filesystem.
    Request refused = Fetch(WebRequest::Get("file://" + path.string()));
    EXPECT_EQ(refused->Result(), WebResult::ConnectionError);
    EXPECT_TRUE(refused->Data().empty());

    Request get = WebRequest::Get("file://" + path.string());
    get->AllowFileUrls();
    Fetch(get);
    EXPECT_EQ(get->Result(), WebResult::Success);
    // Reading a file involves no HTTP status, so the code stays 0 even on success. Code that tests
    // for 200 would take this for a failure.
    EXPECT_EQ(get->ResponseCode(), 0);
    EXPECT_EQ(get->Data(), AsBytes(bytes));

    Request ranged = WebRequest::Get("file://" + path.string());
    ranged->AllowFileUrls();
    // From byte 9,000 to the end of a 10,000-byte file leaves the last 1,000 bytes.
    ranged->SetRange(9'000);
    Fetch(ranged);
    EXPECT_EQ(ranged->Data(), AsBytes(bytes.substr(9'000)));

    Request missing = WebRequest::Get("file://" + File("absent").string());
    missing->AllowFileUrls();
    Fetch(missing);
    EXPECT_EQ(missing->Result(), WebResult::ConnectionError);
    EXPECT_NE(missing->Error(), "");
}

TEST_F(WebRequestTest, PerHostLimitKeepsRequestsFromOverlapping) {
    WebManager& web = WebManager::Of(h.GetEngine());
    EXPECT_EQ(web.MaxConnectionsPerHost(), 6);
    // With the default limit the two overlap, so a limit of one is what keeps them apart.
    for (const int32_t limit : {6, 1}) {
        SCOPED_TRACE(limit);
        // Set before the two requests are sent, as it is their start that the limit holds back.
        web.SetMaxConnectionsPerHost(limit);
        HttpServer fresh;  // a fresh peak count, and no connections kept from the last round
        // An answer waits for the other request to arrive: however late it comes when both may run, and
        // long enough for one that broke the limit of one to show.
        std::mutex mutex;
        std::condition_variable arrival;
        int arrived = 0;
        // With a limit of one the second request cannot arrive during the first, so the first
        // handler waits out its 300 ms. With six the wait ends as soon as both have arrived, and
        // the long cap matters only on a very slow machine.
        const auto wait = limit == 1 ? std::chrono::milliseconds(300) : engine::testing::kWallClockCap;
        fresh.Handle("GET", "/slow", [&](const HttpRequestRecord&) {
            std::unique_lock lock(mutex);
            ++arrived;
            arrival.notify_all();
            // Waiting releases the mutex, which lets the handler of the other request come in and
            // count itself. In the limited round the second one finds the count at 2 and returns
            // at once.
            arrival.wait_for(lock, wait, [&] { return arrived >= 2; });
            return HttpReply{200, {}, "done"};
        });
        Request a = WebRequest::Get(fresh.Url("/slow"))->Send();
        Request b = WebRequest::Get(fresh.Url("/slow"))->Send();
        ASSERT_TRUE(RunUntilDone({a, b}));
        EXPECT_EQ(a->Result(), WebResult::Success);
        EXPECT_EQ(b->Result(), WebResult::Success);
        // The server's own peak is the proof, as both requests succeed either way.
        EXPECT_EQ(fresh.PeakConcurrency("/slow"), limit == 1 ? 1 : 2);
    }
}

// The request is taken by value so that the coroutine keeps it alive while suspended. The string
// is a reference and must outlive the routine. A failure is written out too, so whoever waits for
// the text does not wait for the cap.
Routine FetchText(Request request, std::string& out) {
    co_await request->Send();
    out = request->Result() == WebResult::Success ? request->Text() : "failed: " + request->Error();
}

TEST_F(WebRequestTest, RoutineAwaitsARequest) {
    server.ServeBytes("/greeting", "hello from the server");
    std::string text;
    // A bare Component is enough to run a coroutine, which then advances with the frames stepped
    // below.
    Component* host = GameObject::Create("host")->AddComponent<Component>();
    host->StartCoroutine(FetchText(WebRequest::Get(server.Url("/greeting")), text));
    ASSERT_TRUE(h.RunUntil([&] { return text.starts_with("hello") || text.starts_with("failed"); }));
    EXPECT_EQ(text, "hello from the server");
}

TEST_F(WebRequestTest, SendBlockingRunsOnAWorkerThread) {
    server.ServeBytes("/data", Pattern(20'000));
    server.ServeBytes("/slow", "late");
    server.SetFault("/slow", HttpFault{.delaySeconds = 30});
    // The main thread steps no frames while it waits for this worker, so the blocking calls have
    // to drive their transfers themselves.
    auto worker = std::async(std::launch::async, [&] {
        Request ok = WebRequest::Get(server.Url("/data"));
        int completions = 0;
        ok->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
        const WebResult result = ok->SendBlocking(5);
        Request late = WebRequest::Get(server.Url("/slow"));
        const WebResult lateResult = late->SendBlocking(0.2);
        // Plain values are handed back and checked on the main thread, after both requests have
        // gone out of scope.
        return std::make_tuple(result, ok->IsDone(), completions, ok->Data().size(), lateResult, late->Error());
    });
    const auto [result, done, completions, size, lateResult, lateError] = worker.get();
    EXPECT_EQ(result, WebResult::Success);
    EXPECT_TRUE(done);
    // A blocking send runs the completion callback as well, exactly once, before it returns.
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(size, 20'000u);
    EXPECT_EQ(lateResult, WebResult::ConnectionError);
    EXPECT_EQ(lateError, "Request timeout");
}

TEST_F(WebRequestTest, CompletionCallbackMayDisposeItsRequestAndStartAnother) {
    server.ServeBytes("/one", "one");
    server.ServeBytes("/two", "two");
    Request second;
    Request first = WebRequest::Get(server.Url("/one"));
    // Captured by reference: a shared_ptr copy inside the request's own callback would make the
    // request hold itself. Both variables are declared before the send and outlive the callback.
    first->OnCompleted([&](engine::AsyncOperation&) {
        first->Dispose();
        first->Dispose();
        // Starts a new transfer while the first one's completion is still being handled.
        second = WebRequest::Get(server.Url("/two"))->Send();
    });
    first->Send();
    ASSERT_TRUE(h.RunUntil([&] { return second && second->IsDone(); }));
    EXPECT_EQ(first->Text(), "one");  // results outlive the transfer
    EXPECT_EQ(second->Text(), "two");
    // A request that was sent and disposed of cannot be used for another send, and trying is an
    // exception rather than a failed result.
    EXPECT_THROW(first->Send(), std::logic_error);
}

// Owns a request for as long as it lives, as game code does.
class Downloader : public Component {
public:
    Request request;
    // The check covers a component that was never given a request. Disposing here ties the
    // transfer to the object, while others holding the request can still read it.
    void OnDestroy() override {
        if (request) request->Dispose();
    }
};

// Uses no fixture, because the engine has to be torn down in the middle of the test while the
// server and the requests live on.
TEST(WebRequestQuit, QuitWithRequestsInFlightAbandonsThem) {
    HttpServer server;
    server.ServeBytes("/stream", Pattern(256 * 1024));
    // 256 pieces with pauses of 0.05 s take more than 12 s, so the stream is still running when
    // the engine quits.
    server.SetFault("/stream", HttpFault{.chunkBytes = 1024, .chunkDelaySeconds = 0.05});
    server.ServeBytes("/slow", "late");
    server.SetFault("/slow", HttpFault{.delaySeconds = 30});
    Request streaming, waiting, owned, afterQuit;
    int completions = 0;
    {
        Harness h;
        streaming = WebRequest::Get(server.Url("/stream"))->Send();
        waiting = WebRequest::Get(server.Url("/slow"))->Send();
        auto* downloader = GameObject::Create("downloader")->AddComponent<Downloader>();
        // The component and the test share this request, so the test can still look at it when the
        // component is gone.
        downloader->request = owned = WebRequest::Get(server.Url("/slow"))->Send();
        for (const Request& r : {streaming, waiting, owned}) {
            // The counter lives outside the block, so a callback that came late would still have a
            // valid place to count and would be noticed below.
            r->OnCompleted([&](engine::AsyncOperation&) { ++completions; });
        }
        // At the quit one request has received data while the other two are held back by the
        // server's delay, so both states are covered.
        ASSERT_TRUE(h.RunUntil([&] { return streaming->DownloadedBytes() > 0; }));
        h.GetEngine().Quit();
        afterQuit = WebRequest::Get(server.Url("/stream"));
        // Sending after the quit does not throw. It fails within the call, and no frame is needed
        // to see the result.
        afterQuit->Send();
        EXPECT_EQ(afterQuit->Result(), WebResult::ConnectionError);
        EXPECT_EQ(afterQuit->Error(), "Engine has quit");
    }
    // The requests outlived their engine: failed, never completed, still safe to use.
    for (const Request& r : {streaming, waiting, owned}) {
        EXPECT_EQ(r->Result(), WebResult::ConnectionError);
        EXPECT_EQ(r->Error(), "Request aborted");
        // Completing takes a pump, and none comes after the quit. Code that polls IsDone alone
        // would wait forever here, so it must look at the result as well.
        EXPECT_FALSE(r->IsDone());
        // Stopping and disposing, even twice, must work although the manager that ran the requests
        // no longer exists.
        r->Abort();
        r->Dispose();
        r->Dispose();
    }
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(afterQuit->IsDone());
}

TEST(WebRequestQuit, CallbackThatQuitsTheEngineStopsFurtherCallbacks) {
    HttpServer server;
    server.ServeBytes("/a", "a");
    Harness h;
    std::vector<Request> requests;
    int completions = 0;
    // Three requests that are ready at the same moment, so that two are still waiting for their
    // callbacks when the first one quits the engine.
    for (int i = 0; i < 3; ++i) {
        requests.push_back(WebRequest::Get(server.Url("/a")));
        requests.back()->OnCompleted([&](engine::AsyncOperation&) {
            ++completions;
            h.GetEngine().Quit();
        });
        requests.back()->Abort();  // not running: nothing to stop
        // The earlier Abort did not use the request up, since it can still be sent. Aborting right
        // after the send makes all three complete at the same pump without relying on the
        // network's timing.
        requests.back()->Send()->Abort();
    }
    h.Step();
    EXPECT_TRUE(h.GetEngine().HasQuit());
    // One and not three: the engine has to look for a quit between callbacks, not just once per
    // frame.
    EXPECT_EQ(completions, 1);
}

}  // namespace

// Needs neither server nor engine, as both functions are static and work on plain text.
TEST(WebRequestEscaping, FormEscapingIsUndoneByUnescaping) {
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The last row gives its length because a plain literal would end at the zero byte. Its \xff
    // must come out as %FF, which fails if the byte is handled as a negative char.
    const std::vector<Case> cases = {
        {"Ann Lee", "Ann+Lee"},
        {"a&b=c/ü", "a%26b%3Dc%2F%C3%BC"},
        {"~._-09az", "~._-09az"},
        {"", ""},
        {std::string("\0\xff", 2), "%00%FF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WebRequest::EscapeURL(c.text), c.escaped);
        // Going back from the escaped form proves that nothing is lost, including the empty string
        // and the zero byte.
        EXPECT_EQ(WebRequest::UnEscapeURL(c.escaped), c.text);
    }
    // Small hex digits are accepted, though escaping writes capitals. A plus turns into a space
    // before or apart from decoding %2b, so the decoded plus stays a plus.
    EXPECT_EQ(WebRequest::UnEscapeURL("%c3%bc+%2b"), "ü +");
    // A broken escape stays as it is instead of eating what follows.
    EXPECT_EQ(WebRequest::UnEscapeURL("100%"), "100%");
    // Covers two ways to be broken: %zz has no hex digits, and %4 ends after one digit.
    EXPECT_EQ(WebRequest::UnEscapeURL("%zz%4"), "%zz%4");
}
