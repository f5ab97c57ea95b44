// vesk-lua: runs one Lua file as the client runs its scripts — every library's script types, the
// shared routine host (routines, HTTP, the bundle loader and pool) on the looper's object, the
// scheduler ticked each frame, the engine stepping frame by frame — and exits non-zero when a script
// error (or an engine error) was reported. `vesk-lua --api` lists what scripts see.
//
// The script gets its arguments in `arg` (arg[0] is FILE). When it leaves the global `Done` at
// false, the engine steps until `Done` is true; when it leaves `Done` nil, the run ends after the
// file. `require "a.b"` reads a/b.lua beside FILE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Entry/EntryHooks.h"
#include "boot/LuaBind/Join/LuaRegister.h"
#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaLooper.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/ApiListing.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/DependMgr.h"

namespace fs = std::filesystem;

namespace {

// These values are the exit statuses listed in Usage, so the two must change together.
constexpr int kScriptError = 1;
constexpr int kUsage = 2;
constexpr int kNotDone = 3;

// The defaults are repeated in the Usage text and have to agree with it.
struct Options {
    std::string game;
    std::string persistent;
    int maxFrames = 3600;
    double maxSeconds = 60;
    float dt = 1.0f / 60;
    bool api = false;
    bool help = false;
    std::string file;
    std::vector<std::string> args;
};

void Usage(std::FILE* out) {
    std::fputs(
        "usage: vesk-lua [OPTIONS] FILE [ARGS...]\n"
        "       vesk-lua --api\n"
        "Runs FILE as the client runs its scripts: every bound class, the shared routine host (routines, HTTP,\n"
        "the bundle loader and pool) and the scheduler, the engine stepping while the global Done is false.\n"
        "\n"
        "  --game DIR        the game folder: its settings (Resources/syscfg) are loaded and the dependency\n"
        "                    manifest read from its packaged bundles (StreamingAssets/res.ab) before FILE runs,\n"
        "                    and the C_* globals are set (C_FirstLoading builds the loading screen from\n"
        "                    Resources/FirstLoading) (default: an empty temporary folder, no settings)\n"
        "  --persistent DIR  persistent data: prefs, per-install settings, downloaded bundles, logs\n"
        "                    (default: a temporary folder, removed at exit)\n"
        "  --max-frames N    stop after N frames with Done still false (default: 3600)\n"
        "  --max-seconds S   stop after S seconds of real time with Done still false (default: 60)\n"
        "  --dt SECONDS      seconds per frame (default: 0.016667, 1/60)\n"
        "  --api             print every class and enum scripts see, with their members, and exit\n"
        "  --help            this text\n"
        "\n"
        "Exit status: 0 done; 1 a script or engine error was reported; 2 bad usage or unreadable FILE;\n"
        "3 Done was still false at a limit.\n",
        out);
}

// Returns nullopt for bad usage. Options end at the first argument without a leading dash, which
// is FILE; everything after it belongs to the script. `--dt 0.02 a.lua --api` gives dt 0.02, file
// a.lua and args {"--api"}.
std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.empty() || a[0] != '-') break;
        if (a == "--api") {
            options.api = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            options.help = true;
            // Returns at once, so --help works without a FILE and whatever follows it is not
            // checked.
            return options;
        }
        // The remaining options all take a value, so a last argument without one is bad usage,
        // whatever its name.
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        if (a == "--game") {
            options.game = value;
        } else if (a == "--persistent") {
            options.persistent = value;
        } else if (a == "--max-frames") {
            options.maxFrames = std::atoi(value);
        } else if (a == "--max-seconds") {
            options.maxSeconds = std::atof(value);
        } else if (a == "--dt") {
            options.dt = static_cast<float>(std::atof(value));
        } else {
            return std::nullopt;
        }
    }
    // atof gives 0 for text that is not a number, so `--dt abc` is refused here together with zero
    // and negative steps.
    if (options.dt <= 0) return std::nullopt;
    // --api takes no FILE, so a leftover argument is bad usage.
    if (options.api) return i >= argc ? std::optional(options) : std::nullopt;
    if (i >= argc) return std::nullopt;
    options.file = argv[i++];
    for (; i < argc; ++i) options.args.emplace_back(argv[i]);
    return options;
}

