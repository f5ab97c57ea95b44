/*
 * Checks what the engine keeps, reports and refuses across start, quit and restart. Prefs and
 * Application are static views of the running engine, so the same calls are made before and after
 * Harness::Restart to see what came through the disk. The remaining tests cover the platform
 * facts, the limit of one engine at a time and the clock that the harness drives.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefs.h"
#include "engine/testing/Harness.h"

namespace {

namespace fs = std::filesystem;
using engine::Prefs;
using engine::testing::Harness;

TEST(EngineLifetime, PrefsSetBeforeQuitSurviveARestart) {
    Harness h;
    Prefs::SetString("account", "player-1");
    Prefs::SetInt("firstInstall", 1);
    Prefs::SetFloat("volume", 0.8f);
    h.Restart();  // quitting saves without an explicit Save
    EXPECT_EQ(Prefs::GetString("account"), "player-1");
    EXPECT_EQ(Prefs::GetInt("firstInstall"), 1);
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.8f);
    EXPECT_EQ(Prefs::GetInt("account", -1), -1);  // another type reads as the default
}

TEST(EngineLifetime, ACorruptPrefsFileIsSetAsideAndReported) {
    Harness h;
    Prefs::SetString("k", "v");
    h.Restart();
    const fs::path file = fs::path(h.PersistentPath()) / "prefs.json";
    ASSERT_TRUE(fs::exists(file));
    // Quitting saves the prefs, so it has to happen before the file is damaged; otherwise that
    // save could write over the torn text.
    h.GetEngine().Quit();
    std::ofstream(file, std::ios::trunc) << "{\"version\":1,\"entries\":{\"k\":";  // torn write
    h.Restart();
    EXPECT_FALSE(Prefs::HasKey("k"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "prefs.json"));
    int setAside = 0;
    for (const auto& entry : fs::directory_iterator(h.PersistentPath())) {
        // The prefix alone is matched, since the name goes on after the dash. Exactly one such
        // file is expected, so the damaged data is kept once.
        if (entry.path().filename().string().starts_with("prefs.json.corrupt-")) ++setAside;
    }
    EXPECT_EQ(setAside, 1);
}

TEST(EngineLifetime, FactsDefaultToAnAndroidPhoneAndAreSettable) {
    engine::testing::HarnessOptions options;
    // Only the width is changed here; the height keeps its default of 1080, as the resolution
    // check below shows.
    options.facts.screenWidth = 2400;
    Harness h(options);
    EXPECT_EQ(engine::Application::Platform(), engine::RuntimePlatform::Android);
    EXPECT_TRUE(engine::Application::IsMobilePlatform());
    EXPECT_EQ(engine::Screen::Width(), 2400);
    // Unset, the supported modes are the current size alone.
    EXPECT_EQ(engine::Screen::Resolutions(), (std::vector<engine::Resolution>{{2400, 1080}}));
    // An explicit list replaces the single mode derived from the screen size.
    h.GetEngine().GetFacts().screenResolutions = std::vector<engine::Resolution>{{1280, 720}, {3840, 2160}};
    EXPECT_EQ(engine::Screen::Resolutions().back(), (engine::Resolution{3840, 2160}));
    EXPECT_EQ(engine::Application::PersistentDataPath(), h.PersistentPath());
    EXPECT_EQ(engine::Application::StreamingAssetsPath(), (fs::path(h.GameFolder()) / "StreamingAssets").string());
    h.GetEngine().GetFacts().platform = engine::RuntimePlatform::WindowsEditor;
    EXPECT_EQ(engine::Application::Platform(), engine::RuntimePlatform::WindowsEditor);
}

TEST(EngineLifetime, OnlyOneEngineRunsAtATimeAndStepAfterQuitDoesNothing) {
    Harness h;
    // The harness already owns a running engine, so constructing another one throws.
    EXPECT_THROW(engine::Engine second, std::logic_error);
    h.GetEngine().Quit();
    h.Step();
    // No frame ran before Quit, so a count of 0 shows that the later Step did not advance
    // anything.
    EXPECT_EQ(h.GetEngine().FrameCount(), 0);
    EXPECT_FALSE(engine::Application::IsPlaying());
}

TEST(EngineLifetime, WallClockFollowsTheHarnessFrames) {
    Harness h;
    const int64_t start = h.GetEngine().WallClockMs();
    h.Step(0.5f, 4);
    // Four frames of 0.5 s make 2000 ms. The difference is compared because the clock's starting
    // value is not fixed by the test.
    EXPECT_EQ(h.GetEngine().WallClockMs() - start, 2000);
}

}  // namespace
