#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/web/WebManager.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "net/Net/ChannelIdHook.h"
#include "net/Net/WebUtil.h"

namespace nettest {

using json = nlohmann::ordered_json;

// The settings' secrets, which must never reach a log line.
inline constexpr const char* kAppSecret = "AppSecret16Chars";
inline constexpr const char* kSignKey = "K3yForSigning16c";

// The entry object's part in these tests: the routine host that ticks the scheduler each frame.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

inline engine::testing::HarnessOptions WorldOptions() {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = 1280;
    options.facts.screenHeight = 720;
    return options;
}

// A fresh client run against a loopback server: settings pointing every endpoint at it, fixed
// device facts, and a host for the HTTP utility's routines.
class NetWorld : public ::testing::Test {
protected:
    NetWorld() = default;
    // A world on an engine of other facts (a development build).
    explicit NetWorld(engine::testing::HarnessOptions options) : h(std::move(options)) {}

    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::Init(Syscfg().dump());
        Qy::SystemConfig::deviceId = "dev-1";
        Qy::SystemConfig::deviceName = "phone";
        Qy::SystemConfig::resolution = "1080x1920";
        Qy::SystemConfig::os = "Android OS 13";
        Qy::SystemConfig::memeory = 8192;
        Qy::SystemConfig::mMachine = "Model X";
        Qy::SystemConfig::macAddress = "";
        Qy::SystemConfig::ipAddress = "";
        Qy::SystemConfig::idfa = "";
        Qy::SystemConfig::clientIp = "10.0.0.9";
        host = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Qy::WebUtil::Init(host);
    }

    void TearDown() override {
        Qy::LoopManager::Dispose();
        Qy::LoseReportHook::Install(nullptr);
        Qy::ChannelIdHook::Install(nullptr);
        Qy::SystemConfig::IsDebug = false;
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    json Syscfg() const {
        return json{{"DebugMode", "false"},
                    {"AppVersion", "3"},
                    {"ResVersion", "7"},
                    {"PatchVersion", "0"},
                    {"ChatMuteTime", "30"},
                    {"Log", server.Url("/log")},
                    {"NLog", ""},
                    {"Router", server.Url("/api")},
                    {"GameNameEn", "g"},
                    {"PackType", "1"},
                    {"PfNum", "5"},
                    {"PfName", "p"},
                    {"AgentID", "2"},
                    {"AgentName", "a"},
                    {"ServerID", "12"},
                    {"OID", "o"},
                    {"APP_SECRET", kAppSecret},
                    {"ClientApiKey", kSignKey}};
    }

    // Steps frames until the condition holds.
    bool RunUntil(const std::function<bool()>& condition) { return h.RunUntil(condition); }

    // Steps until n requests arrived and the client holds none open; exactly n must have come.
    void ExpectRequests(size_t n) {
        ASSERT_TRUE(RunUntil([&] { return server.RequestCount() >= n && PendingRequests() == 0; }))
            << server.RequestCount() << " of " << n;
        EXPECT_EQ(server.RequestCount(), n);
    }

    size_t PendingRequests() { return engine::WebManager::Of(h.GetEngine()).PendingCount(); }

    // The record of each report that reached the log endpoint, in arrival order.
    std::vector<json> Reports() const {
        std::vector<json> records;
        for (const auto& request : server.Log()) {
            if (request.path == "/log") records.push_back(json::parse(request.body).at("logs").at(0));
        }
        return records;
    }

    // How many console lines hold the text.
    size_t ConsoleCount(std::string_view text) {
        size_t n = 0;
        for (const engine::ConsoleEntry& entry : h.Console().Entries()) {
            if (entry.message.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    // Everything this run's log files hold, <persistent>/logs/<day>/<time>.txt. Android writes its
    // lines on the pool: releasing the writer waits for them (a later line opens a new one).
    std::string LogFileText() {
        namespace fs = std::filesystem;
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
        std::string text;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(fs::path(h.PersistentPath()) / "logs", ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file()) continue;
            std::ifstream in(it->path(), std::ios::binary);
            text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return text;
    }

    engine::testing::HttpServer server;  // first: outlives the engine and its connections
    engine::testing::Harness h{WorldOptions()};
    Ticker* host = nullptr;
};

}  // namespace nettest
