// vesk-lua: runs one Lua file in a runtime with every bound type and module, the engine stepping
// frame by frame, and exits non-zero when a script error (or an engine error) was reported.
//
//   vesk-lua [--persistent DIR] [--max-frames N] [--max-seconds S] [--dt SECONDS] FILE [ARGS...]
//
// The script gets its arguments in `arg` (arg[0] is FILE). When it leaves the global `Done` at
// false, the engine steps until `Done` is true; when it leaves `Done` nil, the run ends after the
// file. `require "a.b"` reads a/b.lua beside FILE.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaLooper.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/TempDir.h"
#include "tools/vesk-lua/ScriptTypes.h"

namespace fs = std::filesystem;

namespace {

constexpr int kUsage = 2;
constexpr int kScriptError = 1;
constexpr int kNotDone = 3;

struct Options {
    std::string persistent;
    int maxFrames = 3600;
    double maxSeconds = 60;
    float dt = 1.0f / 60;
    std::string file;
    std::vector<std::string> args;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: vesk-lua [--persistent DIR] [--max-frames N] [--max-seconds S] [--dt SECONDS] FILE "
                 "[ARGS...]\n");
}

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a.empty() || a[0] != '-') break;
        if (i + 1 >= argc) return std::nullopt;
        const char* value = argv[++i];
        if (a == "--persistent") {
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
    if (i >= argc || options.dt <= 0) return std::nullopt;
    options.file = argv[i++];
    for (; i < argc; ++i) options.args.emplace_back(argv[i]);
    return options;
}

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
    return ReadFile(folder / (relative + ".lua"));
}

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

int Run(const Options& options) {
    const fs::path script = fs::absolute(options.file);
    const std::optional<std::string> source = ReadFile(script);
    if (!source) {
        std::fprintf(stderr, "vesk-lua: cannot read %s\n", options.file.c_str());
        return kUsage;
    }

    engine::testing::TempDir temp("vesk-lua");
    engine::EngineOptions engineOptions;
    engineOptions.persistentDataPath =
        options.persistent.empty() ? (temp.Path() / "persistent").string() : options.persistent;
    engineOptions.gameFolder = (temp.Path() / "game").string();
    fs::create_directories(engineOptions.gameFolder);

    int errors = 0;
    const int32_t listener = engine::Console::AddListener([&errors](const engine::ConsoleEntry& entry) {
        const bool bad = entry.type == engine::LogType::Error || entry.type == engine::LogType::Exception ||
                         entry.type == engine::LogType::Assert;
        if (bad) ++errors;
        std::fprintf(bad ? stderr : stdout, "%s\n", entry.message.c_str());
    });

    int status = 0;
    {
        engine::Engine engine(std::move(engineOptions));
        engine::reflect::Registry& registry = engine::reflect::Registry::Global();
        vesk::lua_tool::RegisterScriptTypes(registry);

        engine::lua::LuaRuntimeOptions runtimeOptions;
        runtimeOptions.registry = &registry;
        runtimeOptions.hooks.print = [](std::string_view text) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fputc('\n', stdout);
        };
        runtimeOptions.hooks.error = [&errors](std::string_view message) {
            ++errors;
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        };
        const fs::path folder = script.parent_path();
        runtimeOptions.hooks.readSource = [folder](std::string_view name) { return ReadModule(folder, name); };
        engine::lua::LuaRuntime runtime(std::move(runtimeOptions));

        auto* looper = engine::GameObject::Create("LuaEngineClient")->AddComponent<engine::lua::LuaLooper>();
        looper->SetRuntime(runtime);
        SetArgs(runtime.State(), options);

        if (!runtime.DoString(*source, "@" + options.file)) {
            status = kScriptError;
        } else {
            const auto done = [&] { return runtime.GetTable("_G").Get<bool>("Done"); };
            if (done().has_value()) {
                const auto deadline =
                    std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                           std::chrono::duration<double>(options.maxSeconds));
                int frame = 0;
                while (!done().value_or(false) && frame < options.maxFrames &&
                       std::chrono::steady_clock::now() < deadline && !runtime.IsDisposed()) {
                    engine.Step(options.dt);
                    ++frame;
                }
                if (!done().value_or(false)) {
                    std::fprintf(stderr, "vesk-lua: Done was still false after %d frames\n", frame);
                    status = kNotDone;
                }
            }
        }
        runtime.Dispose();
        engine.Quit();
    }
    engine::Console::RemoveListener(listener);
    std::fflush(stdout);
    if (status == 0 && errors > 0) status = kScriptError;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        Usage();
        return kUsage;
    }
    try {
        return Run(*options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-lua: %s\n", e.what());
        return kUsage;
    }
}
