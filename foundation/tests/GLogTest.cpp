/*
 * Drives the process-wide GLog on a simulated engine and checks what reaches its three outputs:
 * the console, the log file and the in-game console. A test calls Start to build a Harness for one
 * platform and build kind and to load the default masks, then sets masks or hooks, logs, and reads
 * the outputs back through the fixture's helpers. Whole lines can be compared because the harness
 * clock moves under the test's control. Masks, hooks and the writer outlive a test, so the fixture
 * puts them back, releasing the log before its harness goes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <memory>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/StackTrace.h"
#include "engine/core/ThreadPool.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/CLogWiter.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/LogRedact.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::CLogWiter;
using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using engine::LogType;
using engine::RuntimePlatform;
using engine::testing::Harness;
using engine::testing::HarnessOptions;

// The harness starts at 2026-01-01 00:00:00 UTC; at UTC+8 that is 08:00:00.000 local.
constexpr int64_t kStartMs = 1'767'225'600'000;
// Local day of the start time, in the form the log uses for its day folders; file paths are built
// as logs/kToday/08_00_00.txt.
constexpr const char* kToday = "2026_01_01";

// With the defaults this describes a release player outside the editor. The three facts matter
// before InitLog runs, because the default masks depend on them.
HarnessOptions Options(RuntimePlatform platform, bool development = false, bool editor = false) {
    HarnessOptions options;
    options.facts.platform = platform;
    options.facts.isDevelopmentBuild = development;
    options.facts.isEditor = editor;
    return options;
}

// Binary mode keeps each "\n" as it was written, so byte-exact comparisons hold. A file that
// cannot be opened reads as an empty string instead of throwing.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One call of the in-game console hook, with the level as it was passed in.
struct GameLine {
    std::string line;
    LogLevel level;
};

// GLog is process-wide: every case starts from fresh masks, no writer, no hooks and the real stack,
// and leaves the log as a run without an engine has it.
class GLogTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }

    // The order matters: the writer is released and the hooks are cleared while the harness and
    // its folder still exist, then the harness goes, and InitLog runs last so that it finds no
    // engine and picks the masks for that state.
    void TearDown() override {
        Reset();
        _h.reset();
        GLog::InitLog();
    }

    // Clears the writer, both hooks and the stack provider. The hooks may hold references to the
    // fixture or to a test's locals, so they must not outlive either. Masks are left alone; the
    // InitLog call that follows in Start or TearDown replaces them.
    static void Reset() {
        GLog::ReleaseLog();
        GLog::SetGetLuaTraceback(nullptr);
        GLog::SetAttackDebugConsoleLog(nullptr);
        engine::StackTrace::ResetProvider();
    }

    // InitLog must follow the construction of the harness, since it chooses the masks from the
    // build facts. The returned reference is good until the next Start or the end of the test.
    Harness& Start(HarnessOptions options = Options(RuntimePlatform::LinuxPlayer)) {
        _h.reset();  // one engine at a time
        _h = std::make_unique<Harness>(std::move(options));
        GLog::InitLog();
        return *_h;
    }

    // The hook captures this, so Reset has to drop it before the fixture is destroyed. The lock
    // covers lines that arrive from a thread other than the one reading them.
    void CaptureGameConsole() {
        GLog::SetAttackDebugConsoleLog([this](const std::string& line, LogLevel level) {
            std::lock_guard lock(_gameMutex);
            _game.push_back({line, level});
        });
    }

    // Returns a copy made under the lock, so a test can walk it while the hook may still add
    // lines.
    std::vector<GameLine> GameLines() {
        std::lock_guard lock(_gameMutex);
        return _game;
    }

    // The console entries that are log lines, in order.
    std::vector<engine::ConsoleEntry> ConsoleLines() const {
        std::vector<engine::ConsoleEntry> lines;
        for (engine::ConsoleEntry& entry : _h->Console().Entries()) {
            // rfind with position 0 looks at the first character alone, a starts-with test. Log
            // lines open with "[Level]"; other entries, such as the report of a failing sink, are
            // left out.
            if (entry.message.rfind('[', 0) == 0) lines.push_back(std::move(entry));
        }
        return lines;
    }

    fs::path LogRoot() const { return fs::path(_h->PersistentPath()) / "logs"; }

    std::vector<fs::path> LogFiles() const {
        std::vector<fs::path> files;
        std::error_code ec;
        // The error_code overloads turn a missing log folder into an empty list instead of an
        // exception, so a test can ask for files before anything was written.
        for (fs::recursive_directory_iterator it(LogRoot(), ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file()) files.push_back(it->path());
        }
        // Directory order is unspecified. Day and time names have fixed-width parts, so sorting by
        // path also sorts by time.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string AllFileText() const {
        std::string text;
        for (const fs::path& file : LogFiles()) text += ReadFile(file);
        return text;
    }

    // Held by pointer so that one test can start several engines in turn and TearDown can remove
    // the engine before its last InitLog.
    std::unique_ptr<Harness> _h;
    std::mutex _gameMutex;
    // Guarded by _gameMutex. Reset does not empty it, so a test that starts several engines must
    // clear it or allow for the older lines.
    std::vector<GameLine> _game;
};

// ---- outputs and masks

struct RouteCase {
    const char* name;
    bool development;
    bool editor;
    std::function<void()> log;
    // Which of the three outputs must receive the line.
    bool console, file, game;
};

TEST_F(GLogTest, DefaultMasksRouteEachLevelByBuild) {
    // The level bits are All 1, Info 2, Warning 4, Error 8, Except 16, Lua 32 and LuaError 64. A
    // release file mask of 94 is 2+4+8+16+64: it lacks 32, so LuaPrint stays out of the file while
    // LuaError gets in. The editor flag outranks the development flag, as the editor rows with and
    // without it reach the console alone.
    const std::vector<RouteCase> cases = {
        {"release Info", false, false, [] { GLog::Info("x"); }, true, true, false},
        {"release LuaPrint", false, false, [] { GLog::LuaPrint("x"); }, true, false, false},
        {"release LuaError", false, false, [] { GLog::LuaError("x"); }, true, true, false},
        {"development LuaPrint", true, false, [] { GLog::LuaPrint("x"); }, true, true, true},
        {"development Error", true, false, [] { GLog::Error("x"); }, true, true, true},
        {"editor LuaPrint", true, true, [] { GLog::LuaPrint("x"); }, true, false, false},
        {"editor Error", false, true, [] { GLog::Error("x"); }, true, false, false},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        _game.clear();
        Start(Options(RuntimePlatform::LinuxPlayer, c.development, c.editor));
        CaptureGameConsole();
        c.log();
        const auto console = ConsoleLines();
        EXPECT_EQ(console.size(), c.console ? 1u : 0u);
        // The writer is still open here. On this platform the line is already in the file when the
        // log call returns.
        const std::string file = AllFileText();
        EXPECT_EQ(file.find("-x\n") != std::string::npos, c.file) << file;
        const auto game = GameLines();
        // An assertion rather than an expectation, because the next check indexes game[0].
        ASSERT_EQ(game.size(), c.game ? 1u : 0u);
        if (c.game) {
            // The in-game console gets the console's line without its "\n".
            EXPECT_EQ(game[0].line + "\n", console.at(0).message);
        }
        GLog::ReleaseLog();
    }
}

TEST_F(GLogTest, WithoutEngineLogsToTheConsoleOnly) {
    GLog::InitLog();
    // Takes the place of the harness console, since this test starts no engine.
    engine::ConsoleCapture capture;
    GLog::Info("no engine");
    ASSERT_EQ(capture.Entries().size(), 1u);
    EXPECT_EQ(capture.Entries()[0].type, LogType::Log);
    // The time is the system's here: "[Info](hh:mm:ss:ms)-no engine\n".
    const std::string message = capture.Entries()[0].message;
    EXPECT_EQ(message.rfind("[Info](", 0), 0u) << message;
    // "[Info](" takes positions 0 to 6 and the hour 7 and 8, so the three colons stand at 9, 12
    // and 15 whatever the time is. The milliseconds come last because their width varies.
    EXPECT_EQ(message.substr(9, 1) + message.substr(12, 1) + message.substr(15, 1), ":::") << message;
    EXPECT_NE(message.find(")-no engine\n"), std::string::npos) << message;
    // An existing entry accepts None even with an empty mask, so a refusal of None shows that the
    // output has no entry at all.
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::WriteFile, LogLevel::None));
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::None));
}

TEST_F(GLogTest, MaskTestNeedsEveryBitUnlessAll) {
    Start();
    struct Case {
        int32_t mask;
        LogLevel level;
        bool passes;
    };
    const LogLevel infoWarning = LogLevel::Info | LogLevel::Warning;
    // A level passes when all its bits are in the mask: 94 & 6 is 6, so Info with Warning passes,
    // but 2 & 6 is 2 and fails. Mask 1 passes every level listed with it. The reverse does not
    // hold: level All is just bit 1, which 94 lacks. None has no bits and passes even mask 0.
    const std::vector<Case> cases = {
        {1, LogLevel::Info, true},   {1, infoWarning, true},
        {1, LogLevel::All, true},    {1, LogLevel::None, true},
        {94, infoWarning, true},     {94, LogLevel::Lua, false},
        {94, LogLevel::All, false},  {2, infoWarning, false},
        {2, LogLevel::Info, true},   {2, LogLevel::None, true},
        {2, LogLevel::All, false},   {0, LogLevel::None, true},
        {0, LogLevel::Info, false},  {0, LogLevel::All, false},
        {12, LogLevel::Error, true}, {3, LogLevel::All | LogLevel::Info, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mask " << c.mask << " level " << static_cast<int32_t>(c.level));
        // SetLogLevel replaces the mask, so no case inherits bits from the one before.
        GLog::SetLogLevel(LogShowType::WriteFile, static_cast<LogLevel>(c.mask));
        EXPECT_EQ(GLog::HasLogLevel(LogShowType::WriteFile, c.level), c.passes);
    }
    // A release build has no in-game console entry: it accepts nothing, not even None.
    for (const LogLevel level : {LogLevel::None, LogLevel::All, LogLevel::Info}) {
        EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, level));
    }
    // Adding to a missing entry starts from an empty mask.
    GLog::AddLogLevel(LogShowType::GameConsole, LogLevel::Error);
    // Error was added to nothing, so Info must still be refused. The next add then has to keep
    // Error, which the combined check proves.
    EXPECT_TRUE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Error));
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Info));
    GLog::AddLogLevel(LogShowType::GameConsole, LogLevel::Info);
    EXPECT_TRUE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Info | LogLevel::Error));

    // The important set drops plain Lua output but keeps Lua errors; the full set lets both
    // through. The full mask is left in place so that the last check can show InitLog taking Lua
    // away again.
    GLog::SetLogWriteFileImportant();
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::WriteFile, LogLevel::Lua));
    EXPECT_TRUE(GLog::HasLogLevel(LogShowType::WriteFile, LogLevel::LuaError));
    GLog::SetLogWriteFileAll();
    EXPECT_TRUE(GLog::HasLogLevel(LogShowType::WriteFile, LogLevel::Lua));

    // An output that does not exist keeps its own mask and touches no other.
    const auto unknown = static_cast<LogShowType>(5);
    EXPECT_FALSE(GLog::HasLogLevel(unknown, LogLevel::None));
    GLog::AddLogLevel(unknown, LogLevel::Lua);
    // The entry for value 5 now exists with its own Lua bit. The game console still holds Info and
    // Error without Lua, so the two masks are kept apart.
    EXPECT_TRUE(GLog::HasLogLevel(unknown, LogLevel::Lua));
    EXPECT_TRUE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Info | LogLevel::Error));
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Lua));

    // InitLog discards what was set before.
    GLog::InitLog();
    EXPECT_FALSE(GLog::HasLogLevel(unknown, LogLevel::None));
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::GameConsole, LogLevel::Error));
    EXPECT_FALSE(GLog::HasLogLevel(LogShowType::WriteFile, LogLevel::Lua));
}

TEST_F(GLogTest, LuaDefineCombinedLevelNeedsAllItsBits) {
    Start();
    // With the console closed, the file mask alone decides whether the line is written.
    GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);
    GLog::LuaDefine(LogLevel::Info | LogLevel::Warning, "both");  // file mask 94
    EXPECT_NE(AllFileText().find("[Info, Warning](08:00:00:0)-both\n"), std::string::npos) << AllFileText();

    GLog::ReleaseLog();
    // The writer was released first, so its old file can go. An empty file list at the end then
    // means that the second call wrote nothing.
    fs::remove_all(LogRoot());
    // Mask 2 holds one of the two bits: 2 & 6 is 2, not 6, so the combined level is refused.
    GLog::SetLogLevel(LogShowType::WriteFile, LogLevel::Info);
    GLog::LuaDefine(LogLevel::Info | LogLevel::Warning, "both");
    EXPECT_TRUE(LogFiles().empty());
}

TEST_F(GLogTest, BrowserAlwaysPrintsAndNeverWritesAFile) {
    Start(Options(RuntimePlatform::WebGLPlayer, true));
    CaptureGameConsole();
    // The browser prints to the console even with this mask closed, while the in-game console goes
    // on obeying its own mask.
    GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);
    GLog::LuaPrint("web");
    ASSERT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(GameLines().size(), 1u);
    // A development build's file mask would accept this line on the Linux player. In the browser
    // not even the folder is created.
    EXPECT_FALSE(fs::exists(LogRoot()));

    // Numbers too, with every mask closed.
    for (const LogShowType output : {LogShowType::Editor, LogShowType::WriteFile, LogShowType::GameConsole}) {
        GLog::SetLogLevel(output, LogLevel::None);
    }
    GLog::Info(7);
    GLog::Error(2.5);
    const auto lines = ConsoleLines();
    // The "web" line is still in the console, so the two numbers are entries 1 and 2.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].message, "[Info](08:00:00:0)-7\n");
    EXPECT_EQ(lines[2].message, "[Error](08:00:00:0)-2.5\n");
    // Still the one line from before the masks were closed: the browser exception covers the
    // console and not the in-game console.
    EXPECT_EQ(GameLines().size(), 1u);
    EXPECT_FALSE(fs::exists(LogRoot()));
}

TEST_F(GLogTest, NothingAcceptedMeansNoOutputAndNoHooks) {
    Start(Options(RuntimePlatform::LinuxPlayer, true));
    // Shows that the traceback is fetched after the masks are consulted. With every output closed,
    // a call that asks for a stack must not run the script hook.
    bool tracebackAsked = false;
    GLog::SetGetLuaTraceback([&] {
        tracebackAsked = true;
        return std::string("tb");
    });
    CaptureGameConsole();
    for (const LogShowType output : {LogShowType::Editor, LogShowType::WriteFile, LogShowType::GameConsole}) {
        GLog::SetLogLevel(output, LogLevel::None);
    }
    GLog::LuaDefine(LogLevel::Lua, "silent", true);
    GLog::Except(std::runtime_error("silent"));
    EXPECT_TRUE(ConsoleLines().empty());
    EXPECT_TRUE(GameLines().empty());
    EXPECT_FALSE(tracebackAsked);
    EXPECT_FALSE(fs::exists(LogRoot()));
}

// ---- line text

TEST_F(GLogTest, LineTextUsesTheLocalClock) {
    HarnessOptions options = Options(RuntimePlatform::LinuxPlayer);
    // The offset is 3,903 seconds and 7 milliseconds, which moves 08:00:00.000 to 09:05:03.007.
    // Hours, minutes and seconds are padded to two digits; milliseconds are not, so 7 shows as
    // ":7".
    options.startWallClockMs = kStartMs + (1 * 3600 + 5 * 60 + 3) * 1000 + 7;  // 09:05:03.007 local
    Harness& h = Start(options);
    GLog::SetLogLevel(LogShowType::WriteFile, LogLevel::None);

    GLog::Info("x");
    // Fifty milliseconds later the same message shows ":57", so the clock is read for each line.
    h.Step(0.05f);
    GLog::Info("x");
    GLog::Error(42);
    GLog::Info(true);
    // Prints as 0.8, the short form of the float, not the digits it would show when widened to
    // double.
    GLog::Info(0.8f);
    GLog::Warning("");
    // 130 is 128 + 2. Bit 128 has no name, so the head shows the whole number instead of "Info"
    // plus a remainder.
    GLog::LuaDefine(static_cast<LogLevel>(130), "odd");
    const std::vector<std::string> expected = {
        "[Info](09:05:03:7)-x\n",     "[Info](09:05:03:57)-x\n",   "[Error](09:05:03:57)-42\n",
        "[Info](09:05:03:57)-True\n", "[Info](09:05:03:57)-0.8\n", "[Warning](09:05:03:57)-\n",
        "[130](09:05:03:57)-odd\n",
    };
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i].message, expected[i]);
}

TEST_F(GLogTest, LevelNamesJoinTheBitsOfACombinedLevel) {
    // Names are joined from the lowest bit up: 65 is 64 + 1 and gives "All, LuaError". One unnamed
    // bit turns the whole value into a plain number, as with 128, 130 and -1.
    const std::vector<std::pair<int32_t, std::string>> cases = {
        {0, "None"},
        {1, "All"},
        {2, "Info"},
        {64, "LuaError"},
        {6, "Info, Warning"},
        {65, "All, LuaError"},
        {126, "Info, Warning, Error, Except, Lua, LuaError"},
        {128, "128"},
        {130, "130"},
        {-1, "-1"},
    };
    for (const auto& [value, name] : cases) EXPECT_EQ(GLog::LevelName(static_cast<LogLevel>(value)), name) << value;
}

TEST_F(GLogTest, ConsoleKindFollowsTheLevel) {
    Start();
    struct Case {
        std::function<void()> log;
        LogType type;
    };
    // The console type is chosen by the exact level and not bit by bit: Error joined with Warning
    // matches neither, so it is printed as an ordinary Log entry.
    const std::vector<Case> cases = {
        {[] { GLog::Info("m"); }, LogType::Log},
        {[] { GLog::Warning("m"); }, LogType::Warning},
        {[] { GLog::Error("m"); }, LogType::Error},
        {[] { GLog::Except(std::runtime_error("m")); }, LogType::Error},
        {[] { GLog::LuaError("m"); }, LogType::Error},
        {[] { GLog::LuaPrint("m"); }, LogType::Log},
        {[] { GLog::LuaDefine(LogLevel::Error | LogLevel::Warning, "m"); }, LogType::Log},
        {[] { GLog::LuaDefine(LogLevel::Warning, "m"); }, LogType::Warning},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        // Each case must see just its own line, since the check indexes lines[0].
        _h->Console().Clear();
        cases[i].log();
        const auto lines = ConsoleLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].type, cases[i].type);
    }
}

// ---- stacks

std::vector<engine::StackFrame> FakeFrames(int32_t /*skip*/) {
    return {{"Qy.Loader.MassLoader", "Load", "/src/resources/Loader/MassLoader.cpp", 12},
            {"", "main", "main.cpp", 3},
            {"Qy.NoDebug", "Run", "", 0}};
}

