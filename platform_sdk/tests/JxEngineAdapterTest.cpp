/*
 * Runs the SDK facade over the editor adapter, where a tester's dialog decides how an operation
 * ends. The adapter hands the dialog to dialogHandler, the test presses a button, and the status
 * comes back through the completion delegate into heard. With no handler, a setting gives the
 * answer. A confirmed login goes on to post a signed request to a loopback server, and the tests
 * step frames until its outcome is known. The handler, the address and the timeout are static, so
 * the fixtures set or restore them around a test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/testing/HttpServer.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Md5Util.h"
#include "platform_sdk/JxSdk/Tool/JxSDKWithEngine.h"
#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"
#include "platform_sdk/tests/JxSdkWorld.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using Jx::SDK::Interface::JxEngineAdapter;
using Jx::SDK::Interface::JxSDKUtils;
using Jx::SDK::Interface::JxTestDialog;
using Jx::SDK::Interface::JxToolHandle;
using jx_test::Heard;
using jx_test::JxSDK;
using jx_test::S;

std::string Upper(std::string s) {
    // The cast is needed because std::toupper has undefined behaviour for negative values other
    // than EOF, and a plain char may be negative.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The facade over the editor adapter; the tester's dialogs are kept for the test to press.
class Editor : public jx_test::JxSdkWorld {
protected:
    Editor() : JxSdkWorld(false) {}
    void SetUp() override {
        JxSdkWorld::SetUp();
        // The handler keeps the dialog and answers nothing, which lets a test check that no status
        // is reported before a button is pressed.
        JxEngineAdapter::dialogHandler = [this](JxTestDialog dialog) { dialogs.push_back(std::move(dialog)); };
        // The recorder is registered before any flow starts, because the facade drops a status
        // that finds no callback.
        JxSDK::Instance()->SetCompletionDelegate(Recorder());
    }

    // Presses a button of the one open dialog.
    void Press(bool sure) {
        ASSERT_EQ(dialogs.size(), 1u);
        // The dialog is moved out and the list emptied before its action runs, so a dialog opened
        // by that action would be the one the next Press finds.
        JxTestDialog dialog = std::move(dialogs.front());
        dialogs.clear();
        EXPECT_EQ(dialog.sureBtnInfo, "测试成功");
        EXPECT_EQ(dialog.cancleBtnInfo, "测试失败");
        (sure ? dialog.sure : dialog.cancel)();
    }

    std::vector<JxTestDialog> dialogs;
};

TEST_F(Editor, TheEditorAdapterIsChosenAndNotPreloaded) {
    EXPECT_NE(dynamic_cast<JxEngineAdapter*>(JxSDK::Adapter()), nullptr);
    // Over the device adapter the facade logs this line once when it preloads, so its absence
    // shows that the step was skipped.
    EXPECT_FALSE(Logged("JxSDK init"));
    // The text is compared as it stands, so the order of the keys and the lack of spaces count
    // too.
    EXPECT_EQ(JxSDK::Instance()->GetPurchaseParams(), "{\"childGameId\":1,\"channelId\":441122}");
    EXPECT_TRUE(engine::JavaRegistry::Calls().empty());
}

TEST_F(Editor, DialogFlowsReportWhatTheTesterPressed) {
    // One row holds the dialog text to expect, the call that opens the dialog, the button to press
    // and the status that must follow. The calls are plain function pointers, so their lambdas can
    // capture nothing.
    struct Case {
        const char* message;
        void (*start)();
        bool sure;
        int status;
    };
    // Initialisation, payment and sharing have a row for both buttons. Login has its cancel row
    // alone, because confirming it posts to the login service, which the TestLogin fixture
    // provides.
    const std::vector<Case> cases{
        {"测试初始化", [] { JxSDK::Instance()->InitSDK(nullptr); }, false, 1},
        {"测试初始化", [] { JxSDK::Instance()->InitSDK(nullptr); }, true, 0},
        {"测试支付", [] { JxSDK::Instance()->Pay(1, "o", "5", 6, "n", "e", "p", "s", "r", "u"); }, true, 8},
        {"测试支付", [] { JxSDK::Instance()->Pay(1, "o", "5", 6, "n", "e", "p", "s", "r", "u"); }, false, 9},
        {"测试分享", [] { JxSDK::Instance()->Share("t", {}, "c", "u"); }, true, 10},
        {"测试分享", [] { JxSDK::Instance()->Share("t", {}, "c", "u"); }, false, 11},
        {"测试登录", [] { JxSDK::Instance()->Login(); }, false, 3},
    };
    for (const Case& c : cases) {
        heard.clear();
        // The facade remembers an initialisation between calls, so without the reset one row could
        // change the result of the next. The recorder has to be registered again afterwards.
        JxSDK::ResetForTests();
        JxSDK::Instance()->SetCompletionDelegate(Recorder());
        c.start();
        // ASSERT stops the test here, since the next line reads dialogs[0].
        ASSERT_EQ(dialogs.size(), 1u) << c.message;
        EXPECT_EQ(dialogs[0].message, c.message);
        EXPECT_TRUE(heard.empty());
        Press(c.sure);
        EXPECT_EQ(heard, (std::vector<Heard>{S(c.status)})) << c.message;
    }
}

TEST_F(Editor, AccountOperationsAnswerAtOnce) {
    JxSDK::Instance()->Logout();
    // Logout reports status 4 without asking the tester. The four calls after it write a log line
    // and report nothing, so the list must still hold that single entry at the end.
    EXPECT_EQ(heard, (std::vector<Heard>{S(4)}));
    JxSDK::Adapter()->ShowBindPhone();
    JxSDK::Adapter()->ShowRealNameAuth();
    JxSDK::Instance()->ShowAccountCenter();
    JxSDK::Instance()->Submit(321, nullptr);
    EXPECT_EQ(heard, (std::vector<Heard>{S(4)}));
    EXPECT_TRUE(dialogs.empty());
    for (const char* line : {"logout", "showBindPhone", "showRealNameAuth", "showAccountCenter", "Submit"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(Editor, TheSettingAnswersTheDialogWhenNoTestDoes) {
    JxEngineAdapter::dialogHandler = nullptr;
    JxSDK::Instance()->InitSDK(nullptr);
    EXPECT_TRUE(heard.empty());  // no answer: the flow waits

    // The unanswered initialisation is still pending, and a second InitSDK would then ask nothing;
    // the reset makes the next one start a new flow.
    JxSDK::ResetForTests();
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    Qy::SystemConfig::SaveExtCfg(JxEngineAdapter::kDialogAnswerSetting, "sure");
    JxSDK::Instance()->InitSDK(nullptr);
    // The setting is read again for each dialog: "sure" ended the initialisation with status 0,
    // and after this change the payment ends with 9.
    Qy::SystemConfig::SaveExtCfg(JxEngineAdapter::kDialogAnswerSetting, "cancel");
    JxSDK::Instance()->Pay(1, "o", "5", 6, "n", "e", "p", "s", "r", "u");
    EXPECT_EQ(heard, (std::vector<Heard>{S(0), S(9)}));

    // A confirmed login without an address fails in the dialog, not in the caller.
    Qy::SystemConfig::SaveExtCfg(JxEngineAdapter::kDialogAnswerSetting, "sure");
    EXPECT_NO_THROW(JxSDK::Instance()->Login());
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "address is empty"));
    // Still the two statuses from before: the login that failed in the dialog delivers none.
    EXPECT_EQ(heard.size(), 2u);
}

// The test login against a login service on loopback.
class TestLogin : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        // Points the login at this test's own server, whose handler is installed by Reply.
        JxSDKUtils::fastGameUrl = server.Url("/fastgame/login");
    }
    void TearDown() override {
        // The timeout is static and the slow-service test lowers it to 0.3 seconds; unless it is
        // put back, later logins would give up just as early.
        JxToolHandle::postTimeoutSeconds = 15;
        Editor::TearDown();
    }
    void Reply(int status, std::string body) {
        // The handler runs when a request comes in, after Reply has returned, so status and body
        // are captured by value. Calling Reply again gives the path a new answer, which the loop
        // over broken replies depends on.
        server.Handle("POST", "/fastgame/login", [status, body](const HttpRequestRecord&) {
            HttpReply reply;
            reply.status = status;
            reply.body = body;
            reply.contentType = "application/json";
            return reply;
        });
    }
    bool RunUntil(const std::function<bool()>& condition) {
        // Frames are cheap: the wall clock bounds the wait.
        return h.RunUntil(condition);
    }
    // True means that the login settled, not that it succeeded: a logged failure counts as well. A
    // test that logs in more than once must clear heard and the console in between, or the earlier
    // outcome ends the wait at once.
    bool Login() {
        JxSDK::Instance()->Login();
        Press(true);
        return RunUntil([&] { return LoginSettled(); });
    }
    // A reply that delivers nothing settles once its failure is logged.
    bool LoginSettled() { return !heard.empty() || h.Console().Contains(engine::LogType::Error, "test login failed"); }

    HttpServer server;
};

TEST_F(TestLogin, ASignedPostLogsInWithTheConfiguredGameIds) {
    const std::string token = "tok-LOGIN-SECRET-991";
    // The reply names the ids 9, 1 and 5, which differ from the configured 182, 6666 and 1, so the
    // delivered text shows which set is used.
    Reply(200, R"({"code":0,"message":"ok","responseId":"r1","result":{"loginType":3,"userId":"u-1","token":")" +
                   token + R"(","sdkParam":"sp","identityStatus":2,"newUser":1,"antiAddiction":{"a":1},
                   "channelId":9,"gameId":1,"childGameId":5}})");
    // Read before the login starts, so it is a lower bound for the timestamp inside the request.
    const int64_t before = engine::NowUnixMs();
    ASSERT_TRUE(Login());

    const Json delivered = Json::parse(*heard.at(0).message);
    EXPECT_EQ(heard[0].status, jx_test::JxSDKCompletionStatus::JX_SDK_LOGINSTATUS_LOGIN_SUCCESS);
    // The delivered text is built anew from the reply: the configured ids replace the reply's,
    // loginType, newUser and antiAddiction are gone, and bindPhone is added as false. Because
    // ordered_json keeps the order of keys, the dump checks that as well.
    EXPECT_EQ(delivered.dump(), R"({"userId":"u-1","token":")" + token +
                                    R"(","sdkParam":"sp","channelId":182,"gameId":6666,"childGameId":1,)"
                                    R"("identityStatus":2,"bindPhone":false})");

    const auto requests = server.Log();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json;charset=UTF-8");
    const Json body = Json::parse(requests[0].body);
    std::vector<std::string> keys;
    for (auto it = body.begin(); it != body.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "timestamp", "requestId", "client", "data", "sign"}));
    EXPECT_EQ(body["version"], "1.0.0");
    const std::string timestamp = body["timestamp"];
    EXPECT_GE(std::stoll(timestamp), before);
    const std::string device = engine::SystemInfo::DeviceUniqueIdentifier();
    // A braced list of pairs that start with a text becomes a JSON object. The three ids must be
    // numbers while values such as "2" and "1" must be texts, and the dumps differ if one turns
    // into the other. The device identifier fills five fields.
    EXPECT_EQ(body["client"].dump(), Json({{"gameId", 6666},
                                           {"childGameId", 1},
                                           {"channelId", 182},
                                           {"name", "2"},
                                           {"idfa", device},
                                           {"uuid", device},
                                           {"versionCode", "1"},
                                           {"versionName", "1"},
                                           {"cpuInfo", "1"},
                                           {"memInfo", "1"},
                                           {"model", "1"},
                                           {"netType", "1"},
                                           {"sessionId", device},
                                           {"idfv", device},
                                           {"odmId", "1"},
                                           {"osLang", "1"},
                                           {"osVersion", device}})
                                         .dump());
    // The request sends loginType as the text "3", although the reply carries it as a number.
    EXPECT_EQ(body["data"].dump(), Json({{"loginType", "3"}, {"loginName", device}}).dump());

    const std::string requestId = body["requestId"];
    ASSERT_EQ(requestId.size(), 36u);
    // The first 32 characters are the upper-case MD5 of the timestamp followed by 6666, 1 and 182
    // joined without separators, the same ids as in client. The remaining four characters are
    // checked by length alone.
    EXPECT_EQ(requestId.substr(0, 32), Upper(Qy::Md5Util::CreateMd5(timestamp + "66661182")));
    // The signing key is the upper-case MD5 of the full 36-character request id, so the test can
    // work it out from the body it received.
    const std::string signKey = Upper(Qy::Md5Util::CreateMd5(requestId));
    // In the signed text loginName comes before loginType, the reverse of their order in data.
    // Changing the order, the names or the separators would give another digest.
    const std::string signText =
        "signKey=" + signKey + "&timestamp=" + timestamp + "&loginName=" + device + "&loginType=3";
    EXPECT_EQ(body["sign"], Upper(Qy::Md5Util::CreateMd5(signText)));
    // The key takes part in the digest but is not itself sent.
    EXPECT_EQ(requests[0].body.find(signKey), std::string::npos);

    for (const std::string& line : ConsoleLines()) {
        EXPECT_EQ(line.find(token), std::string::npos) << line;
        EXPECT_EQ(line.find(signKey), std::string::npos) << line;
    }
}

TEST_F(TestLogin, OnlyKeysKnownToBeSafeShowTheirValuesInTheLog) {
    // Opens the file log, so that the same lines can be looked for both on the console and in the
    // files.
    Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    // Values to be hidden are placed at two depths, session_key beside result and the others
    // inside it, so masking has to work at both.
    Reply(200, R"({"code":0,"message":"ok","session_key":"abc123","result":{"loginType":3,"userId":"u-1",)"
               R"("token":"tok-99x","sdkParam":"sp-77q","phoneNumber":"13800000000","identityStatus":2,)"
               R"("channelId":9,"gameId":1,"childGameId":5}})");
    ASSERT_TRUE(Login());
    ASSERT_EQ(heard.size(), 1u);

    const Json body = Json::parse(server.Log().at(0).body);
    std::string console;
    for (const std::string& line : ConsoleLines()) console += line + "\n";
    Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();  // waits for the lines still on the pool
    std::string file;
    std::error_code ec;
    // The error_code overloads keep a missing folder or a failed step from throwing; the loop
    // condition tests ec before an entry is used.
    for (fs::recursive_directory_iterator it(fs::path(h.PersistentPath()) / "logs", ec), end; !ec && it != end;
         it.increment(ec)) {
        std::ifstream in(it->path(), std::ios::binary);
        file.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // The list joins values placed in the reply with those made for the request. The request id
    // and the signature differ from run to run, so they are read from the body the server
    // received.
    for (const std::string& hidden : {std::string("abc123"), std::string("tok-99x"), std::string("sp-77q"),
                                      std::string("13800000000"), engine::SystemInfo::DeviceUniqueIdentifier(),
                                      body.at("requestId").get<std::string>(), body.at("sign").get<std::string>()}) {
        EXPECT_EQ(console.find(hidden), std::string::npos) << hidden << " in " << console;
        EXPECT_EQ(file.find(hidden), std::string::npos) << hidden << " in " << file;
    }
    // The reply's outcome and ids, and the request's kind, are still there to read.
    EXPECT_NE(console.find(R"({"code":0,"message":"ok","session_key":"***","result":{"loginType":3,"userId":"u-1",)"
                           R"("token":"***")"),
              std::string::npos)
        << console;
    EXPECT_NE(console.find(R"("data":{"loginType":"3","loginName":"***"},"sign":"***")"), std::string::npos) << console;
}

TEST_F(TestLogin, ARefusalIsALoginFailureAndABrokenReplyDeliversNothing) {
    // The HTTP status is 200 here; the non-zero code inside the body is what makes it a refusal,
    // reported as status 3.
    Reply(200, R"({"code":1001,"message":"no such user"})");
    ASSERT_TRUE(Login());
    EXPECT_EQ(heard, (std::vector<Heard>{S(3)}));

    // Three ways to be broken: a body that is not JSON, a code that is a text, and an HTTP error
    // whose body still claims code 0. None of them may count as a refusal or as a success.
    for (const auto& [status, body] : std::vector<std::pair<int, std::string>>{
             {200, "<html>busy</html>"}, {200, R"({"code":"zero"})"}, {500, R"({"code":0})"}}) {
        // Both are emptied in each round, because LoginSettled would otherwise see the previous
        // status or error line and return before the new reply is in.
        heard.clear();
        h.Console().Clear();
        Reply(status, body);
        ASSERT_TRUE(Login()) << body;
        EXPECT_TRUE(heard.empty()) << body;
    }
}

TEST_F(TestLogin, ASlowOrUnreachableServiceFailsWithoutHoldingTheFrame) {
    Reply(200, R"({"code":0,"result":{}})");
    engine::testing::HttpFault slow;
    // The reply takes 5 seconds and the timeout below is 0.3, so the client gives up long before
    // the server answers.
    slow.delaySeconds = 5;
    server.SetFault("/fastgame/login", slow);
    JxToolHandle::postTimeoutSeconds = 0.3;
    // The second address uses port 1 on loopback, where no service is expected to listen, so the
    // connection itself fails instead of timing out.
    for (const std::string& url : {server.Url("/fastgame/login"), std::string("http://127.0.0.1:1/fastgame/login")}) {
        h.Console().Clear();
        JxSDKUtils::fastGameUrl = url;
        JxSDK::Instance()->Login();
        Press(true);
        // The request is on its way while frames go on.
        EXPECT_TRUE(heard.empty());
        h.Step();
        // No status is delivered in either case, so the wait can end through the logged error
        // alone.
        ASSERT_TRUE(RunUntil([&] { return LoginSettled(); })) << url;
        EXPECT_TRUE(heard.empty()) << url;
    }
}

TEST_F(TestLogin, AnEmptyAddressRaisesToTheConfirmAction) {
    JxSDKUtils::fastGameUrl.clear();
    JxSDK::Instance()->Login();
    ASSERT_EQ(dialogs.size(), 1u);
    // The test runs the action itself, so the exception reaches it directly; when the setting
    // answers the dialog, the same failure ends up as a logged error.
    EXPECT_THROW(dialogs[0].sure(), Qy::ArgumentException);
    EXPECT_TRUE(heard.empty());
}

TEST(JxToolHandleTest, DigestsAndRandomTexts) {
    engine::testing::Harness h;
    // This is the well-known MD5 of "abc", written in upper case.
    EXPECT_EQ(JxToolHandle::GetMD5WithString("abc"), "900150983CD24FB0D6963F7D28E17F72");
    const std::string digits = JxToolHandle::GetSomeStr(12);
    ASSERT_EQ(digits.size(), 12u);
    for (char c : digits) EXPECT_TRUE(c >= '0' && c <= '9');
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "getSomeStr:" + digits));
    // Both sides read the clock on their own and must match to the millisecond, so the check needs
    // a clock that does not move between the two reads.
    EXPECT_EQ(JxToolHandle().GetTimeStamp(), std::to_string(engine::NowUnixMs()));
    // Empty text counts as an empty dictionary, while valid JSON that is not an object is refused.
    EXPECT_TRUE(JxToolHandle().DeserializeStringToDictionary("").empty());
    EXPECT_THROW(JxToolHandle().DeserializeStringToDictionary("[]"), Qy::FormatException);
}

}  // namespace
