// The reliable-UDP core's own cost, with no socket and no waiting: a pair of cores on the in-memory
// link's virtual clock moves 1 MiB of 1000-byte messages (lossless, and at 10% loss with reordering),
// and one core takes datagrams of one full segment each, the receive path a transport runs per packet.
// Then the game transport over real sockets, both ends ours (VeskKcp and the loopback KcpServer):
// 64-byte round trips one at a time and one-way 1 KiB throughput through the lossy UDP relay, ideal
// and at 10% loss each way; process CPU time per echoed message beside VeskTcp on the loopback
// WebSocket echo server; and the core's memory with its windows full.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "bench/NetRun.h"
#include "bench/SummaryReporter.h"
#include "engine/socket/Kcp.h"
#include "engine/socket/WebSocket.h"
#include "engine/testing/KcpServer.h"
#include "engine/testing/LossyLink.h"
#include "engine/testing/WsServer.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "net/Net/VeskKcp.h"
#include "net/Net/VeskTcp.h"

namespace {

using engine::Kcp;
using engine::KcpHeader;
using engine::testing::KcpLinkPair;
using engine::testing::LinkConditions;

constexpr int kMessages = 1048;  // about 1 MiB
constexpr size_t kMessageBytes = 1000;

void Transfer(benchmark::State& state, double loss) {
    LinkConditions link;
    link.loss = loss;
    link.reorder = loss / 2;
    link.maxDelayMs = 20;
    const std::vector<uint8_t> message(kMessageBytes, 7);
    std::vector<uint8_t> buffer(kMessageBytes);
    uint64_t seed = 1;
    for (auto _ : state) {
        KcpLinkPair pair(1, seed++, link, link);
        for (Kcp* k : {&pair.A(), &pair.B()}) {
            k->SetNoDelay(true, 20, 2, true);
            k->SetWindowSize(128, 128);
        }
        for (int i = 0; i < kMessages; ++i) pair.A().Send(message);
        int got = 0;
        const bool done = pair.RunUntil(
            [&] {
                while (pair.B().Recv(buffer) > 0) ++got;
                return got == kMessages;
            },
            3'600'000);
        if (!done) state.SkipWithError("the transfer did not finish");
        state.counters["virtual_s"] = static_cast<double>(pair.Now()) / 1000;
    }
    state.SetBytesProcessed(state.iterations() * kMessages * static_cast<int64_t>(kMessageBytes));
}

void BM_TransferLossless(benchmark::State& state) { Transfer(state, 0); }
void BM_TransferLossy(benchmark::State& state) { Transfer(state, 0.10); }

// Datagrams of one 1376-byte push each, in order, every one read out at once.
void BM_InputAndRecv(benchmark::State& state) {
    constexpr int kBatch = 1024;
    std::vector<std::vector<uint8_t>> datagrams(kBatch);
    for (int i = 0; i < kBatch; ++i) {
        KcpHeader h;
        h.conv = 1;
        h.cmd = static_cast<uint8_t>(engine::KcpCommand::Push);
        h.wnd = 32;
        h.sn = static_cast<uint32_t>(i);
        h.len = Kcp::kDefaultMtu - KcpHeader::kSize;
        datagrams[i].resize(KcpHeader::kSize + h.len, 3);
        h.Encode(datagrams[i].data());
    }
    std::vector<uint8_t> buffer(Kcp::kDefaultMtu);
    uint64_t sent = 0;
    for (auto _ : state) {
        Kcp kcp(1, [&](std::span<const uint8_t> d) { sent += d.size(); });
        uint32_t now = 0;
        for (const auto& d : datagrams) {
            kcp.Input(d);
            benchmark::DoNotOptimize(kcp.Recv(buffer));
            kcp.Update(now += 10);  // the acks go out
        }
    }
    benchmark::DoNotOptimize(sent);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetBytesProcessed(state.iterations() * kBatch * static_cast<int64_t>(Kcp::kDefaultMtu));
}

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using engine::testing::KcpServer;
using engine::testing::LossyUdpRelay;
using Qy::NetStatus;
using Qy::VeskKcp;
using Qy::VeskTcp;
using SteadyClock = std::chrono::steady_clock;

constexpr size_t kSmall = 64;
constexpr size_t kKiB = 1024;
constexpr int kOneWayMessages = 1000;
// What the window allows at most when the core sends only at its flushes: 32 one-segment messages
// per 20 ms interval.
constexpr double kWindowLimitPerSecond = 32 / 0.020;

engine::testing::WsServer* g_wsServer = nullptr;

LinkConditions Loss(int64_t percent) {
    LinkConditions c;
    c.loss = static_cast<double>(percent) / 100;
    return c;
}

// A client run with the reliable-UDP transport connected to the port.
class KcpRun : public vesk::bench::ClientRun {
public:
    explicit KcpRun(uint16_t port) {
        VeskKcp::InitFuncs([this](const VeskKcp::ByteArrayPtr&) { Echoed(); },
                           [this](NetStatus status) { connected = connected || status == NetStatus::Connected; });
        VeskKcp::Connect("127.0.0.1", port, 0x5EED, 0x0BADCAFE);
        AwaitConnection([] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
    }
    ~KcpRun() {
        VeskKcp::Close();
        VeskKcp::InitFuncs(nullptr, nullptr);
    }
};

std::shared_ptr<ByteArray> Message(size_t size) {
    auto message = std::make_shared<ByteArray>();
    message->ResetBuffer(std::vector<uint8_t>(size, 0x5A));
    return message;
}

// The KCP client's wait: the server's echo first, then the client's own threads, in short naps.
std::function<void(size_t)> AwaitEchoFrom(KcpServer& server, size_t echoedBefore, vesk::bench::ClientRun& run) {
    return [&server, echoedBefore, &run](size_t want) {
        const size_t echoes = echoedBefore + want;
        server.WaitUntil([&] { return server.EchoCount() >= echoes; });
        if (run.echoes < want) std::this_thread::sleep_for(std::chrono::microseconds(50));
    };
}

bool KcpLost() { return !VeskKcp::IsConnected(); }

// (b) 1 KiB messages one way, all queued at once, until the server has them all.
void BM_KcpOneWay1KiB_Relay(benchmark::State& state) {
    KcpServer server;
    server.SetEcho(false);
    LossyUdpRelay relay(server.Port(), 12, Loss(state.range(0)), Loss(state.range(0)));
    KcpRun run(relay.Port());
    if (!run.connected) return state.SkipWithError("no connection");
    const auto message = Message(kKiB);
    double seconds = 0;
    for (auto _ : state) {
        const size_t target = server.MessageCount() + kOneWayMessages;
        const auto start = SteadyClock::now();
        for (int i = 0; i < kOneWayMessages; ++i) VeskKcp::Send(0, message);
        if (!server.WaitUntil([&] { return server.MessageCount() >= target; })) {
            return state.SkipWithError("the messages did not all arrive");
        }
        seconds += std::chrono::duration<double>(SteadyClock::now() - start).count();
    }
    state.counters["msg_per_s"] = static_cast<double>(state.iterations()) * kOneWayMessages / seconds;
    state.SetBytesProcessed(state.iterations() * kOneWayMessages * static_cast<int64_t>(kKiB));
}

// Echoes as the scripts would play them, inFlight messages deep: each echo that reaches the read
// callback sends the next (one deep, that is ping-pong). One iteration is one echo; wait() blocks
// until the next is near (the socket readable, the server's echo sent), so frames are not spun
// meanwhile. Reports process CPU and frames per echo, and the mean and 99th percentile of the
// iterations' wall times: one deep, the round trips.
void Echoes(benchmark::State& state, vesk::bench::ClientRun& run, size_t inFlight, const std::function<void()>& send,
            const std::function<void(size_t echoes)>& wait, const std::function<bool()>& lost) {
    bool playing = true;
    run.onEcho = [&] {
        if (playing) send();
    };
    std::vector<double> samples;
    samples.reserve(static_cast<size_t>(state.max_iterations));
    size_t frames = 0;
    size_t target = run.echoes;  // echoes may arrive in batches: an iteration takes one of them
    for (size_t i = 0; i < inFlight; ++i) send();
    const double cpuStart = vesk::bench::ProcessCpuMicros();
    auto last = SteadyClock::now();
    for (auto _ : state) {
        ++target;
        while (run.echoes < target) {
            wait(target);
            run.h.Step(0.0f);
            ++frames;
            if (lost()) return state.SkipWithError("connection lost");
        }
        const auto now = SteadyClock::now();
        samples.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    const double cpu = vesk::bench::ProcessCpuMicros() - cpuStart;
    playing = false;
    const auto echoes = static_cast<double>(state.iterations());
    state.counters["cpu_us_per_echo"] = cpu / echoes;
    state.counters["frames_per_echo"] = static_cast<double>(frames) / echoes;
    std::sort(samples.begin(), samples.end());
    state.counters["mean_ms"] = std::accumulate(samples.begin(), samples.end(), 0.0) / echoes;
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, static_cast<size_t>(0.99 * echoes))];
}

constexpr size_t kInFlight = 16;

// A client on the KCP server, straight or through the relay, echoing 64-byte messages.
void KcpEchoes(benchmark::State& state, std::optional<int64_t> relayLoss, size_t inFlight) {
    KcpServer server;
    std::optional<LossyUdpRelay> relay;
    if (relayLoss) relay.emplace(server.Port(), 11, Loss(*relayLoss), Loss(*relayLoss));
    KcpRun run(relay ? relay->Port() : server.Port());
    if (!run.connected) return state.SkipWithError("no connection");
    const auto message = Message(kSmall);
    Echoes(
        state, run, inFlight, [&] { VeskKcp::Send(0, message); }, AwaitEchoFrom(server, server.EchoCount(), run),
        KcpLost);
}

// (a) 64-byte round trips through the relay, the argument the loss each way in percent.
void BM_KcpRoundTrip64_Relay(benchmark::State& state) { KcpEchoes(state, state.range(0), 1); }

// (c) Process CPU per echoed 64-byte message, straight to the server, and VeskTcp's beside it.
void BM_KcpEchoStream64(benchmark::State& state) { KcpEchoes(state, std::nullopt, kInFlight); }

void BM_TcpEchoStream64(benchmark::State& state) {
    vesk::bench::TcpRun run(g_wsServer->Port());
    if (!run.connected) return state.SkipWithError("no connection");
    const std::shared_ptr<engine::WebSocket> socket = VeskTcp::webSocket;
    const std::vector<uint8_t> message(kSmall, 0x5A);
    Echoes(
        state, run, kInFlight, [&] { VeskTcp::Send(message); },
        [&](size_t) { socket->WaitForIo(std::chrono::milliseconds(5)); }, [] { return !VeskTcp::IsConnected(); });
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// The heap a core holds with its windows full, beside the payload in them: the sender with 32
// full segments in flight, unacknowledged; the receiver with 32 in order that nobody has read.
void BM_KcpCoreMemoryFullWindows(benchmark::State& state) {
    const uint32_t mss = Kcp::kDefaultMtu - KcpHeader::kSize;
    const std::vector<uint8_t> segment(mss, 1);
    std::vector<std::vector<uint8_t>> datagrams;
    for (uint32_t sn = 0; sn < Kcp::kDefaultWindow; ++sn) {
        KcpHeader h;
        h.conv = 1;
        h.cmd = static_cast<uint8_t>(engine::KcpCommand::Push);
        h.wnd = Kcp::kDefaultWindow;
        h.sn = sn;
        h.len = mss;
        std::vector<uint8_t> d(KcpHeader::kSize + mss, 2);
        h.Encode(d.data());
        datagrams.push_back(std::move(d));
    }
    size_t sender = 0, receiver = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto out = std::make_unique<Kcp>(1, [](std::span<const uint8_t>) {});
        out->SetNoDelay(true, 20, 2, true);  // the whole window goes at the first flush
        for (uint32_t i = 0; i < Kcp::kDefaultWindow; ++i) out->Send(segment);
        out->Flush(0);
        if (out->InFlight() != Kcp::kDefaultWindow) return state.SkipWithError("the window is not full");
        sender = HeapInUse() - before;
        out.reset();

        const size_t beforeIn = HeapInUse();
        auto in = std::make_unique<Kcp>(1, [](std::span<const uint8_t>) {});
        for (const auto& d : datagrams) in->Input(d);
        in->Flush(0);  // the acks go, the data stays unread
        receiver = HeapInUse() - beforeIn;
        benchmark::DoNotOptimize(in->PeekSize());
    }
    const double payload = static_cast<double>(Kcp::kDefaultWindow) * mss;
    state.counters["payload_bytes"] = payload;
    state.counters["sender_bytes"] = static_cast<double>(sender);
    state.counters["receiver_bytes"] = static_cast<double>(receiver);
}

}  // namespace