// The text that FakeFrames must produce, one line per frame, each with its own line end.
constexpr const char* kFakeStack =
    " Qy.Loader.MassLoader.Load()    (at MassLoader.cpp : 12)\n"
    " ???.main()    (at main.cpp : 3)\n"
    " Qy.NoDebug.Run()    (at  : 0)\n";

TEST_F(GLogTest, StackFlagAppendsOneLinePerFrame) {
    Start();
    engine::StackTrace::SetProvider(FakeFrames);
    GLog::SetGetLuaTraceback([] { return std::string("stack traceback:\n\t[C]: in ?"); });
    // The first "\n" ends the message and the second leaves an empty line in front of the stack.
    const std::string head = "(08:00:00:0)-m\n\n";
    struct Case {
        std::function<void()> log;
        std::string text;
    };
    // The level Lua takes its stack from the traceback hook; Error, Warning, LuaError and
    // LuaDefine with Info take the engine frames. Info ignores the flag, although LuaDefine with
    // the same level honours it. The closing "\n" belongs to the line and comes after the stack's
    // own last line end.
    const std::vector<Case> cases = {
        {[] { GLog::Error("m", true); }, "[Error]" + head + kFakeStack + "\n"},
        {[] { GLog::Warning("m", true); }, "[Warning]" + head + kFakeStack + "\n"},
        {[] { GLog::LuaError("m", true); }, "[LuaError]" + head + kFakeStack + "\n"},
        {[] { GLog::LuaDefine(LogLevel::Info, "m", true); }, "[Info]" + head + kFakeStack + "\n"},
        {[] { GLog::LuaDefine(LogLevel::Lua, "m", true); }, "[Lua]" + head + "stack traceback:\n\t[C]: in ?\n"},
        {[] { GLog::Info("m", true); }, "[Info](08:00:00:0)-m\n"},
        {[] { GLog::Error("m", false); }, "[Error](08:00:00:0)-m\n"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        _h->Console().Clear();
        cases[i].log();
        const auto lines = ConsoleLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].message, cases[i].text);
    }
}