// nullopt means the file could not be opened; an empty file gives an empty string, which still
// counts as read. Binary mode keeps the bytes as they are.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// "a.b" is a/b.lua beside the main script.
std::optional<std::string> ReadModule(const fs::path& folder, std::string_view name) {
    std::string relative(name);
    for (char& c : relative) {
        if (c == '.') c = '/';
    }
    // The extension is added after the dots were replaced, so its own dot survives: "a.b.c"
    // becomes a/b/c.lua.
    return ReadFile(folder / (relative + ".lua"));
}

// Builds the global arg: FILE at 0 and the script's arguments from 1, so `a.lua x y` gives arg[1]
// = "x" and arg[2] = "y". lua_rawseti pops each value and lua_setglobal pops the table, which
// leaves the stack as it was.
void SetArgs(lua_State* L, const Options& options) {
    lua_createtable(L, static_cast<int>(options.args.size()), 1);
    lua_pushstring(L, options.file.c_str());
    lua_rawseti(L, -2, 0);
    for (size_t i = 0; i < options.args.size(); ++i) {
        lua_pushstring(L, options.args[i].c_str());
        lua_rawseti(L, -2, static_cast<int>(i) + 1);
    }
    lua_setglobal(L, "arg");
}

// Steps frames, ticking the scheduler as the entry object does, until `until` holds or a limit is met.
class Stepper {
public:
    // The time limit starts here, not at the first StepUntil call, and the frame count also runs
    // on from call to call. Loading a game folder therefore uses up part of what the script gets.
    Stepper(engine::Engine& engine, const Options& options)
        : _engine(engine),
          _options(options),
          _deadline(std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(options.maxSeconds))) {}

    // Tests the condition before the limits, so one that already holds returns true without
    // stepping a frame. It returns false at the frame limit, at the deadline, or once the runtime
    // is disposed.
    bool StepUntil(const std::function<bool()>& until, const engine::lua::LuaRuntime& runtime) {
        while (!until()) {
            if (_frames >= _options.maxFrames || std::chrono::steady_clock::now() >= _deadline ||
                runtime.IsDisposed()) {
                return false;
            }
            _engine.Step(_options.dt);
            Qy::LoopManager::Loop();
            ++_frames;
        }
        return true;
    }
    int Frames() const { return _frames; }

private:
    engine::Engine& _engine;
    // Held by reference, so the options must outlive the stepper.
    const Options& _options;
    const std::chrono::steady_clock::time_point _deadline;
    int _frames = 0;
};

