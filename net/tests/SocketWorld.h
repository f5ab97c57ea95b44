#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/socket/WebSocket.h"
#include "engine/testing/Harness.h"
#include "engine/testing/WsServer.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace nettest {

// The entry object's part: it ticks the scheduler each frame, in Update, after the sockets' I/O phase.
struct SocketTicker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// A client run beside a loopback game server, with the scheduler ticked every frame.
template <class Server>
class SocketWorldOf : public ::testing::Test {
protected:
    void SetUp() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        engine::GameObject::Create("Main")->AddComponent<SocketTicker>();
    }

    void TearDown() override {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }

    // Steps frames without advancing engine time until the condition holds (the wall clock is the cap).
    bool Pump(const std::function<bool()>& condition) { return h.PumpUntil(condition); }

    // Waits without a frame until the socket holds at least bytes unread (the wall clock is the cap).
    static bool WaitUnread(const engine::WebSocket& socket, size_t bytes) {
        const auto deadline = std::chrono::steady_clock::now() + engine::testing::kWallClockCap;
        while (socket.AvailableBytes() < bytes) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !socket.WaitForIo(left)) return false;
        }
        return true;
    }

    // How many console lines hold the text.
    size_t ConsoleCount(std::string_view text) {
        size_t n = 0;
        for (const engine::ConsoleEntry& entry : h.Console().Entries()) {
            if (entry.message.find(text) != std::string::npos) ++n;
        }
        return n;
    }

    Server server;  // first: outlives the engine and its connections
    engine::testing::Harness h;
};

using SocketWorld = SocketWorldOf<engine::testing::WsServer>;

}  // namespace nettest