TEST_F(GLogTest, StackFailuresAndMissingTracebackStillGiveALine) {
    Start();
    // Replaces the frame source with one that throws. The log call must catch this and put the
    // exception's text where the stack would be.
    engine::StackTrace::SetProvider(
        [](int32_t) -> std::vector<engine::StackFrame> { throw std::runtime_error("no symbols"); });
    GLog::Error("m", true);
    GLog::LuaDefine(LogLevel::Lua, "m", true);  // no traceback hook set
    GLog::SetGetLuaTraceback([]() -> std::string { throw std::runtime_error("script gone"); });
    GLog::LuaDefine(LogLevel::Lua, "m", true);
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "[Error](08:00:00:0)-m\n\nstack error: \nno symbols\n");
    // Without a hook the traceback is empty: one "\n" ends the message, one leaves the empty line,
    // and one ends the log line, which makes three in a row.
    EXPECT_EQ(lines[1].message, "[Lua](08:00:00:0)-m\n\n\n");
    EXPECT_EQ(lines[2].message, "[Lua](08:00:00:0)-m\n\nstack error: \nscript gone\n");
}

// The real capture: the first frame is the public operation, the next one its caller here.
TEST_F(GLogTest, NativeStackStartsAtThePublicOperation) {
    // No provider is set here, so the frames come from the real capture that Reset restored.
    Start();
    GLog::Error("m", true);
    GLog::Except(std::runtime_error("boom"));
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 2u);
    // The prefixes stop before the line number, so edits that move code inside GLog.cpp do not
    // break the comparison.
    const std::pair<std::string, std::string> expected[] = {
        {lines[0].message, " Assets.Plugins.Scripts.Comlib.GLog.Error()    (at GLog.cpp : "},
        {lines[1].message, " Assets.Plugins.Scripts.Comlib.GLog.Except()    (at GLog.cpp : "},
    };
    for (const auto& [text, first] : expected) {
        // The first empty line separates message and stack. The frame starts two characters later,
        // and the text between the next two line ends is the caller's frame.
        const size_t stack = text.find("\n\n");
        ASSERT_NE(stack, std::string::npos) << text;
        EXPECT_EQ(text.compare(stack + 2, first.size(), first), 0) << text;
        const size_t second = text.find('\n', stack + 2);
        ASSERT_NE(second, std::string::npos);
        const std::string callerLine = text.substr(second + 1, text.find('\n', second + 1) - second - 1);
        EXPECT_NE(callerLine.find("(at GLogTest.cpp : "), std::string::npos) << text;
    }
}

