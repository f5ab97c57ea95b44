#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/tests/CallWorld.h"

namespace {

using engine::AndroidJavaException;
using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using engine::LogType;
using tq_test::Heard;
using tq_test::Sdk;
using tq_test::Text;
using TQSDK::TQParam;
using TQSDK::TQSDKApi;
using TQSDK::TQSDKClient;

constexpr const char* kReceiverName = "TQBackObj:TQSDK.TQSDKClient";
constexpr const char* kJavaClass = engine::kTQSDKEngineClass;

class AndroidClient : public tq_test::CallWorld {
protected:
    size_t ObjectsNamed(const std::string& name) const {
        size_t count = 0;
        for (const engine::GameObject* object : h->GetEngine().Roots()) count += object->Name() == name;
        return count;
    }

    // The engine side's error lines.
    std::vector<std::string> Errors() const {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h->Console().Entries()) {
            if (entry.type == LogType::Error) lines.push_back(entry.message);
        }
        return lines;
    }
};

TEST_F(AndroidClient, TheFacadesFirstCallMakesOneReceiverAndTellsJavaWhereToAnswer) {
    // Calls that need no answer leave the receiver alone.
    TQSDKApi<TQSDKClient>::invoke("login", Recorder());
    EXPECT_EQ(ObjectsNamed(kReceiverName), 0u);
    EXPECT_TRUE(JavaRegistry::CallsTo("setCallbackDefault").empty());
    EXPECT_FALSE(Sdk::hasInit);

    Sdk::invoke("login", nullptr, Recorder());
    Sdk::invoke("pay", nullptr, Recorder());
    EXPECT_TRUE(Sdk::hasInit);
    EXPECT_EQ(ObjectsNamed(kReceiverName), 1u);
    const auto calls = JavaRegistry::CallsTo("setCallbackDefault");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, kJavaClass);
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{"OnCallbackTQ", kReceiverName}));
    ASSERT_TRUE(Sdk::TQCallbackHolder::Instance);
    EXPECT_EQ(Sdk::TQCallbackHolder::Instance->GetGameObject(), engine::GameObject::Find(kReceiverName));
    EXPECT_TRUE(engine::GameObject::Find(kReceiverName)->KeepAcrossScenes());
    EXPECT_EQ(JavaInvokes().size(), 3u);
}

