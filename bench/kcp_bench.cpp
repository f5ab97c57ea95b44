// The reliable-UDP core's own cost, with no socket and no waiting: a pair of cores on the in-memory
// link's virtual clock moves 1 MiB of 1000-byte messages (lossless, and at 10% loss with reordering),
// and one core takes datagrams of one full segment each, the receive path a transport runs per packet.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/socket/Kcp.h"
#include "engine/testing/LossyLink.h"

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

}  // namespace

BENCHMARK(BM_TransferLossless)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransferLossy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InputAndRecv)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    return vesk::bench::RunWithSummaries(
        argc, argv, {[](const SummaryReporter& r) {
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