BENCHMARK(BM_TransferLossless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferLossy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputAndRecv)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KcpRoundTrip64_Relay)->Arg(0)->Arg(10)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KcpOneWay1KiB_Relay)->Arg(0)->Arg(10)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KcpEchoStream64)->Iterations(8000)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TcpEchoStream64)->Iterations(50000)->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KcpCoreMemoryFullWindows)->Iterations(1);

const char* Met(bool met) { return met ? "met" : "NOT met"; }

void TransportSummary(const vesk::bench::SummaryReporter& r) {
    const double idealMean = r.MedianCounter("BM_KcpRoundTrip64_Relay/0", "mean_ms");
    const double lossyMean = r.MedianCounter("BM_KcpRoundTrip64_Relay/10", "mean_ms");
    if (idealMean > 0 && lossyMean > 0) {
        const double idealP99 = r.MedianCounter("BM_KcpRoundTrip64_Relay/0", "p99_ms");
        const double lossyP99 = r.MedianCounter("BM_KcpRoundTrip64_Relay/10", "p99_ms");
        std::printf(
            "64-byte round trips through the relay: ideal mean %.2f ms, p99 %.2f ms; 10%% loss each way mean %.2f ms "
            "(%.2fx), p99 %.2f ms (%.2fx); goal: mean within 2x, p99 within 8x: %s\n",
            idealMean, idealP99, lossyMean, lossyMean / idealMean, lossyP99, lossyP99 / idealP99,
            Met(lossyMean <= 2 * idealMean && lossyP99 <= 8 * idealP99));
    }
    const double ideal = r.MedianCounter("BM_KcpOneWay1KiB_Relay/0", "msg_per_s");
    const double lossy = r.MedianCounter("BM_KcpOneWay1KiB_Relay/10", "msg_per_s");
    if (ideal > 0 && lossy > 0) {
        std::printf(
            "1 KiB one way through the relay: ideal %.0f messages/s (%.2fx the window limit of %.0f/s; goal >= 0.8: "
            "%s), 10%% loss each way %.0f/s (1/%.1f of ideal; goal >= 1/12: %s)\n",
            ideal, ideal / kWindowLimitPerSecond, kWindowLimitPerSecond, Met(ideal >= 0.8 * kWindowLimitPerSecond),
            lossy, ideal / lossy, Met(lossy * 12 >= ideal));
    }
    const double kcpCpu = r.MedianCounter("BM_KcpEchoStream64", "cpu_us_per_echo");
    const double tcpCpu = r.MedianCounter("BM_TcpEchoStream64", "cpu_us_per_echo");
    if (kcpCpu > 0 && tcpCpu > 0) {
        std::printf(
            "process CPU per echoed 64-byte message, %zu in flight: VeskKcp %.1f us (%.2f frames), VeskTcp %.1f us "
            "(%.2f frames), ratio %.2fx; goal: within 2x: %s\n",
            kInFlight, kcpCpu, r.MedianCounter("BM_KcpEchoStream64", "frames_per_echo"), tcpCpu,
            r.MedianCounter("BM_TcpEchoStream64", "frames_per_echo"), kcpCpu / tcpCpu, Met(kcpCpu <= 2 * tcpCpu));
    }
    const double payload = r.MedianCounter("BM_KcpCoreMemoryFullWindows", "payload_bytes");
    if (payload > 0) {
        const double sender = r.MedianCounter("BM_KcpCoreMemoryFullWindows", "sender_bytes");
        const double receiver = r.MedianCounter("BM_KcpCoreMemoryFullWindows", "receiver_bytes");
        std::printf(
            "core heap with full windows (32 segments, %.0f payload bytes): sender %.0f bytes (%.2fx), receiver %.0f "
            "bytes (%.2fx)\n",
            payload, sender, sender / payload, receiver, receiver / payload);
    }
}

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    engine::testing::WsServer wsServer;
    g_wsServer = &wsServer;
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {TransportSummary, [](const SummaryReporter& r) {
             // Best is in each benchmark's unit: ms for the transfers, us for the input batch.
             const double lossless = r.Best("BM_TransferLossless"), lossy = r.Best("BM_TransferLossy");
             if (lossless > 0 && lossy > 0) {
                 std::printf("1 MiB through the core: %.2f ms lossless, %.2f ms at 10%% loss (CPU, virtual clock)\n",
                             lossless, lossy);
             }
             if (const double input = r.Best("BM_InputAndRecv")) {
                 std::printf("one full-segment datagram in, read and acked: %.0f ns\n", input * 1000 / 1024);
             }
         }});
}
