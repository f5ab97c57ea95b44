/*
 * Checks the bridge that carries commands to the Java side, with a scripted registry playing Java.
 * A command goes from the shared instance to a Java object that is fetched on the first call and
 * then kept by that bridge; the registry records the Java calls and the console the log lines, and
 * the cases compare both. Failures come in two kinds: an exception while fetching the object
 * reaches the caller, while a failure in the call itself is logged and gives a neutral value. The
 * remaining cases cover the branches that do no Java work and the channel id hook.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/java/JavaRegistry.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "net/Net/ChannelIdHook.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceAndroid.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceDefault.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceIOS.h"
#include "platform_sdk/Sdk/Case/SdkInterfaceWebGL.h"
#include "platform_sdk/Sdk/NotImplementedException.h"
#include "platform_sdk/Sdk/SdkCallBack.h"
#include "platform_sdk/Sdk/SdkInterface.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using engine::AndroidJavaException;
using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using engine::LogType;
using Qy::SdkInterface;

// Taken from the bridge itself, so the classes defined here are the ones it looks up.
constexpr const char* kUser = Qy::SdkInterfaceAndroid::JavaBridgeClass;

// The bridge, the Java side and the log are process-wide: every case starts without a bridge, with
// the default Java side and fresh log masks, and leaves them so.
struct Bridge : ::testing::Test {
    // Built before SetUp and destroyed after TearDown, so Clean has a live engine on both sides of
    // a case.
    std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>();

    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }

    static void Clean() {
        SdkInterface::DestroyInstance();
        JavaRegistry::Reset();
        // A hook left installed would answer in a later case, and the channel id case relies on
        // starting without one.
        Qy::ChannelIdHook::Install(nullptr);
        GLog::InitLog();
    }

    // The engine-console entries of one type whose text has `part`.
    std::vector<std::string> Lines(LogType type, const std::string& part) const {
        // The type has to match, but the text may hold more than `part`, such as a prefix or a
        // stack, so the size of the result is the number of matching entries.
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h->Console().Entries()) {
            if (entry.type == type && entry.message.find(part) != std::string::npos) lines.push_back(entry.message);
        }
        return lines;
    }

    // The Java calls as text, in the order they were made. Releases of class handles are entries
    // too, which lets the cases check handle lifetimes.
    static std::vector<std::string> JavaLog() {
        std::vector<std::string> lines;
        for (const engine::JavaCallRecord& record : JavaRegistry::Calls()) lines.push_back(record.ToString());
        return lines;
    }
};

TEST_F(Bridge, TheAndroidBranchIsAlwaysTheOneCreatedAndKeptUntilDestroyed) {
    // Holding `first` past the destroy keeps its memory in use, so the next bridge cannot get the
    // same address and the last comparison means something.
    const std::shared_ptr<SdkInterface> first = SdkInterface::Instance();
    EXPECT_NE(dynamic_cast<Qy::SdkInterfaceAndroid*>(first.get()), nullptr);
    EXPECT_EQ(SdkInterface::Instance(), first);
    SdkInterface::DestroyInstance();
    EXPECT_NE(SdkInterface::Instance(), first);
}

TEST_F(Bridge, EachCommandIsACallOfTheClientUserObjectWithItsLogLine) {
    // GetString picks its answer by the first argument, with the last value here for anything not
    // in the table; GetInt and GetBool answer the same whatever they are asked.
    JavaRegistry::DefineClass(kUser)
        .AnswerByFirstArg("GetString", {{"GetGameId", "101"}}, "")
        .Answer("GetInt", 42)
        .Answer("GetBool", true);
    const std::shared_ptr<SdkInterface> sdk = SdkInterface::Instance();
    sdk->DoAction("InstallAPK", "/sdcard/new.apk");
    EXPECT_EQ(sdk->GetString("GetGameId", ""), "101");
    EXPECT_EQ(sdk->GetInt("level", "{\"a\":1}"), 42);
    EXPECT_TRUE(sdk->GetBool("ready", ""));

    // The Java object is fetched once, with its class handle released, and then only called.
    const std::string user = std::string(kUser) + "#1";
    // Six entries for four commands: the fetch and the release appear once, ahead of the first
    // command. Comparing the whole list fixes the order as well, and quotes inside an argument are
    // recorded escaped.
    const std::vector<std::string> calls = {
        std::string(kUser) + ".getInstance()",
        std::string("release ") + kUser,
        user + ".DoAction(\"InstallAPK\", \"/sdcard/new.apk\")",
        user + ".GetString(\"GetGameId\", \"\")",
        user + ".GetInt(\"level\", \"{\\\"a\\\":1}\")",
        user + ".GetBool(\"ready\", \"\")",
    };
    EXPECT_EQ(JavaLog(), calls);

    // This line differs from those of the typed calls, with two spaces after "call" and no "T:"
    // part, so it cannot join the loop below.
    EXPECT_EQ(Lines(LogType::Log,
                    "==========>>>call  ExcJavaFunction:DoAction, callType:InstallAPK,jsonStr "
                    ":/sdcard/new.apk")
                  .size(),
              1u);
    for (const char* line : {"==========>>>call ExcJavaFunction T:GetString, callType:GetGameId,jsonStr :",
                             "==========>>>call ExcJavaFunction T:GetInt, callType:level,jsonStr :{\"a\":1}",
                             "==========>>>call ExcJavaFunction T:GetBool, callType:ready,jsonStr :"}) {
        EXPECT_EQ(Lines(LogType::Log, line).size(), 1u) << line;
    }
    EXPECT_EQ(h->Console().Count(LogType::Error), 0u);
}

TEST_F(Bridge, AJavaFailureInsideACallGivesTheDefaultAndOneErrorLine) {
    // Defining the class again has to add to it rather than replace it, since all four methods
    // must fail in the checks below.
    for (const char* method : {"DoAction", "GetInt", "GetBool", "GetString"}) {
        JavaRegistry::DefineClass(kUser).Method(method, [](const JavaCall& call) -> JavaValue {
            throw AndroidJavaException("java.lang.IllegalStateException: " + call.method + " failed");
        });
    }
    const std::shared_ptr<SdkInterface> sdk = SdkInterface::Instance();
    // Pairs a method name with a check of its neutral value. DoAction returns nothing, so its
    // check yields true through the comma operator, and what counts for it is that no exception
    // escapes and one error is logged.
    struct Case {
        const char* method;
        std::function<bool()> returnsDefault;
    };
    const std::vector<Case> cases = {
        {"GetString", [&] { return sdk->GetString("GetGameId", "") == ""; }},
        {"GetInt", [&] { return sdk->GetInt("level", "") == 0; }},
        {"GetBool", [&] { return !sdk->GetBool("ready", ""); }},
        {"DoAction", [&] { return (sdk->DoAction("login", "{}"), true); }},
    };
    for (const Case& c : cases) {
        // Emptied for each method, so the count of 1 below belongs to this call alone.
        h->Console().Clear();
        EXPECT_TRUE(c.returnsDefault()) << c.method;
        const std::string message = std::string("java.lang.IllegalStateException: ") + c.method + " failed";
        EXPECT_EQ(h->Console().Count(LogType::Error), 1u) << c.method;
        const std::vector<std::string> errors = Lines(LogType::Error, message);
        // An assertion that stops the case, because front() on an empty vector below would be
        // undefined.
        ASSERT_EQ(errors.size(), 1u) << c.method;
        EXPECT_NE(errors.front().find("[Error]"), std::string::npos);
        // The line carries the native stack.
        EXPECT_NE(errors.front().find("    (at "), std::string::npos) << errors.front();
    }
}

TEST_F(Bridge, AnAnswerOfTheWrongKindIsAFailureToo) {
    // An int where text is due: the failed conversion is handled like an exception from Java, so
    // the caller gets the neutral value and not "7".
    JavaRegistry::DefineClass(kUser).Method("GetString", [](const JavaCall&) { return JavaValue(7); });
    EXPECT_EQ(SdkInterface::Instance()->GetString("GetGameId", ""), "");
    EXPECT_EQ(Lines(LogType::Error, "java.lang.ClassCastException: GetString answered int").size(), 1u);
}

TEST_F(Bridge, FailingToObtainTheJavaObjectIsRaisedAndRetriedOnTheNextCall) {
    // With the class gone the fetch itself fails, before there is an object to call. The second
    // throw shows that the first failure was not remembered as a finished fetch.
    JavaRegistry::RemoveClass(kUser);
    const std::shared_ptr<SdkInterface> sdk = SdkInterface::Instance();
    EXPECT_THROW(sdk->GetString("GetGameId", ""), AndroidJavaException);
    EXPECT_THROW(sdk->DoAction("login", ""), AndroidJavaException);

    // The same bridge is kept while the Java side changes under it, so the missing class, the
    // throwing getInstance and the working class are all met by one fetch state.
    JavaRegistry::Reset();
    JavaRegistry::DefineClass(kUser).StaticMethod("getInstance", [](const JavaCall&) -> JavaValue {
        throw AndroidJavaException("java.lang.ExceptionInInitializerError");
    });
    EXPECT_THROW(sdk->GetInt("a", ""), AndroidJavaException);
    // The class handle is released on the way out.
    const std::vector<std::string> calls = {std::string(kUser) + ".getInstance()", std::string("release ") + kUser};
    EXPECT_EQ(JavaLog(), calls);
    // A failure that is thrown is left to the caller and not logged as well.
    EXPECT_EQ(h->Console().Count(LogType::Error), 0u);

    JavaRegistry::Reset();
    JavaRegistry::DefineClass(kUser).Answer("GetInt", 3);
    // After three failed attempts the same bridge fetches the object and gets its answer, so no
    // failure is final.
    EXPECT_EQ(sdk->GetInt("a", ""), 3);
}

TEST_F(Bridge, ANullJavaInstanceIsAFailureInsideTheCall) {
    // getInstance returns normally here, only with null. The trouble shows when a method is called
    // on that null, so it is logged and answered neutrally instead of thrown as in the case above.
    JavaRegistry::DefineClass(kUser).StaticMethod("getInstance", [](const JavaCall&) { return JavaValue(); });
    EXPECT_EQ(SdkInterface::Instance()->GetString("GetGameId", ""), "");
    EXPECT_EQ(h->Console().Count(LogType::Error), 1u);
}

TEST_F(Bridge, ANewBridgeObtainsTheJavaObjectAgain) {
    const std::shared_ptr<SdkInterface> old = SdkInterface::Instance();
    old->GetString("a", "");
    old->GetString("b", "");
    // Two commands share one fetch.
    EXPECT_EQ(JavaRegistry::CallsTo("getInstance").size(), 1u);
    SdkInterface::DestroyInstance();
    SdkInterface::Instance()->GetString("c", "");
    EXPECT_EQ(JavaRegistry::CallsTo("getInstance").size(), 2u);
    // A holder of the old bridge still has a working one.
    old->GetString("d", "");
    EXPECT_EQ(JavaRegistry::CallsTo("getInstance").size(), 2u);
    // "a", "b" and "d" went through the old bridge and "c" through the new one. The fetches stay
    // at 2 because each bridge keeps its own Java object.
    EXPECT_EQ(JavaRegistry::CallsTo("GetString").size(), 4u);
}

TEST_F(Bridge, DoActionAsynIsNotImplementedInAnyBranch) {
    // Built directly, since Instance() hands out only the Android branch in these cases.
    std::vector<std::unique_ptr<SdkInterface>> branches;
    branches.push_back(std::make_unique<Qy::SdkInterfaceAndroid>());
    branches.push_back(std::make_unique<Qy::SdkInterfaceIOS>());
    branches.push_back(std::make_unique<Qy::SdkInterfaceDefault>());
    branches.push_back(std::make_unique<Qy::SdkInterfaceWebGL>());
    for (const auto& branch : branches) {
        int calls = 0, releases = 0;
        Qy::ScriptCallback callback([&](const std::string&) { ++calls; }, [&] { ++releases; });
        // The local callback is still in scope when the counters are read, so the one release must
        // come from the moved-in function being dropped as the exception leaves, not from the end
        // of this block.
        EXPECT_THROW(branch->DoActionAsyn("share", "{}", std::move(callback)), Qy::NotImplementedException);
        EXPECT_EQ(calls, 0);
        EXPECT_EQ(releases, 1);  // the script function is not kept
    }
    EXPECT_TRUE(JavaRegistry::Calls().empty());
}

TEST_F(Bridge, TheInertBranchesAnswerNeutrallyAndOnlyIOSLogs) {
    Qy::SdkInterfaceIOS ios;
    ios.DoAction("login", "{\"a\":1}");
    // The second argument is the command's text and not a fallback: "x" does not come back.
    EXPECT_EQ(ios.GetString("GetGameId", "x"), "");
    EXPECT_EQ(ios.GetInt("a", ""), 0);
    EXPECT_FALSE(ios.GetBool("a", ""));
    EXPECT_EQ(Lines(LogType::Log, "==========>>>call DoAction  callType:login,jsonStr :{\"a\":1}").size(), 1u);
    EXPECT_EQ(Lines(LogType::Log, "==========>>>call GetString  callType:GetGameId,jsonStr :x").size(), 1u);
    const std::vector<std::string> returned = Lines(LogType::Log, "==========>>>Return val:");
    // Four calls, but one line about a returned value.
    ASSERT_EQ(returned.size(), 1u);
    // Cut at the first "-==========" so that whatever the logger puts in front does not matter;
    // the rest has to match to the newline.
    EXPECT_EQ(returned.front().substr(returned.front().find("-==========")), "-==========>>>Return val:\n");

    // Drops the iOS lines, so the empty console at the end speaks for the other two branches.
    h->Console().Clear();
    Qy::SdkInterfaceDefault other;
    Qy::SdkInterfaceWebGL web;
    for (SdkInterface* branch : std::vector<SdkInterface*>{&other, &web}) {
        branch->DoAction("login", "");
        EXPECT_EQ(branch->GetString("GetGameId", ""), "");
        EXPECT_EQ(branch->GetInt("a", ""), 0);
        EXPECT_FALSE(branch->GetBool("a", ""));
    }
    EXPECT_TRUE(h->Console().Entries().empty());
    EXPECT_TRUE(JavaRegistry::Calls().empty());
}

TEST_F(Bridge, TheHttpUtilitysChannelIdIsTheGameIdOfTheBridge) {
    EXPECT_EQ(Qy::ChannelIdHook::Get(), "");
    // The id is looked up at each Get and not here: the Java answer "2041" is defined only after
    // this line.
    SdkInterface::Install();
    JavaRegistry::DefineClass(kUser).AnswerByFirstArg("GetString", {{"GetGameId", "2041"}}, "other");
    EXPECT_EQ(Qy::ChannelIdHook::Get(), "2041");
    // It follows the current bridge.
    SdkInterface::DestroyInstance();
    // Nothing here calls Instance() after the destroy; asking the hook is enough to bring up a new
    // bridge and reach the new answer.
    JavaRegistry::DefineClass(kUser).AnswerByFirstArg("GetString", {{"GetGameId", "2042"}}, "other");
    EXPECT_EQ(Qy::ChannelIdHook::Get(), "2042");
}

}  // namespace
