#pragma once
// What the transport benchmarks share: a client run with the scheduler ticked every frame and the
// console silenced, and the process CPU clock.

#include <chrono>
#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "net/Net/VeskTcp.h"

namespace vesk::bench {

// Process CPU time so far, every thread's (the client's and the server's), in microseconds.
inline double ProcessCpuMicros() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

struct LoopTicker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// A fresh client: the engine, the entry object ticking the scheduler, the console not measured. A
// transport's run connects in its constructor and counts the echoes its read callback sees.
class ClientRun {
public:
    ClientRun() {
        using Assets::Plugins::Scripts::Comlib::GLog;
        Qy::LoopManager::Dispose();
        GLog::InitLog();
        GLog::SetLogLevel(Assets::Plugins::Scripts::Comlib::LogShowType::Editor,
                          Assets::Plugins::Scripts::Comlib::LogLevel::None);
        engine::GameObject::Create("Main")->AddComponent<LoopTicker>();
    }
    ~ClientRun() {
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }
    ClientRun(const ClientRun&) = delete;
    ClientRun& operator=(const ClientRun&) = delete;

    // Steps frames (no engine time) until connected, for at most 10 s; each frame calls idle first.
    void AwaitConnection(const std::function<void()>& idle) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!connected && std::chrono::steady_clock::now() < deadline) {
            if (idle) idle();
            h.Step(0.0f);
        }
    }

    // The read callback's part.
    void Echoed() {
        ++echoes;
        if (onEcho) onEcho();
    }

    engine::testing::Harness h;
    bool connected = false;
    size_t echoes = 0;
    std::function<void()> onEcho;
};

// A client run with the WebSocket transport open on the echo server at the port.
class TcpRun : public ClientRun {
public:
    explicit TcpRun(int port) {
        Qy::VeskTcp::InitFuncs(
            [this](const Qy::VeskTcp::ByteArrayPtr&) { Echoed(); },
            [this](Qy::NetStatus status) { connected = connected || status == Qy::NetStatus::Connected; });
        Qy::VeskTcp::Connect("127.0.0.1", port, std::nullopt);
        AwaitConnection(nullptr);
    }
    ~TcpRun() {
        Qy::VeskTcp::Close();
        Qy::VeskTcp::InitFuncs(nullptr, nullptr);
    }
};

}  // namespace vesk::bench