TEST_F(AndroidClient, TheNativeSidesAnswerReachesTheCallbackOnTheMainThreadAtTheNextFrame) {
    // The phone's side: remembers where to answer, and answers every call from a thread of its own.
    struct Target {
        std::string method, object;
    };
    auto target = std::make_shared<Target>();
    JavaRegistry::DefineClass(kJavaClass)
        .StaticMethod("setCallbackDefault", "(Ljava/lang/String;Ljava/lang/String;)Z",
                      [target](const JavaCall& call) {
                          *target = {call.Arg(0).AsString(), call.Arg(1).AsString()};
                          return JavaValue(true);
                      })
        .StaticMethod(
            "invoke", "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;", [target](const JavaCall& call) {
                const TQParam param(call.Arg(1).AsString());
                const std::string answer = R"({"_id_":")" + param.get("_id_").value_or("") +
                                           R"(","code":1,"msg":"ok","_api_":")" + call.Arg(0).AsString() + R"("})";
                std::thread native([&] { engine::SendMessage(target->object, target->method, answer); });
                native.join();
                return JavaValue("queued");
            });

    std::vector<std::thread::id> threads;
    const auto result = Sdk::invoke("login", nullptr, [&](int32_t code, const Text& msg, const Text& data) {
        heard.push_back({code, msg, data});
        threads.push_back(std::this_thread::get_id());
    });
    EXPECT_EQ(result, "queued");
    EXPECT_TRUE(heard.empty());

    h->Step();
    EXPECT_EQ(heard, (std::vector<Heard>{Heard{1, "ok", std::nullopt}}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    h->Step(1.0f / 60, 3);
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(Sdk::Invoker().BackCount(), 0u);
}

TEST_F(AndroidClient, TheDefaultJavaSideAnswersNeutrally) {
    TQSDKClient client;
    EXPECT_TRUE(client.HasJavaClass());
    EXPECT_EQ(client.invoke("login", "{}"), std::nullopt);
    EXPECT_FALSE(client.isSupport("login"));
    EXPECT_TRUE(client.setCallbackDefault("OnCallbackTQ", kReceiverName));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AndroidClient, TheSettingNamesTheJavaClassAndItsAnswersPassUnchanged) {
    Configure({{"TQSDKJavaClass", "com.other.Bridge"}});
    JavaRegistry::DefineClass("com.other.Bridge")
        .StaticMethod("invoke", [](const JavaCall& call) { return JavaValue("sync:" + call.Arg(1).AsString()); })
        .StaticMethod("isSupport", [](const JavaCall& call) { return JavaValue(call.Arg(0).AsString() == "pay"); });
    EXPECT_EQ(Sdk::invoke("getPlatformInfo", Param(R"({"a":"1"})")), R"(sync:{"a":"1"})");
    EXPECT_TRUE(Sdk::isSupport("pay"));
    EXPECT_FALSE(Sdk::isSupport("login"));
    EXPECT_TRUE(JavaRegistry::CallsTo("invoke").at(0).className == "com.other.Bridge");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AndroidClient, AMissingJavaClassIsOneErrorAndEveryCallGivesNothing) {
    for (const bool bySetting : {false, true}) {
        SCOPED_TRACE(bySetting ? "a missing class named by the setting" : "the default class removed");
        h->Console().Clear();
        const std::string className = bySetting ? "com.missing.Bridge" : kJavaClass;
        if (bySetting) {
            JavaRegistry::Reset();
            Configure({{"TQSDKJavaClass", className}});
        } else {
            JavaRegistry::RemoveClass(className);
        }
        TQSDKClient client;
        EXPECT_FALSE(client.HasJavaClass());
        EXPECT_EQ(client.invoke("login", "{}"), std::nullopt);
        EXPECT_FALSE(client.isSupport("login"));
        EXPECT_FALSE(client.setCallbackDefault("OnCallbackTQ", kReceiverName));
        const auto errors = Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("tqsdk-vesk: 调用SDK失败", 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(className + "\njava.lang.ClassNotFoundException"), std::string::npos) << errors[0];
    }
}

TEST_F(AndroidClient, JavaExceptionsAreLoggedAndGiveNoneOrFalse) {
    const auto fail = [](const JavaCall&) -> JavaValue {
        throw AndroidJavaException("java.lang.IllegalStateException: sdk not ready");
    };
    JavaRegistry::DefineClass(kJavaClass)
        .StaticMethod("invoke", fail)
        .StaticMethod("isSupport", fail)
        .StaticMethod("setCallbackDefault", fail);
    TQSDKClient client;
    EXPECT_EQ(client.invoke("login", "{}"), std::nullopt);
    EXPECT_FALSE(client.isSupport("login"));
    EXPECT_FALSE(client.setCallbackDefault("OnCallbackTQ", kReceiverName));

    const auto errors = Errors();
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& line : errors) {
        EXPECT_EQ(line.rfind("tqsdk-vesk: 调用SDK失败", 0), 0u) << line;
        EXPECT_NE(line.find("java.lang.IllegalStateException: sdk not ready"), std::string::npos) << line;
    }
    EXPECT_NE(errors[0].find("invoke(login,...)"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("isSupport(login)"), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("setCallbackDefault"), std::string::npos) << errors[2];

    // An answer of the wrong kind is a failure too, not a crash.
    JavaRegistry::DefineClass(kJavaClass).StaticMethod("invoke", [](const JavaCall&) { return JavaValue(7); });
    EXPECT_EQ(client.invoke("login", "{}"), std::nullopt);
    EXPECT_EQ(Errors().size(), 4u);
}

}  // namespace
