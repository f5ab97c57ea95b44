#pragma once
// The world of the console model's tests: a live engine whose wall clock stands at 09:05:07 local
// time, settings pointing the console's uploads at a loopback server, the scheduler ticked each
// frame, and a view hook that records what the model asked of the view.

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace consoletest {

using json = nlohmann::ordered_json;
using Assets::Script::Module::DebugConsole::DebugConsole;
using Assets::Script::Module::DebugConsole::DebugConsoleMsg;
using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;

inline constexpr const char* kSignKey = "K3yForSigning16c";
inline constexpr const char* kAppSecret = "AppSecret16Chars";
// 2026-01-01 01:05:07 UTC: 09:05:07 on the harness's UTC+8 clock; the sign stamp is the UTC seconds.
inline constexpr int64_t kClockMs = 1'767'225'600'000 + (3600 + 5 * 60 + 7) * 1000;
inline constexpr const char* kStamp = "1767229507";

// The entry object's part: it ticks the scheduler, which runs the console's count check.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// What the model asked of the view.
struct ViewProbe {
    bool showing = false;
    std::vector<bool> tips;
    int32_t hides = 0;
};

inline engine::testing::HarnessOptions WorldOptions() {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = 64;
    options.facts.screenHeight = 32;
    return options;
}

class ConsoleWorld : public ::testing::Test {
protected:
    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::Init(Syscfg().dump());
        h.GetEngine().SetWallClock([] { return kClockMs; });
        engine::GameObject::Create("Main")->AddComponent<Ticker>();
        DebugConsole::DestroyInstance();
        console = &DebugConsole::Instance();
        console->SetViewHook(
            {[this] { return view.showing; }, [this](bool on) { view.tips.push_back(on); }, [this] { ++view.hides; }});
        console->InitDebugConsole();
    }

    void TearDown() override {
        DebugConsole::DestroyInstance();
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
        Qy::SystemConfig::IsResFromAB = false;
    }

    json Syscfg() const {
        return json{{"DebugMode", "true"},
                    {"AppVersion", "3"},
                    {"ResVersion", "7"},
                    {"PatchVersion", "0"},
                    {"ChatMuteTime", "30"},
                    {"PfNum", "5"},
                    {"APP_SECRET", kAppSecret},
                    {"ClientApiKey", kSignKey},
                    {DebugConsole::kLogUrlSetting, server.Url("/log")},
                    {DebugConsole::kPicUrlSetting, server.Url("/pic")}};
    }

    // The texts of the kept messages that hold `part`, oldest first.
    std::vector<std::string> Kept(std::string_view part = {}) const {
        std::vector<std::string> texts;
        for (const DebugConsoleMsg& m : console->msgList) {
            if (m.msg.find(part) != std::string::npos) texts.push_back(m.msg);
        }
        return texts;
    }

    engine::testing::HttpServer server;  // first: outlives the engine
    engine::testing::Harness h{WorldOptions()};
    DebugConsole* console = nullptr;
    ViewProbe view;
};

}  // namespace consoletest
