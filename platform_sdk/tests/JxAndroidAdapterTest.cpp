/*
 * Calls the device adapter directly and reads back what JavaRegistry recorded: method names,
 * arguments, map contents and signatures. What the Java side answers or throws is set up in the
 * registry before the adapter is called, because the adapter's results come from there. The
 * fixture preloads the adapter and then empties the record, so its tests start from a bound
 * adapter and a blank list. The last test uses no fixture and checks that the iOS adapter leaves
 * the registry untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/java/JavaRegistry.h"
#include "platform_sdk/JxSdk/Adapter/JxiOSAdapter.h"
#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"
#include "platform_sdk/tests/JxSdkWorld.h"

namespace {

using engine::JavaRegistry;
using engine::JavaValue;
using Jx::SDK::Interface::JxAndroidAdapter;
using Jx::SDK::Interface::JxiOSAdapter;
using Jx::SDK::Interface::JxToolHandle;

// The true given to the base selects the world with the Java side; the adapter under test is the
// fixture's own member, not one taken from the facade.
class Android : public jx_test::JxSdkWorld {
protected:
    Android() : JxSdkWorld(true) {}
    void SetUp() override {
        JxSdkWorld::SetUp();
        adapter.PreLoad();
        // Clearing comes after PreLoad, so calls made while preloading do not count; the exact
        // call list in the first test relies on this order.
        JavaRegistry::ClearCalls();
    }

    // The one call of the method: its arguments.
    static std::vector<JavaValue> OnlyCall(const std::string& method) {
        const auto calls = JavaRegistry::CallsTo(method);
        // EXPECT is used because ASSERT returns void and cannot stand in a method with a result.
        // The method therefore goes on after a wrong count, and the empty list keeps calls[0] from
        // being read when there was no call.
        EXPECT_EQ(calls.size(), 1u) << method;
        return calls.empty() ? std::vector<JavaValue>{} : calls[0].args;
    }

    JxAndroidAdapter adapter;
};

TEST_F(Android, EachOperationCallsItsJavaMethodWithItsArguments) {
    adapter.Login();
    adapter.Logout();
    adapter.Exit();
    adapter.ShowBindPhone();
    adapter.ShowAccountCenter();
    adapter.ShowRealNameAuth();
    adapter.Release();
    adapter.ShowAgreement("privacy");
    adapter.LoadRewardVideo("ad-1");
    adapter.ShowRewardVideo("ad-2");
    adapter.Share("title", {1, 2, 3}, "content", "https://s");
    adapter.ShowWebActivities("a1", "r1", "s1", "area", true);
    std::vector<std::string> calls;
    // The record holds calls to any Java method in the order made, so an extra call fails the
    // comparison as surely as a missing or swapped one.
    for (const auto& record : JavaRegistry::Calls()) calls.push_back(record.member);
    EXPECT_EQ(calls, (std::vector<std::string>{"login", "logout", "exit", "showBindPhone", "showAccountCenter",
                                               "showRealNameAuth", "release", "showAgreement", "loadRewardVideo",
                                               "showRewardVideo", "share", "showWebActivities"}));
    EXPECT_EQ(OnlyCall("showAgreement"), (std::vector<JavaValue>{"privacy"}));
    EXPECT_EQ(OnlyCall("loadRewardVideo"), (std::vector<JavaValue>{"ad-1"}));
    // The braced 1, 2, 3 must arrive as one byte array in second place: the call has four
    // arguments, not six.
    EXPECT_EQ(OnlyCall("share"), (std::vector<JavaValue>{"title", JavaValue::Bytes{1, 2, 3}, "content", "https://s"}));
    EXPECT_EQ(OnlyCall("showWebActivities"), (std::vector<JavaValue>{"a1", "r1", "s1", "area", true}));
    for (const char* line :
         {"android Login", "android logout", "android Exit game", "android showBindPhone", "android showAccountCenter",
          "android showRealNameAuth", "android Release", "android ShowAgreement", "android LoadRewardVideo",
          "android ShowRewardVideo", "android share", "android ShowWebActivities"}) {
        EXPECT_TRUE(Logged(line)) << line;
    }
}

TEST_F(Android, QueriesReturnTheJavaAnswers) {
    // The mix of true and false answers shows that the queries read their own Java methods. The
    // purchase text is escaped inside the profile, so decoding the profile leaves {"p":1} as the
    // string Java returns.
    ASSERT_TRUE(JavaRegistry::ApplyDeviceProfile(R"({"classes": {"com.zenz.sdk.AndroidActivity": {"methods": {
        "isSupportLogout": true, "isSupportBindPhone": true, "isSupportShowAccountCenter": false,
        "isSupportRealNameAuth": true, "isCpDebug": false, "isSupportAd": true, "isRewardVideoReady": true,
        "getPurchaseParams": "{\"p\":1}"}}}})"));
    EXPECT_TRUE(adapter.isSupportLogout());
    EXPECT_TRUE(Logged("android isSupportLogout:True"));
    EXPECT_TRUE(adapter.IsSupportBindPhone());
    EXPECT_FALSE(adapter.IsSupportShowAccountCenter());
    EXPECT_TRUE(adapter.IsSupportRealNameAuth());
    EXPECT_FALSE(adapter.IsCpDebug());
    EXPECT_TRUE(adapter.IsSupportAd());
    EXPECT_TRUE(adapter.IsRewardVideoReady());
    EXPECT_EQ(adapter.GetPurchaseParams(), "{\"p\":1}");
    EXPECT_TRUE(Logged("android IsCpDebug"));
}

TEST_F(Android, ACrashGoesUpAsTheCrashMap) {
    adapter.UploadException("NullReference at Foo.Bar");
    const auto args = OnlyCall("cpSaveCrashInfo");
    ASSERT_EQ(args.size(), 1u);
    // The whole crash travels as a single map argument. Its three location keys are sent with
    // empty texts rather than left out, and the comparison also fixes the order of the entries.
    const auto entries = JavaRegistry::MapEntries(args[0].AsObject());
    const std::vector<std::pair<JavaValue, JavaValue>> expected{
        {"error_class_name", ""},
        {"error_line_number", ""},
        {"error_method_name", ""},
        {"exception_class_name", JxAndroidAdapter::managedExceptionMarker},
        {"content", "NullReference at Foo.Bar"}};
    EXPECT_EQ(entries, expected);
}

TEST_F(Android, JavaErrorsReachTheCaller) {
    // The handler runs inside the adapter's call, so its exception has to pass through Login
    // unchanged in type to be seen here.
    JavaRegistry::DefineClass(jx_test::kActivity).Method("login", [](const engine::JavaCall&) -> JavaValue {
        throw engine::AndroidJavaException("java.lang.IllegalStateException: not ready");
    });
    EXPECT_THROW(adapter.Login(), engine::AndroidJavaException);
}

TEST_F(Android, DictionaryToMapPutsEveryEntryInOrder) {
    // The key b is given before a, so a container that sorts its keys would fail; c shows that an
    // empty text is still put.
    const auto map = JxToolHandle::DictionaryToMap({{"b", "2"}, {"a", "1"}, {"c", ""}});
    EXPECT_EQ(JavaRegistry::MapEntries(map),
              (std::vector<std::pair<JavaValue, JavaValue>>{{"b", "2"}, {"a", "1"}, {"c", ""}}));
    const auto puts = JavaRegistry::CallsTo("put");
    ASSERT_EQ(puts.size(), 3u);
    // Map.put is generic, and its erased form takes and returns Object. JNI looks methods up by
    // the exact signature text, so one that named String would not be found.
    EXPECT_EQ(puts[0].signature, "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
}

TEST(JxiOSAdapterTest, OnlyLogs) {
    engine::testing::Harness h;
    // The registry is shared by the whole process, so calls left by an earlier test would break
    // the empty check below.
    JavaRegistry::Reset();
    JxiOSAdapter ios;
    ios.PreLoad();
    ios.InitSDK();
    ios.Login();
    ios.Pay("o", "c", 1, 1, "e", "n", "p", "TWD", "s", "r", "u");
    ios.Submit(1, nullptr, nullptr, "");
    ios.Share("t", {}, "c", "u");
    // The iOS adapter gives these answers itself: true for the account center, an empty purchase
    // text and false for logout.
    EXPECT_TRUE(ios.IsSupportShowAccountCenter());
    EXPECT_EQ(ios.GetPurchaseParams(), "");
    EXPECT_FALSE(ios.isSupportLogout());
    EXPECT_TRUE(JavaRegistry::Calls().empty());
    for (const char* line : {"initSDK", "Login", "Pay", "Submit", "share", "IsSupportShowAccountCenter"}) {
        EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, line)) << line;
    }
}

}  // namespace
