// The demo game booted in a debug build: its own packaged resources and bundles, built by the bundle
// tool, with "DebugMode" "true" and the settings routed to the loopback development servers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "boot/Entry/EntryHooks.h"
#include "boot/Entry/FirstScene.h"
#include "boot/Entry/VeskGame.h"
#include "boot/Util/SystemConfig.h"
#include "boot/entry_tests/EntryWorld.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/DebugConsoleView.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/tests/ZipFixture.h"
#include "tools/bundletool/FolderBuilder.h"
#include "tools/vesk-devserver/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Assets::Script::Module::DebugConsole::DebugConsole;
using Assets::Script::Module::DebugConsole::DebugConsoleView;
using Json = nlohmann::ordered_json;
using Plugins::Scripts::GUIDebugger;

fs::path Demo() { return fs::path(VESK_SOURCE_DIR) / "examples/demo"; }

class DebugStart : public testing::Test {
protected:
    void SetUp() override {
        Qy::LoopManager::Dispose();
        GUIDebugger::AllowDebugging = false;
        MemoryReporter::TurnOff();
        fs::create_directories(Game());
        fs::copy(Demo() / "Resources", Game() / "Resources", fs::copy_options::recursive);
        fs::copy(Demo() / "StreamingAssets", Assets(), fs::copy_options::recursive);
        Json cfg = Json::parse(std::ifstream(Demo() / "Resources/syscfg.txt"));
        cfg["DebugMode"] = "true";
        cfg["Router"] = server.RouterUrl();
        cfg["Log"] = server.ReportUrl();
        zipfixture::WriteFile(Game() / "Resources/syscfg.txt", cfg.dump());
        bundletool::BuildFolder(Demo() / "bundles", Assets());
        // Nothing to update: the router says enter.
        fs::create_directories(dir.Path() / "content");
        zipfixture::WriteFile(dir.Path() / "router.json",
                              Json{{"code", 300}, {"pfId", "1"}, {"agentId", 1}, {"upf", 1}}.dump());
        server.Rescan();

        engine::testing::HarnessOptions options;
        options.gameFolder = Game().string();
        harness = std::make_unique<engine::testing::Harness>(std::move(options));
        Qy::InstallEntryHooks();
    }

    void TearDown() override {
        GUIDebugger::AllowDebugging = false;
        MemoryReporter::TurnOff();
        DebugConsoleView::DestroyInstance();
        DebugConsole::DestroyInstance();
        harness.reset();
        entrytest::ResetEntryWorld();
    }

    fs::path Game() const { return dir.Path() / "game"; }
    fs::path Assets() const { return Game() / "StreamingAssets"; }

    engine::testing::HttpServer profiles;  // first: outlives the engine
    engine::testing::TempDir dir{"vesk-debug-start"};
    vesk::devserver::DevServer server{
        {.root = (dir.Path() / "content").string(), .routerFile = (dir.Path() / "router.json").string()}};
    std::unique_ptr<engine::testing::Harness> harness;
};

TEST_F(DebugStart, TheDemoShowsTheConsoleThenTheDebuggerAndItsProfileRecords) {
    engine::GameObject* entry = Qy::FirstScene::Load();
    // The game entry adds them when it starts.
    ASSERT_TRUE(harness->RunUntil([entry] { return entry->GetComponent<GUIDebugger>() != nullptr; }));
    EXPECT_NE(entry->GetComponent<Assets::Scripts::VeskGame>(), nullptr);
    EXPECT_TRUE(Qy::SystemConfig::IsDebug);
    GUIDebugger* debugger = entry->GetComponent<GUIDebugger>();
    MemoryReporter* reporter = entry->GetComponent<MemoryReporter>();
    ASSERT_NE(debugger, nullptr);
    ASSERT_NE(reporter, nullptr);
    EXPECT_NE(entry->GetComponent<Script::Com::Debugger::DevKeyBoard>(), nullptr);

    // The window's start shows the console from the demo's template.
    DebugConsoleView& view = DebugConsoleView::Instance();
    ASSERT_TRUE(harness->RunUntil([&view] { return view.HasInit(); }));
    EXPECT_EQ(view.Console()->GetTransform()->Parent(), Qy::SystemConfig::uiRoot->GetTransform());
    EXPECT_TRUE(view.Console()->ActiveInHierarchy());

    engine::GUIRecorder& gui = engine::GUIRecorder::Current();
    harness->Step();
    EXPECT_EQ(gui.Find(engine::GUICallKind::Window, "DEBUGGER"), nullptr) << "off until switched on";
    GUIDebugger::AllowDebugging = true;
    harness->Step();
    EXPECT_NE(gui.Find(engine::GUICallKind::Window, "DEBUGGER"), nullptr);
    EXPECT_NE(gui.Find(engine::GUICallKind::Button, "FPS:" + std::to_string(debugger->_fps)), nullptr);

    // The demo leaves the address empty; given one, the records reach it.
    profiles.Handle("POST", "/profile", [](const engine::testing::HttpRequestRecord&) {
        engine::testing::HttpReply reply;
        reply.body = "ok";
        return reply;
    });
    EXPECT_EQ(reporter->url, "");
    reporter->url = profiles.Url("/profile");
    MemoryReporter::TurnOn();
    ASSERT_TRUE(harness->RunUntil([this] { return profiles.RequestCount() > 0; }));
    const Json record = Json::parse(profiles.Log().front().body)["logs"][0];
    EXPECT_EQ(record["ext"]["version"], "100.1");
}

}  // namespace
