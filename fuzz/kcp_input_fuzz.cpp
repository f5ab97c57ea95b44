// Datagrams from the network into the reliable-UDP core, as a program of steps: the clock moves on
// (starting just before the 32-bit wrap), then one datagram arrives. Two cores with the same history
// run in lockstep; a datagram the first refuses never reaches the second, so the two agree in every
// output, counter and message only if a refused datagram changed nothing. Input accepts exactly the
// datagrams that read whole as segments of its conv with known commands, and each datagram sits in
// a buffer of its own size, so a read past its end is the sanitizer's to catch.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/socket/Kcp.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzInput.h"

namespace {

using engine::Kcp;
using engine::KcpHeader;

constexpr uint32_t kConv = 1;

bool ReadsWhole(const std::vector<uint8_t>& d) {
    if (d.size() < KcpHeader::kSize) return false;
    for (size_t at = 0; at < d.size();) {
        if (d.size() - at < KcpHeader::kSize) return false;
        const KcpHeader h = KcpHeader::Decode(d.data() + at);
        if (h.conv != kConv || h.cmd < 81 || h.cmd > 84 || h.len > d.size() - at - KcpHeader::kSize) return false;
        at += KcpHeader::kSize + h.len;
    }
    return true;
}

struct Core {
    Core() : kcp(kConv, [this](std::span<const uint8_t> d) { out.insert(out.end(), d.begin(), d.end()); }) {
        kcp.SetNoDelay(true, 10, 2, false);
        kcp.SetMtu(200);
        kcp.SetWindowSize(16, 8);
        // Something in flight for acks to find: sn 0, 1, 2.
        const uint8_t message[300] = {};
        kcp.Send(std::span(message, 10));
        kcp.Send(std::span(message, 300));
    }
    std::vector<uint8_t> out;
    Kcp kcp;
};

void CheckSame(const Kcp& a, const Kcp& b) {
    FUZZ_CHECK(a.Counters() == b.Counters(), "counters");
    FUZZ_CHECK(a.WaitSend() == b.WaitSend(), "segments waiting");
    FUZZ_CHECK(a.InFlight() == b.InFlight(), "in flight");
    FUZZ_CHECK(a.PeekSize() == b.PeekSize(), "next message");
    FUZZ_CHECK(a.RemoteWindow() == b.RemoteWindow(), "remote window");
    FUZZ_CHECK(a.CongestionWindow() == b.CongestionWindow(), "congestion window");
    FUZZ_CHECK(a.Rto() == b.Rto(), "time-out");
    FUZZ_CHECK(a.IsDead() == b.IsDead(), "dead link");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    Core a, b;
    uint32_t now = 0xFFFFF000u;
    a.kcp.Update(now);
    b.kcp.Update(now);
    std::vector<uint8_t> messageA(1 << 16), messageB(1 << 16);
    while (!in.Empty()) {
        now += in.Take<uint8_t>() * 4u;
        const auto bytes = in.Counted();
        const std::vector<uint8_t> datagram(bytes.begin(), bytes.end());

        const int result = a.kcp.Input(datagram);
        FUZZ_CHECK((result == 0) == ReadsWhole(datagram), "accepts exactly the datagrams that read whole");
        FUZZ_CHECK(result == 0 || result == Kcp::kTruncated || result == Kcp::kOtherConversation ||
                       result == Kcp::kUnknownCommand,
                   "an input error is one of the three");
        if (result == 0) FUZZ_CHECK(b.kcp.Input(datagram) == 0, "the twin accepts it too");
        CheckSame(a.kcp, b.kcp);

        a.kcp.Update(now);
        b.kcp.Update(now);
        FUZZ_CHECK(a.out == b.out, "the same datagrams out");
        FUZZ_CHECK(a.kcp.Check(now) == b.kcp.Check(now), "the same next check");
        for (;;) {
            const int peek = a.kcp.PeekSize();
            const int n = a.kcp.Recv(messageA);
            const int m = b.kcp.Recv(messageB);
            FUZZ_CHECK(n == m, "the same message sizes");
            if (n == Kcp::kBufferTooSmall) break;
            FUZZ_CHECK(n == peek, "Recv hands over what PeekSize said");
            if (n < 0) break;
            FUZZ_CHECK(std::equal(messageA.begin(), messageA.begin() + n, messageB.begin()), "the same messages");
        }
        CheckSame(a.kcp, b.kcp);
    }
    return 0;
}
