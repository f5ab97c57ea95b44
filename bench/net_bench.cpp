// The game transport's round trips and throughput through the frame loop, beside a minimal
// blocking Beast client on the same loopback echo server in the same run: wall time, process CPU
// time and frames per round trip.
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

#include "NetRun.h"
#include "SummaryReporter.h"
#include "engine/socket/WebSocket.h"
#include "engine/testing/Harness.h"
#include "engine/testing/WsServer.h"
#include "net/Net/VeskTcp.h"

namespace {

using Qy::NetStatus;
using Qy::VeskTcp;

constexpr size_t kSmall = 64;
constexpr size_t kBig = size_t{1} << 20;
constexpr double kMiB = 1024.0 * 1024.0;

engine::testing::WsServer* g_server = nullptr;

// The figures every round-trip benchmark reports: process CPU time and frames per round trip.
void CountRoundTrips(benchmark::State& state, double cpuMicros, size_t frames, size_t size) {
    const auto trips = static_cast<double>(state.iterations());
    state.counters["cpu_us_per_rt"] = cpuMicros / trips;
    state.counters["frames_per_rt"] = static_cast<double>(frames) / trips;
    state.counters["rt_per_s"] = benchmark::Counter(trips, benchmark::Counter::kIsRate);
    if (size >= kBig) {
        state.counters["MiB_per_s"] =
            benchmark::Counter(trips * static_cast<double>(size) / kMiB, benchmark::Counter::kIsRate);
    }
}

// Ping-pong as the scripts play it: the read callback sends the next message as soon as the echo
// of the last one arrives. With a frame rate, each frame takes its share of real time, as on a
// device: an echo read in one frame's I/O phase reaches the callback at that frame's tick.
// Unthrottled, the loop sleeps on the socket between frames instead of spinning them, so it does
// not take the CPU from the server's thread; the frames themselves never wait.
void RoundTrips(benchmark::State& state, size_t size, double fps) {
    vesk::bench::TcpRun run(g_server->Port());
    if (!run.connected) return state.SkipWithError("no connection");
    const std::shared_ptr<engine::WebSocket> socket = VeskTcp::webSocket;
    const std::vector<uint8_t> message(size, 0x5A);
    bool playing = true;
    run.onEcho = [&] {
        if (playing) VeskTcp::Send(message);
    };
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(fps > 0 ? 1.0 / fps : 0));
    const float dt = fps > 0 ? static_cast<float>(1.0 / fps) : 0.0f;
    // A 64-byte send leaves in one write at the call; a 1 MiB one may wait for room in the socket.
    const bool waitWritable = size >= kBig;
    size_t frames = 0;
    auto nextFrame = std::chrono::steady_clock::now();
    VeskTcp::Send(message);
    const double cpuStart = vesk::bench::ProcessCpuMicros();
    for (auto _ : state) {
        const size_t want = run.echoes + 1;
        while (run.echoes < want) {
            if (fps <= 0) socket->WaitForIo(std::chrono::milliseconds(5), waitWritable);
            run.h.Step(dt);
            ++frames;
            if (fps > 0) {
                nextFrame += frame;
                std::this_thread::sleep_until(nextFrame);
            }
            if (!VeskTcp::IsConnected()) return state.SkipWithError("connection lost");
        }
    }
    const double cpu = vesk::bench::ProcessCpuMicros() - cpuStart;
    playing = false;
    CountRoundTrips(state, cpu, frames, size);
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
    const double cpuStart = vesk::bench::ProcessCpuMicros();
    for (auto _ : state) {
        ws.write(net::buffer(message));
        buffer.clear();
        ws.read(buffer);
        if (buffer.size() != size) return state.SkipWithError("short echo");
    }
    const double cpu = vesk::bench::ProcessCpuMicros() - cpuStart;
    ws.close(websocket::close_code::normal);
    CountRoundTrips(state, cpu, 0, size);
}

void BM_BeastRoundTrip64(benchmark::State& state) { BeastRoundTrips(state, kSmall); }
void BM_BeastRoundTrip1MiB(benchmark::State& state) { BeastRoundTrips(state, kBig); }

}  // namespace

BENCHMARK(BM_VeskTcpRoundTrip64_60fps)
    ->Iterations(120)
    ->Repetitions(3)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VeskTcpRoundTrip64_Unthrottled)
    ->Repetitions(5)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BeastRoundTrip64)->Repetitions(5)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VeskTcpRoundTrip1MiB_Unthrottled)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BeastRoundTrip1MiB)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    engine::testing::WsServer server;
    g_server = &server;
    using vesk::bench::SummaryReporter;
    const int result = vesk::bench::RunWithSummaries(
        argc, argv, {[](const SummaryReporter& r) {
            // Medians over the repetitions; wall times in each benchmark's unit, CPU times in microseconds.
            const double framed = r.Median("BM_VeskTcpRoundTrip64_60fps");
            if (framed > 0) {
                std::printf("64-byte round trips at 60 frames/s: %.1f per second, %.2f frames per round trip\n",
                            1000.0 / framed, r.MedianCounter("BM_VeskTcpRoundTrip64_60fps", "frames_per_rt"));
            }
            const double oursCpu = r.MedianCounter("BM_VeskTcpRoundTrip64_Unthrottled", "cpu_us_per_rt");
            const double beastCpu = r.MedianCounter("BM_BeastRoundTrip64", "cpu_us_per_rt");
            if (oursCpu > 0 && beastCpu > 0) {
                const double ratio = oursCpu / beastCpu;
                std::printf(
                    "64-byte round trips unthrottled: process CPU per round trip ours %.1f us (%.2f frames), minimal "
                    "Beast client %.1f us, ratio %.2fx; goal: CPU time per round trip within 1.5x of the Beast "
                    "client: %s\n",
                    oursCpu, r.MedianCounter("BM_VeskTcpRoundTrip64_Unthrottled", "frames_per_rt"), beastCpu, ratio,
                    ratio <= 1.5 ? "met" : "NOT met");
                std::printf("64-byte round trips unthrottled, wall: ours %.0f/s, minimal Beast client %.0f/s\n",
                            1e6 / r.Median("BM_VeskTcpRoundTrip64_Unthrottled"), 1e6 / r.Median("BM_BeastRoundTrip64"));
            }
            const double oursBig = r.Median("BM_VeskTcpRoundTrip1MiB_Unthrottled");
            const double beastBig = r.Median("BM_BeastRoundTrip1MiB");
            if (oursBig > 0 && beastBig > 0) {
                std::printf(
                    "1 MiB messages echoed: ours %.0f MiB/s (%.1f ms CPU, %.1f frames per round trip), minimal Beast "
                    "client %.0f MiB/s (%.1f ms CPU), ratio %.2fx\n",
                    1000.0 / oursBig, r.MedianCounter("BM_VeskTcpRoundTrip1MiB_Unthrottled", "cpu_us_per_rt") / 1000,
                    r.MedianCounter("BM_VeskTcpRoundTrip1MiB_Unthrottled", "frames_per_rt"), 1000.0 / beastBig,
                    r.MedianCounter("BM_BeastRoundTrip1MiB", "cpu_us_per_rt") / 1000, oursBig / beastBig);
            }
        }});
    g_server = nullptr;
    return result;
}