// Kept out of line so that the throw stays in a function of its own and the inner exception starts
// from a different frame than the test body.
[[gnu::noinline]] void ThrowInner() { throw Qy::ArgumentException("bad count", "count"); }

TEST_F(GLogTest, ExceptShowsTheMessageAndTheInnermostStack) {
    Start();
    engine::StackTrace::SetProvider(FakeFrames);
    std::exception_ptr inner;
    try {
        ThrowInner();
    } catch (...) {
        inner = std::current_exception();
    }
    const Qy::InvalidOperationException outer("outer failed", inner);
    // The stack helper takes an exception_ptr, so the outer exception is wrapped. Its inner
    // exception still travels with it.
    const std::exception_ptr outerPtr = std::make_exception_ptr(outer);
    const std::string innermost = Qy::InnermostStackTrace(outerPtr);
    // An empty stack would let the comparisons below succeed without showing that the inner stack
    // is printed.
    ASSERT_FALSE(innermost.empty());
    // The line is built from the outer message, the stack of the innermost exception directly
    // behind it, an empty line, and then the stack of the log call itself.
    const std::string expected = "[Except](08:00:00:0)-outer failed" + innermost + "\n\n" + kFakeStack + "\n";

    // The pointer and the reference form must give the same line, and the second argument must not
    // appear in either.
    GLog::Except(outerPtr, "not shown");
    GLog::Except(outer, "not shown");
    GLog::Except(std::runtime_error("plain"));
    const auto lines = ConsoleLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, expected);
    EXPECT_EQ(lines[1].message, expected);
    // A plain standard exception carries no stack of its own, so the log call's stack follows the
    // message directly.
    EXPECT_EQ(lines[2].message, std::string("[Except](08:00:00:0)-plain\n\n") + kFakeStack + "\n");
    EXPECT_EQ(lines[0].type, LogType::Error);
}

