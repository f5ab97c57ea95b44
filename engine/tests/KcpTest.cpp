/*
 * Drives the Kcp transport core without a real socket, from single header bytes up to whole
 * conversations. The helpers take datagrams apart and build them, so a case can feed a core exact
 * headers or drop chosen segments. Three set-ups carry the data: a lone core with its output
 * captured, a Wire that joins two cores through trays the test empties, and a KcpLinkPair over a
 * link that loses, doubles and reorders. For lone cores and the Wire, time is just a number handed
 * to Update or Flush, so long time-outs and the 32-bit clock wrap can be reached at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/socket/Kcp.h"
#include "engine/testing/LossyLink.h"

namespace engine {
namespace {

using testing::KcpLinkPair;
using testing::LinkConditions;
using testing::LinkEnd;
using Bytes = std::vector<uint8_t>;

// Its four bytes all differ, so a conversation number written in the wrong byte order cannot pass
// unnoticed.
constexpr uint32_t kConv = 0x01020304;

struct Segment {
    KcpHeader header;
    Bytes data;
};

// A datagram taken apart; it must read whole.
std::vector<Segment> Split(std::span<const uint8_t> datagram) {
    std::vector<Segment> out;
    // The position moves by one header and then by the length that header declares, so it ends
    // exactly at the size of a well-formed datagram. Several segments may share one datagram.
    for (size_t at = 0; at < datagram.size();) {
        EXPECT_GE(datagram.size() - at, KcpHeader::kSize);
        Segment s{KcpHeader::Decode(datagram.data() + at), {}};
        at += KcpHeader::kSize;
        EXPECT_LE(s.header.len, datagram.size() - at);
        s.data.assign(datagram.begin() + at, datagram.begin() + at + s.header.len);
        at += s.header.len;
        out.push_back(std::move(s));
    }
    return out;
}

Bytes Join(const std::vector<Segment>& segments) {
    Bytes out;
    for (const Segment& s : segments) {
        const size_t at = out.size();
        out.resize(at + KcpHeader::kSize);
        KcpHeader h = s.header;
        // The length is taken from the data really held, whatever the header said before, so what
        // Join builds is consistent. A header with a false length has to be encoded by hand.
        h.len = static_cast<uint32_t>(s.data.size());
        h.Encode(out.data() + at);
        out.insert(out.end(), s.data.begin(), s.data.end());
    }
    return out;
}

// Builds a datagram from headers alone, filling each segment with as many bytes as its len asks
// for.
Bytes Segments(std::initializer_list<KcpHeader> headers) {
    std::vector<Segment> segments;
    for (const KcpHeader& h : headers) segments.push_back({h, Bytes(h.len, 0x5A)});
    return Join(segments);
}

// A header of this conversation that advertises room for 32 segments. ts, una and frg keep the
// defaults of KcpHeader unless the case sets them.
KcpHeader Header(KcpCommand cmd, uint32_t sn, uint32_t len = 0) {
    KcpHeader h;
    h.conv = kConv;
    h.cmd = static_cast<uint8_t>(cmd);
    h.wnd = 32;
    h.sn = sn;
    h.len = len;
    return h;
}

// Reads every message that is ready. PeekSize gives the exact size to allocate and a negative code
// when no whole message is waiting, which ends the loop; a message of size 0 would still be read.
// Reading also frees receive window, so calling this changes what the core advertises next.
std::vector<Bytes> Drain(Kcp& kcp) {
    std::vector<Bytes> out;
    for (int n; (n = kcp.PeekSize()) >= 0;) {
        Bytes& m = out.emplace_back(n);
        EXPECT_EQ(kcp.Recv(m), n);
    }
    return out;
}

// Content that depends on both index and position, so swapped, shifted or mixed-up messages
// compare unequal. For example, message 2 begins 62, 63, 64, with values wrapping at 256.
Bytes Message(uint32_t index, size_t size) {
    Bytes m(size);
    for (size_t i = 0; i < size; ++i) m[i] = static_cast<uint8_t>(index * 31 + i);
    return m;
}

// Two cores whose datagrams wait in a tray until the test hands them over, whole or with chosen push
// segments dropped, on a clock the test moves. With immediateAcks a receiver reads and flushes after
// each datagram, as a transport that acknowledges at once does.
struct Wire {
    // Each callback copies the datagram, because the span it gets is a view of the core's data.
    // Both hold this, so a Wire has to stay where it was built and is passed on by reference.
    Wire()
        : a(kConv, [this](std::span<const uint8_t> d) { toB.emplace_back(d.begin(), d.end()); }),
          b(kConv, [this](std::span<const uint8_t> d) { toA.emplace_back(d.begin(), d.end()); }) {}

    // Hands what one side sent to the other, one input per datagram, without the pushes drop picks.
    void Deliver(std::vector<Bytes>& tray, Kcp& to, const std::function<bool(uint32_t sn)>& drop) {
        std::vector<Bytes> taken;
        // Empties the tray before anything is handed over, so each datagram is delivered once.
        taken.swap(tray);
        for (const Bytes& d : taken) {
            std::vector<Segment> kept;
            for (Segment& s : Split(d)) {
                // Only pushes can be dropped. An ack travelling in the same datagram still
                // arrives.
                if (drop && s.header.cmd == static_cast<uint8_t>(KcpCommand::Push) && drop(s.header.sn)) continue;
                kept.push_back(std::move(s));
            }
            // A datagram left with no segments counts as lost. Handing it over empty would be
            // refused as truncated.
            if (kept.empty()) continue;
            EXPECT_EQ(to.Input(Join(kept)), 0);
            if (immediateAcks) {
                // Reading comes before the flush so that the ack already advertises the room just
                // freed.
                Drain(to);
                to.Flush(now);
            }
        }
    }
    void ToB(const std::function<bool(uint32_t)>& drop = {}) { Deliver(toB, b, drop); }
    void ToA() { Deliver(toA, a, {}); }
    // Moves the shared clock and lets both cores act on it. Nothing is delivered here; what they
    // send waits in the trays.
    void Tick(uint32_t ms = 1) {
        now += ms;
        a.Update(now);
        b.Update(now);
    }

    Kcp a;
    Kcp b;
    std::vector<Bytes> toB;
    std::vector<Bytes> toA;
    uint32_t now = 1000;
    bool immediateAcks = false;
};

TEST(KcpWire, HeaderIsLittleEndianInFieldOrder) {
    // A core writes it: the second push of a peer that has taken two messages and read them both.
    Bytes out;
    Kcp kcp(kConv, [&](std::span<const uint8_t> d) { out.assign(d.begin(), d.end()); });
    // The last argument turns the congestion window off. With it on, a new core may send only one
    // segment, and the second push examined below would not be in this flush.
    kcp.SetNoDelay(true, 10, 0, true);
    ASSERT_EQ(kcp.Input(Segments({Header(KcpCommand::Push, 0, 1), Header(KcpCommand::Push, 1, 1)})), 0);
    EXPECT_EQ(Drain(kcp).size(), 2u);
    const Bytes one = {0x01};
    ASSERT_EQ(kcp.Send(one), 0);
    ASSERT_EQ(kcp.Send(one), 0);
    // The flush time becomes the ts field, so it too is given four different bytes.
    kcp.Flush(0x0A0B0C0D);

    const std::vector<Segment> segments = Split(out);
    ASSERT_EQ(segments.size(), 4u);  // two acks, then the two pushes
    EXPECT_EQ(segments[0].header.cmd, static_cast<uint8_t>(KcpCommand::Ack));
    const Bytes second = Join({segments[3]});
    // In order: conv, the command 0x51, frg 0, a window of 32, ts, sn 1, una 2, len 1 and the
    // single data byte. The window is the full 32 only because both received messages were read
    // before the flush.
    const Bytes expected = {0x04, 0x03, 0x02, 0x01, 0x51, 0x00, 0x20, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x01,
                            0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01};
    EXPECT_EQ(second, expected);
}

TEST(KcpWire, LongMessageSplitsIntoFragmentsCountingDown) {
    std::vector<Bytes> sent;
    Kcp a(kConv, [&](std::span<const uint8_t> d) { sent.emplace_back(d.begin(), d.end()); });
    a.SetNoDelay(true, 10, 0, true);
    const Bytes message = Message(7, 4000);
    ASSERT_EQ(a.Send(message), 0);
    a.Flush(0);

    std::vector<std::pair<int, size_t>> fragments;
    for (const Bytes& d : sent) {
        EXPECT_LE(d.size(), Kcp::kDefaultMtu);
        for (const Segment& s : Split(d)) fragments.emplace_back(s.header.frg, s.data.size());
    }
    // 4000 bytes are 1376 + 1376 + 1248, where 1376 plus the 24 header bytes fills a datagram. frg
    // tells how many fragments are still to come, so the last one carries 0.
    EXPECT_EQ(fragments, (std::vector<std::pair<int, size_t>>{{2, 1376}, {1, 1376}, {0, 1248}}));

    Kcp b(kConv, {});
    for (size_t i = 0; i + 1 < sent.size(); ++i) {
        ASSERT_EQ(b.Input(sent[i]), 0);
        EXPECT_EQ(b.PeekSize(), Kcp::kNoMessage) << "a message reads only whole";
    }
    ASSERT_EQ(b.Input(sent.back()), 0);
    EXPECT_EQ(b.PeekSize(), 4000);
    Bytes small(3999);
    // A buffer one byte too small is refused without consuming the message, which the next line
    // still reads whole.
    EXPECT_EQ(b.Recv(small), Kcp::kBufferTooSmall);
    EXPECT_EQ(Drain(b), std::vector<Bytes>{message});
}

TEST(KcpWire, MessageLongerThanTheReceiveWindowIsRefusedAndLogged) {
    struct Case {
        uint32_t receiveWindow;
        size_t bytes;
        int result;
    };
    // The limit is a count of fragments, not of bytes: 32 * 1376 bytes need exactly 32 fragments
    // and pass, one byte more needs a 33rd and is refused. In the last row the window would allow
    // 1000, but 257 fragments exceed what a one-byte countdown to 0 can number.
    const Case cases[] = {
        {32, 32 * 1376, 0},
        {32, 32 * 1376 + 1, Kcp::kTooManyFragments},
        {4, 4 * 1376, 0},
        {4, 4 * 1376 + 1, Kcp::kTooManyFragments},
        {1000, 256 * 1376 + 1, Kcp::kTooManyFragments},  // the frg byte counts no further
    };
    for (const Case& c : cases) {
        ConsoleCapture capture;
        Kcp kcp(kConv, {});
        kcp.SetWindowSize(32, c.receiveWindow);
        EXPECT_EQ(kcp.Send(Bytes(c.bytes)), c.result) << c.bytes;
        // Rounds up to whole fragments: 44032 bytes are 32 segments waiting. A refused message
        // must leave nothing queued, not even its first fragments.
        EXPECT_EQ(kcp.WaitSend(), c.result == 0 ? (c.bytes + 1375) / 1376 : 0u);
        EXPECT_EQ(capture.Contains(LogType::Warning, "fragments"), c.result != 0);
    }
}

TEST(KcpWire, RefusedInputChangesNothing) {
    // A push and an ack that would each change the core: an ack to send, sn 0 acknowledged, no room.
    KcpHeader push = Header(KcpCommand::Push, 0, 2);
    push.una = 1;
    push.wnd = 0;
    const Bytes good = Segments({push});
    // Returns a copy of the datagram with one byte changed. Offsets 0 to 3 are the conversation
    // number and offset 4 is the command.
    auto with = [](Bytes bytes, size_t at, uint8_t value) {
        bytes[at] = value;
        return bytes;
    };
    auto plus = [](Bytes bytes, const Bytes& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
        return bytes;
    };
    // This length is encoded directly, since Join would correct it. A check that added it to an
    // offset in 32 bits would wrap, as 24 + 0xFFFFFFFF gives 23, and would take the datagram for
    // complete.
    KcpHeader longLen = Header(KcpCommand::Ack, 0);
    longLen.len = 0xFFFFFFFF;
    Bytes lying(KcpHeader::kSize);
    longLen.Encode(lying.data());
    struct Case {
        const char* name;
        Bytes input;
        int result;
    };
    // Commands 80 and 85 lie just outside the known range. The rows that begin with a good segment
    // matter most: the whole datagram has to be checked before any part is applied, or the first
    // segment would already have changed the core.
    const Case cases[] = {
        {"empty", {}, Kcp::kTruncated},
        {"shorter than a header", Bytes(good.begin(), good.begin() + 23), Kcp::kTruncated},
        {"data cut short", Bytes(good.begin(), good.end() - 1), Kcp::kTruncated},
        {"len far past the end", lying, Kcp::kTruncated},
        {"a partial header after a good segment", plus(good, Bytes(10, 0)), Kcp::kTruncated},
        {"command 80", with(good, 4, 80), Kcp::kUnknownCommand},
        {"command 85", with(good, 4, 85), Kcp::kUnknownCommand},
        {"other conv", with(good, 0, 0x05), Kcp::kOtherConversation},
        {"a good segment, then another conv", plus(good, with(good, 3, 0x09)), Kcp::kOtherConversation},
        {"a good segment, then a bad command", plus(good, with(good, 4, 0)), Kcp::kUnknownCommand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Twins with the same history; only one sees the bad datagram.
        Bytes outA, outB;
        Kcp a(kConv, [&](std::span<const uint8_t> d) { outA.insert(outA.end(), d.begin(), d.end()); });
        Kcp b(kConv, [&](std::span<const uint8_t> d) { outB.insert(outB.end(), d.begin(), d.end()); });
        for (Kcp* k : {&a, &b}) {
            k->SetNoDelay(true, 10, 2, true);
            ASSERT_EQ(k->Send(Bytes(3, 1)), 0);
            k->Update(100);
        }
        EXPECT_EQ(a.Input(c.input), c.result);
        EXPECT_EQ(a.WaitSend(), 1u);
        EXPECT_EQ(a.RemoteWindow(), Kcp::kDefaultWindow);
        EXPECT_EQ(a.PeekSize(), Kcp::kNoMessage);
        EXPECT_EQ(a.Counters().datagramsReceived, 0u);
        // Had the core taken in any of the push, it would now send an ack that its twin does not.
        // Equal output shows that no hidden state differs, beyond what the getters above can tell.
        a.Flush(150);
        b.Flush(150);
        EXPECT_EQ(outA, outB);
    }
}

// The in-memory link at its worst: every message once, in order, whichever way it goes.
class KcpOverLossyLink : public ::testing::TestWithParam<uint64_t> {};

TEST_P(KcpOverLossyLink, DeliversEachMessageOnceInOrder) {
    LinkConditions bad;
    bad.loss = 0.10;
    bad.duplicate = 0.05;
    bad.reorder = 0.05;
    bad.minDelayMs = 0;
    bad.maxDelayMs = 50;
    KcpLinkPair pair(kConv, GetParam(), bad, bad);
    for (LinkEnd end : {LinkEnd::A, LinkEnd::B}) {
        Kcp& k = pair.Core(end);
        // The false keeps congestion control on, so the window shrinks and regrows under the
        // losses while order and completeness are being checked.
        k.SetNoDelay(true, 20, 2, false);
        k.SetMinRto(30);
    }
    std::vector<Bytes> toB, toA;
    for (uint32_t i = 0; i < 300; ++i) toB.push_back(Message(i, 1 + (i * 977) % 6000));  // up to 5 fragments
    for (uint32_t i = 0; i < 100; ++i) toA.push_back(Message(1000 + i, 1 + (i * 131) % 300));
    for (const Bytes& m : toB) ASSERT_EQ(pair.A().Send(m), 0);
    for (const Bytes& m : toA) ASSERT_EQ(pair.B().Send(m), 0);

    std::vector<Bytes> gotB, gotA;
    const bool done = pair.RunUntil(
        [&] {
            // The condition also does the reading. Draining at each check keeps the receive
            // windows open; otherwise the senders would stall once the windows filled.
            for (Bytes& m : Drain(pair.B())) gotB.push_back(std::move(m));
            for (Bytes& m : Drain(pair.A())) gotA.push_back(std::move(m));
            // At least as many, not exactly as many: a message delivered twice ends the run and
            // fails the comparison below rather than running to the time limit. WaitSend at 0 also
            // requires that everything has been acknowledged.
            return gotB.size() >= toB.size() && gotA.size() >= toA.size() && pair.A().WaitSend() == 0 &&
                   pair.B().WaitSend() == 0;
        },
        10 * 60 * 1000);
    ASSERT_TRUE(done) << "B has " << gotB.size() << ", A has " << gotA.size();
    EXPECT_TRUE(gotB == toB);
    EXPECT_TRUE(gotA == toA);
    EXPECT_EQ(pair.InputErrors(), 0u);
    EXPECT_FALSE(pair.A().IsDead());
    // The link did do its worst.
    const auto& stats = pair.Link().Stats(LinkEnd::A);
    // These guard against an empty success. If the link had lost, doubled or reordered nothing,
    // the equal lists above would prove little.
    EXPECT_GT(stats.lost, 0u);
    EXPECT_GT(stats.duplicated, 0u);
    EXPECT_GT(stats.overtaken, 0u);
    EXPECT_GT(pair.A().Counters().timeoutResends + pair.A().Counters().fastResends, 0u);
    EXPECT_GT(pair.B().Counters().duplicatePushes, 0u);
}

// Each value seeds one run of the link, and googletest names it when that run fails.
INSTANTIATE_TEST_SUITE_P(Seeds, KcpOverLossyLink, ::testing::Values(1u, 2u, 3u, 0xC0FFEEu, 20260101u));

TEST(KcpClock, KeepsFlowingAcrossTheThirtyTwoBitWrap) {
    LinkConditions bad;
    bad.loss = 0.10;
    bad.maxDelayMs = 50;
    // Kept in 64 bits so the test's own clock does not wrap; only the 32-bit time seen by the
    // cores does. Message 20 falls exactly on the wrap.
    constexpr uint64_t kStart = (uint64_t{1} << 32) - 200;  // the cores' clock wraps 200 ms in
    KcpLinkPair pair(kConv, 7, bad, bad, kStart);
    pair.A().SetNoDelay(true, 10, 2, false);
    pair.B().SetNoDelay(true, 10, 2, false);
    std::vector<Bytes> sent, got;
    uint32_t next = 0;
    // A message every 10 ms from 200 ms before the wrap to 3 s after it.
    const bool done = pair.RunUntil(
        [&] {
            // Sends all messages that have come due, so the schedule holds even if the clock moves
            // more than 10 ms between checks.
            while (sent.size() < 320 && pair.Now() >= kStart + next * 10) {
                sent.push_back(Message(next++, 100));
                EXPECT_EQ(pair.A().Send(sent.back()), 0);
            }
            for (Bytes& m : Drain(pair.B())) got.push_back(std::move(m));
            return sent.size() == 320 && got.size() == 320 && pair.A().WaitSend() == 0;
        },
        60 * 1000);
    ASSERT_TRUE(done) << got.size();
    EXPECT_TRUE(got == sent);
    // Round trips measured across the wrap stay round trips: at most twice the longest delay plus flushes.
    EXPECT_GT(pair.A().Srtt(), 0);
    EXPECT_LT(pair.A().Srtt(), 200);
    EXPECT_LT(pair.A().Rto(), 1000u);
}

TEST(KcpTimeout, UnackedSegmentWaitsLongerAfterEachTimeout) {
    struct Case {
        bool nodelay;
        uint32_t (*grow)(uint32_t);
        uint32_t start;
    };
    // Without delay the wait grows by half: 200, 300, 450, 675, 1012 and so on. In the normal mode
    // it doubles: 200, 400, 800, until the 60 s maximum stops it at the tenth gap, after 51200.
    // The late start puts the first send 101 ms before the wrap and its time-out at 99.
    const Case cases[] = {
        {true, [](uint32_t g) { return g + g / 2; }, 5000},
        {false, [](uint32_t g) { return g * 2; }, 5000},
        // The first time-out falls after the clock wraps, and so do all the rest.
        {true, [](uint32_t g) { return g + g / 2; }, 0xFFFFFFFFu - 100},
        {false, [](uint32_t g) { return g * 2; }, 0xFFFFFFFFu - 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.nodelay ? "nodelay from " : "normal from ") << c.start);
        std::vector<uint32_t> sends;
        uint32_t now = c.start;
        Kcp kcp(kConv, [&](std::span<const uint8_t>) { sends.push_back(now); });
        kcp.SetNoDelay(c.nodelay, 10, 0, true);
        kcp.SetMinRto(30);
        ASSERT_EQ(kcp.Send(Bytes{1}), 0);
        // The clock goes straight to each moment Check names.
        while (sends.size() < 16) {
            kcp.Update(now);
            now = kcp.Check(now);
        }
        uint32_t gap = Kcp::kInitialRto;
        for (size_t i = 1; i < sends.size(); ++i) {
            // Unsigned subtraction gives the true gap even when the clock wrapped between the two
            // sends.
            EXPECT_EQ(sends[i] - sends[i - 1], gap) << "gap " << i;
            gap = std::min(c.grow(gap), Kcp::kMaxRto);
        }
        EXPECT_EQ(kcp.Counters().transmissions, sends.size());
        EXPECT_EQ(kcp.Counters().timeoutResends, sends.size() - 1);
    }
}

TEST(KcpTimeout, LinkIsDeadAfterTheTwentiethTransmission) {
    uint32_t now = 0;
    // A core may have no output callback. It still counts its transmissions, which is all this
    // case needs, since no ack is ever to come.
    Kcp kcp(kConv, {});
    kcp.SetNoDelay(true, 10, 0, true);
    ASSERT_EQ(kcp.Send(Bytes{1}), 0);
    while (kcp.Counters().transmissions < Kcp::kDeadLink - 1) {
        kcp.Update(now);
        now = kcp.Check(now);
    }
    EXPECT_FALSE(kcp.IsDead());
    while (kcp.Counters().transmissions < Kcp::kDeadLink) {
        kcp.Update(now);
        now = kcp.Check(now);
    }
    EXPECT_TRUE(kcp.IsDead());
    EXPECT_EQ(kcp.WaitSend(), 1u) << "the segment is still there, for the caller to decide";
}

TEST(KcpTimeout, RetransmissionTimeOutFollowsTheRoundTrips) {
    struct Case {
        const char* name;
        std::vector<uint32_t> rtts;
        uint32_t interval;
        uint32_t minRto;
        uint32_t rto;
    };
    // A first sample sets rttvar to half of it, and the time-out is srtt plus the larger of the
    // interval and four times rttvar. A second sample of 100 makes rttvar (3 * 50 + 0) / 4 = 37.
    // After eight it is 6, and as 24 is below the interval of 100 the result is 200. A 50 s sample
    // would give 150 s and is cut to 60.
    const Case cases[] = {
        {"first sample: srtt 100, rttvar 50", {100}, 10, 30, 100 + 4 * 50},
        {"steady: rttvar shrinks", {100, 100}, 10, 30, 100 + 4 * 37},
        {"the interval when steadier still", {100, 100, 100, 100, 100, 100, 100, 100}, 100, 30, 100 + 100},
        {"never below the minimum", {1}, 10, 30, 30},
        {"never above 60 s", {50'000}, 10, 30, Kcp::kMaxRto},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wire w;
        w.a.SetNoDelay(true, c.interval, 0, true);
        w.a.SetMinRto(c.minRto);
        EXPECT_EQ(w.a.Rto(), Kcp::kInitialRto);
        for (uint32_t rtt : c.rtts) {
            ASSERT_EQ(w.a.Send(Bytes{1}), 0);
            w.a.Flush(w.now);
            w.ToB();
            w.b.Flush(w.now);
            w.now += rtt;
            // The ack brings back the time of the first flush and Input has no clock of its own.
            // Without this flush the core would still be at the old time and measure a round trip
            // of 0.
            w.a.Flush(w.now);  // the clock Input measures against
            w.ToA();
        }
        EXPECT_EQ(w.a.WaitSend(), 0u);
        EXPECT_EQ(w.a.Rto(), c.rto);
    }
}

TEST(KcpFastResend, NeedsLaterAcksInTwoInputs) {
    struct Case {
        const char* name;
        std::vector<std::vector<uint32_t>> ackInputs;  // sns acked, one input each
        bool resent;
        uint64_t fastResends;
    };
    // Segments 0, 1 and 2 are sent, and an ack passes over those with lower numbers. The threshold
    // is 2, counted once per input. Acks of 2 and then 1 pass sn 0 twice but sn 1 only once,
    // before it is acknowledged itself; two acks of 2 pass both 0 and 1 twice, hence two resends.
    const Case cases[] = {
        {"both acks in one input count once", {{1, 2}}, false, 0},
        {"one input, then another", {{1}, {2}}, true, 1},
        {"the highest first still counts twice", {{2}, {1}}, true, 1},
        {"the same later ack twice passes sn 1 too", {{2}, {2}}, true, 2},
        {"acks before it never count", {{0}}, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wire w;
        w.a.SetNoDelay(true, 10, 2, true);
        for (int i = 0; i < 3; ++i) ASSERT_EQ(w.a.Send(Bytes{static_cast<uint8_t>(i)}), 0);
        const uint32_t sentAt = w.now;
        w.a.Flush(sentAt);
        // Discards the first transmissions, so whatever is in the tray later is a resend.
        w.toB.clear();
        const uint32_t lost = c.ackInputs == std::vector<std::vector<uint32_t>>{{0}} ? 1 : 0;
        for (const auto& sns : c.ackInputs) {
            std::vector<Segment> acks;
            for (uint32_t sn : sns) {
                KcpHeader ack = Header(KcpCommand::Ack, sn);
                ack.ts = sentAt;
                // una stays 0 so that an ack confirms just its own sn. A higher value would
                // acknowledge sn 0 as well and leave nothing to resend.
                ack.una = 0;
                acks.push_back({ack, {}});
            }
            ASSERT_EQ(w.a.Input(Join(acks)), 0);
        }
        w.a.Flush(sentAt + 5);  // far inside the time-out
        bool resentLost = false;
        for (const Bytes& d : w.toB) {
            for (const Segment& s : Split(d)) resentLost |= s.header.sn == lost;
        }
        EXPECT_EQ(resentLost, c.resent);
        EXPECT_EQ(w.a.Counters().fastResends, c.fastResends);
        EXPECT_EQ(w.a.Counters().timeoutResends, 0u);
    }
}

TEST(KcpCongestion, WindowGrowsToThePeersAndHalvesOnLoss) {
    // Window growth needs many round trips; each tick the wire hands over everything sent. One
    // segment a datagram and an ack for each, so every ack is an input of its own.
    auto grow = [](Wire& w) {
        w.immediateAcks = true;
        w.a.SetNoDelay(true, 10, 2, false);
        w.b.SetNoDelay(true, 10, 2, false);
        // 1000 bytes plus a header leave no room for a second segment in a datagram, and 3000
        // messages keep the sender supplied, so its window is the only limit.
        for (int i = 0; i < 3000; ++i) ASSERT_EQ(w.a.Send(Bytes(1000, 1)), 0);
        EXPECT_EQ(w.a.CongestionWindow(), 1u);
        EXPECT_EQ(w.a.SlowStartThreshold(), 2u);
        w.Tick();
        EXPECT_EQ(w.a.Counters().transmissions, 1u) << "slow start begins with one segment";
        uint32_t highest = 0;
        for (int t = 0; t < 20'000 && w.a.CongestionWindow() < Kcp::kDefaultWindow; ++t) {
            w.ToB();
            w.ToA();
            w.Tick();
            highest = std::max(highest, w.a.CongestionWindow());
        }
        EXPECT_EQ(w.a.RemoteWindow(), Kcp::kDefaultWindow);
        EXPECT_EQ(highest, Kcp::kDefaultWindow) << "never beyond the peer's window";
        // Fill the window again so the next loss finds it full.
        for (int i = 0; i < 3; ++i) {
            w.ToB();
            w.ToA();
            w.Tick(10);
        }
        EXPECT_EQ(w.a.InFlight(), Kcp::kDefaultWindow);
    };

    {
        SCOPED_TRACE("time-out");
        Wire w;
        grow(w);
        const uint32_t window = w.a.CongestionWindow();
        // Nothing reaches the peer and no ack returns, so only the time-out can reveal the loss.
        // The window falls back to 1 and the threshold becomes half the old window: 16 from 32.
        w.toB.clear();  // everything in flight is lost
        for (int t = 0; t < 1000 && w.a.Counters().timeoutResends == 0; ++t) w.Tick();
        EXPECT_EQ(w.a.SlowStartThreshold(), std::max(2u, window / 2));
        EXPECT_EQ(w.a.CongestionWindow(), 1u);
    }
    {
        SCOPED_TRACE("fast resend");
        Wire w;
        grow(w);
        std::optional<uint32_t> dropped;  // the first push handed over from here on
        for (int t = 0; t < 1000 && w.a.Counters().fastResends == 0; ++t) {
            // Chooses the first push it sees and drops that number again if it returns. Later
            // pushes get through, and their acks pass over the missing one, each as an input of
            // its own.
            w.ToB([&](uint32_t sn) {
                if (!dropped) dropped = sn;
                return sn == *dropped;
            });
            w.ToA();
            w.Tick();
        }
        EXPECT_EQ(w.a.Counters().timeoutResends, 0u);
        // The window was full: half of it, plus the two inputs that told of the loss.
        EXPECT_EQ(w.a.InFlight(), Kcp::kDefaultWindow);
        EXPECT_EQ(w.a.SlowStartThreshold(), Kcp::kDefaultWindow / 2);
        // 32 / 2 + 2 = 18. A fast resend keeps the window open at half, unlike a time-out, because
        // the later acks prove that data still gets through.
        EXPECT_EQ(w.a.CongestionWindow(), Kcp::kDefaultWindow / 2 + 2);
    }
}

TEST(KcpWindow, ZeroWindowIsProbedAndAReopeningTold) {
    KcpLinkPair pair(kConv, 1, {}, {});
    pair.A().SetNoDelay(true, 10, 2, true);
    pair.B().SetNoDelay(true, 10, 2, true);
    // Only four segments fit on the receiving side, so a few unread messages are enough to close
    // the window.
    pair.B().SetWindowSize(32, 4);
    std::vector<uint64_t> asks, tells;
    // Notes when A asks for the window and when B tells it. The lambda holds the two lists by
    // reference, so they must outlive the runs of the pair.
    pair.onSend = [&](LinkEnd from, std::span<const uint8_t> d, uint64_t now) {
        for (const Segment& s : Split(d)) {
            if (from == LinkEnd::A && s.header.cmd == static_cast<uint8_t>(KcpCommand::WindowAsk)) asks.push_back(now);
            if (from == LinkEnd::B && s.header.cmd == static_cast<uint8_t>(KcpCommand::WindowTell)) {
                tells.push_back(now);
            }
        }
    };
    for (int i = 0; i < 4; ++i) ASSERT_EQ(pair.A().Send(Message(i, 10)), 0);
    // B reads nothing: four messages fill its queue and its acks say there is no room.
    ASSERT_TRUE(pair.RunUntil([&] { return pair.A().RemoteWindow() == 0 && pair.A().WaitSend() == 0; }, 1000));
    const uint64_t zeroAt = pair.Now();
    for (int i = 4; i < 6; ++i) ASSERT_EQ(pair.A().Send(Message(i, 10)), 0);

    ASSERT_TRUE(pair.RunUntil([&] { return asks.size() == 2; }, 60'000));
    EXPECT_GE(asks[0] - zeroAt, 7000u - 10);
    EXPECT_LE(asks[0] - zeroAt, 7000u + 10);
    // The wait before a probe grows by half each time: 7000 ms, then 7000 + 3500 = 10500.
    EXPECT_EQ(asks[1] - asks[0], 10'500u);
    ASSERT_TRUE(pair.RunUntil([&] { return tells.size() == 2; }, 1000));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_GE(tells[i], asks[i]);
        EXPECT_LE(tells[i], asks[i] + 11) << "asked, B tells at its next flush";
    }
    EXPECT_EQ(pair.A().RemoteWindow(), 0u);
    EXPECT_EQ(pair.A().Counters().transmissions, 4u) << "nothing more goes while there is no room";

    // B reads: its next flush tells the room, and the rest follows without waiting for a probe.
    const uint64_t readAt = pair.Now();
    EXPECT_EQ(Drain(pair.B()).size(), 4u);
    // B announces the room on its own after reading. Had A been left to find out by probing, the
    // next question would have been many seconds away.
    ASSERT_TRUE(pair.RunUntil([&] { return tells.size() == 3; }, 1000));
    EXPECT_LE(tells[2] - readAt, 10u);
    std::vector<Bytes> rest;
    ASSERT_TRUE(pair.RunUntil(
        [&] {
            for (Bytes& m : Drain(pair.B())) rest.push_back(std::move(m));
            return rest.size() == 2;
        },
        1000));
    EXPECT_EQ(rest, (std::vector<Bytes>{Message(4, 10), Message(5, 10)}));
    EXPECT_EQ(asks.size(), 2u);
}

TEST(KcpUpdate, FlushesOnTheIntervalAndCheckNamesTheNextMoment) {
    std::vector<uint32_t> flushes;
    uint32_t now = 0;
    Kcp kcp(kConv, [&](std::span<const uint8_t>) { flushes.push_back(now); });
    kcp.SetNoDelay(true, 20, 0, true);
    EXPECT_EQ(kcp.Check(123), 123u) << "never updated: due now";
    // An ack waiting goes out at each flush; one per interval however often Update is called.
    for (now = 0; now <= 100; ++now) {
        // Pushes arrive at 5, 25, 45, 65 and 85 with sn 0 to 4, midway through the intervals, so
        // an ack sent at once would show up at those times instead of at the multiples of 20.
        if (now % 20 == 5) {
            ASSERT_EQ(kcp.Input(Segments({Header(KcpCommand::Push, now / 20, 1)})), 0);
        }
        kcp.Update(now);
        EXPECT_LE(kcp.Check(now) - now, 20u);
    }
    // The first flush, at 0, has nothing to say and sends no datagram, so the list begins with 20.
    EXPECT_EQ(flushes, (std::vector<uint32_t>{20, 40, 60, 80, 100}));
    // With a segment in flight, Check names its time-out when that comes before the next flush, and
    // Update resends then, off the interval.
    ASSERT_EQ(kcp.Send(Bytes{1}), 0);
    kcp.Flush(now);  // 101: the time-out is 200 ms away
    // Goes on from 102, one step after the flush by hand, and stops just short of the time-out at
    // 301.
    for (++now; now <= 300; ++now) kcp.Update(now);
    // The next regular flush would be at 320, so the time-out at 301 is the earlier of the two and
    // is the one named.
    EXPECT_EQ(kcp.Check(300), 301u);
    kcp.Update(301);
    EXPECT_EQ(kcp.Counters().timeoutResends, 1u);
}

}  // namespace
}  // namespace engine
