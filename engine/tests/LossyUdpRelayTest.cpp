/*
 * Sends real UDP datagrams over loopback through a relay that delays, loses or duplicates them,
 * then checks what arrives and what the relay counted. Each test binds the server first, builds
 * the relay against the server's port, and only then joins the client to the relay's port. Receive
 * callbacks fill one inbox per socket, and the tests block on an inbox or on the relay instead of
 * sleeping.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/socket/UdpSocket.h"
#include "engine/testing/LossyLink.h"
#include "engine/testing/WaitCaps.h"

namespace engine::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Datagrams one socket received, and from whom.
struct Inbox {
    // Both vectors grow under one lock, so senders[i] is the source of datagrams[i].
    void Add(Bytes bytes, UdpEndpoint from) {
        std::lock_guard lock(mutex);
        datagrams.push_back(std::move(bytes));
        senders.push_back(std::move(from));
        changed.notify_all();
    }
    bool WaitFor(size_t n) {
        std::unique_lock lock(mutex);
        // The predicate is checked before waiting, so early datagrams count; at the cap the result
        // is whether n had arrived.
        return changed.wait_for(lock, kWallClockCap, [&] { return datagrams.size() >= n; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    std::vector<Bytes> datagrams;
    std::vector<UdpEndpoint> senders;
};

// Takes one datagram, then arms the next receive from inside the callback; an error ends the
// chain. The bytes are copied out because the buffer is reused, and buffer and inbox must outlive
// the pending receive.
void ReceiveInto(UdpSocket& socket, Bytes& buffer, Inbox& inbox) {
    socket.ReceiveFromAsync(buffer, [&](UdpSocket& s, size_t n, SocketError error, const UdpEndpoint& from) {
        if (error != SocketError::Success) return;
        inbox.Add(Bytes(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(n)), from);
        ReceiveInto(s, buffer, inbox);
    });
}

// A client and a server with the relay between them: the server answers whoever wrote to it.
struct Ends {
    Ends() {
        // Port 0 lets the system pick a free port, which LocalPort reports afterwards.
        EXPECT_EQ(server.Bind("127.0.0.1", 0), SocketError::Success);
        ReceiveInto(server, serverBuffer, atServer);
    }
    void Join(uint16_t relayPort) {
        EXPECT_EQ(client.Connect("127.0.0.1", relayPort), SocketError::Success);
        ReceiveInto(client, clientBuffer, atClient);
    }

    Bytes serverBuffer = Bytes(2048), clientBuffer = Bytes(2048);
    Inbox atServer, atClient;
    // Declared last, so destroyed first, before the buffers and inboxes that the callbacks refer
    // to.
    UdpSocket server{UdpFamily::V4}, client{UdpFamily::V4};
};

TEST(LossyUdpRelay, CarriesDatagramsBothWaysAfterTheirDelay) {
    Ends ends;
    LinkConditions slow;
    slow.minDelayMs = slow.maxDelayMs = 40;
    LossyUdpRelay relay(ends.server.LocalPort(), 1, {}, slow);
    ends.Join(relay.Port());
    ASSERT_EQ(ends.client.Send(Bytes{1, 2, 3}), SocketError::Success);
    ASSERT_TRUE(ends.atServer.WaitFor(1));
    EXPECT_EQ(ends.atServer.datagrams[0], (Bytes{1, 2, 3}));
    EXPECT_NE(ends.atServer.senders[0].port, ends.client.LocalPort()) << "the server sees the relay";

    const auto sent = std::chrono::steady_clock::now();
    ASSERT_EQ(ends.server.SendTo(Bytes{9}, ends.atServer.senders[0]), SocketError::Success);
    ASSERT_TRUE(ends.atClient.WaitFor(1));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(39)) << "held for its delay";
    EXPECT_EQ(ends.atClient.datagrams[0], Bytes{9});
    EXPECT_EQ(relay.Stats(LinkEnd::A).delivered, 1u);
    EXPECT_EQ(relay.Stats(LinkEnd::B).delivered, 1u);
}

TEST(LossyUdpRelay, LosesAndDuplicatesByItsRules) {
    Ends ends;
    LinkConditions lossy;
    lossy.loss = 0.5;
    lossy.duplicate = 1.0;
    LossyUdpRelay relay(ends.server.LocalPort(), 3, lossy, {});
    ends.Join(relay.Port());
    constexpr size_t kSent = 40;
    for (uint8_t i = 0; i < kSent; ++i) ASSERT_EQ(ends.client.Send(Bytes{i}), SocketError::Success);
    ASSERT_TRUE(relay.WaitUntil([&] { return relay.Stats(LinkEnd::A).sent == kSent; }));
    const LinkStats stats = relay.Stats(LinkEnd::A);
    EXPECT_GT(stats.lost, 0u);
    EXPECT_LT(stats.lost, kSent);
    // Every datagram that got through arrived twice.
    EXPECT_EQ(stats.duplicated, kSent - stats.lost);
    // With 18 lost, for example, 22 were doubled and the server gets 44.
    ASSERT_TRUE(ends.atServer.WaitFor(2 * (kSent - stats.lost)));
}

}  // namespace
}  // namespace engine::testing