// ---- in-game console

TEST_F(GLogTest, GameConsoleGetsTheLineAndItsLevel) {
    Start(Options(RuntimePlatform::LinuxPlayer, true));
    CaptureGameConsole();
    // The combined level reaches the hook as one call with both bits kept, not as one call per
    // bit.
    GLog::LuaDefine(LogLevel::Info | LogLevel::Error, "g");
    GLog::Warning("w");
    const auto game = GameLines();
    ASSERT_EQ(game.size(), 2u);
    EXPECT_EQ(game[0].line, "[Info, Error](08:00:00:0)-g");
    EXPECT_EQ(game[0].level, LogLevel::Info | LogLevel::Error);
    EXPECT_EQ(game[1].line, "[Warning](08:00:00:0)-w");

    // A failing sink is reported and the log goes on.
    GLog::SetAttackDebugConsoleLog([](const std::string&, LogLevel) { throw std::runtime_error("sink down"); });
    GLog::Info("after");
    // The hook's exception must not reach the caller of Info. It shows up as an error entry, and
    // the file still gets the line.
    EXPECT_TRUE(_h->Console().Contains(LogType::Error, "sink down"));
    EXPECT_NE(AllFileText().find("-after\n"), std::string::npos);
}

TEST_F(GLogTest, SecretValuesAreMaskedInEveryOutputOfEveryBuild) {
    const std::string secret = "GLogSecretValue-4411";
    // Registered once, ahead of the loop: the mask has to hold for both engines started below.
    Qy::LogRedact::AddSecret(secret);
    for (const bool development : {false, true}) {
        Start(Options(RuntimePlatform::LinuxPlayer, development));
        CaptureGameConsole();
        GLog::Info("key=" + secret + "&again=" + secret);
        // Here the secret is the whole message and a stack follows, so masking must also work on a
        // line that carries one.
        GLog::Error(secret, true);
        GLog::EndLog();
        // Walks all console entries instead of ConsoleLines, so that reports which do not begin
        // with "[" are checked too.
        for (const engine::ConsoleEntry& entry : _h->Console().Entries()) {
            EXPECT_EQ(entry.message.find(secret), std::string::npos) << entry.message;
        }
        const std::string file = AllFileText();
        // Both occurrences in the line are replaced, not just the first.
        EXPECT_NE(file.find("-key=***&again=***\n"), std::string::npos) << file;
        EXPECT_EQ(file.find(secret), std::string::npos) << file;
        for (const GameLine& line : GameLines()) EXPECT_EQ(line.line.find(secret), std::string::npos) << line.line;
        // The release pass runs first and has no in-game console, so the two lines counted for the
        // development pass are its own.
        EXPECT_EQ(GameLines().size(), development ? 2u : 0u);
        Reset();
    }
}

