// vesk: runs the headless client on a game folder, printing the engine console. Exits 1 when the scripts
// raised errors (saying how many and the first one), else 0 when the game quits, 2 when the frame limit
// comes first.
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "boot/Entry/EntryHooks.h"
#include "boot/Entry/FirstScene.h"
#include "boot/First/FirstLoading.h"
#include "boot/LuaBind/Join/LuaBindLogger.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "net/SendLose/CheckPoint.h"
#include "net/SendLose/GameSendLose.h"

namespace fs = std::filesystem;

namespace {

// The switch has no default, so a compiler that checks switches can point out a new log type. Log,
// and a value outside the enum, reach the last return.
const char* TypeLabel(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return "Error";
        case engine::LogType::Assert:
            return "Assert";
        case engine::LogType::Warning:
            return "Warning";
        case engine::LogType::Exception:
            return "Exception";
        case engine::LogType::Log:
            break;
    }
    return "Log";
}

// Writes the loading screen's message line and percentage when they settle: a new message at once,
// a new percentage once the bar stops moving.
class LoadingTrace {
public:
    // Meant to run once after every engine step, since it judges the bar by comparing it with the
    // previous call's value. Calls made while there is no active screen change nothing.
    void Frame() {
        const Qy::FirstLoading* screen = Qy::FirstLoading::Current();
        if (!screen || !screen->Obj() || !screen->Obj()->ActiveSelf()) return;
        // A named empty string lets the conditionals below bind to an existing string; a temporary
        // in its place would make them build a new one each frame.
        static const std::string kNone;
        // Read in place each frame; copied only when they change.
        const std::string& msg = screen->TxtBottom() ? screen->TxtBottom()->GetText() : kNone;
        const std::string& pct = screen->TxtProgress() ? screen->TxtProgress()->GetText() : kNone;
        const float bar = screen->ProgressBar() ? screen->ProgressBar()->Value() : 0;
        if (!_shown) {
            _shown = true;
            engine::Console::Log("loading screen shown: " +
                                 (screen->TxtVersion() ? screen->TxtVersion()->GetText() : std::string("(no version line)")));
        }
        // Exact comparison is enough, as it only asks whether the bar was left untouched since the
        // last call. With bar values 0.2, 0.5, 0.5 the percentage is written at the third call.
        const bool settled = bar == _lastBar;
        _lastBar = bar;
        // A percentage held back here is not stored, so it still differs on later frames and is
        // written once the bar rests. A new message takes the current percentage along, even while
        // the bar moves.
        if (msg == _msg && (pct == _pct || !settled)) return;
        _msg = msg;
        _pct = pct;
        engine::Console::Log("loading screen: " + msg + " " + pct);
    }
    const std::string& Message() const { return _msg; }

private:
    std::string _msg;
    std::string _pct;
    // Starts below zero so that a bar standing at 0 on the first call does not count as settled.
    float _lastBar = -1;
    bool _shown = false;
};

// tm_gmtoff is in seconds east of UTC, with daylight saving included: 19800 gives 330, and -18000
// gives -300.
int32_t SystemUtcOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

