// The game transport's round trips and throughput through the frame loop, beside a minimal
// blocking Beast client on the same loopback echo server in the same run.
#include <benchmark/benchmark.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "SummaryReporter.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"
#include "engine/testing/WsServer.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "net/Net/VeskTcp.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using Qy::NetStatus;
using Qy::VeskTcp;

constexpr size_t kSmall = 64;
constexpr size_t kBig = size_t{1} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

engine::testing::WsServer* g_server = nullptr;

struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// A client run with the transport open on the echo server; the read callback counts echoes.
class TcpRun {
public:
    TcpRun() {
        Qy::LoopManager::Dispose();
        GLog::InitLog();
        GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);  // the console is not what is measured
        engine::GameObject::Create("Main")->AddComponent<Ticker>();
        VeskTcp::InitFuncs(
            [this](const VeskTcp::ByteArrayPtr&) {
                ++echoes;
                if (onEcho) onEcho();
            },
            [this](NetStatus status) { connected = connected || status == NetStatus::Connected; });
        VeskTcp::Connect("127.0.0.1", g_server->Port(), std::nullopt);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!connected && std::chrono::steady_clock::now() < deadline) h.Step(0.0f);
    }
    ~TcpRun() {
        VeskTcp::Close();
        VeskTcp::InitFuncs(nullptr, nullptr);
        Qy::LoopManager::Dispose();
        GLog::ReleaseLog();
    }

    engine::testing::Harness h;
    bool connected = false;
    size_t echoes = 0;
    std::function<void()> onEcho;
};

// Ping-pong as the scripts play it: the read callback sends the next message as soon as the echo
// of the last one arrives. With a frame rate, each frame takes its share of real time, as on a
// device: an echo read in one frame's poll reaches the callback at the next frame's tick.
void RoundTrips(benchmark::State& state, size_t size, double fps) {
    TcpRun run;
    if (!run.connected) return state.SkipWithError("no connection");
    const std::vector<uint8_t> message(size, 0x5A);
    bool playing = true;
    run.onEcho = [&] {
        if (playing) VeskTcp::Send(message);
    };
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0));
    const float dt = fps > 0 ? static_cast<float>(1.0 / fps) : 0.0f;
    auto nextFrame = std::chrono::steady_clock::now();
    VeskTcp::Send(message);
    for (auto _ : state) {
        const size_t want = run.echoes + 1;
        while (run.echoes < want) {
            run.h.Step(dt);
            if (fps > 0) {
                nextFrame += frame;
                std::this_thread::sleep_until(nextFrame);
            }
            if (!VeskTcp::IsConnected()) return state.SkipWithError("connection lost");
        }
    }
    playing = false;
    state.counters["rt_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (size >= kBig) {
        state.counters["MiB_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * size / kMiB, benchmark::Counter::kIsRate);
    }
}

void BM_VeskTcpRoundTrip64_60fps(benchmark::State& state) { RoundTrips(state, kSmall, 60); }
void BM_VeskTcpRoundTrip64_Unthrottled(benchmark::State& state) { RoundTrips(state, kSmall, 0); }
void BM_VeskTcpRoundTrip1MiB_Unthrottled(benchmark::State& state) { RoundTrips(state, kBig, 0); }

// The least a client can do: blocking writes and reads on one Beast stream.
void BeastRoundTrips(benchmark::State& state, size_t size) {
    namespace net = boost::asio;
    namespace websocket = boost::beast::websocket;
    net::io_context context;
    net::ip::tcp::resolver resolver(context);
    websocket::stream<net::ip::tcp::socket> ws(context);
    net::connect(ws.next_layer(), resolver.resolve("127.0.0.1", std::to_string(g_server->Port())));
    ws.next_layer().set_option(net::ip::tcp::no_delay(true));
    ws.handshake("127.0.0.1:" + std::to_string(g_server->Port()), "/websocket");
    ws.binary(true);
    ws.auto_fragment(false);
    ws.write_buffer_bytes(64 * 1024);
    const std::vector<uint8_t> message(size, 0x5A);
    boost::beast::flat_buffer buffer;
    for (auto _ : state) {
        ws.write(net::buffer(message));
        buffer.clear();
        ws.read(buffer);
        if (buffer.size() != size) return state.SkipWithError("short echo");
    }
    ws.close(websocket::close_code::normal);
    state.counters["rt_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    if (size >= kBig) {
        state.counters["MiB_per_s"] =
            benchmark::Counter(static_cast<double>(state.iterations()) * size / kMiB, benchmark::Counter::kIsRate);
    }
}

void BM_BeastRoundTrip64(benchmark::State& state) { BeastRoundTrips(state, kSmall); }
void BM_BeastRoundTrip1MiB(benchmark::State& state) { BeastRoundTrips(state, kBig); }

}  // namespace

BENCHMARK(BM_VeskTcpRoundTrip64_60fps)->Iterations(120)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeskTcpRoundTrip64_Unthrottled)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeastRoundTrip64)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VeskTcpRoundTrip1MiB_Unthrottled)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeastRoundTrip1MiB)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::testing::WsServer server;
    g_server = &server;
    using vesk::bench::SummaryReporter;
    const int result = vesk::bench::RunWithSummaries(
        argc, argv, {[](const SummaryReporter& r) {
            // Times are per round trip, in each benchmark's unit.
            const double framed = r.Best("BM_VeskTcpRoundTrip64_60fps");
            const double ours = r.Best("BM_VeskTcpRoundTrip64_Unthrottled");
            const double beast = r.Best("BM_BeastRoundTrip64");
            const double oursBig = r.Best("BM_VeskTcpRoundTrip1MiB_Unthrottled");
            const double beastBig = r.Best("BM_BeastRoundTrip1MiB");
            if (framed > 0) std::printf("64-byte round trips at 60 frames/s: %.1f per second\n", 1000.0 / framed);
            if (ours > 0 && beast > 0) {
                std::printf(
                    "64-byte round trips unthrottled: ours %.0f/s, minimal Beast client %.0f/s, ratio %.2fx "
                    "(target <= 1.5x)\n",
                    1e6 / ours, 1e6 / beast, ours / beast);
            }
            if (oursBig > 0 && beastBig > 0) {
                std::printf("1 MiB messages echoed: ours %.0f MiB/s, minimal Beast client %.0f MiB/s, ratio %.2fx\n",
                            1000.0 / oursBig, 1000.0 / beastBig, oursBig / beastBig);
            }
        }});
    g_server = nullptr;
    return result;
}
