/*
 * Boots the game from its first scene against development servers on the local machine and follows
 * the start-up chain to the scripts' main function. SetUp lays out the game folder, a patch
 * archive and the router's answer on disk and then creates the harness; Boot loads the scene, and
 * RunToMain steps frames until the Lua side reports "main". Two records tell what happened:
 * Trace::lines, written by the scripts, and codes, written by the report hook. Trace::lines is
 * static, so a test that starts the runtime again clears it before waiting a second time. TearDown
 * releases the singletons the chain leaves behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "boot/Entry/EntryHooks.h"
#include "boot/Entry/FirstScene.h"
#include "boot/Entry/Main.h"
#include "boot/Entry/VeskGame.h"
#include "boot/First/FirstLoading.h"
#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/LuaBind/Join/LuaRegister.h"
#include "boot/LuaBind/Join/LuaUtil.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "engine/testing/KcpServer.h"
#include "engine/testing/TempDir.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/tests/ZipFixture.h"
#include "net/Net/VeskKcp.h"
#include "net/Net/WebUtil.h"
#include "net/SendLose/GameSendLose.h"
#include "platform_sdk/JxSdk/Adapter/JxSDKAdapterBase.h"
#include "platform_sdk/JxSdk/JxSDK.h"
#include "resources/AppPackage/AppConst.h"
#include "resources/AppPackage/AppResMgr.h"
#include "resources/AppPackage/AppUpdateMgr.h"
#include "resources/AppPackage/UpdateHooks.h"
#include "resources/Loader/Preload/FirstResMgr.h"
#include "resources/Loader/Preload/PreloadResMgr.h"
#include "resources/Loader/ResPool.h"
#include "tools/vesk-devserver/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Main;
using Assets::Scripts::VeskGame;
using Json = nlohmann::ordered_json;
using Script::LuaBind::Join::LuaEngine;
using Script::LuaBind::Join::LuaRegister;
using testing::ElementsAre;

// What the demo's scripts tell the test.
struct Trace {
    static inline std::vector<std::string> lines;
    static int Count(const std::string& line) { return static_cast<int>(std::count(lines.begin(), lines.end(), line)); }
};

// Exposes Trace to Lua as StartUpTest.Trace. Its static Add is how a script writes a line that the
// test can compare; no object is ever made of it.
void RegisterTraceType(engine::reflect::Registry& registry) {
    registry.Class<Trace>("StartUpTest.Trace").Abstract().StaticMethod("Add", [](const std::string& line) {
        Trace::lines.push_back(line);
    });
}

constexpr const char* kMain = R"(
require "Dispatcher"
local Trace = StartUpTest.Trace
Main = {}
function Main.main()
    Trace.Add("main")
    Trace.Add("globals " .. type(C_SdkInterface) .. " " .. type(C_FirstLoading) .. " " .. type(C_RouterInfo))
end
function OnApplicationQuit() Trace.Add("quit") end
)";

// Writes each event as "event NAME", followed by the argument when there is one. An empty or nil
// argument adds nothing, not even the space.
constexpr const char* kDispatcher = R"(
Dispatcher = {}
function Dispatcher.dispatch(ev, a)
    StartUpTest.Trace.Add("event " .. ev .. ((a and a ~= "") and (" " .. a) or ""))
end
)";

// A game folder on the development servers: the built-in settings route to the loopback router and
// report endpoint, the package holds the demo's boot-screen templates, the manifest, the preload list and
// one script bundle; the router offers one patch archive.
class StartUpChain : public testing::Test {
protected:
    void SetUp() override {
        Trace::lines.clear();
        // The loop manager is static and may hold entries from an earlier test in the same
        // process.
        Qy::LoopManager::Dispose();
        fs::create_directories(Game() / "Resources");
        fs::copy(fs::path(VESK_SOURCE_DIR) / "examples/demo/Resources/FirstLoading", Game() / "Resources/FirstLoading",
                 fs::copy_options::recursive);
        // The settings are built at run time because the router and report addresses belong to the
        // server that this fixture has just started.
        Json cfg = {{"DebugMode", "false"},     {"AppVersion", "1"},   {"ResVersion", "1"},
                    {"PatchVersion", "0"},      {"ChatMuteTime", "0"}, {"Router", server.RouterUrl()},
                    {"Log", server.ReportUrl()}, {"OID", "test-install"}};
        zipfixture::WriteFile(Game() / "Resources/syscfg.txt", cfg.dump());
        // Names the one Lua bundle that the chain has to preload. The same bundle must be in the
        // manifest and on disk, as the next lines arrange.
        zipfixture::WriteFile(Assets() / "config/preload.json", R"({"ui": [], "shader": [], "effects": [], "lua": ["lua"]})");
        engine::testing::WriteManifestBundle(Assets(), {{"luascript64/lua.ab", {}}});
        engine::testing::BundleFixture("luascript64/lua.ab")
            .AddText("Main", kMain)
            .AddText("Dispatcher", kDispatcher)
            .WriteTo(Assets());
        fs::create_directories(Content());
        // The archive raises the patch version from 0 to 1, which the full boot test checks
        // afterwards.
        zipfixture::BuildZip(Content() / "patch1_1_1.zip", {{"motd.txt", "patched"}});
        zipfixture::WriteFile(dir.Path() / "router.json",
                              Json{{"code", 302},
                                   {"UpdateList", {{{"version", "1"}, {"file", "patch1_1_1.zip"}}}},
                                   {"pfId", "1"},
                                   {"agentId", 1},
                                   {"upf", 1}}
                                  .dump());
        // The server was created with the fixture, before these files existed, so it has to look
        // at its folder again.
        server.Rescan();

        engine::testing::HarnessOptions options;
        options.gameFolder = Game().string();
        // The harness is created after the files are in place, as it opens the game folder.
        harness = std::make_unique<engine::testing::Harness>(std::move(options));
        Qy::InstallEntryHooks();
        // Has to happen before the scene is loaded, since the scripts look up StartUpTest.Trace as
        // soon as Main is read.
        LuaRegister::AddScriptTypes(&RegisterTraceType);
        // Keeps every code for the test and still passes it on to the real sender, so the report
        // goes out as in the game. It captures the fixture and must not be called once the fixture
        // is gone.
        Qy::LoseReportHook::Install([this](const std::string& code, const Json* record, const std::string& type) {
            codes.push_back(code);
            Qy::GameSendLose::SendLose(code, record, type);
        });
    }

    void TearDown() override {
        // The engine goes first, while the singletons that its objects use still exist.
        harness.reset();
        Qy::FirstLoading::DestroyInstance();
        Qy::PreloadResMgr::DestroyInstance();
        Qy::FirstResMgr::DestroyInstance();
        Assets::Plugins::Scripts::AppMgr::AppUpdateMgr::DestroyInstance();
        Assets::Plugins::Scripts::AppMgr::AppResMgr::DestroyInstance();
        Assets::Plugins::Scripts::AppMgr::AppConst::RouterInfo::SetInstance(nullptr);
        LuaEngine::DestroyInstance();
        Qy::ResetEntryHooks();
        Qy::WebUtil::Stop();
        Qy::LoopManager::Dispose();
        // The log is released at the end, because a line written after that would open a new file.
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    fs::path Game() const { return dir.Path() / "game"; }
    fs::path Assets() const { return Game() / "StreamingAssets"; }
    fs::path Content() const { return dir.Path() / "content"; }

    engine::GameObject* Boot() { return entry = Qy::FirstScene::Load(); }
    // Returns at once if "main" is already in the trace, so a restart is awaited only after
    // clearing it. On failure the console is printed, as it is the best hint at where the chain
    // stopped.
    bool RunToMain() {
        const bool ran = harness->RunUntil([] { return Trace::Count("main") > 0; });
        if (!ran) {
            for (const auto& e : harness->Console().Entries()) std::cerr << "  console: " << e.message << "\n";
        }
        return ran;
    }
    void Settle(int frames = 30) { harness->Step(1.0f / 60, frames); }

    // Declared before the server, whose folder and router file lie in it, so it is also destroyed
    // after the server.
    engine::testing::TempDir dir{"vesk-startup"};
    vesk::devserver::DevServer server{
        {.root = (dir.Path() / "content").string(), .routerFile = (dir.Path() / "router.json").string()}};
    std::unique_ptr<engine::testing::Harness> harness;
    engine::GameObject* entry = nullptr;
    std::vector<std::string> codes;
};

TEST_F(StartUpChain, BootsFromTheFirstFrameToTheScriptsMain) {
    Boot();
    ASSERT_TRUE(RunToMain()) << "codes so far: " << testing::PrintToString(codes);
    // Another second and a half, so that late codes arrive and a second run of main would show.
    Settle(90);

    // The purge's end code comes after the update check's first codes; the game entry's comes last.
    EXPECT_THAT(codes, ElementsAre("10101", "10102", "10201", "10402", "10103", "10202", "10404", "10405", "10406",
                                   "10407"));
    EXPECT_EQ(Trace::Count("main"), 1);
    EXPECT_TRUE(harness->Console().Contains(engine::LogType::Log, "开始lua的main"));
    // Userdata means that the three types are bound and reachable by their global names.
    EXPECT_THAT(Trace::lines, testing::Contains("globals userdata userdata userdata"));
    ASSERT_NE(entry->GetTransform()->Find("LuaEngineClient"), nullptr);
    EXPECT_NE(entry->GetComponent<VeskGame>(), nullptr);
    EXPECT_EQ(Qy::SystemConfig::main.Get(), entry->GetComponent<Main>());
    EXPECT_EQ(Qy::SystemConfig::PatchVersion, 1) << "the patch was installed";

    // The loading screen waits at 85 % for the scripts to hide it.
    Qy::FirstLoading& screen = Qy::FirstLoading::Instance();
    EXPECT_TRUE(screen.IsShowing());
    EXPECT_EQ(screen.TxtBottom()->GetText(), "初始化引擎");
    EXPECT_FLOAT_EQ(screen.ProgressBar()->Value(), 0.85f);
    EXPECT_EQ(screen.TxtProgress()->GetText(), "85%");
    // Filled when the screen was shown, before the patch.
    EXPECT_EQ(screen.TxtVersion()->GetText(), "Version 1.1.0");
    // The boot also sets these for the whole application: the screen does not go to sleep, and the
    // frame rate is capped at 60.
    EXPECT_EQ(engine::Screen::SleepTimeout(), engine::kSleepTimeoutNeverSleep);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);
    EXPECT_TRUE(harness->Console().Contains(engine::LogType::Log, "***********************Main*************************"));
}

TEST_F(StartUpChain, ScreenRatioChoosesTheCanvasMatch) {
    struct Case {
        int32_t width, height;
        float match;
    };
    // Only the clearly wider screen, 2400 to 1080 or about 2.22, gives 1. A ratio of 1.78 is
    // slightly above 16:9 and still gives 0, and so does a portrait screen.
    for (const Case& c : {Case{2400, 1080, 1}, Case{1920, 1080, 0}, Case{1780, 1000, 0}, Case{1080, 1920, 0}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(Main::CanvasMatchFor(c.width, c.height), c.match);
    }
    // The size must be known before the boot, since the match is set while the scene starts.
    harness->GetEngine().GetFacts().screenWidth = 2400;
    harness->GetEngine().GetFacts().screenHeight = 1080;
    Boot();
    Settle(1);
    engine::GameObject* root = engine::GameObject::Find("UIRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<engine::CanvasScaler>()->MatchWidthOrHeight(), 1.0f);
    EXPECT_EQ(Main::uiRoot.Get(), root);
}

TEST_F(StartUpChain, NoUIRootStopsTheChainBeforeTheConfiguration) {
    // Creates the entry alone, without the scene and so without UIRoot. Not a single code may be
    // sent, and the console has to name what is missing, whether as an exception or as an error.
    engine::GameObject::Create("Main")->AddComponent<Main>();
    Settle(60);
    EXPECT_TRUE(codes.empty());
    EXPECT_TRUE(harness->Console().Contains(engine::LogType::Exception, "UIRoot") ||
                harness->Console().Contains(engine::LogType::Error, "UIRoot"));
}

TEST_F(StartUpChain, AReloadQuitsTheOldRuntimeBeforeTheNewMain) {
    Boot();
    ASSERT_TRUE(RunToMain());
    Trace::lines.clear();
    // The scripts' reload: the loading screen again, the preload again (the script bundle was given up once
    // its scripts were read), then the new runtime.
    Script::LuaBind::Join::LuaUtil::LuaReload();
    ASSERT_TRUE(RunToMain());
    Settle();
    // "quit" comes first: the old scripts are told before the new main runs, so two runtimes never
    // overlap in the trace.
    EXPECT_THAT(Trace::lines, ElementsAre("quit", "main", "globals userdata userdata userdata"));
}

TEST_F(StartUpChain, AReloginRunsTheNewRuntimeOnTheScriptsOfTheBundles) {
    // Main needs a module of a second bundle: each bundle is given up once the first runtime has read it.
    zipfixture::WriteFile(Assets() / "config/preload.json",
                          R"({"ui": [], "shader": [], "effects": [], "lua": ["lua", "modules_bag"]})");
    engine::testing::WriteManifestBundle(Assets(), {{"luascript64/lua.ab", {}}, {"luascript64/modules_bag.ab", {}}});
    engine::testing::BundleFixture("luascript64/lua.ab")
        .AddText("Main", std::string(kMain) + "require \"Modules.Bag.BagView\"\n")
        .AddText("Dispatcher", kDispatcher)
        .WriteTo(Assets());
    engine::testing::BundleFixture("luascript64/modules_bag.ab")
        .AddText("BagView", R"(StartUpTest.Trace.Add("bag view " .. type(Dispatcher)))")
        .WriteTo(Assets());
    Boot();
    ASSERT_TRUE(RunToMain());
    Settle();
    // The relogin can therefore not rely on the pool and has to load both bundles again.
    EXPECT_FALSE(Qy::Loader::ResPool::GetAsset("luascript64/modules_bag.ab")) << "given up once read";
    Trace::lines.clear();

    // The scripts' relogin, called by the first runtime.
    LuaEngine::Instance().luaTranslator()->DoString("Script.LuaBind.Join.LuaUtil.ReLogin()", "=relogin");
    ASSERT_TRUE(RunToMain());
    Settle();
    // The module reports before "main" because it is required while the Main script is being read.
    // It sees Dispatcher as a table, since that was required earlier.
    EXPECT_THAT(Trace::lines, ElementsAre("quit", "bag view table", "main", "globals userdata userdata userdata"));
    // Shows that events now reach the new runtime's dispatcher.
    LuaEngine::Instance().DoDispatcher("AFTER");
    EXPECT_EQ(Trace::lines.back(), "event AFTER");
}

TEST_F(StartUpChain, SdkResultsBecomeScriptEventsBeforeAndAfterTheClientExists) {
    using Jx::SDK::Interface::JxSDK;
    using Jx::SDK::Interface::PlatformSDKLoginStatus;
    Boot();
    // Stops in the gap between the game entry and the Lua client. The assertion below makes sure
    // that the client does not exist yet, or the early result would not test the keeping.
    ASSERT_TRUE(harness->RunUntil([this] { return entry->GetComponent<VeskGame>() != nullptr; }, 100'000,
                                  std::chrono::seconds(20)));
    Settle(1);
    ASSERT_FALSE(LuaEngine::Instance().IsInit());
    JxSDK::PlatformInitCompletion(true);  // before the Lua client: kept
    ASSERT_TRUE(RunToMain());
    Settle(2);
    JxSDK::PlatformLoginCompletion(PlatformSDKLoginStatus::PLATFORMSDKLOGINSTATUS_LOGIN_SUCCESS, "token-1");
    JxSDK::PlatformPayCompletion(false);
    Settle(2);
    // The kept result comes out after main has run, ahead of the later ones, so scripts do not
    // miss an early initialisation. The login carries its token as the event's argument.
    EXPECT_THAT(Trace::lines, ElementsAre("main", "globals userdata userdata userdata", "event SDK_INIT_SUCCESS",
                                          "event SDK_LOGIN_SUCCESS token-1", "event SDK_PAY_FAIL"));
    EXPECT_TRUE(harness->Console().Contains(engine::LogType::Log, "send SDK_INIT_SUCCESS"));

    // A logout tells the scripts and starts a new login at once.
    Trace::lines.clear();
    JxSDK::PlatformLoginCompletion(PlatformSDKLoginStatus::PLATFORMSDKLOGINSTATUS_LOGOUT_SUCCESS, nullptr);
    Settle(2);
    EXPECT_THAT(Trace::lines, ElementsAre("event SDK_LOGOUT_SUCCESS"));
    EXPECT_TRUE(harness->Console().Contains(engine::LogType::Log, "JxSDK Login"));

    // An exit request releases the SDK and quits without a script event.
    Trace::lines.clear();
    // Called on the entry directly; the quit request is there when the call returns, without a
    // frame in between.
    entry->GetComponent<VeskGame>()->OnSdkCompletion(VeskGame::Status::JX_SDK_SHOW_EXIT, nullptr);
    EXPECT_TRUE(Trace::lines.empty());
    EXPECT_TRUE(harness->GetEngine().QuitRequested());
}

TEST_F(StartUpChain, TheUpdateStepsBackKeyIsEscapeInTheFrameItWentDown) {
    using Assets::Plugins::Scripts::AppMgr::UpdateHooks;
    engine::InputState& input = engine::InputState::Current();
    input.PressKey(engine::KeyCode::Space);
    Settle(1);
    EXPECT_FALSE(UpdateHooks::BackKeyPressed());
    input.PressKey(engine::KeyCode::Escape);
    EXPECT_FALSE(UpdateHooks::BackKeyPressed()) << "the press applies with the next frame";
    Settle(1);
    // True for the one frame in which the key went down, so a held key triggers a single back
    // action.
    EXPECT_TRUE(UpdateHooks::BackKeyPressed());
    Settle(1);
    EXPECT_FALSE(UpdateHooks::BackKeyPressed()) << "held is not pressed again";
}

TEST_F(StartUpChain, DestroyingTheEntryWhileTheUpdateWaitsStopsItsRoutines) {
    engine::testing::HttpFault slow;
    // The router's delayed answer holds the update step open long enough for the entry to be
    // destroyed in the middle of it.
    slow.delaySeconds = 2;
    server.Http().SetFault("/router", slow);
    Boot();
    ASSERT_TRUE(harness->RunUntil([this] { return std::count(codes.begin(), codes.end(), "10201") > 0; }));
    engine::Object::Destroy(entry);
    Settle(5);
    // The global reference to Main empties with the object, so code that uses it later has to
    // allow for null.
    EXPECT_EQ(Qy::SystemConfig::main.Get(), nullptr);
    Settle(200);
    // The chain's last code must not turn up after its owner is gone, however many frames follow.
    EXPECT_THAT(codes, testing::Not(testing::Contains("10407")));
}

TEST_F(StartUpChain, DestroyingTheGameEntryClosesTheReliableUdpTransport) {
    engine::testing::KcpServer kcp;
    Boot();
    ASSERT_TRUE(RunToMain());
    Qy::VeskKcp::Connect("127.0.0.1", kcp.Port(), 1, 2);
    // The handshake is waited for, so that a live connection is closed and not just an attempt.
    ASSERT_TRUE(harness->PumpUntil([] { return Qy::VeskKcp::IsConnected(); }));
    engine::Object::Destroy(entry);
    Settle(5);
    EXPECT_EQ(Qy::VeskKcp::Status(), Qy::NetStatus::ClientClose);
    EXPECT_EQ(Qy::VeskKcp::Counters(), engine::KcpCounters{}) << "the core is gone with its threads";
}

TEST_F(StartUpChain, QuitTearsTheRuntimeDownAndClosesTheOneLogFileLast) {
    Boot();
    ASSERT_TRUE(RunToMain());
    Trace::lines.clear();
    harness->GetEngine().Quit();
    // Quit runs the scripts' quit function within the call and exactly once.
    EXPECT_THAT(Trace::lines, ElementsAre("quit"));
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(fs::path(harness->PersistentPath()) / "logs")) {
        files += e.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1u) << "a line logged after the log closed would open a second file";
}

TEST(VeskGamePreload, ProgressMovesTheBarBetweenThirtyAndEightyPercent) {
    struct Case {
        int32_t current, total;
        float rate;
    };
    // The share is rounded to two decimals first: 1 of 3 is 0.33, so 0.465.
    for (const Case& c : {Case{1, 3, 0.465f}, Case{2, 3, 0.635f}, Case{3, 3, 0.8f}, Case{1, 8, 0.36f}, Case{0, 4, 0.3f}}) {
        SCOPED_TRACE(std::to_string(c.current) + "/" + std::to_string(c.total));
        EXPECT_NEAR(VeskGame::PreloadBarRate(c.current, c.total), c.rate, 1e-6);
    }
}

}  // namespace