// The path is resolved before its last part is taken, so "." yields the folder's real name. Only
// that name is used: two game folders both called demo share one data folder unless --persistent
// is given.
std::string DefaultPersistentPath(const fs::path& game) {
    const char* home = std::getenv("HOME");
    const fs::path base = home ? fs::path(home) / ".local" / "share" / "vesk" : fs::temp_directory_path() / "vesk";
    return (base / fs::weakly_canonical(game).filename()).string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vesk headless client"};
    std::string game = "build/examples/demo";
    std::string persistent;
    int frames = 1800;
    float dt = 1.0f / 60;
    bool fast = false;
    app.footer(
        "Exit status: 0 the game quit; 1 the scripts raised errors (the first is named at the end); 2 the frame\n"
        "limit came first.");
    app.add_option("--game", game, "game folder: settings, packaged resources, bundles")
        ->check(CLI::ExistingDirectory)
        ->capture_default_str();
    app.add_option("--persistent", persistent,
                   "persistent data folder: prefs, downloads, and the log folder <persistent>/logs; give each "
                   "checkout its own [default: ~/.local/share/vesk/<game folder's name>]");
    app.add_option("--frames", frames, "stop after this many frames (0: until the game quits)")
        ->check(CLI::NonNegativeNumber)
        ->capture_default_str();
    app.add_option("--dt", dt, "seconds per frame")->check(CLI::PositiveNumber)->capture_default_str();
    app.add_flag("--fast", fast, "step frames as fast as possible instead of one per dt of real time [default: off]");
    // Returns from main on --help or a bad argument, before a listener or an engine exists.
    CLI11_PARSE(app, argc, argv);

    if (persistent.empty()) persistent = DefaultPersistentPath(game);
    // Added before the engine is built and removed after it is destroyed, so its start and stop
    // lines are printed too.
    const int listener = engine::Console::AddListener([](const engine::ConsoleEntry& entry) {
        std::FILE* out = entry.type == engine::LogType::Log ? stdout : stderr;
        // Log lines arrive with their own line end.
        std::string_view text = entry.message;
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        // The precision is needed because the trimmed view does not end at a null character.
        std::fprintf(out, "[%5d] [%s] %.*s\n", engine::Time::FrameCount(), TypeLabel(entry.type),
                     static_cast<int>(text.size()), text.data());
        if (!entry.stackTrace.empty()) std::fprintf(out, "%s\n", entry.stackTrace.c_str());
        // Flushing each entry keeps piped output current and leaves little to lose if the process
        // dies.
        std::fflush(out);
    });

    int ran = 0;
    bool quitByGame = false;
    {
        engine::EngineOptions options;
        options.gameFolder = fs::absolute(game).string();
        options.persistentDataPath = persistent;
        options.utcOffsetMinutes = SystemUtcOffsetMinutes();
        engine::Engine engine(std::move(options));
        engine::Console::Log("Vesk engine started on " + game + " (persistent data in " + persistent + ")");
        engine::Console::Log("Log folder " + (fs::path(persistent) / "logs").string());
        Qy::InstallEntryHooks();
        // Every loss code is traced on its way to the report endpoint.
        Qy::LoseReportHook::Install([](const std::string& code, const nlohmann::ordered_json* record,
                                       const std::string& type) {
            engine::Console::Log("loss code " + code + " " + Qy::CheckPoint::GetLostDes(code));
            Qy::GameSendLose::SendLose(code, record, type);
        });
        // The game folder may play a phone's native side; the defaults answer neutrally.
        const fs::path profile = fs::path(game) / "device_profile.json";
        if (engine::JavaRegistry::LoadDeviceProfile(profile.string())) {
            engine::Console::Log("Device profile " + profile.string());
        }
        Qy::FirstScene::Load();
        LoadingTrace trace;
        const auto frameTime = std::chrono::duration<double>(dt);
        auto next = std::chrono::steady_clock::now();
        // The quit request is checked after each step, so the frame in which the game quits is
        // counted in ran.
        while ((frames == 0 || ran < frames) && !engine.QuitRequested()) {
            engine.Step(dt);
            trace.Frame();
            ++ran;
            if (!fast) {
                // The deadline advances from the previous deadline, not from the current time, so
                // delays don't add up. At 1/60 s, a 50 ms frame is followed by about two frames
                // without sleep.
                next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(frameTime);
                std::this_thread::sleep_until(next);
            }
        }
        // Taken before the Quit call below, so the exit status rests on the game's own request. A
        // quit in the last allowed frame still counts as one.
        quitByGame = engine.QuitRequested();
        if (!quitByGame) {
            engine::Console::Warning("The game did not quit within " + std::to_string(ran) +
                                     " frames; the loading screen last said: \"" + trace.Message() + "\"");
        }
        engine.Quit();
        engine::Console::Log("Vesk engine stopped after " + std::to_string(ran) + " frames");
    }
    engine::Console::RemoveListener(listener);
    const Script::LuaBind::Join::LuaBindLogger::ErrorTally& errors = Script::LuaBind::Join::LuaBindLogger::Errors();
    // Script errors take precedence over the other results, even when the game quit by itself.
    if (errors.count > 0) {
        // The first error's message names its place (chunk:line); the rest of it is its traceback.
        const std::string_view first = std::string_view(errors.first).substr(0, errors.first.find('\n'));
        std::fprintf(stderr, "vesk: the scripts raised %d error%s; the first: %.*s\n", errors.count,
                     errors.count == 1 ? "" : "s", static_cast<int>(first.size()), first.data());
        return 1;
    }
    return quitByGame ? 0 : 2;
}
