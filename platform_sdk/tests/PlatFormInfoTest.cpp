/*
 * Checks how device facts, native images and client-user queries travel from PlatFormInfo to Java
 * and back, and what callers get when Java is absent, fails or answers badly. A case scripts the
 * Java classes, calls the C++ or Lua surface, then reads the recorded Java calls and the console.
 * Two handles are kept between calls, the helper bridge and the client-user object, so a case that
 * needs a new fetch must drop the matching one first. The closing cases cover the mini-game hooks
 * and the script bindings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/TestImages.h"
#include "foundation/Comlib/GLog.h"
#include "net/Net/WebUtil.h"
#include "platform_sdk/PlatForm/DeviceScriptTypes.h"
#include "platform_sdk/PlatForm/JavaIosBridge.h"
#include "platform_sdk/PlatForm/PlatFormInfo.h"
#include "platform_sdk/Sdk/WXSdk/SdkInterfaceWXSdk.h"
#include "platform_sdk/Sdk/WXSdk/WXSdk.h"
#include "platform_sdk/Sdk/WXSdk/WxFontUtil.h"
#include "platform_sdk/Sdk/WXSdk/WxViews.h"
#include "resources/Loader/Theme/QyImageHook.h"
#include "resources/Loader/Theme/QyImageUtil.h"
#include "resources/Loader/Theme/ThemeUtils.h"

namespace {

using Assets::Plugins::Scripts::Util::JavaIosBridge;
using engine::AndroidJavaException;
using engine::JavaCall;
using engine::JavaRegistry;
using engine::JavaValue;
using engine::LogType;
using engine::RuntimePlatform;
using Json = nlohmann::ordered_json;
using Qy::PlatFormInfo;
using Qy::SystemConfig;
using Bytes = std::vector<uint8_t>;

constexpr const char* kUtil = JavaIosBridge::ClientUtilClass;
constexpr const char* kUser = PlatFormInfo::ClientUserClass;

// A Java method body that always fails. The method's name goes into the message, so a case can
// look for it in the log, as with "AndCall failed".
JavaValue Throws(const JavaCall& call) {
    throw AndroidJavaException("java.lang.RuntimeException: " + call.method + " failed");
}

// The Java side, the bridges' handles, the theme and the log are process-wide: every case starts
// on an Android phone with the default Java side and none of them held, and leaves them so.
class Device : public ::testing::Test {
protected:
    void SetUp() override {
        Clean();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Configure(Json::object());
    }
    void TearDown() override { Clean(); }

    // The handles are dropped before the registry is reset, so that anything their release records
    // is wiped with the rest of the call log.
    static void Clean() {
        JavaIosBridge::DestroyInstance();
        PlatFormInfo::mAndroidJavaUser = nullptr;
        JavaRegistry::Reset();
        Qy::ThemeUtils::Reset();
        Qy::QyImageHook::Install(nullptr);
    }

    static void Configure(const Json& extra) {
        Json doc = {{"AppVersion", "1"}, {"ResVersion", "1"}, {"PatchVersion", "0"}, {"ChatMuteTime", "0"}};
        // Keys in extra win over the four defaults, and new ones are added: passing AgentName
        // gives a document of five keys.
        doc.update(extra);
        SystemConfig::Init(doc.dump());
    }

    // Changes the engine's facts and nothing else. A bridge that already exists stays, so a case
    // that switches platform midway has to destroy it too.
    void SetPlatform(RuntimePlatform platform, bool editor = false) {
        h->GetEngine().GetFacts().platform = platform;
        h->GetEngine().GetFacts().isEditor = editor;
    }

    std::vector<std::string> Lines(LogType type, std::string_view part) const {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h->Console().Entries()) {
            // The type must match exactly, the text may be any part of the message. An empty part
            // therefore matches every entry of that type, which is how a case proves that no error
            // was logged.
            if (entry.type == type && entry.message.find(part) != std::string::npos) lines.push_back(entry.message);
        }
        return lines;
    }

    // Holds handle releases as well as calls, in order, so a case can check when a class handle
    // was let go.
    static std::vector<std::string> JavaLog() {
        std::vector<std::string> lines;
        for (const engine::JavaCallRecord& record : JavaRegistry::Calls()) lines.push_back(record.ToString());
        return lines;
    }

    // The texts of the first argument of every call of the method.
    static std::vector<std::string> FirstArgs(const std::string& method) {
        std::vector<std::string> args;
        for (const engine::JavaCallRecord& record : JavaRegistry::CallsTo(method)) {
            // Text arguments come out in quotes and numbers bare, which is why expectations read
            // "\"qy_image/icon.png\"" but plain "1". A call without arguments still adds an entry,
            // keeping positions in step with the calls.
            args.push_back(record.args.empty() ? "" : record.args[0].ToString());
        }
        return args;
    }

    // Created with the fixture, before SetUp, and destroyed after TearDown, so both runs of Clean
    // happen while the engine exists.
    std::unique_ptr<engine::testing::Harness> h = std::make_unique<engine::testing::Harness>();
};

// ---- the Java helper bridge

TEST_F(Device, TheBridgeFetchesTheClientUtilObjectOnceAndReleasesTheClassHandle) {
    PlatFormInfo::GetPhoneModel();
    PlatFormInfo::GetOSVersion();
    const std::vector<std::string> log = JavaLog();
    // Two queries leave four records: getInstance and the release of the class handle from the
    // first query, then one call per query. A second fetch would make it six.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0], std::string(kUtil) + ".getInstance()");
    EXPECT_EQ(log[1], std::string("release ") + kUtil);
    EXPECT_NE(log[2].find(".getPhoneModel()"), std::string::npos);
    EXPECT_NE(log[3].find(".getOSVersion()"), std::string::npos);
    // The colon in this text is the full-width character; an ASCII colon would match nothing.
    EXPECT_EQ(Lines(LogType::Log, "JavaIosBridge call method：getPhoneModel").size(), 1u);
}

TEST_F(Device, FailingToFetchTheObjectIsRaisedAndNoBridgeIsKept) {
    JavaRegistry::DefineClass(kUtil).StaticMethod("getInstance", Throws);
    EXPECT_THROW(PlatFormInfo::GetPhoneModel(), AndroidJavaException);
    // The class handle is released on the failing path too, and that release is the last thing
    // recorded.
    EXPECT_EQ(JavaLog().back(), std::string("release ") + kUtil);
    JavaRegistry::Reset();
    // With the default Java side back, the next query fetches the object again. Had the failed
    // bridge been kept, there would be no getInstance call after the reset.
    EXPECT_EQ(PlatFormInfo::GetPhoneModel(), "");
    EXPECT_EQ(JavaRegistry::CallsTo("getInstance").size(), 1u);
}

// ---- device facts

TEST_F(Device, EachFactIsTheJavaAnswer) {
    // The answers all differ, so a query wired to the wrong Java method shows up. The
    // 6'000'000'000 also fails if the value is cut to 32 bits anywhere on the way.
    JavaRegistry::DefineClass(kUtil)
        .Answer("getAvailableInternalMemorySize", int64_t{11})
        .Answer("getTotalInternalMemorySize", int64_t{22})
        .Answer("getAvailableExternalMemorySize", int64_t{33})
        .Answer("getTotalMemorySize", int64_t{6'000'000'000})
        .Answer("getAvailableMemory", int64_t{55})
        .Answer("getPhoneModel", "Pixel 7")
        .Answer("getOSVersion", "13")
        .Answer("getBatterLevel", 57);
    EXPECT_EQ(PlatFormInfo::GetAvailableInternalMemorySize(), 11);
    EXPECT_EQ(PlatFormInfo::GetTotalInternalMemorySize(), 22);
    EXPECT_EQ(PlatFormInfo::GetAvailableExternalMemorySize(), 33);
    EXPECT_EQ(PlatFormInfo::GetTotalMemorySize(), 6'000'000'000);
    EXPECT_EQ(PlatFormInfo::GetAvailableMemory(), 55);
    EXPECT_EQ(PlatFormInfo::GetPhoneModel(), "Pixel 7");
    EXPECT_EQ(PlatFormInfo::GetOSVersion(), "13");
    // Java reports a percentage and callers get a fraction: 57 becomes 0.57.
    EXPECT_FLOAT_EQ(PlatFormInfo::GetBatteryLevel(), 0.57f);
    EXPECT_EQ(PlatFormInfo::GetIdfa(), "");
    EXPECT_FALSE(PlatFormInfo::IsIphoneX());
    PlatFormInfo::RestartApp();
    EXPECT_EQ(JavaRegistry::CallsTo("restartApp").size(), 1u);
}

TEST_F(Device, OffAndroidEveryBridgeQueryLogsAndAnswersNeutrally) {
    // Java has real answers ready, so a neutral result proves that it was not asked.
    JavaRegistry::DefineClass(kUtil).Answer("getPhoneModel", "Pixel 7").Answer("getBatterLevel", 57);
    for (const RuntimePlatform platform : {RuntimePlatform::IPhonePlayer, RuntimePlatform::WindowsPlayer}) {
        SCOPED_TRACE(static_cast<int>(platform));
        JavaIosBridge::DestroyInstance();
        SetPlatform(platform);
        // Cleared for each platform, so the counts of one line below do not add up over the loop.
        h->Console().Clear();
        EXPECT_EQ(PlatFormInfo::GetTotalMemorySize(), 0);
        EXPECT_EQ(PlatFormInfo::GetAvailableMemory(), 0);
        EXPECT_EQ(PlatFormInfo::GetPhoneModel(), "");
        EXPECT_FLOAT_EQ(PlatFormInfo::GetBatteryLevel(), 0.0f);
        EXPECT_FALSE(PlatFormInfo::GetImage("qy_image/a.png"));
        PlatFormInfo::RestartApp();
        EXPECT_EQ(Lines(LogType::Log, "call app :getPhoneModel").size(), 1u);
        EXPECT_EQ(Lines(LogType::Log, "call app :restartApp").size(), 1u);
        EXPECT_TRUE(JavaLog().empty());
    }
}

TEST_F(Device, TheEditorAnswersMemoryAndBatteryItself) {
    JavaRegistry::DefineClass(kUtil).Answer("getAvailableMemory", int64_t{55}).Answer("getBatterLevel", 57);
    SetPlatform(RuntimePlatform::WindowsEditor, true);
    EXPECT_EQ(PlatFormInfo::GetAvailableMemory(), 0);
    // The editor reports a full battery, unlike the other platforms without Java, which report 0.
    EXPECT_FLOAT_EQ(PlatFormInfo::GetBatteryLevel(), 1.0f);
    EXPECT_TRUE(JavaLog().empty());
}

TEST_F(Device, ABatteryErrorGivesZeroWhileOtherJavaErrorsReachTheCaller) {
    JavaRegistry::DefineClass(kUtil)
        .Method("getBatterLevel", "()I", Throws)
        .Method("getTotalMemorySize", "()J", Throws);
    EXPECT_FLOAT_EQ(PlatFormInfo::GetBatteryLevel(), 0.0f);
    EXPECT_THROW(PlatFormInfo::GetTotalMemorySize(), AndroidJavaException);
}

TEST_F(Device, IniPlatInfoStoresThePhonesDeviceIdOrTheConfiguredOne) {
    struct Case {
        const char* phoneId;
        const char* configured;
        const char* expected;  // "" when nothing is stored
    };
    // The phone's id wins over the configured one, which is used when the phone gives none. With
    // neither, the stored id is left alone.
    const Case cases[] = {
        {"dev-9", "", "dev-9"},
        {"dev-9", "abc", "dev-9"},
        {"", "abc", "abc"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.phoneId) + "/" + c.configured);
        JavaRegistry::Reset();
        JavaIosBridge::DestroyInstance();
        // Without a configured id the key is left out of the document altogether.
        Configure(std::string(c.configured).empty() ? Json::object() : Json{{"deviceId", c.configured}});
        // These starting values make a missing write visible: "before" must survive the last row,
        // while "stale" must be cleared in every row.
        SystemConfig::deviceId = "before";
        SystemConfig::ipAddress = "";
        SystemConfig::idfa = "stale";
        // Key 1 answers with the device id and key 2 with the machine model. Both are asked in
        // that order, even when the first answer is empty.
        JavaRegistry::DefineClass(kUtil).AnswerByFirstArg("GetSystemInfo", {{"1", c.phoneId}, {"2", "SM-G9910"}}, "");
        PlatFormInfo::IniPlatInfo();
        if (*c.expected) {
            EXPECT_EQ(SystemConfig::deviceId, c.expected);
            EXPECT_EQ(SystemConfig::GetExtCfg("deviceId"), c.expected);
        } else {
            EXPECT_EQ(SystemConfig::deviceId, "before");
            EXPECT_EQ(SystemConfig::GetExtCfg("deviceId"), "");
        }
        EXPECT_EQ(SystemConfig::mMachine, "SM-G9910");
        EXPECT_EQ(FirstArgs("GetSystemInfo"), (std::vector<std::string>{"1", "2"}));
        // The address depends on the machine running the test, so it is compared with the helper's
        // own result.
        EXPECT_EQ(SystemConfig::ipAddress, Qy::WebUtil::GetLocalIp());
        EXPECT_EQ(SystemConfig::idfa, "");
    }
}

TEST_F(Device, OffAndroidIniPlatInfoOnlySetsTheAddressFacts) {
    SetPlatform(RuntimePlatform::IPhonePlayer);
    SystemConfig::deviceId = "before";
    SystemConfig::mMachine = "m";
    SystemConfig::idfa = "stale";
    PlatFormInfo::IniPlatInfo();
    // The id and the model come from Java and keep their old values here, while idfa is still
    // cleared and the address still filled in.
    EXPECT_EQ(SystemConfig::deviceId, "before");
    EXPECT_EQ(SystemConfig::mMachine, "m");
    EXPECT_EQ(SystemConfig::idfa, "");
    EXPECT_EQ(SystemConfig::ipAddress, Qy::WebUtil::GetLocalIp());
    EXPECT_TRUE(JavaLog().empty());
}

// ---- native images

Bytes TinyPng() { return engine::testing::EncodePng(3, 2, Bytes(3 * 2 * 4, 128)); }

TEST_F(Device, GetImageGivesTheBytesOrNoneWithALogLineOnAnError) {
    JavaRegistry::DefineClass(kUtil).AnswerByFirstArg("getImage", {{"qy_image/a.png", JavaValue(Bytes{1, 2, 3})}},
                                                      JavaValue());
    EXPECT_EQ(PlatFormInfo::GetImage("qy_image/a.png"), (Bytes{1, 2, 3}));
    // A null answer means there is no such image and is not logged; a thrown error gives the same
    // result plus one log line.
    EXPECT_FALSE(PlatFormInfo::GetImage("qy_image/none.png"));
    EXPECT_TRUE(Lines(LogType::Log, "has no getImage java func").empty());
    // The bridge already holds its object at this point, and the redefined method still takes
    // effect on it. The descriptor takes a String and returns a byte array.
    JavaRegistry::DefineClass(kUtil).Method("getImage", "(Ljava/lang/String;)[B", Throws);
    EXPECT_FALSE(PlatFormInfo::GetImage("qy_image/a.png"));
    EXPECT_EQ(Lines(LogType::Log, "----------> has no getImage java func").size(), 1u);
}

TEST_F(Device, GetJavaTextureFetchesTheThemedPathAndDecodesThePicture) {
    JavaRegistry::DefineClass(kUtil).Answer("getImage", JavaValue(TinyPng()));
    const std::shared_ptr<engine::Texture2D> icon = PlatFormInfo::GetJavaTexture("icon", 64, 64);
    ASSERT_TRUE(icon);
    // The size is the picture's own 3 by 2, not the 64 by 64 asked for.
    EXPECT_EQ(icon->Width(), 3);
    EXPECT_EQ(icon->Height(), 2);
    EXPECT_TRUE(PlatFormInfo::GetJavaTexture("bg.jpg", 64, 64));
    // The theme is looked up by the full path, after the folder and a default .png have been
    // added: "icon" becomes qy_image/icon.png, then qy_image/spring/icon.png. "bg.jpg" above kept
    // its own extension.
    Qy::ThemeUtils::qyImageJson = Json{{"qy_image/icon.png", "qy_image/spring/icon.png"}};
    EXPECT_TRUE(PlatFormInfo::GetJavaTexture("icon", 64, 64));
    EXPECT_EQ(FirstArgs("getImage"), (std::vector<std::string>{"\"qy_image/icon.png\"", "\"qy_image/bg.jpg\"",
                                                               "\"qy_image/spring/icon.png\""}));
}

TEST_F(Device, GetJavaTextureGivesNoneForNoBytesAndForBytesThatDoNotDecode) {
    EXPECT_FALSE(PlatFormInfo::GetJavaTexture("icon", 64, 64));
    JavaRegistry::DefineClass(kUtil).Answer("getImage", JavaValue(Bytes{'n', 'o', 'p', 'e'}));
    EXPECT_FALSE(PlatFormInfo::GetJavaTexture("icon", 64, 64));
    // Both failures give no texture, but the single warning belongs to the bytes that do not
    // decode; missing bytes add none.
    EXPECT_EQ(Lines(LogType::Warning, "--------->load icon.png fail , check plugin qy_img res").size(), 1u);
}

TEST_F(Device, InstallServesTheThemedImagesOfTheResourceLayerThroughTheBridge) {
    JavaRegistry::DefineClass(kUtil).Answer("getImage", JavaValue(TinyPng()));
    // Java could serve the picture already, yet the resource layer has no route to it until
    // Install. The one recorded getImage call comes from the second attempt.
    EXPECT_FALSE(Qy::QyImageUtil::GetQyImageTexture("icon", 8, 8));
    JavaIosBridge::Install();
    EXPECT_TRUE(Qy::QyImageUtil::GetQyImageTexture("icon", 8, 8));
    EXPECT_EQ(FirstArgs("getImage"), (std::vector<std::string>{"\"qy_image/icon.png\""}));
}

// ---- client-user queries

TEST_F(Device, ClientUserQueriesGoThroughAndCall) {
    struct Case {
        const char* initAnswer;
        bool init;
        const char* splashAnswer;
        int64_t splash;
    };
    // Each row pairs two unrelated answers. Just the exact text "true" counts as initialised, so
    // "True" and "true " do not. The splash time must be a whole number from end to end: "15 "
    // gives 0, not 15, and 9000000000 needs 64 bits.
    const Case cases[] = {
        {"true", true, "", 0},      {"True", false, "1500", 1500},
        {"", false, "abc", 0},      {"false", false, "9000000000", 9'000'000'000},
        {"true ", false, "15 ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.initAnswer) + "/" + c.splashAnswer);
        JavaRegistry::DefineClass(kUser).AnswerByFirstArg(
            "AndCall",
            {{"getIsInitSDK", c.initAnswer}, {"getGameChannelId", "77"}, {"getSplashShowTime", c.splashAnswer}}, "");
        h->Console().Clear();
        EXPECT_EQ(PlatFormInfo::GetIsInitSDK(), c.init);
        EXPECT_EQ(PlatFormInfo::GetGameChannelId(), "77");
        EXPECT_EQ(PlatFormInfo::GetSplashShowTime(), c.splash);
        // A zero from text that could not be read logs an error, a zero from an empty answer does
        // not. The test tells them apart by the text, so a row answering "0" would be wrongly
        // expected to log.
        const bool badSplash = c.splash == 0 && *c.splashAnswer;
        EXPECT_EQ(Lines(LogType::Error, "splash show time").size(), badSplash ? 1u : 0u);
    }
    const std::vector<engine::JavaCallRecord> calls = JavaRegistry::CallsTo("AndCall");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].args, (std::vector<JavaValue>{"getIsInitSDK", ""}));
    // One fetch served all the rows, as the client-user object is kept while its answers are
    // redefined.
    EXPECT_EQ(JavaRegistry::CallsTo("getInstance").size(), 1u);
}

TEST_F(Device, AFailingAndCallIsAnErrorLineAndTheDefaultButAMissingObjectIsRaised) {
    JavaRegistry::DefineClass(kUser).Method("AndCall", Throws);
    EXPECT_FALSE(PlatFormInfo::GetIsInitSDK());
    EXPECT_EQ(PlatFormInfo::GetGameChannelId(), "");
    EXPECT_EQ(PlatFormInfo::GetSplashShowTime(), 0);
    EXPECT_EQ(Lines(LogType::Error, "AndCall failed").size(), 3u);

    // The kept object would go on answering after its class is removed, so it is dropped to force
    // a new fetch. That failure reaches the caller, unlike a failing AndCall, which ends in a
    // default value.
    PlatFormInfo::mAndroidJavaUser = nullptr;
    JavaRegistry::RemoveClass(kUser);
    EXPECT_THROW(PlatFormInfo::GetIsInitSDK(), AndroidJavaException);
    EXPECT_THROW(PlatFormInfo::GetSplashShowTime(), AndroidJavaException);
}

// ---- mini-game hooks

TEST_F(Device, TheMiniGameHooksAreEmpty) {
    Configure({{"AgentName", "wx_agent"}});
    EXPECT_EQ(Qy::SdkInterfaceWXSdk::Instance(), nullptr);
    EXPECT_EQ(Lines(LogType::Log, "SdkInterfaceWXSdk：callType：agentName: wx_agent").size(), 1u);
    Qy::SdkInterfaceWXSdk::DestroyInstance();
    EXPECT_EQ(Qy::SdkInterfaceWXSdk::Instance(), nullptr);

    Qy::SdkInterfaceWXSdk wx;
    EXPECT_EQ(wx.WxCall("share", "{}"), "");
    bool called = false;
    wx.WxCallAsyn("share", "{}", Qy::ScriptCallback([&called](const std::string&) { called = true; }));

    EXPECT_FALSE(Qy::WxFontUtil::wxFont);
    EXPECT_FALSE(Qy::WxFontUtil::isLoadingWxFont);
    Qy::WxFontUtil::GetWxFont([&called](const std::shared_ptr<engine::Asset>&) { called = true; });
    // The font callback is not queued either, so nothing could call it later.
    EXPECT_TRUE(Qy::WxFontUtil::waitWxFontCallList.empty());

    engine::GameObject* go = engine::GameObject::Create("WxPanel");
    go->AddComponent<Qy::FriendWxView>()->ShowOpenData();
    go->AddComponent<Qy::RankWxView>()->ShowOpenData();
    go->AddComponent<Qy::WxFont>()->ReloadWxFont();
    EXPECT_FALSE(go->AddComponent<Qy::WXInput>()->input);
    // Two frames, then a deactivation, take the components through their start, update and disable
    // steps before the checks.
    h->Step(1.0f / 60, 2);
    go->SetActive(false);
    h->Step();
    // Both callbacks set the same flag, so this one check after the frames covers the asynchronous
    // call and the font request.
    EXPECT_FALSE(called);
    EXPECT_TRUE(Lines(LogType::Error, "").empty());
    EXPECT_TRUE(JavaLog().empty());
    const Qy::OpenDataMessage message{"rank", "o-1", "42"};
    EXPECT_EQ(message.openid, "o-1");
}

// ---- the scripts' side

TEST_F(Device, ScriptsReadTheDeviceFacts) {
    JavaRegistry::DefineClass(kUtil)
        .Answer("getBatterLevel", 57)
        .Answer("getPhoneModel", "Pixel 7")
        .Answer("getTotalMemorySize", int64_t{8'000'000'000})
        .AnswerByFirstArg("getImage", {{"qy_image/a.png", JavaValue(TinyPng())}}, JavaValue());
    JavaRegistry::DefineClass(kUser).AnswerByFirstArg("AndCall", {{"getSplashShowTime", "2500"}}, "");
    // The registry and the error list are declared ahead of the runtime and so are destroyed after
    // it.
    engine::reflect::Registry registry;
    Qy::RegisterDeviceScriptTypes(registry);
    std::vector<std::string> errors;
    auto runtime = engine::testing::NewScriptRuntime(registry, errors);
    engine::lua::LuaRuntime& lua = *runtime;
    // Image bytes reach Lua as a string, and positions 2 to 4 spell PNG because the signature
    // starts with one non-text byte. A missing image becomes nil. IniPlatInfo and OpenUrl have no
    // result to check here; they just must not raise.
    const bool ran = lua.DoString(R"(
        local P = Qy.PlatFormInfo
        assert(math.abs(P.GetBatteryLevel() - 0.57) < 1e-6)
        assert(P.GetPhoneModel() == "Pixel 7")
        assert(P.GetTotalMemorySize() == 8000000000)
        assert(P.GetSplashShowTime() == 2500)
        assert(P.GetIsInitSDK() == false)
        assert(P.GetIdfa() == "" and P.IsIphoneX() == false)
        local png = P.GetImage("qy_image/a.png")
        assert(type(png) == "string" and png:sub(2, 4) == "PNG")
        assert(P.GetImage("qy_image/b.png") == nil)
        local tex = P.GetJavaTexture("a", 64, 64)
        assert(tex.width == 3 and tex.height == 2)
        P.IniPlatInfo()
        P.OpenUrl("https://example.com")
    )",
                                  "=device");
    // A failed assert inside the chunk makes DoString return false, and the first collected error
    // is printed as the reason.
    EXPECT_TRUE(ran) << (errors.empty() ? "" : errors.front());
}

}  // namespace
