// vesk run as a child process on a game folder beside the development servers, as `make run` runs it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/BundleFixture.h"
#include "engine/testing/ChildProcess.h"
#include "engine/testing/TempDir.h"
#include "foundation/tests/ZipFixture.h"
#include "tools/vesk-devserver/DevServer.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing::HasSubstr;

using Ran = engine::testing::ChildRun;

Ran Vesk(std::vector<std::string> args, const fs::path& folder) {
    return engine::testing::RunChild(VESK_PATH, std::move(args), folder);
}

// A game folder on the development servers whose scripts' Main.main is the test's: the settings route to the
// loopback router and report endpoint, the package holds the demo's boot screens, the manifest and one script
// bundle.
class VeskApp : public testing::Test {
protected:
    void WriteGame(const std::string& mainScript) {
        fs::create_directories(Game() / "Resources");
        fs::copy(fs::path(VESK_SOURCE_DIR) / "examples/demo/Resources/FirstLoading", Game() / "Resources/FirstLoading",
                 fs::copy_options::recursive);
        const Json cfg = {{"DebugMode", "false"},      {"AppVersion", "1"},    {"ResVersion", "1"},
                          {"PatchVersion", "0"},       {"ChatMuteTime", "0"},  {"Router", server.RouterUrl()},
                          {"Log", server.ReportUrl()}, {"OID", "test-install"}};
        zipfixture::WriteFile(Game() / "Resources/syscfg.txt", cfg.dump());
        zipfixture::WriteFile(Assets() / "config/preload.json",
                              R"({"ui": [], "shader": [], "effects": [], "lua": ["lua"]})");
        engine::testing::WriteManifestBundle(Assets(), {{"luascript64/lua.ab", {}}});
        engine::testing::BundleFixture("luascript64/lua.ab")
            .AddText("Main", mainScript)
            .AddText("Dispatcher", "Dispatcher = {} function Dispatcher.dispatch() end")
            .WriteTo(Assets());
        // Nothing to update: the router says enter.
        fs::create_directories(dir.Path() / "content");
        zipfixture::WriteFile(dir.Path() / "router.json",
                              Json{{"code", 300}, {"pfId", "1"}, {"agentId", 1}, {"upf", 1}}.dump());
        server.Rescan();
    }
    Ran Boot(int frames) {
        return Vesk({"--game", Game().string(), "--persistent", Persistent().string(), "--fast", "--frames",
                     std::to_string(frames)},
                    dir.Path());
    }

    fs::path Game() const { return dir.Path() / "game"; }
    fs::path Assets() const { return Game() / "StreamingAssets"; }
    fs::path Persistent() const { return dir.Path() / "data"; }

    engine::testing::TempDir dir{"vesk-app"};
    vesk::devserver::DevServer server{
        {.root = (dir.Path() / "content").string(), .routerFile = (dir.Path() / "router.json").string()}};
};

// The game quits right after the error, so the run ends on the scripts' word, never on a frame count; the frame
// limit is only a net under a broken start-up chain.
TEST_F(VeskApp, ScriptErrorsAreNamedAtTheEndAndMakeTheExitOne) {
    WriteGame(
        "Main = {}\nfunction Main.main()\n    print('main ran')\n    engine.Application.Quit()\n"
        "    error('main fails on purpose')\nend\n");
    const Ran ran = Boot(10'000'000);
    EXPECT_EQ(ran.status, 1) << ran.out << ran.err;
    EXPECT_THAT(ran.out, HasSubstr("main ran"));
    EXPECT_THAT(ran.err, HasSubstr("vesk: the scripts raised 1 error; the first: "));
    EXPECT_THAT(ran.err, testing::ContainsRegex("the first: [^\n]*Main:5: main fails on purpose\n"));

    // The log folder is the persistent folder's, said at the start, and the run's log file is in it.
    const fs::path logs = Persistent() / "logs";
    EXPECT_THAT(ran.out, HasSubstr("Log folder " + logs.string()));
    bool logFile = false;
    for (const auto& entry : fs::recursive_directory_iterator(logs)) logFile = logFile || entry.is_regular_file();
    EXPECT_TRUE(logFile) << logs;
}

TEST_F(VeskApp, AGameThatDoesNotQuitStopsAtTheFrameLimitWithTwo) {
    WriteGame("Main = {}\nfunction Main.main() end\n");
    const Ran ran = Boot(30);
    EXPECT_EQ(ran.status, 2) << ran.out << ran.err;
    EXPECT_THAT(ran.err, HasSubstr("did not quit within 30 frames"));
    EXPECT_THAT(ran.err, testing::Not(HasSubstr("the scripts raised")));
}

TEST(VeskHelp, ShowsEachOptionsDefault) {
    engine::testing::TempDir dir{"vesk-help"};
    const Ran ran = Vesk({"--help"}, dir.Path());
    EXPECT_EQ(ran.status, 0);
    EXPECT_THAT(ran.out, testing::ContainsRegex("--frames[^\n]*\n?[^\n]*1800"));
    EXPECT_THAT(ran.out, HasSubstr("build/examples/demo"));
    EXPECT_THAT(ran.out, HasSubstr("~/.local/share/vesk/"));
    EXPECT_THAT(ran.out, testing::ContainsRegex("--dt[^\n]*0.01666"));
    EXPECT_THAT(ran.out, HasSubstr("<persistent>/logs"));
}

}  // namespace
