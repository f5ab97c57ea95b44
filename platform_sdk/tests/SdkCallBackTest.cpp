/*
 * Drives the path from native messages to the two script functions: a message sent to the object
 * "SdkCallBack" waits until a frame step, then the receiver component hands its text to the
 * function registered for it. The receiver and the registered pair are process-wide, so the
 * fixture cleans up on both sides of a case. A Script object plays the scripts' part and records
 * texts and releases. Creating the receiver and registering the functions are separate steps that
 * may come in either order; the cases that expect a delivery by message do both before sending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceAndroid.h"
#include "platform_sdk/Sdk/SdkCallBack.h"
#include "platform_sdk/Sdk/SdkInterface.h"

namespace {

using engine::GameObject;
using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using Qy::ScriptCallback;
using Qy::SdkCallBack;

// What the scripts' two functions heard, and how often the bridge let go of them.
struct Script {
    // Texts in order of arrival. The cases compare whole vectors, so a second delivery fails as
    // surely as a missing one.
    std::vector<std::string> user, iap;
    // Shared by both functions: letting go of a full pair counts 2, of a single function 1.
    int released = 0;

    // Both callables capture this, so the Script has to outlive the registration; the second one
    // runs when the function is let go and would otherwise write into a dead object.
    ScriptCallback User() {
        return ScriptCallback([this](const std::string& text) { user.push_back(text); }, [this] { ++released; });
    }
    ScriptCallback Iap() {
        return ScriptCallback([this](const std::string& text) { iap.push_back(text); }, [this] { ++released; });
    }
};

struct CallBack : ::testing::Test {
    // TearDown runs before either member is destroyed, so the release callables it triggers still
    // find the engine and script alive.
    engine::testing::Harness h;
    Script script;

    void SetUp() override {
        SdkCallBack::Register();
        Clean();
    }
    void TearDown() override { Clean(); }

    static void Clean() {
        SdkCallBack::UnregisterLuaCallback();
        Qy::SdkInterface::DestroyInstance();
        JavaRegistry::Reset();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
    }

    // Zero stands for a missing object as well as for an object without the receiver, so a case
    // that must tell them apart looks up the object itself.
    static size_t Receivers() {
        GameObject* go = GameObject::Find("SdkCallBack");
        return go ? go->GetComponents<SdkCallBack>().size() : 0;
    }
};

TEST_F(CallBack, InitMakesOneReceiverThatSurvivesSceneChanges) {
    EXPECT_EQ(GameObject::Find("SdkCallBack"), nullptr);
    Qy::SdkInterface::Instance()->Init();
    ASSERT_EQ(Receivers(), 1u);
    EXPECT_TRUE(GameObject::Find("SdkCallBack")->KeepAcrossScenes());
    SdkCallBack::InitCallback();
    EXPECT_EQ(Receivers(), 1u);
    h.GetEngine().ClearScene();
    h.Step();
    EXPECT_EQ(Receivers(), 1u);
}

TEST_F(CallBack, AnExistingObjectOfThatNameGetsTheReceiver) {
    // Created bare, so InitCallback has to add the receiver to this object; comparing the pointers
    // shows that it is still the one found by that name.
    GameObject* scene = GameObject::Create("SdkCallBack");
    SdkCallBack::InitCallback();
    EXPECT_EQ(GameObject::Find("SdkCallBack"), scene);
    EXPECT_EQ(Receivers(), 1u);
}

TEST_F(CallBack, NativeMessagesReachEachScriptFunctionOnceAtTheNextFrame) {
    SdkCallBack::InitCallback();
    SdkCallBack::InitCallback();  // the scripts may init twice; answers still arrive once
    SdkCallBack::RegisterLuaCallback(script.User(), script.Iap());
    engine::SendMessage("SdkCallBack", "UserExternalCall", "{\"type\":\"login\"}");
    engine::SendMessage("SdkCallBack", "IAPExternalCall", "{\"order\":\"o1\"}");
    // Sending only queues the text, so the function does not run inside the sending call.
    EXPECT_TRUE(script.user.empty());
    h.Step();
    EXPECT_EQ(script.user, std::vector<std::string>{"{\"type\":\"login\"}"});
    EXPECT_EQ(script.iap, std::vector<std::string>{"{\"order\":\"o1\"}"});
}

TEST_F(CallBack, AJavaAnswerTravelsBackThroughTheReceiver) {
    // The Java method returns nothing useful; its answer is a message of its own, so "bindPhone"
    // comes back as "done:bindPhone" only at the step.
    JavaRegistry::DefineClass(Qy::SdkInterfaceAndroid::JavaBridgeClass).Method("DoAction", [](const JavaCall& call) {
        engine::SendMessage("SdkCallBack", "UserExternalCall", "done:" + call.Arg(0).AsString());
        return JavaValue();
    });
    Qy::SdkInterface::Instance()->Init();
    SdkCallBack::RegisterLuaCallback(script.User(), nullptr);
    Qy::SdkInterface::Instance()->DoAction("bindPhone", "{}");
    h.Step();
    EXPECT_EQ(script.user, std::vector<std::string>{"done:bindPhone"});
}

TEST_F(CallBack, MessagesAfterUnregisteringAreIgnoredAndTheFunctionsReleased) {
    SdkCallBack::InitCallback();
    SdkCallBack::RegisterLuaCallback(script.User(), script.Iap());
    SdkCallBack::UnregisterLuaCallback();
    // Letting go happens inside the unregister call, with no frame in between.
    EXPECT_EQ(script.released, 2);
    engine::SendMessage("SdkCallBack", "IAPExternalCall", "late");
    engine::SendMessage("SdkCallBack", "UserExternalCall", "late");
    h.Step();
    EXPECT_TRUE(script.iap.empty());
    EXPECT_TRUE(script.user.empty());
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
}

TEST_F(CallBack, RegisteringAgainReleasesTheFunctionsHeldBefore) {
    Script second;
    SdkCallBack::RegisterLuaCallback(script.User(), script.Iap());
    SdkCallBack::RegisterLuaCallback(second.User(), nullptr);
    // Both old functions go, although the new pair fills only one of the two places.
    EXPECT_EQ(script.released, 2);
    SdkCallBack::InitCallback();
    engine::SendMessage("SdkCallBack", "UserExternalCall", "a");
    engine::SendMessage("SdkCallBack", "IAPExternalCall", "b");  // no in-app-purchase function: nothing
    h.Step();
    EXPECT_TRUE(script.user.empty());
    EXPECT_EQ(second.user, std::vector<std::string>{"a"});
    SdkCallBack::UnregisterLuaCallback();  // before `second` goes
    EXPECT_EQ(second.released, 1);
}

TEST_F(CallBack, AFunctionMayUnregisterItselfWhileItRuns) {
    int calls = 0;
    SdkCallBack::RegisterLuaCallback(ScriptCallback([&](const std::string& text) {
                                         ++calls;
                                         // This drops the bridge's hold on the function that is
                                         // running. The text is read afterwards, so the argument
                                         // must stay valid until the call returns.
                                         SdkCallBack::UnregisterLuaCallback();
                                         EXPECT_EQ(text, "once");
                                     }),
                                     nullptr);
    SdkCallBack::InitCallback();
    engine::SendMessage("SdkCallBack", "UserExternalCall", "once");
    // Both messages are queued before the step, so "twice" comes up for delivery when the function
    // is already gone.
    engine::SendMessage("SdkCallBack", "UserExternalCall", "twice");
    h.Step();
    EXPECT_EQ(calls, 1);
}

TEST_F(CallBack, TheMiniGameAnswerIsACodeAndMessageText) {
    SdkCallBack::WxExternalCall(0, "ok");  // no function yet: only the log line
    SdkCallBack::RegisterLuaCallback(script.User(), script.Iap());
    // Called directly: this case has neither a receiver nor a frame step, and the user function
    // still hears the text at once.
    SdkCallBack::WxExternalCall(0, "ok");
    SdkCallBack::WxExternalCall(-3, "分享取消");
    EXPECT_EQ(script.user, (std::vector<std::string>{"code=0&msg=ok", "code=-3&msg=分享取消"}));
    EXPECT_TRUE(script.iap.empty());
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "WXSDK 收到wx回调：code=0&msg=ok"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "WXSDK 收到wx回调：code=-3&msg=分享取消"));
}

}  // namespace
