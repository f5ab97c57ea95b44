/*
 * Checks the SDK's small helper classes by the Java calls they make and by how answers sent back
 * reach the caller. The fixture's base records each call and supplies a recording callback; a test
 * reads the call's JSON, takes the callback id from it and feeds an answer with that id to the
 * SDK. The expected JSON is compared as text, so the order of its members is part of what is
 * checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/java/JavaRegistry.h"
#include "publisher_sdk/TQSDK/SDK/ApiPelkvu.h"
#include "publisher_sdk/TQSDK/SDK/ChannelApiUtil.h"
#include "publisher_sdk/TQSDK/SDK/FLog.h"
#include "publisher_sdk/TQSDK/SDK/ShareFactory.h"
#include "publisher_sdk/TQSDK/SDK/TLog.h"
#include "publisher_sdk/TQSDK/SDK/TQUtil.h"
#include "publisher_sdk/tests/CallWorld.h"

namespace {

using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using tq_test::Heard;
using tq_test::JavaInvoke;
using tq_test::Sdk;
using tq_test::Text;
using TQSDK::FLog;
using TQSDK::TLog;
using TQSDK::TQParam;
using TQSDK::TQUtil;
using TQSDK::Platform::SpecialApiPelkvu;
using TQSDK::Platform::SpecialApiUtil;

class Helpers : public tq_test::CallWorld {
protected:
    // The "_id_" of the Java call at `index`.
    static std::string SentId(size_t index) { return TQParam(JavaInvokes().at(index).json).get("_id_").value_or(""); }

    // Answers the Java call at `index` with `members` (JSON members after the id).
    static void Answer(size_t index, const std::string& members) {
        // The comma is always written, so `members` must hold at least one member. For id X and
        // "code":1 the answer is {"_id_":"X","code":1}. If the call carried no id, the id here is
        // empty.
        Sdk::onCallbackDefault(R"({"_id_":")" + SentId(index) + "\"," + members + "}");
    }
};

TEST_F(Helpers, ReportsAndToastsSendTheirApiWithoutACallback) {
    struct Case {
        std::function<void()> call;
        JavaInvoke sent;
    };
    // None of the expected texts has an "_id_", which a call gets only along with a callback.
    // Creating a role sends level "0" although the caller gives none, a missing server id is left
    // out altogether, and a toast without text sends an empty string.
    const std::vector<Case> cases = {
        {[] { FLog::logLoginFinish("u"); }, {"logLoginFinish", R"({"uid":"u"})"}},
        {[] { FLog::logSelectServer("3", "n", "s"); },
         {"logSelectServer", R"({"roleLevel":"3","name":"n","serverId":"s"})"}},
        {[] { FLog::logCreateRole("r", "n", "s", "sn"); },
         {"logCreateRole", R"({"roleId":"r","roleName":"n","roleLevel":"0","serverId":"s","serverName":"sn"})"}},
        {[] { FLog::logEnterGame("r", "n", "9", "s", "sn"); },
         {"logEnterGame", R"({"roleId":"r","roleName":"n","roleLevel":"9","serverId":"s","serverName":"sn"})"}},
        {[] { FLog::logRoleLevel("9", std::nullopt); }, {"logRoleLevel", R"({"roleLevel":"9"})"}},
        {[] { TQUtil::Toast(std::nullopt); }, {"toast", R"({"content":""})"}},
        {[] { TQUtil::Toast("hi"); }, {"toast", R"({"content":"hi"})"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.api);
        JavaRegistry::ClearCalls();
        c.call();
        EXPECT_EQ(JavaInvokes(), std::vector<JavaInvoke>{c.sent});
    }
    // These calls leave nothing waiting for an answer, and making them doesn't count as
    // initialising the SDK.
    EXPECT_EQ(Sdk::Invoker().BackCount(), 0u);
    EXPECT_FALSE(Sdk::hasInit);
}

TEST_F(Helpers, EventLogsWaitForTheirAnswerAndHandItOn) {
    // Unlike the reports above, an event log gets an id and a waiting entry even when its caller
    // passes no callback. Numbers and flags are sent as strings, so 5 becomes "5" and true becomes
    // "True".
    TLog::SendLog(5);
    TLog::SendLog(-3, "v", Recorder());
    TLog::SetDebug(true);
    TLog::SetDebug(false);
    const auto sent = JavaInvokes();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (JavaInvoke{"tlog", R"({"code":"5","value":"","_id_":")" + SentId(0) + R"("})"}));
    EXPECT_EQ(sent[1], (JavaInvoke{"tlog", R"({"code":"-3","value":"v","_id_":")" + SentId(1) + R"("})"}));
    EXPECT_EQ(sent[2], (JavaInvoke{"tlogSetDebug", R"({"debug":"True","_id_":")" + SentId(2) + R"("})"}));
    EXPECT_EQ(sent[3].json, R"({"debug":"False","_id_":")" + SentId(3) + R"("})");
    EXPECT_EQ(Sdk::Invoker().BackCount(), 4u);

    // All four calls are answered and their entries freed, but only the second had a recorder, so
    // just one answer is heard.
    for (size_t i = 0; i < sent.size(); ++i) Answer(i, R"("code":-1,"msg":"m")");
    EXPECT_EQ(heard, (std::vector<Heard>{Heard{-1, "m", std::nullopt}}));
    EXPECT_EQ(Sdk::Invoker().BackCount(), 0u);
}

TEST_F(Helpers, UnansweredCallsBeyondTheLimitDropTheOldestOneShotEntry) {
    const auto listener = std::make_shared<TQParam>();
    Sdk::invoke("setCallbackLogin", listener, Recorder());
    h->Console().Clear();
    // The listener is call 0 and the logs are calls 1 to 1001, which would make 1002 entries. The
    // last log pushes out the oldest one-shot entry, call 1. The listener is older still but
    // stays, because it has to go on receiving answers.
    for (int i = 0; i < 1001; ++i) TLog::SendLog(i);

    // Frozen between frames, the clock gives every id the same ticks; ids still never collide.
    EXPECT_EQ(Sdk::Invoker().BackCount(), 1001u);
    EXPECT_TRUE(Sdk::Invoker().HasBack(IdOf(listener)));
    EXPECT_FALSE(Sdk::Invoker().HasBack(SentId(1)));
    EXPECT_TRUE(Sdk::Invoker().HasBack(SentId(2)));
    EXPECT_TRUE(Sdk::Invoker().HasBack(SentId(1001)));
    ASSERT_EQ(h->Console().Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(h->Console().Contains(engine::LogType::Warning, ": tlog"));

    // An answered entry frees its place: the next call drops nothing.
    Answer(1001, R"("code":1)");
    // Answering call 1001 brings the count down to 1000, so this log fits in without a second
    // warning and call 2 keeps its entry.
    TLog::SendLog(7);
    EXPECT_EQ(Sdk::Invoker().BackCount(), 1001u);
    EXPECT_TRUE(Sdk::Invoker().HasBack(SentId(2)));
    EXPECT_EQ(h->Console().Count(engine::LogType::Warning), 1u);
}

TEST_F(Helpers, TheChannelsCallsHandOnItsOwnCodes) {
    struct Code {
        int32_t sdk, raw;
    };
    // Negative codes lose their sign, so -2 becomes 2, while 1 becomes 0 and 3 stays as it is. The
    // answers sent further down use -2 and must be heard as 2.
    for (const Code c : std::vector<Code>{{-2, 2}, {-1, 1}, {0, 0}, {1, 0}, {3, 3}}) {
        EXPECT_EQ(SpecialApiUtil::GetRawSpecialCode(c.sdk), c.raw) << c.sdk;
    }

    struct Case {
        std::function<void(TQSDK::TQBack)> call;
        JavaInvoke sent;  // without the id
    };
    const std::vector<Case> cases = {
        {SpecialApiPelkvu::ShowOCS, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"2003")"}},
        {SpecialApiPelkvu::ShowWebUser, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"3001")"}},
        {SpecialApiPelkvu::ShowWebBBS, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"3002")"}},
        {SpecialApiPelkvu::ShowWebHome, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"3004")"}},
        {SpecialApiPelkvu::ShowWebGift, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"3006")"}},
        {SpecialApiPelkvu::ShowSociety, {"PelkAssiSupportFunc", R"({"Pelk_api_assi_funcs":"5001")"}},
        {SpecialApiPelkvu::ShowAccountSetting, {"PelkSenselessAccountSetFunc", "{"}},
        {SpecialApiPelkvu::GetBindInfo, {"PelkSenselessGetBindInfo", "{"}},
        {SpecialApiPelkvu::IsSupportPay, {"PelkSenselessIsSupportPay", "{"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent.api + c.sent.json);
        JavaRegistry::ClearCalls();
        heard.clear();
        c.call(Recorder());
        ASSERT_EQ(JavaInvokes().size(), 1u);
        // The expected JSON is left open in the table because the id is known only after the call.
        // A call with members of its own needs a comma before the id; a bare "{" doesn't.
        const std::string separator = c.sent.json == "{" ? "" : ",";
        EXPECT_EQ(JavaInvokes()[0],
                  (JavaInvoke{c.sent.api, c.sent.json + separator + R"("_id_":")" + SentId(0) + R"("})"}));
        Answer(0, R"("code":-2,"msg":"closed","data":{"k":"v"})");
        EXPECT_EQ(heard, (std::vector<Heard>{Heard{2, "closed", R"({"k":"v"})"}}));
    }
    // Without a callback the answer is taken and dropped.
    JavaRegistry::ClearCalls();
    SpecialApiPelkvu::ShowOCS(nullptr);
    Answer(0, R"("code":1)");
    EXPECT_EQ(Sdk::Invoker().BackCount(), 0u);
}

TEST_F(Helpers, ThePublisherIdIsAskedUntilAnAnswerCarriesOne) {
    // Shared with the Java method, which reads it on every call, so changing the string later
    // changes the next answer.
    auto raw = std::make_shared<std::string>();
    JavaRegistry::DefineClass(engine::kTQSDKEngineClass)
        .StaticMethod("invoke", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;",
                      [raw](const JavaCall& call) {
                          if (call.Arg(0).AsString() != "getPlatformInfo") return JavaValue();
                          return JavaValue(R"({"tqpid":"1","tqpidraw":")" + *raw + R"("})");
                      });
    const auto asked = [] { return JavaRegistry::CallsTo("invoke").size(); };

    EXPECT_FALSE(SpecialApiPelkvu::IsPelkvu());
    EXPECT_FALSE(SpecialApiUtil::IsTQPidRaw("274"));  // an empty id is no id: asked again
    EXPECT_EQ(asked(), 2u);
    *raw = "274";
    // The third question brings "274", and the id is kept from then on: the two checks that follow
    // ask nothing, so the count stays at 3. The "27" check shows that the whole id is compared,
    // not just its start.
    EXPECT_TRUE(SpecialApiPelkvu::IsPelkvu());
    EXPECT_FALSE(SpecialApiUtil::IsTQPidRaw("27"));
    EXPECT_TRUE(SpecialApiUtil::IsTQPidRaw("274"));
    EXPECT_EQ(asked(), 3u);
    EXPECT_EQ(JavaInvokes()[0], (JavaInvoke{"getPlatformInfo", "{}"}));
}

TEST_F(Helpers, ShareItemsCarryTheirTypeAndWhatTheyShare) {
    using TQSDK::Share::ShareFactory;
    EXPECT_EQ(ShareFactory::createText("t")->toJson(), R"({"shareType":"text","desc":"t"})");
    EXPECT_EQ(ShareFactory::createLink("a", "b", "c", "d")->toJson(),
              R"({"shareType":"link","title":"a","desc":"b","link":"c","thumbPath":"d"})");
    EXPECT_EQ(ShareFactory::createImage("p")->toJson(), R"({"shareType":"image","imagePath":"p"})");
    // The text is written before the path, the reverse of the argument order.
    EXPECT_EQ(ShareFactory::createImageWithText("p", "t")->toJson(),
              R"({"shareType":"imageWithText","desc":"t","imagePath":"p"})");
}

}  // namespace
