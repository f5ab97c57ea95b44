// vesk: runs the headless client on a game folder, printing the engine console.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/java/JavaRegistry.h"
#include "foundation/Comlib/GLog.h"
#include "platform_sdk/PlatForm/JavaIosBridge.h"
#include "platform_sdk/Sdk/SdkCallBack.h"
#include "platform_sdk/Sdk/SdkInterface.h"

namespace fs = std::filesystem;

namespace {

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

// Loads the configuration and reports where the client settled; the start-up chain grows from here.
class Boot : public engine::Component {
public:
    void Start() override {
        StartCoroutine(Qy::SystemConfig::AsyncLoadCfg([] {
            using Qy::SystemConfig;
            using Assets::Plugins::Scripts::Comlib::GLog;
            GLog::Info("AppVersion " + std::to_string(SystemConfig::AppVersion) + ", ResVersion " +
                       std::to_string(SystemConfig::ResVersion) + ", PatchVersion " +
                       std::to_string(SystemConfig::PatchVersion));
            GLog::Info("RootPath " + SystemConfig::RootPath + ", ResPathPackOut " + SystemConfig::ResPathPackOut +
                       ", ResPathPackIn " + SystemConfig::ResPathPackIn + ", DownPath " + SystemConfig::DownPath +
                       ", LogPath " + SystemConfig::LogPath);
            GLog::Info("RouterUrl " + SystemConfig::RouterUrl + ", first install " +
                       (SystemConfig::IsFirstInstall ? "yes" : "no"));
        }));
    }
};

int32_t SystemUtcOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

std::string DefaultPersistentPath(const fs::path& game) {
    const char* home = std::getenv("HOME");
    const fs::path base = home ? fs::path(home) / ".local" / "share" / "vesk" : fs::temp_directory_path() / "vesk";
    return (base / fs::weakly_canonical(game).filename()).string();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Vesk headless client"};
    std::string game = "examples/demo";
    std::string persistent;
    int frames = 600;
    float dt = 1.0f / 60;
    app.add_option("--game", game, "game folder")->check(CLI::ExistingDirectory);
    app.add_option("--persistent", persistent, "persistent data folder (default: ~/.local/share/vesk/<game>)");
    app.add_option("--frames", frames, "stop after this many frames (0: until the game quits)")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--dt", dt, "seconds per frame")->check(CLI::PositiveNumber);
    CLI11_PARSE(app, argc, argv);

    if (persistent.empty()) persistent = DefaultPersistentPath(game);
    const int listener = engine::Console::AddListener([](const engine::ConsoleEntry& entry) {
        std::FILE* out = entry.type == engine::LogType::Log ? stdout : stderr;
        // Log lines arrive with their own line end.
        std::string_view text = entry.message;
        if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
        std::fprintf(out, "[%s] %.*s\n", TypeLabel(entry.type), static_cast<int>(text.size()), text.data());
        if (!entry.stackTrace.empty()) std::fprintf(out, "%s\n", entry.stackTrace.c_str());
        std::fflush(out);
    });

    int ran = 0;
    {
        engine::EngineOptions options;
        options.gameFolder = fs::absolute(game).string();
        options.persistentDataPath = persistent;
        options.utcOffsetMinutes = SystemUtcOffsetMinutes();
        engine::Engine engine(std::move(options));
        engine::Console::Log("Vesk engine started on " + game + " (persistent data in " + persistent + ")");
        Qy::SdkCallBack::Register();
        Qy::SdkInterface::Install();
        Assets::Plugins::Scripts::Util::JavaIosBridge::Install();
        // The game folder may play a phone's native side; the defaults answer neutrally.
        const fs::path profile = fs::path(game) / "device_profile.json";
        if (engine::JavaRegistry::LoadDeviceProfile(profile.string())) {
            engine::Console::Log("Device profile " + profile.string());
        }
        engine::GameObject::Create("Main")->AddComponent<Boot>();
        while ((frames == 0 || ran < frames) && !engine.QuitRequested()) {
            engine.Step(dt);
            ++ran;
        }
        engine.Quit();
        engine::Console::Log("Vesk engine stopped after " + std::to_string(ran) + " frames");
    }
    engine::Console::RemoveListener(listener);
    return 0;
}
