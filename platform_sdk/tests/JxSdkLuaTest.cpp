/*
 * Drives the SDK facade from Lua scripts and checks both directions of traffic. A chunk calls the
 * bound types, the C++ side then inspects which Java calls were recorded, and native messages sent
 * through the entry object come back into the script's callbacks. The fixture adds a Lua runtime
 * and its collected errors to the shared world. Globals outlive the chunk that set them, so a case
 * can act in one Run, send messages, and assert in a later Run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/java/JavaRegistry.h"
#include "engine/lua/LuaRuntime.h"
#include "platform_sdk/tests/JxSdkWorld.h"

namespace {

using engine::JavaRegistry;
using engine::JavaValue;
using engine::lua::LuaRuntime;
using engine::lua::LuaRuntimeOptions;
using jx_test::JxSDK;

// The scripts' side of the SDK, over the device adapter and the Java stand-in.
class ScriptSdk : public jx_test::JxSdkWorld {
protected:
    ScriptSdk() : JxSdkWorld(true) {}
    void SetUp() override {
        // The base registers the SDK's script types, so this has to come before the runtime is
        // created.
        JxSdkWorld::SetUp();
        LuaRuntimeOptions options;
        options.hooks.error = [this](std::string_view message) { errors.emplace_back(message); };
        runtime = std::make_unique<LuaRuntime>(std::move(options));
    }
    void TearDown() override {
        // The error hook writes into this fixture, and errors is declared after runtime, so it
        // would be destroyed first. Dropping the runtime here keeps the hook's target alive for as
        // long as the hook is.
        runtime.reset();
        JxSdkWorld::TearDown();
    }
    bool Run(std::string_view code) {
        const bool ok = runtime->DoString(code, "=test");
        // Reports whatever the hook gathered since the last Run, including between chunks, then
        // clears it so that no message fails the test twice.
        for (const std::string& e : errors) ADD_FAILURE() << e;
        errors.clear();
        return ok;
    }
    template <class T>
    std::optional<T> Global(std::string_view name) {
        // Sees globals, not a chunk's locals. A missing value gives an empty optional, which
        // compares unequal to the expected one, so the check fails without a dereference.
        return runtime->GetTable("_G").Get<T>(name);
    }

    std::unique_ptr<LuaRuntime> runtime;
    std::vector<std::string> errors;
};

TEST_F(ScriptSdk, AScriptInitsPaysAndHearsItsStatuses) {
    ASSERT_TRUE(Run(R"(
        local I = Jx.SDK.Interface
        Status = I.JxSDKCompletionStatus
        heard = {}
        I.JxSDK.Instance:InitSDK(function(status, message)
            heard[#heard + 1] = { status = status, message = message,
                                  order = I.JxSDK.Instance:getCurrentOrderId() }
        end)
        I.JxSDK.Instance:Pay(3, "sdk-9", "4242", 30.0, "Gold", "x", "p", "s1", "r1", "cb")
        order = I.JxSDK.Instance:getCurrentOrderId()
        currency = I.JxSDK.Instance:GetCurrency()
        ok, err = pcall(function() I.JxSDK.Instance:Pay(3, "sdk-9", "4x", 1, "n", "e", "p", "s", "r", "u") end)
    )"));
    EXPECT_EQ(Global<double>("order"), 4242);
    EXPECT_EQ(Global<std::string>("currency"), "TWD");
    EXPECT_EQ(Global<bool>("ok"), false);
    // The order id "4x" is not a number, so Pay raises an error naming cpOrderid. The single
    // recorded pay call below shows that it stopped before reaching Java.
    EXPECT_NE(Global<std::string>("err").value_or("").find("cpOrderid"), std::string::npos);
    EXPECT_EQ(JavaRegistry::CallsTo("initSDK").size(), 1u);
    const auto pays = JavaRegistry::CallsTo("pay");
    ASSERT_EQ(pays.size(), 1u);
    // The types change on the way: product 3 arrives as the text "3", the price 30.0 as the
    // integer 30.
    EXPECT_EQ(pays[0].args[0], JavaValue("3"));
    EXPECT_EQ(pays[0].args[1], JavaValue(30));

    Native("OnInitSuccess");
    Native("OnPayFail", "declined");
    // The failed payment's callback can still read order 4242, yet the id is 0 afterwards, so it
    // is cleared after delivery and not before. LuaReady then produces a third status, 0.
    ASSERT_TRUE(Run(R"(
        assert(#heard == 2, "two statuses, got " .. #heard)
        assert(heard[1].status == Status.JX_SDK_INITSTATUS_INIT_SUCCESS and heard[1].message == nil)
        assert(heard[2].status == Status.JX_SDK_PAYSTATUS_PAY_FAIL and heard[2].order == 4242)
        assert(Jx.SDK.Interface.JxSDK.Instance:getCurrentOrderId() == 0)
        assert(Jx.SDK.Interface.JxSDK.hasInit == true)
        Jx.SDK.Interface.JxSDKLuaTrap.LuaReady()
        assert(#heard == 3 and heard[3].status == 0)
    )"));
}

TEST_F(ScriptSdk, ScriptsBuildRolesAndReachTheResultHandlers) {
    ASSERT_TRUE(Run(R"(
        local I = Jx.SDK.Interface
        local role = I.RoleInfo()
        role.roleId = "r-7"
        role.serverId = 12
        role.power = 123456789012
        role.ext = "own"
        I.JxSDK.Instance:Submit(role, 4, "enterGame", "detail")
        I.JxSDK.Instance:Submit(320, nil)
        dict = role:ToDict()
        statuses = {}
        I.JxSDK.Instance:SetCompletionDelegate(function(status, message) statuses[#statuses + 1] = message or "nil" end)
        I.JxSDK.PlatformLoginCompletion(I.PlatformSDKLoginStatus.PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS, "{}")
        I.JxSDK.PlatfromAdReward("gold")
        I.JxSDK.PlatfromCurrencyCallback('{"TWD":"NT$"}')
        symbol = I.JxSDK.Instance:GetValueFromCurrency("TWD")
        local result = I.LoginResult()
        result.userId = "scripted"
        I.JxSDK.GetLoginResult = result
        userId = I.JxSDK.GetLoginResult.userId
    )"));
    const auto submits = JavaRegistry::CallsTo("submit");
    ASSERT_EQ(submits.size(), 2u);
    const auto entries = JavaRegistry::MapEntries(submits[0].args[2].AsObject());
    ASSERT_EQ(entries.size(), 18u);
    EXPECT_EQ(entries[0], (std::pair<JavaValue, JavaValue>{"roleId", "r-7"}));
    // 123456789012 does not fit in 32 bits and travels as decimal text.
    EXPECT_EQ(entries[12], (std::pair<JavaValue, JavaValue>{"power", "123456789012"}));
    // Submit's own detail replaces the role's ext in the map alone: ToDict, called afterwards,
    // still gives "own".
    EXPECT_EQ(entries[17], (std::pair<JavaValue, JavaValue>{"ext", "detail"}));
    EXPECT_EQ(submits[1].args[0], JavaValue(320));
    // A nil role is sent as an empty map.
    EXPECT_TRUE(JavaRegistry::MapEntries(submits[1].args[2].AsObject()).empty());
    ASSERT_TRUE(Run(R"(
        assert(dict.serverId == 12 and dict.roleId == "r-7" and dict.ext == "own")
        assert(statuses[1] == "{}" and statuses[2] == "gold", table.concat(statuses, ","))
        assert(symbol == "NT$")
        assert(userId == "scripted")
    )"));
    EXPECT_EQ(JxSDK::GetLoginResult().userId, "scripted");
}

}  // namespace