// ---- the file

TEST_F(GLogTest, FileHoldsOneLinePerEntrySeparatedByAnEmptyLine) {
    Harness& h = Start();
    GLog::Info("a");
    GLog::Error("b");
    GLog::EndLog();
    // The file takes its name from the local time at which the writer opened, here the start
    // second.
    const fs::path file = LogRoot() / kToday / "08_00_00.txt";
    // The line brings its own "\n" and the writer adds another, which leaves the empty line
    // between entries.
    EXPECT_EQ(ReadFile(file), "[Info](08:00:00:0)-a\n\n[Error](08:00:00:0)-b\n\n");

    // A restart within the same second appends to the same file; a later one opens a new file.
    GLog::ReleaseLog();
    // The first line logged after a release opens a new writer without another InitLog. The masks
    // are unchanged.
    GLog::Info("c");
    EXPECT_EQ(ReadFile(file), "[Info](08:00:00:0)-a\n\n[Error](08:00:00:0)-b\n\n[Info](08:00:00:0)-c\n\n");
    GLog::ReleaseLog();
    h.Step(1.0f);
    GLog::Info("d");
    EXPECT_EQ(ReadFile(LogRoot() / kToday / "08_00_01.txt"), "[Info](08:00:01:0)-d\n\n");
    EXPECT_EQ(LogFiles().size(), 2u);
}

