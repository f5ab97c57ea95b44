/*
 * Drives the SDK facade over the device adapter in both directions. Calls go through JxSDK to the
 * adapter and on to Java, where JavaRegistry records them; messages from the phone reach the
 * listener, which turns them into statuses for the completion delegate. Between calls the facade
 * keeps the initialisation state, the current order id and the currency table, and the tests check
 * when these change. Tests that expect a status register a recorder first, except where the late
 * registration is the point.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/java/JavaRegistry.h"
#include "foundation/Comlib/Exceptions.h"
#include "platform_sdk/JxSdk/JxSDKLuaTrap.h"
#include "platform_sdk/JxSdk/JxSdkExceptions.h"
#include "platform_sdk/tests/JxSdkWorld.h"

namespace {

using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using Jx::SDK::Interface::JxAndroidAdapter;
using Jx::SDK::Interface::JxSDKLuaTrap;
using Jx::SDK::Interface::RoleInfo;
using jx_test::Heard;
using jx_test::JxSDK;
using jx_test::kActivity;
using jx_test::kEntryObject;
using jx_test::S;

// The facade over the device adapter, with the Java stand-in as the phone's native side.
class Facade : public jx_test::JxSdkWorld {
protected:
    Facade() : JxSdkWorld(true) {}

    // The activity answers initSDK as a phone does: success arrives as a message in the next frame.
    static void NativeInitAnswers(const std::string& message) {
        // The listener's method name is spliced into the profile, so the caller chooses the
        // outcome by name; the message goes to the object called Main.
        ASSERT_TRUE(JavaRegistry::ApplyDeviceProfile(R"({"classes": {"com.zenz.sdk.AndroidActivity": {"methods": {
            "initSDK": {"send": [{"object": "Main", "method": ")" +
                                                     message + R"("}]}}}}})"));
    }
};

TEST_F(Facade, TheDeviceAdapterIsChosenOnceAndPreloaded) {
    JxSDK::Instance();
    JxSDK::Instance();
    EXPECT_NE(dynamic_cast<JxAndroidAdapter*>(JxSDK::Adapter()), nullptr);
    // Instance was called twice, so a count of one shows that the second call neither chose nor
    // preloaded an adapter again.
    EXPECT_EQ(CountLogged("preload android"), 1u);
    EXPECT_EQ(CountLogged("JxSDK init"), 1u);
    EXPECT_FALSE(JxAndroidAdapter::javaObject.IsNull());
}

TEST_F(Facade, AnInitThatFinishedBeforeTheCallbackReachesTheScriptsOnceWhenTheyAreReady) {
    NativeInitAnswers("OnInitSuccess");
    JxSDK::Instance()->InitSDK(nullptr);
    EXPECT_EQ(JavaRegistry::CallsTo("initSDK").size(), 1u);
    // The phone's answer is delivered in this frame, while no callback is registered yet.
    h.Step();
    EXPECT_TRUE(Logged("JxOriginalActionListener onInitSuccess android"));
    EXPECT_TRUE(JxSDK::hasInit);
    EXPECT_TRUE(heard.empty());

    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    // Registering the callback does not release the stored success; LuaReady does, and it delivers
    // status 0 once.
    EXPECT_TRUE(heard.empty());
    JxSDKLuaTrap::LuaReady();
    EXPECT_TRUE(Logged("lua is ready now"));
    EXPECT_EQ(heard, (std::vector<Heard>{S(0)}));

    // Once initialised, a later InitSDK answers at once without asking the phone again.
    JxSDK::Instance()->InitSDK(nullptr);
    EXPECT_EQ(heard, (std::vector<Heard>{S(0), S(0)}));
    EXPECT_EQ(JavaRegistry::CallsTo("initSDK").size(), 1u);
}

TEST_F(Facade, InitTwiceBeforeTheAnswerAsksThePhoneOnce) {
    JxSDK::Instance()->InitSDK(Recorder());
    // The first request is still unanswered, so this call logs that initialisation was already
    // asked for and makes no second Java call. Its null callback leaves the recorder in place.
    JxSDK::Instance()->InitSDK(nullptr);
    EXPECT_EQ(JavaRegistry::CallsTo("initSDK").size(), 1u);
    EXPECT_EQ(CountLogged("JxSDK hasInited"), 1u);
    EXPECT_EQ(CountLogged("JxSDK InitSDK2 "), 1u);
    // Being ready delivers nothing by itself, as there is no result yet; it lets the later answers
    // through at once.
    JxSDK::Instance()->OnLogicReady();
    EXPECT_TRUE(heard.empty());

    Native("OnInitFail", "no network");
    EXPECT_TRUE(Logged("JxOriginalActionListener onInitFail:no network"));
    // A failure is reported as status 1 but does not count as initialised, so a success that
    // follows is still accepted and reported as 0.
    EXPECT_FALSE(JxSDK::hasInit);
    Native("OnInitSuccess");
    EXPECT_EQ(heard, (std::vector<Heard>{S(1), S(0)}));
}

TEST_F(Facade, PayCallsJavaWithItsOwnArgumentOrderAndKeepsTheOrderIdUntilThePayStatusIsHandled) {
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    // The values are all different, so a swapped pair would show up in the comparison below.
    JxSDK::Instance()->Pay(7, "sdk-1", "12345", 9.99, "Gems", "ext-1", "param-1", "s9", "r3", "https://cb");
    EXPECT_TRUE(Logged("JxSDK Paysdk-1"));
    EXPECT_TRUE(Logged("android Pay"));
    EXPECT_EQ(JxSDK::Instance()->getCurrentOrderId(), 12345);
    const std::vector<engine::JavaCallRecord> pays = JavaRegistry::CallsTo("pay");
    ASSERT_EQ(pays.size(), 1u);
    EXPECT_EQ(pays[0].objectId, JxAndroidAdapter::javaObject.Id());
    // Compared with the facade's order, the leading 7 becomes a text, the price moves to second
    // place as the integer 9, the name comes before the two order ids, and the currency "TWD" is
    // added after the parameter text.
    const std::vector<JavaValue> expected{"7",       int32_t{9}, "Gems", "sdk-1", "12345",     "ext-1",
                                          "param-1", "TWD",      "s9",   "r3",    "https://cb"};
    ASSERT_EQ(pays[0].args.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pays[0].args[i], expected[i]) << "argument " << i + 1;

    Native("OnPayFail", "cancelled");
    EXPECT_TRUE(Logged("JxOriginalActionListener onPayFail:cancelled"));
    ASSERT_EQ(heard, (std::vector<Heard>{S(9)}));
    // The status carries the order id 12345, and after it has been handled the current id is back
    // to 0. A handler therefore has to take the id from the status or read it before it returns.
    EXPECT_EQ(heard[0].orderIdInside, 12345);
    EXPECT_EQ(JxSDK::Instance()->getCurrentOrderId(), 0);
}

TEST_F(Facade, PricesReachJavaTruncatedTowardZero) {
    struct Case {
        double price;
        int32_t sent;
    };
    // Truncation differs from rounding down for negative prices: -1.5 becomes -1, not -2. The
    // price 1e12 does not fit into 32 bits and is limited to 2147483647; a plain cast of such a
    // value would be undefined in C++.
    for (const Case& c : {Case{9.99, 9}, Case{30.0, 30}, Case{-1.5, -1}, Case{1e12, INT32_MAX}}) {
        JavaRegistry::ClearCalls();
        JxSDK::Instance()->Pay(1, "o", "1", c.price, "n", "e", "p", "s", "r", "u");
        const auto pays = JavaRegistry::CallsTo("pay");
        ASSERT_EQ(pays.size(), 1u);
        EXPECT_EQ(pays[0].args[1], JavaValue(c.sent)) << c.price;
    }
}

TEST_F(Facade, AMalformedOrderIdRaisesBeforeTheAdapterIsCalled) {
    // Leaves 77 as the current order id, so the loop can show that a failed call does not change
    // it.
    JxSDK::Instance()->Pay(1, "first", "77", 1, "n", "e", "p", "s", "r", "u");
    // A trailing letter, an empty text, a number one above the 64-bit maximum of
    // 9223372036854775807, and a fraction.
    for (const char* bad : {"12a", "", "9223372036854775808", "1.5"}) {
        JavaRegistry::ClearCalls();
        EXPECT_THROW(JxSDK::Instance()->Pay(1, "sdk-x", bad, 1, "n", "e", "p", "s", "r", "u"), Qy::FormatException)
            << bad;
        EXPECT_TRUE(JavaRegistry::CallsTo("pay").empty());
        EXPECT_EQ(JxSDK::Instance()->getCurrentOrderId(), 77);
    }
    // The log line is written before the order id is parsed, so it appears for a refused payment
    // as well.
    EXPECT_TRUE(Logged("JxSDK Paysdk-x"));
    // Spaces around the number and a minus sign are accepted: " -42 " is stored as -42.
    JxSDK::Instance()->Pay(1, "o", " -42 ", 1, "n", "e", "p", "s", "r", "u");
    EXPECT_EQ(JxSDK::Instance()->getCurrentOrderId(), -42);
}

TEST_F(Facade, RoleSubmissionSendsTheRoleMapWithTheDetailUnderExt) {
    // Without a role, Java still receives three arguments: the type, a null text and an empty map.
    JxSDK::Instance()->Submit(321, nullptr);
    RoleInfo role;
    role.serverId = 3;
    role.serverName = "S3";
    role.zoneId = 4;
    role.zoneName = "Z4";
    role.roleId = "r-1";
    role.roleName = "Hero";
    role.roleLevel = "60";
    role.roleCreateTime = 1700000000123;
    // This sum and the power below are above the 32-bit range, so they arrive whole only if they
    // stay 64 bits wide until they become text.
    role.remainingSum = 5000000000;
    role.professionId = "p2";
    role.professionName = "Mage";
    role.gender = 1;
    role.power = 9876543210;
    role.vip = 7;
    role.partyId = 12;
    role.partyName = "Guild";
    role.friendCount = 30;
    // This text must not arrive: the detail passed to Submit takes the ext key.
    role.ext = "the role's own ext";
    JxSDK::Instance()->Submit(&role, 5, "levelUp", "detail-json");

    const auto submits = JavaRegistry::CallsTo("submit");
    ASSERT_EQ(submits.size(), 2u);
    EXPECT_EQ(submits[0].args[0], JavaValue(321));
    EXPECT_TRUE(submits[0].args[1].IsNull());
    EXPECT_TRUE(JavaRegistry::MapEntries(submits[0].args[2].AsObject()).empty());

    EXPECT_EQ(submits[1].args[0], JavaValue(5));
    EXPECT_EQ(submits[1].args[1], JavaValue("levelUp"));
    // Numbers become texts in the map, and the vector comparison also fixes the order in which the
    // entries are put.
    const std::vector<std::pair<JavaValue, JavaValue>> expected{{"roleId", "r-1"},
                                                                {"roleName", "Hero"},
                                                                {"roleLevel", "60"},
                                                                {"zoneId", "4"},
                                                                {"zoneName", "Z4"},
                                                                {"serverId", "3"},
                                                                {"serverName", "S3"},
                                                                {"roleCreateTime", "1700000000123"},
                                                                {"remainingSum", "5000000000"},
                                                                {"professionId", "p2"},
                                                                {"professionName", "Mage"},
                                                                {"gender", "1"},
                                                                {"power", "9876543210"},
                                                                {"vip", "7"},
                                                                {"partyId", "12"},
                                                                {"partyName", "Guild"},
                                                                {"friendCount", "30"},
                                                                {"ext", "detail-json"}};
    EXPECT_EQ(JavaRegistry::MapEntries(submits[1].args[2].AsObject()), expected);
}

TEST_F(Facade, EveryListenerMessageBecomesItsStatus) {
    struct Case {
        const char* method;
        const char* text;
        const char* line;
        std::vector<Heard> statuses;
    };
    // A row names the listener method, its text, the start of its log line and the statuses it
    // must cause. An empty list means that the message is logged and goes no further. The ad
    // messages hand their text on with the status, whereas the text of a failed login or a payment
    // appears in the log line alone.
    const std::vector<Case> cases{
        {"OnLoginFail", "bad", "JxOriginalActionListener onLoginFail:bad", {S(3)}},
        {"OnLogout", "", "JxOriginalActionListener onLogout", {S(4)}},
        {"OnPaySuccess", "ok", "JxOriginalActionListener onPaySuccess:ok", {S(8)}},
        {"OnShareSuccess", "", "JxOriginalActionListener onShareSuccess", {S(10)}},
        {"OnShareCancel", "", "JxOriginalActionListener onShareCancel", {S(11)}},
        {"OnShowExit", "", "JxOriginalActionListener OnShowExit", {S(13)}},
        {"OnExitFinish", "", "JxOriginalActionListener onExitFinish", {S(12)}},
        {"OnExitCancel", "", "JxOriginalActionListener onExitCancel", {}},
        {"OnRealNameFinish", "u1", "JxOriginalActionListener onRealNameFinish:u1", {}},
        {"OnBindPhoneSuccess", "u1", "JxOriginalActionListener onBindPhoneSuccess:u1", {}},
        {"OnAdShow", "a", "JxOriginalActionListener OnAdShow:", {S(15, "a")}},
        {"OnAdClose", "b", "JxOriginalActionListener OnAdClose:", {S(16, "b")}},
        {"OnAdReward", "c", "JxOriginalActionListener OnAdReward:", {S(17, "c")}},
    };
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    for (const Case& c : cases) {
        // Both records are emptied for each row, so a line or status left by the row before cannot
        // satisfy this one.
        heard.clear();
        h.Console().Clear();
        Native(c.method, c.text);
        EXPECT_TRUE(Logged(c.line)) << c.method;
        EXPECT_EQ(heard, c.statuses) << c.method;
    }
}

TEST_F(Facade, StatusesWithoutACallbackAreDroppedAndANullCallbackKeepsTheOldOne) {
    // No callback exists yet, so this logout is lost; unlike a finished initialisation, it is not
    // kept for later.
    Native("OnLogout");
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    JxSDK::Instance()->SetCompletionDelegate(nullptr);
    // InitSDK with a null callback must leave the recorder in place as well, which the share
    // message below proves.
    JxSDK::Instance()->InitSDK(nullptr);
    Native("OnShareSuccess");
    EXPECT_EQ(heard, (std::vector<Heard>{S(10)}));
}

TEST_F(Facade, TheLoginTokenNeverReachesALogLineWhileTheGameGetsTheWholeText) {
    const std::string login =
        R"({"userId":"u-77","token":"tok-SECRET-4f9a8b","sdkParam":"sp","channelId":182,"gameId":6666})";
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    Native("OnLoginSuccess", login);
    // The game receives the text character for character, token included; shortening applies to
    // the log alone.
    EXPECT_EQ(heard, (std::vector<Heard>{S(2, login)}));
    EXPECT_TRUE(Logged("原生 SDK登录成功"));
    bool sawLine = false;
    for (const std::string& line : ConsoleLines()) {
        EXPECT_EQ(line.find("tok-SECRET"), std::string::npos) << line;
        // A result of 0 from rfind with position 0 means that the line starts with this prefix.
        // The flag makes sure that the login line was written and still names the user, since the
        // loop would also pass with no such line.
        sawLine |=
            line.rfind("JxOriginalActionListener onLoginSuccess:", 0) == 0 && line.find("u-77") != std::string::npos;
    }
    EXPECT_TRUE(sawLine);

    // A login text that is not JSON shows only its length.
    h.Console().Clear();
    Native("OnLoginSuccess", "raw-secret-token");
    for (const std::string& line : ConsoleLines()) EXPECT_EQ(line.find("raw-secret"), std::string::npos) << line;
}

TEST_F(Facade, TheCurrencyTableIsStoredAndReadButNeverDelivered) {
    // Before a table has arrived, a lookup gives an empty text instead of raising.
    EXPECT_EQ(JxSDK::Instance()->GetValueFromCurrency("TWD"), "");
    JxSDK::Instance()->SetCompletionDelegate(Recorder());
    // The three entries cover a text, a null and a number: the null reads as an empty text and the
    // number raises a cast error. A key that is not in the table, such as USD, raises a different
    // exception.
    Native("OnCurrencyCallBack", R"({"TWD":"NT$","JPY":null,"rate":3})");
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(JxSDK::Instance()->GetValueFromCurrency("TWD"), "NT$");
    EXPECT_EQ(JxSDK::Instance()->GetValueFromCurrency("JPY"), "");
    EXPECT_THROW(JxSDK::Instance()->GetValueFromCurrency("USD"), Jx::SDK::Interface::KeyNotFoundException);
    EXPECT_THROW(JxSDK::Instance()->GetValueFromCurrency("rate"), Jx::SDK::Interface::InvalidCastException);
    EXPECT_EQ(JxSDK::Instance()->GetCurrency(), "TWD");

    // Text that is not an object fails the message and keeps the table.
    Native("OnCurrencyCallBack", "[1,2]");
    EXPECT_GT(h.Console().Count(engine::LogType::Error), 0u);
    EXPECT_EQ(JxSDK::Instance()->GetValueFromCurrency("TWD"), "NT$");
    // Empty text, unlike the array above, is accepted and replaces the table with an empty one.
    // TWD is then a missing key and raises, whereas before the first table it read as an empty
    // text.
    Native("OnCurrencyCallBack", "");
    EXPECT_THROW(JxSDK::Instance()->GetValueFromCurrency("TWD"), Jx::SDK::Interface::KeyNotFoundException);
}

TEST_F(Facade, LoginResultForUserInfoFillsUpToTheFirstBadKey) {
    auto* listener = Jx::SDK::Interface::JxOriginalActionListener::Instance();
    // The listener's Instance is the component on the entry object, the same one that receives the
    // phone's messages.
    ASSERT_EQ(listener, entry->GetComponent<Jx::SDK::Interface::JxOriginalActionListener>());
    // The game id is given as a text and the channel id as a number; both end up as integers.
    const auto full = listener->loginResultForUserInfo(
        R"({"userId":"u","token":"t","sdkParam":"p","gameId":"6666","channelId":182,"identityStatus":1})");
    EXPECT_EQ(full.userId, "u");
    EXPECT_EQ(full.gameId, 6666);
    EXPECT_EQ(full.channelId, 182);
    EXPECT_EQ(full.identityStatus, 1);
    // Keys are read in a fixed order, and "x" is not a number. The three texts read before it stay
    // filled, gameId keeps its 0, and the exception is logged instead of reaching the caller.
    const auto part = listener->loginResultForUserInfo(R"({"userId":"u","token":"t","sdkParam":"p","gameId":"x"})");
    EXPECT_EQ(part.sdkParam, "p");
    EXPECT_EQ(part.gameId, 0);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "Exception："));
}

TEST_F(Facade, CallsBeforeTheActivityExistsFailExceptSubmitWhichSkips) {
    // The profile makes the activity's static instance field null, as on a phone where the
    // activity has not been created.
    ASSERT_TRUE(JavaRegistry::ApplyDeviceProfile(
        R"({"classes": {"com.zenz.sdk.AndroidActivity": {"staticFields": {"m_instance": null}}}})"));
    JxSDK::Instance()->Submit(1, "e");
    EXPECT_TRUE(JavaRegistry::CallsTo("submit").empty());
    // Login needs the Java object and raises, while Submit above returned without a call or an
    // error.
    EXPECT_THROW(JxSDK::Instance()->Login(), engine::NullJavaObjectError);
    // A request that failed asked nothing; InitSDK reads the object again once the phone has it.
    EXPECT_THROW(JxSDK::Instance()->InitSDK(nullptr), engine::NullJavaObjectError);
    EXPECT_TRUE(Logged("initSDK android3"));
    // The reset removes the profile, so the activity can be found again.
    JavaRegistry::Reset();
    h.Console().Clear();
    JxSDK::Instance()->InitSDK(nullptr);
    EXPECT_TRUE(Logged("initSDK android3"));
    // This line would show that the failed request was still counted as pending, and the phone
    // would then not be asked.
    EXPECT_FALSE(Logged("JxSDK hasInited"));
    EXPECT_EQ(JavaRegistry::CallsTo("initSDK").size(), 1u);
    // Login works now because InitSDK has read the Java object anew.
    JxSDK::Instance()->Login();
    EXPECT_EQ(JavaRegistry::CallsTo("login").size(), 1u);
}

}  // namespace