// Runs one script, or prints the API listing, and returns the exit status. An unreadable FILE
// returns before any folder or engine is created.
int Run(const Options& options) {
    const fs::path script = options.api ? fs::path() : fs::absolute(options.file);
    std::optional<std::string> source;
    if (!options.api) {
        source = ReadFile(script);
        if (!source) {
            std::fprintf(stderr, "vesk-lua: cannot read %s\n", options.file.c_str());
            return kUsage;
        }
    }

    // Declared outside the engine's block, so the temporary folder is removed only after the
    // engine that uses it is gone.
    engine::testing::TempDir temp("vesk-lua");
    engine::EngineOptions engineOptions;
    engineOptions.persistentDataPath =
        options.persistent.empty() ? (temp.Path() / "persistent").string() : fs::absolute(options.persistent).string();
    engineOptions.gameFolder =
        options.game.empty() ? (temp.Path() / "game").string() : fs::absolute(options.game).string();
    // Creates the empty default folder inside temp; an existing --game folder is left as it is.
    fs::create_directories(engineOptions.gameFolder);

    // Counts from two sources, the console listener and the runtime's error hook; anything above 0
    // makes the exit status 1. Both hold a reference to it, so it has to outlive them.
    int errors = 0;
    // The listing owns stdout; console lines go to stderr then.
    const int32_t listener = engine::Console::AddListener([&errors, &options](const engine::ConsoleEntry& entry) {
        const bool bad = entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception ||
                         entry.type == engine::LogType::Assert;
        if (bad) ++errors;
        std::fprintf(bad || options.api ? stderr : stdout, "%s\n", entry.message.c_str());
    });

    int status = 0;
    {
        engine::Engine engine(std::move(engineOptions));
        // The client's own wiring: every library's script types (the one list), the globals' sources and the
        // layers' hooks.
        Qy::InstallEntryHooks();
        engine::reflect::Registry& registry = engine::reflect::Registry::Global();
        if (options.api) {
            const std::string listing = engine::reflect::ListApi(registry);
            std::fwrite(listing.data(), 1, listing.size(), stdout);
            engine.Quit();
            // This path returns before the common cleanup at the end, so it removes the listener
            // and flushes stdout itself.
            engine::Console::RemoveListener(listener);
            std::fflush(stdout);
            return errors > 0 ? kScriptError : 0;
        }

        engine::lua::LuaRuntimeOptions runtimeOptions;
        runtimeOptions.registry = &registry;
        // Writes by length, because a string_view need not end in a zero byte.
        runtimeOptions.hooks.print = [](std::string_view text) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
        };
        runtimeOptions.hooks.error = [&errors](std::string_view message) {
            ++errors;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        };
        const fs::path folder = script.parent_path();
        // The folder is captured by value, so the hook keeps its own copy for every later require.
        runtimeOptions.hooks.readSource = [folder](std::string_view name) { return ReadModule(folder, name); };
        engine::lua::LuaRuntime runtime(std::move(runtimeOptions));

        auto* looper = engine::GameObject::Create("LuaEngineClient")->AddComponent<engine::lua::LuaLooper>();
        looper->SetRuntime(runtime);
        Qy::HostSharedRoutines(looper);
        // Set before FILE runs, so the script can read arg from its first line.
        SetArgs(runtime.State(), options);

        Stepper stepper(engine, options);
        // Stays true without --game, and FILE then runs straight away.
        bool ready = true;
        if (!options.game.empty()) {
            // The game folder's settings, then the dependency manifest, as the start-up chain reads them.
            bool loaded = false;
            // The manifest is started from the settings' callback, so loaded turns true only when
            // both are done, one after the other. The routine needs frames to move on, which
            // StepUntil supplies.
            looper->StartCoroutine(Qy::SystemConfig::AsyncLoadCfg(
                [&loaded] { Qy::Loader::DependMgr::Init([&loaded] { loaded = true; }); }));
            ready = stepper.StepUntil([&loaded] { return loaded; }, runtime);
            if (ready) {
                // Runs only when the settings have loaded, and before FILE, so the script finds
                // the globals in place.
                Script::LuaBind::Join::LuaRegister::RegisterInstance(runtime);
            } else {
                std::fprintf(stderr, "vesk-lua: the settings of %s did not load\n", options.game.c_str());
                status = kScriptError;
            }
        }

        if (!ready) {
            // Reported above.
        } else if (!runtime.DoString(*source, "@" + options.file)) {
            status = kScriptError;
        } else {
            // Reads the global afresh on each call, since the script may change it in any frame.
            // Done = nil gives no value and skips the stepping, false steps, and true ends without
            // a frame.
            const auto done = [&] { return runtime.GetTable("_G").Get<bool>("Done"); };
            if (done().has_value()) {
                // Leaves the frames spent on loading out of the message: after 40 of them, a stop
                // at the limit of 3600 reports 3560.
                const int before = stepper.Frames();
                if (!stepper.StepUntil([&] { return done().value_or(false); }, runtime) && !done().value_or(false)) {
                    std::fprintf(stderr, "vesk-lua: Done was still false after %d frames\n", stepper.Frames() - before);
                    status = kNotDone;
                }
            }
        }
        // The runtime is shut down while the engine is still running, and only then does the
        // engine quit.
        runtime.Dispose();
        engine.Quit();
    }
    // Comes after the engine's block, so errors logged during shutdown still count.
    engine::Console::RemoveListener(listener);
    std::fflush(stdout);
    // A reported error is what went wrong, also when it left Done false.
    if (errors > 0) status = kScriptError;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Help that was asked for goes to stdout with status 0; bad usage prints the same text to
    // stderr with status 2.
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        Usage(stderr);
        return kUsage;
    }
    if (options->help) {
        Usage(stdout);
        return 0;
    }
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        // An exception that escapes Run ends with status 2, the same as bad usage.
        std::fprintf(stderr, "vesk-lua: %s\n", e.what());
        return kUsage;
    }
}