TEST_F(GLogTest, SeventeenthStartKeepsFifteenOlderFilesAndDropsOtherDays) {
    Harness& h = Start();
    fs::create_directories(LogRoot());
    // A loose file directly in the log root; the cleanup must leave it alone.
    std::ofstream(LogRoot() / "notes.txt") << "kept";
    // Each round is one start, a second after the last, so the files are named 08_00_00 to
    // 08_00_16.
    for (int start = 1; start <= 17; ++start) {
        if (start == 17) {
            // Made just before the last start, so that start has to remove it. The inner folder
            // means that an empty-directory removal would not be enough.
            fs::create_directories(LogRoot() / "2025_12_31" / "inner");
            std::ofstream(LogRoot() / "2025_12_31" / "23_59_59.txt") << "old";
        }
        // The first line after a release opens the writer, and with it the cleanup runs.
        GLog::Info("start " + std::to_string(start));
        GLog::ReleaseLog();
        h.Step(1.0f);
    }
    std::vector<std::string> today;
    for (const auto& entry : fs::directory_iterator(LogRoot() / kToday)) {
        today.push_back(entry.path().filename().string());
    }
    std::sort(today.begin(), today.end());
    // At the 17th start 16 files exist. The newest 15 stay and the new one joins them, so 08_00_00
    // is the one that goes.
    ASSERT_EQ(today.size(), 16u);
    EXPECT_EQ(today.front(), "08_00_01.txt");  // the first start's file went
    EXPECT_EQ(today.back(), "08_00_16.txt");
    EXPECT_FALSE(fs::exists(LogRoot() / "2025_12_31"));
    EXPECT_EQ(ReadFile(LogRoot() / "notes.txt"), "kept");
}

