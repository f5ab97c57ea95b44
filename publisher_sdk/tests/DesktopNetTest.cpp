/*
 * Runs the desktop SDK's HTTP client against a local server inside a stepped engine, and checks
 * what goes over the wire, when each attempt is sent and what the caller's callback receives. A
 * test typically sets a route or a fault on the server, starts a request with a recording
 * callback, then calls Drive, which steps frames until an answer is recorded. The callback and the
 * retry listener fill the fixture's vectors, and the assertions read these next to the server's
 * log. Drive waits only while `answers` is empty and nothing clears the vectors between rounds, so
 * a test that drives twice must clear the ones it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCGlobalBehaviour.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNet.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCNetWrapper.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQSDKPCCoreTypes.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

using engine::LogType;
using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using ::testing::HasSubstr;
using TQSDK::TQParam;
namespace fs = std::filesystem;

// Frames advance engine time by this much while nothing is in flight.
constexpr float kDt = 0.1f;
// A frame's worth, and a little, for times that land on frame boundaries.
constexpr double kNear = 0.15;

// One call of the answer callback. `at` is the engine's real time since start-up, which runs on
// even at time scale 0.
struct Answer {
    int32_t code;
    std::string msg, text;
    double at;
};

// One call of the retry listener, made for an attempt that another one follows. `status` is 0 when
// no HTTP answer came, as after a refused connection or a time-out.
struct Retry {
    int32_t attempt, total;
    int64_t status;
    std::string error;
};

std::string Pattern(size_t size) {
    std::string bytes(size, '\0');
    // The i / 251 term shifts the sequence as it goes on. Without it the bytes would repeat every
    // 256, and a chunk written at the wrong offset could still compare equal: byte 0 is 0, but
    // byte 256 is 1.
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// Binary mode keeps line-end bytes as they are on every platform. A file that can't be opened
// reads as an empty string, so comparing it with non-empty content fails without a crash.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::shared_ptr<TQParam> Param(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    auto param = std::make_shared<TQParam>();
    for (const auto& [key, value] : pairs) param->put(key, value);
    return param;
}

const std::string& Stored(TQPCText id) { return TQPCStored::Get(id); }

// The handler holds its own copy of the body, so it stays valid after this call returns and can
// serve any number of attempts.
engine::testing::HttpServer::Handler Answers(int status, std::string body) {
    return [status, body](const HttpRequestRecord&) {
        HttpReply reply;
        reply.status = status;
        reply.body = body;
        return reply;
    };
}

// Starts a request from its OnDestroy, while its object (the host's) is being destroyed.
class RequestsOnDestroy : public engine::Component {
public:
    // Set by the test after AddComponent, which builds the component without arguments; while it
    // is empty, OnDestroy does nothing.
    std::function<void()> request;
    void OnDestroy() override {
        if (request) request();
    }
};

// Owns the server, the engine and the records. The callbacks made by Back and Net hold a plain
// `this`, so they must not be called once the fixture is gone.
class DesktopNet : public ::testing::Test {
protected:
    // After the engine's own types, which the running engine registers.
    void SetUp() override {
        RegisterTQSDKPCCoreTypes(engine::reflect::Registry::Global());
        TQPCGlobalBehaviour::ResetForTests();
    }
    // TearDown runs before the members are destroyed, so the global behaviour is reset while the
    // engine it lives in still exists.
    void TearDown() override { TQPCGlobalBehaviour::ResetForTests(); }

    double Now() { return h.GetEngine().RealtimeSinceStartup(); }
    TQPCNetBack Back() {
        return [this](int32_t code, const std::string& msg, const std::string& text) {
            answers.push_back({code, msg, text, Now()});
        };
    }
    // With no table the client uses its own delays, which the tests below see as a total of 7 for
    // plain requests and 10 for downloads. Requests made through TQPCNetWrapper here have no
    // listener, so a test that checks `retries` has to start from this client.
    std::shared_ptr<TQPCNet> Net(TQPCNetDelays table = std::nullopt) {
        auto net = std::make_shared<TQPCNet>();
        net->retryDelay = std::move(table);
        net->retryListener = [this](int32_t attempt, int32_t total, int64_t status, const std::string& error) {
            retries.push_back({attempt, total, status, error});
        };
        return net;
    }
    engine::Component& Host() { return *TQPCGlobalBehaviour::Instance(); }

    // Steps until the answer, then a while on to see that no second one comes. Engine time stands
    // still while a transfer is in flight, so each attempt happens at the engine time of the frame
    // that sent it (noted in `sends`, relative to the first) and the waits between are exact.
    void Drive() {
        engine::WebManager& web = engine::WebManager::Of(h.GetEngine());
        const auto deadline = std::chrono::steady_clock::now() + engine::testing::kWallClockCap;
        bool inFlight = false;
        std::optional<double> first;
        while (answers.empty()) {
            // A failed ASSERT leaves only Drive, not the test that called it. That is why the
            // tests assert the size of `answers` again before they index it.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no answer";
            const bool pending = web.PendingCount() > 0;
            // Only the change from idle to pending counts as a send, so a transfer that stays
            // pending for many frames is noted once.
            if (pending && !inFlight) {
                if (!first) first = Now();
                sends.push_back(Now() - *first);
            }
            inFlight = pending;
            if (pending) {
                // A zero step lets the engine poll the transfer without moving its clock; the
                // yield gives the server's thread a chance to run.
                h.Step(0);
                std::this_thread::yield();
            } else {
                h.Step(kDt);
            }
        }
        // Counted from the first send. If no transfer was ever seen pending, the answer's own time
        // is the base and the result is 0.
        answerAt = answers.front().at - first.value_or(answers.front().at);
        // Goes far beyond 3 s, the longest wait between attempts, so a retry wrongly left running
        // would show itself as a second answer.
        h.Step(1, 20);
        EXPECT_EQ(answers.size(), 1u) << "one answer only";
        EXPECT_EQ(h.GetEngine().Routines().RunningCount(), otherRoutines) << "the request's routine ended";
    }
    // The sizes are asserted first because the loop indexes `sends` by the expected count.
    void ExpectTimes(const std::vector<double>& expected) const {
        ASSERT_EQ(sends.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(sends[i], expected[i], kNear) << "attempt " << i;
    }

    HttpServer server;  // outlives the engine's connections
    engine::testing::Harness h;
    std::vector<Answer> answers;
    std::vector<Retry> retries;
    std::vector<double> sends;
    // Seconds from the first send to the answer, set by Drive.
    double answerAt = 0;
    size_t otherRoutines = 0;  // routines of the test's own, still running after the answer
};

TEST_F(DesktopNet, GetAppendsTheQueryAndKeepsReservedKeysOffTheWire) {
    server.Handle("GET", "/p/q", Answers(200, R"({"ok":1})"));
    struct Case {
        std::string pathAndQuery, query;
    };
    // The second URL already has a query, so the parameters must be joined to it with & and not
    // with a second question mark: x=2 and a=1 give x=2&a=1.
    for (const Case& c : {Case{"/p/q", "a=1"}, Case{"/p/q?x=2", "x=2&a=1"}}) {
        SCOPED_TRACE(c.pathAndQuery);
        server.ClearLog();
        answers.clear();
        // Built anew for each case because the request removes the post type from the very object
        // it is given.
        auto param = Param(
            {{"a", "1"}, {std::string(TQPCNet::KEY_POST_TYPE), "form"}, {Stored(TQPCText::NetLocalKey), "local"}});
        TQPCNetWrapper::Get(server.Url(c.pathAndQuery), param, Back());
        Drive();
        const std::vector<HttpRequestRecord> log = server.Log();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].path, "/p/q");
        EXPECT_EQ(log[0].query, c.query);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, 1);
        EXPECT_EQ(answers[0].msg, "");
        EXPECT_EQ(answers[0].text, R"({"ok":1})");
        EXPECT_FALSE(param->get(TQPCNet::KEY_POST_TYPE)) << "taken out of the caller's param";
    }
}

// At time scale 0 (a paused game) the retries still come, on real time; a scaled RunDelay waits.
TEST_F(DesktopNet, SuccessIsLoggedRedactedAndAnEmptyUrlFailsAtOnce) {
    server.Handle("GET", "/v1/time/", Answers(200, R"({"token":"secret","t":5})"));
    // A static switch, so it is turned off again straight after Drive, before any ASSERT could end
    // the test and leave logging on for the tests that follow.
    TQPCLog::isLog = true;
    TQPCNetWrapper::Get(server.Url("/v1/time/"), nullptr, Back());
    Drive();
    TQPCLog::isLog = false;
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, R"({"token":"secret","t":5})") << "the caller gets the body as sent";
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "tqpc-dev: time "));
    // The token's value is replaced by stars and its length: "secret" has six letters, hence
    // ***(6).
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "***(6)"));
    EXPECT_FALSE(h.Console().Contains(LogType::Log, "secret"));

    answers.clear();
    // No Drive here: the callback runs inside Get itself. The request count below is still the 1
    // from the first call, so nothing was sent for the empty URL.
    TQPCNetWrapper::Get("", nullptr, Back());
    ASSERT_EQ(answers.size(), 1u) << "at once";
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_EQ(answers[0].msg, Stored(TQPCText::NetEmptyUrl));
    EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(DesktopNet, ServerErrorsAreRetriedFourTimesThenFailOnTheFifthAttempt) {
    server.SetFault("/cfg", HttpFault{.status = 500});
    // The same times are expected at both scales, because the waits between attempts follow real
    // time. At scale 0 the game clock stands still, so a wait tied to it would never end and Drive
    // would run into its deadline.
    for (const float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        answers.clear();
        retries.clear();
        sends.clear();
        server.ClearLog();
        h.GetEngine().SetTimeScale(scale);
        bool delayed = false;
        TQPCNetWrapper::RunDelay(1, [&delayed] { delayed = true; });
        // At scale 0 the RunDelay routine is still waiting when Drive counts the running routines,
        // so one is expected to be left; at scale 1 its second has long passed.
        otherRoutines = scale > 0 ? 0 : 1;
        Net()->Get(Host(), server.Url("/cfg"), nullptr, Back());
        Drive();
        // The waits are 1, 1, 2 and 2 s. The fifth error answer ends the request although the
        // table has room for seven attempts, which is the total the listener still reports below.
        ExpectTimes({0, 1, 2, 4, 6});
        EXPECT_NEAR(answerAt, 6, kNear) << "no wait after a server's final answer";
        EXPECT_EQ(server.RequestCount(), 5u);
        ASSERT_EQ(retries.size(), 4u);
        for (size_t i = 0; i < retries.size(); ++i) {
            EXPECT_EQ(retries[i].attempt, static_cast<int32_t>(i + 1));
            EXPECT_EQ(retries[i].total, 7);
            EXPECT_EQ(retries[i].status, 500);
            EXPECT_THAT(retries[i].error, HasSubstr("500"));
        }
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, -1);
        EXPECT_EQ(answers[0].text, "");
        EXPECT_THAT(answers[0].msg, HasSubstr("500"));
        EXPECT_THAT(answers[0].msg, HasSubstr(Stored(TQPCText::NetFailureAttempts) + "5"));
        EXPECT_EQ(delayed, scale > 0) << "RunDelay keeps the game clock";
    }
}

TEST_F(DesktopNet, NoAnswerUsesEveryAttemptAndWaitsAfterTheLast) {
    // Starting a server and stopping it gives a URL with a port where nobody listens any more, so
    // each attempt ends without an HTTP status.
    HttpServer closed;
    const std::string url = closed.Url("/cfg");
    closed.Stop();
    Net()->Get(Host(), url, nullptr, Back());
    Drive();
    // The waits are 1, 1, 2, 2, 3 and 3 s between the seven attempts. A last wait of 3 s comes
    // before the answer, which puts it at 12 + 3 = 15 s.
    ExpectTimes({0, 1, 2, 4, 6, 9, 12});
    EXPECT_NEAR(answerAt, 15, kNear) << "3 s after the last attempt";
    // One fewer than the attempts: the listener isn't called for the seventh, even though a wait
    // follows it.
    ASSERT_EQ(retries.size(), 6u);
    for (const Retry& retry : retries) EXPECT_EQ(retry.status, 0);
    EXPECT_EQ(retries.back().attempt, 6);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_THAT(answers[0].msg, HasSubstr(Stored(TQPCText::NetFailureAttempts) + "7"));
}

TEST_F(DesktopNet, AZeroOrEmptyTableMakesOneAttemptAndFailsAtOnce) {
    server.SetFault("/cfg", HttpFault{.status = 500});
    // A table with a single zero and a table with no entries must act alike: one attempt and no
    // wait, so the answer comes at the engine time of the send. An empty table doesn't mean "use
    // the default delays"; leaving the table out does.
    for (const std::vector<int32_t>& table : {std::vector<int32_t>{0}, std::vector<int32_t>{}}) {
        SCOPED_TRACE(table.size());
        answers.clear();
        sends.clear();
        server.ClearLog();
        TQPCNetWrapper::Get(server.Url("/cfg"), nullptr, Back(), table);
        Drive();
        EXPECT_EQ(server.RequestCount(), 1u);
        EXPECT_NEAR(answerAt, 0, kNear);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, -1);
        EXPECT_THAT(answers[0].msg, HasSubstr(Stored(TQPCText::NetFailureAttempts) + "1"));
    }
}

TEST_F(DesktopNet, OnlyStatus200Succeeds) {
    server.Handle("GET", "/made", Answers(201, "made"));
    server.Handle("GET", "/empty", Answers(200, ""));
    TQPCNetWrapper::Get(server.Url("/made"), nullptr, Back());
    Drive();
    // A 201 goes the way of a server error, with five attempts and a failure that names the
    // status. The count is read before the second request adds to it.
    EXPECT_EQ(server.RequestCount(), 5u) << "retried as an error";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_THAT(answers[0].msg, HasSubstr("201"));

    answers.clear();
    TQPCNetWrapper::Get(server.Url("/empty"), nullptr, Back());
    Drive();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 1);
    // An empty body with status 200 is a success, so callers must tell success by the code and not
    // by the text.
    EXPECT_EQ(answers[0].text, "");
}

TEST_F(DesktopNet, StringPostSendsTheQueryAsAFormEncodedBody) {
    server.Handle("POST", "/order", Answers(200, "ok"));
    // The post type "string" selects a form-encoded body. It sits between two ordinary keys to
    // show that taking it out leaves no gap or stray & in a=1&b=x+y, where the space has become a
    // plus.
    auto param = Param({{"a", "1"}, {std::string(TQPCNet::KEY_POST_TYPE), "string"}, {"b", "x y"}});
    TQPCNetWrapper::Post(server.Url("/order"), param, Back());
    Drive();
    const std::vector<HttpRequestRecord> log = server.Log();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].body, "a=1&b=x+y");
    EXPECT_EQ(log[0].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(log[0].query, "");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].text, "ok");
}

TEST_F(DesktopNet, FormPostSendsTextFieldsAndBinaryObjects) {
    server.Handle("POST", "/report", Answers(200, "ok"));
    // With no post type given, the body is sent as multipart parts. The value of a binary key
    // names an object stored in the param, and the part takes that name: KEY1 points to "img",
    // which is added below, while key2 points to "gone", which has no object. The prefix is
    // recognised in upper and lower case.
    auto param =
        Param({{"a", "1"}, {"e", ""}, {"_POST_FORM_BIN_DATA_KEY1", "img"}, {"_post_form_bin_data_key2", "gone"}});
    param->putObj("img", std::vector<uint8_t>{1, 2, 3});
    TQPCNetWrapper::Post(server.Url("/report"), param, Back());
    Drive();
    const std::vector<HttpRequestRecord> log = server.Log();
    ASSERT_EQ(log.size(), 1u);
    std::vector<std::string> names;
    for (const auto& part : log[0].parts) names.push_back(part.name);
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("a", "img")) << "no empty field, no missing object";
    for (const auto& part : log[0].parts) {
        if (part.name == "a") {
            EXPECT_EQ(part.content, "1");
        } else {
            EXPECT_EQ(part.content, std::string("\x01\x02\x03", 3));
            EXPECT_EQ(part.contentType, "application/octet-stream");
        }
    }
    // The request changes the caller's param here too: the binary keys are removed, even the one
    // whose object was missing, while text fields such as "a" stay.
    EXPECT_FALSE(param->get("_post_form_bin_data_key1")) << "binary keys leave the param";
    EXPECT_FALSE(param->get("_post_form_bin_data_key2"));
    EXPECT_EQ(param->get("a"), "1");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, 1);
}

TEST_F(DesktopNet, DownloadOfAMissingFileFailsOnTheThirdAttempt) {
    const fs::path target = fs::path(h.PersistentPath()) / "dl" / "missing.bin";
    Net()->Download(Host(), server.Url("/missing.bin"), target.string(), Back());
    Drive();
    // An HTTP error ends a download after three attempts, at 0, 1 and 2 s, although the listener
    // is told a total of 10.
    EXPECT_EQ(server.RequestCount(), 3u);
    ExpectTimes({0, 1, 2});
    ASSERT_EQ(retries.size(), 2u);
    EXPECT_EQ(retries[0].total, 10);
    EXPECT_EQ(retries[1].status, 404);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_THAT(answers[0].msg, HasSubstr("404"));
    // The error reply must not leave a file behind that could pass for a finished download.
    EXPECT_FALSE(fs::exists(target));
}

// A body that keeps coming runs past the per-attempt 3 s; a 4 s stall fails that attempt.
TEST_F(DesktopNet, DownloadsRunWhileBytesComeAndRetryAStall) {
    struct Case {
        const char* name;
        size_t size;
        HttpFault fault;
        size_t requests;
    };
    // In the first case ten chunks of 40 KB come 0.55 s apart, about 5 s in all, but no gap
    // reaches 3 s, so one request is enough. In the second the 4 s gap between two 100 KB chunks
    // is too long. That fault applies once, so the second request gets the whole file. The
    // time-out must run on the wall clock, since Drive holds engine time still during a transfer.
    const std::vector<Case> cases = {
        {"400 KB over 5 s", 400 * 1024, HttpFault{.chunkBytes = 40 * 1024, .chunkDelaySeconds = 0.55}, 1},
        {"a 4 s stall", 200 * 1024, HttpFault{.chunkBytes = 100 * 1024, .chunkDelaySeconds = 4, .times = 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers.clear();
        retries.clear();
        server.ClearLog();
        const std::string bytes = Pattern(c.size);
        server.ServeBytes("/file.bin", bytes);
        server.SetFault("/file.bin", c.fault);
        const fs::path target = fs::path(h.PersistentPath()) / "dl" / "file.bin";
        std::vector<int32_t> percents;
        int64_t lastBytes = 0;
        bool zeroTotal = true;
        auto net = Net();
        net->progressListener = [&](int32_t percent, int64_t bytesSoFar, int64_t total) {
            // Keeps only changes of the percentage, so repeated reports of one value add nothing.
            if (percents.empty() || percents.back() != percent) percents.push_back(percent);
            lastBytes = bytesSoFar;
            // The third argument is expected to be 0 in every report, so a listener can't work out
            // the size from it and must use the percentage.
            zeroTotal = zeroTotal && total == 0;
        };
        net->Download(Host(), server.Url("/file.bin"), target.string(), Back());
        Drive();
        server.ClearFault("/file.bin");
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].code, 1) << answers[0].msg;
        EXPECT_EQ(answers[0].msg, "");
        EXPECT_EQ(server.RequestCount(), c.requests);
        EXPECT_EQ(retries.size(), c.requests - 1);
        if (!retries.empty()) {
            EXPECT_EQ(retries[0].status, 0) << "a time-out is no answer";
            EXPECT_EQ(retries[0].error, "Request timeout");
        }
        EXPECT_EQ(ReadFile(target), bytes);
        ASSERT_FALSE(percents.empty());
        EXPECT_EQ(percents.back(), 100);
        EXPECT_EQ(lastBytes, static_cast<int64_t>(c.size));
        EXPECT_TRUE(zeroTotal);
        EXPECT_TRUE(std::any_of(percents.begin(), percents.end(), [](int32_t p) { return p > 0 && p < 100; }));
        // Not checked after a stall, where the second attempt may report a lower percentage than
        // the first had reached.
        if (c.requests == 1) {
            EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end())) << "progress rises";
        }
    }
}

TEST_F(DesktopNet, ADownloadThatCannotBeSavedAnswersWithTheReason) {
    server.ServeBytes("/file.bin", Pattern(1024));
    const fs::path blocker = fs::path(h.PersistentPath()) / "plain-file";
    // The temporary stream is closed at the end of this statement, so the plain file is on disk
    // before the download starts. A file can't serve as a folder, so saving below it has to fail.
    std::ofstream(blocker) << "not a folder";
    Net()->Download(Host(), server.Url("/file.bin"), (blocker / "file.bin").string(), Back());
    Drive();
    EXPECT_EQ(server.RequestCount(), 1u) << "a save failure is not retried";
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    // The message names the folder that couldn't be used, not the target file, and the reason
    // follows the colon.
    EXPECT_THAT(answers[0].msg, HasSubstr(Stored(TQPCText::NetSaveFailed) + blocker.string() + ": "));
}

TEST_F(DesktopNet, ARequestTheHostCannotRunIsLoggedAndAnsweredOnce) {
    engine::GameObject* hostObject = Host().GetGameObject();
    auto* probe = hostObject->AddComponent<RequestsOnDestroy>();
    probe->request = [this] { TQPCNetWrapper::Get(server.Url("/cfg"), nullptr, Back()); };
    // Runs OnDestroy, and with it the request, before it returns. The answer must therefore be
    // there on the next line, without a frame being stepped.
    engine::Object::DestroyImmediate(hostObject);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].code, -1);
    EXPECT_EQ(answers[0].msg, Stored(TQPCText::NetStartRefusedType) + ": " + Stored(TQPCText::NetStartRefused));
    EXPECT_EQ(h.Console().Count(LogType::Log), 1u);
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "tqpc: " + Stored(TQPCText::NetStartFailed)));
    // Some further frames show that the refused request neither answers again nor reaches the
    // server later.
    h.Step(1, 5);
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(server.RequestCount(), 0u);
}

}  // namespace