TEST_F(GLogTest, UnopenableFileIsReportedOnceAndItsLinesDropped) {
    Start();
    fs::create_directories(LogRoot());
    // A regular file with the day folder's name keeps that folder from being created.
    std::ofstream(LogRoot() / kToday) << "in the way";
    // Keeps the log lines themselves, above all the Error one, off the console, so the error count
    // covers just the report about the file.
    GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);
    GLog::Info("one");
    GLog::Info("two");
    GLog::Error("three");
    EXPECT_EQ(_h->Console().Count(LogType::Error), 1u);
    EXPECT_TRUE(_h->Console().Contains(LogType::Error, kToday));
    EXPECT_EQ(ReadFile(LogRoot() / kToday), "in the way");
    // Ending and releasing a log whose file did not open must work and must not add another
    // report.
    GLog::EndLog();
    GLog::ReleaseLog();
    // A new writer tries again.
    GLog::Info("four");
    EXPECT_EQ(_h->Console().Count(LogType::Error), 2u);
}

TEST_F(GLogTest, AndroidPostsLinesToThePoolAndReleaseWaitsForThem) {
    Start(Options(RuntimePlatform::Android));
    engine::ThreadPool& pool = engine::ThreadPool::Shared();
    // Hold every worker, so the lines can only be queued.
    std::latch busy(static_cast<std::ptrdiff_t>(pool.Size()));
    // Holds the workers until the test lets them go.
    std::latch go(1);
    // One blocking task per worker: a waiting worker cannot take a second task, so busy reaches
    // zero when all of them are held.
    for (size_t i = 0; i < pool.Size(); ++i) {
        pool.Post([&] {
            busy.count_down();
            go.wait();
        });
    }
    busy.wait();
    // Opens the latch if the test leaves early, for example on an exception; otherwise the workers
    // would wait on a latch that is being destroyed. It is declared after the latches and so is
    // destroyed before them. The done flag prevents a second count_down, which would take the
    // counter below zero.
    struct Release {
        std::latch& go;
        bool done = false;
        ~Release() {
            if (!done) go.count_down();
        }
    } release{go};

    constexpr int kThreads = 4, kLines = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i) GLog::Info("t" + std::to_string(t) + "-" + std::to_string(i));
        });
    }
    // After the joins all 200 lines have been handed over, while the held pool has not run any of
    // their writes.
    for (std::thread& thread : threads) thread.join();
    const fs::path file = LogRoot() / kToday / "08_00_00.txt";
    EXPECT_EQ(fs::file_size(file), 0u);  // opened by the caller, written by the pool

    // The workers must be let go before ReleaseLog, which waits for the queued lines; in the other
    // order the test would hang.
    go.count_down();
    release.done = true;
    GLog::ReleaseLog();
    const std::string text = ReadFile(file);
    // The order between threads is not fixed, so the entries are compared as a multiset. A lost,
    // doubled or interleaved line makes it differ.
    std::multiset<std::string> entries;
    // Cuts the text at each empty line and steps over both "\n" characters. Text without that
    // ending fails the assertion, so a half-written last entry is noticed.
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find("\n\n", at);
        ASSERT_NE(end, std::string::npos) << text.substr(at);
        entries.insert(text.substr(at, end - at));
        at = end + 2;
    }
    std::multiset<std::string> expected;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLines; ++i) {
            expected.insert("[Info](08:00:00:0)-t" + std::to_string(t) + "-" + std::to_string(i));
        }
    }
    EXPECT_EQ(entries, expected);
}

TEST_F(GLogTest, WriterReadsBackItsFileAsHex) {
    Harness& h = Start();
    CLogWiter writer(h.PersistentPath(), false);
    ASSERT_TRUE(writer.OpenError().empty()) << writer.OpenError();
    writer.WriteMsg("A\xC3\xA9");
    // The message bytes are 41, C3 and A9; 0A is the "\n" that WriteMsg adds.
    EXPECT_EQ(writer.ReadLog(), "41-C3-A9-0A");
    writer.Release();
    // A write after Release is dropped, and Close may still follow. Reading back works after both
    // and shows the same four bytes.
    writer.WriteMsg("dropped");
    writer.Close();
    EXPECT_EQ(writer.ReadLog(), "41-C3-A9-0A");

    CLogWiter nowhere("", false);
    EXPECT_FALSE(nowhere.OpenError().empty());
    // A writer that failed to open still accepts each call: the write is dropped, Close and
    // Release do nothing harmful, and reading back gives an empty string.
    nowhere.WriteMsg("x");
    nowhere.Close();
    nowhere.Release();
    EXPECT_EQ(nowhere.ReadLog(), "");
}

}  // namespace
