/*
 * Drives the static VeskKcp client, mostly against the fixture's loopback KcpServer, once through
 * a lossy relay and once against a bare UDP socket. The callbacks registered in SetUp append to
 * messages and statuses, and the tests pump frames until those lists, the counters or the console
 * lines show the result. A connection opens with the client's {1}, the server's {2} and the
 * client's {3}; after that a message is one flag byte followed by a body. The transport's state
 * outlives a test, so TearDown closes it and clears the callbacks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/socket/Kcp.h"
#include "engine/socket/UdpSocket.h"
#include "engine/testing/KcpServer.h"
#include "engine/testing/LossyLink.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "net/Net/VeskKcp.h"
#include "net/tests/SocketWorld.h"

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
using engine::testing::KcpServer;
using engine::testing::LinkConditions;
using engine::testing::LinkEnd;
using Qy::NetStatus;
using Qy::VeskKcp;
using Bytes = std::vector<uint8_t>;
using Statuses = std::vector<NetStatus>;

// The four bytes all differ, here and in kKey, so a wrong byte order on the wire would show in the
// handshake test.
constexpr uint32_t kConv = 0x11223344;
constexpr int32_t kKey = 0x0A0B0C0D;

// 131 is odd, so i * 131 alone would repeat every 256 bytes; i / 251 shifts each repeat. Byte 0 is
// 0 and byte 256 is 1, so a chunk lost, doubled or swapped changes the content.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The bytes go in as the content, which is what the tests give to VeskKcp::Send; the flag is
// passed separately.
ByteArrayPtr Holding(const Bytes& bytes) {
    auto byteArray = std::make_shared<ByteArray>();
    byteArray->ResetBuffer(bytes);
    return byteArray;
}

// Only the first Length() bytes count as content, so whatever the buffer holds beyond them stays
// out of the comparison.
Bytes Content(const ByteArrayPtr& byteArray) {
    return Bytes(byteArray->Buffer().begin(), byteArray->Buffer().begin() + byteArray->Length());
}

// The transport against the loopback reliable-UDP server, the scripts' two callbacks recorded.
class VeskKcpTest : public nettest::SocketWorldOf<KcpServer> {
protected:
    // The base comes first: it resets the scheduler and adds the ticker that runs it. Each message
    // is recorded as a copy of its content.
    void SetUp() override {
        SocketWorldOf::SetUp();
        VeskKcp::InitFuncs([this](const ByteArrayPtr& message) { messages.push_back(Content(message)); },
                           [this](NetStatus status) { statuses.push_back(status); });
    }

    // Both callbacks capture this fixture while the transport is static, so they are cleared
    // before the fixture goes away.
    void TearDown() override {
        VeskKcp::Close();
        VeskKcp::InitFuncs(nullptr, nullptr);
        SocketWorldOf::TearDown();
    }

    // Expects statuses to be empty on entry: an old status would end the wait at once and fail the
    // comparison after it. A test that connects a second time clears the list first.
    void ConnectTo(uint16_t port) {
        VeskKcp::Connect("127.0.0.1", port, kConv, kKey);
        ASSERT_TRUE(Pump([&] { return !statuses.empty(); }));
        ASSERT_EQ(statuses, Statuses{NetStatus::Connected});
        ASSERT_TRUE(VeskKcp::IsConnected());
    }

    // Waits until the scripts have n messages.
    bool Messages(size_t n) {
        // More than n also ends the wait, so a test that must rule out surplus messages checks the
        // exact list afterwards.
        return Pump([&] { return messages.size() >= n; });
    }

    // Handshake messages and heartbeats are counted too: the value is 2 right after a handshake,
    // and 0 again after Close.
    uint64_t MessagesSent() { return VeskKcp::Counters().messagesSent; }
    float Realtime() { return h.GetEngine().RealtimeSinceStartup(); }

    std::vector<Bytes> messages;
    Statuses statuses;
};

TEST_F(VeskKcpTest, HandshakeSendsTheKeyedSynThenConnectsOnce) {
    ConnectTo(server.Port());
    EXPECT_EQ(ConsoleCount("ConnectKCP:127.0.0.1," + std::to_string(server.Port())), 1u);
    EXPECT_EQ(ConsoleCount("Connect线程ID:"), 1u);
    EXPECT_EQ(ConsoleCount("模拟三次握手，客户端发送SYN_SENT，变成SYN_SENT状态"), 1u);
    EXPECT_EQ(ConsoleCount("模拟三次握手，客户端收到SYN_RECV，变成ESTABLISHED状态，并发送ESTABLISHED"), 1u);
    EXPECT_EQ(VeskKcp::HandshakeState(), VeskKcp::Handshake::ESTABLISHED);
    ASSERT_TRUE(server.WaitUntil([&] { return server.EstablishedCount() == 1; }));

    // The key, little-endian, then one push segment carrying {1}, alone in its datagram.
    const auto first = server.FirstDatagrams();
    ASSERT_EQ(first.size(), 1u);
    // Four bytes of key, one segment header and the single handshake byte; any further segment in
    // the datagram would make it longer.
    ASSERT_EQ(first[0].size(), 4 + engine::KcpHeader::kSize + 1);
    EXPECT_EQ(Bytes(first[0].begin(), first[0].begin() + 4), (Bytes{0x0D, 0x0C, 0x0B, 0x0A}));
    const engine::KcpHeader segment = engine::KcpHeader::Decode(first[0].data() + 4);
    EXPECT_EQ(segment.conv, kConv);
    EXPECT_EQ(segment.cmd, static_cast<uint8_t>(engine::KcpCommand::Push));
    EXPECT_EQ(segment.frg, 0);
    EXPECT_EQ(segment.sn, 0u);
    EXPECT_EQ(segment.len, 1u);
    EXPECT_EQ(first[0].back(), 1);

    // A few more frames give a repeated Connected the chance to appear. They advance no time, so
    // no heartbeat can raise the count past two.
    h.Step(0.0f, 5);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
    EXPECT_EQ(MessagesSent(), 2u) << "{1} and {3}";
}

TEST_F(VeskKcpTest, AnInvalidHandshakeByteReportsClientCloseAndALaterReplyStillConnects) {
    server.SetHandshakeReply(7);
    VeskKcp::Connect("127.0.0.1", server.Port(), kConv, kKey);
    ASSERT_TRUE(Pump([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses, Statuses{NetStatus::ClientClose});
    EXPECT_EQ(ConsoleCount("握手数据不合法，断开连接:7"), 1u);
    // The report leaves the handshake where it was, still in SYN_SENT, which is why the {2} pushed
    // next is taken as its answer.
    EXPECT_EQ(VeskKcp::HandshakeState(), VeskKcp::Handshake::SYN_SENT);

    server.Push(Bytes{2});
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (Statuses{NetStatus::ClientClose, NetStatus::Connected}));
    EXPECT_TRUE(VeskKcp::IsConnected());
}

TEST_F(VeskKcpTest, SendsOnlyWhileConnected) {
    // A silent server holds the client between its {1} and the reply, so the early send surely
    // comes before the connection.
    server.SetSilent(true);
    VeskKcp::Connect("127.0.0.1", server.Port(), kConv, kKey);
    VeskKcp::Send(0, Holding(Text("early")));
    EXPECT_EQ(MessagesSent(), 1u) << "only the handshake's {1}";

    server.SetSilent(false);  // the {1} is sent again and answered
    ASSERT_TRUE(Pump([&] { return VeskKcp::IsConnected(); }));
    VeskKcp::Send(0, Holding(Text("late")));
    ASSERT_TRUE(Messages(1));
    EXPECT_EQ(messages, std::vector<Bytes>{Text("late")});
    // One message at the server means that "early" was dropped, not kept and sent once the
    // connection stood.
    EXPECT_EQ(server.MessageCount(), 1u);

    VeskKcp::Close();
    VeskKcp::Send(0, Holding(Text("closed")));
    EXPECT_EQ(VeskKcp::Counters().messagesSent, 0u) << "no core after Close";
}

TEST_F(VeskKcpTest, DeliversBodiesWholeInOrderAndDropsEmptyAndHeartbeatMessages) {
    // Reply 1 leaves the handshake waiting, so an empty message can come before it is done.
    server.SetHandshakeReply(1);
    VeskKcp::Connect("127.0.0.1", server.Port(), kConv, kKey);
    ASSERT_TRUE(server.WaitUntil([&] { return server.HandshakeCount() == 1; }));
    server.Push(Bytes{});
    server.Push(Bytes{2});
    ASSERT_TRUE(Pump([&] { return VeskKcp::IsConnected(); }));
    // Once connected, the first byte is the flag: {0, 'a'} reaches the scripts as "a". The empty
    // message and the heartbeat go ahead of it, and delivery is in order, so "a" as the only
    // message shows that both were dropped.
    server.Push(Bytes{});
    server.Push(Bytes{VeskKcp::kHeartbeatFlag});
    server.Push(Bytes{0, 'a'});
    ASSERT_TRUE(Messages(1));
    EXPECT_EQ(messages, std::vector<Bytes>{Text("a")});

    // Longer than the chunk buffer, then a short one right behind it; the flag never reaches the scripts.
    const Bytes big = Pattern(5000);
    VeskKcp::Send(0, Holding(big));
    VeskKcp::Send(9, Holding(Text("next")));
    ASSERT_TRUE(Messages(3));
    EXPECT_EQ(messages[1], big);
    EXPECT_EQ(messages[2], Text("next"));
    h.Step(0.0f, 3);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
}

TEST_F(VeskKcpTest, HeartbeatFollowsEightSecondsOfRealTimeWithoutASend) {
    ConnectTo(server.Port());
    // The handshake's own two messages are the baseline, so the first heartbeat makes it handshake
    // + 1.
    const uint64_t handshake = MessagesSent();
    // Steps half a second at a time until the count grows; the time it grew at.
    const auto nextSend = [&](float limit) {
        const uint64_t before = MessagesSent();
        while (Realtime() < limit) {
            h.Step(0.5f);
            if (MessagesSent() != before) return Realtime();
        }
        // Below both lower bounds checked later, so a heartbeat that never comes fails the test.
        return -1.0f;
    };
    const float first = nextSend(20);
    EXPECT_GE(first, VeskKcp::kHeartbeatSeconds);
    // The slack is three steps of half a second, as the time is only read between steps.
    EXPECT_LE(first, VeskKcp::kHeartbeatSeconds + 1.5f);
    EXPECT_EQ(MessagesSent(), handshake + 1);
    ASSERT_TRUE(server.WaitUntil([&] { return server.HeartbeatCount() == 1; }));

    // Six steps put the send three seconds after the first heartbeat. Had the send not restarted
    // the wait, the next heartbeat would come about five seconds after it, short of the eight
    // checked below.
    h.Step(0.5f, 6);
    const float sentAt = Realtime();
    VeskKcp::Send(0, Holding(Text("x")));
    // The echo is awaited before nextSend takes its starting count, so the send itself is not
    // mistaken for the heartbeat.
    ASSERT_TRUE(Messages(1));
    const float second = nextSend(sentAt + 20);
    EXPECT_GE(second, sentAt + VeskKcp::kHeartbeatSeconds) << "the send put the heartbeat off";
    EXPECT_LE(second, sentAt + VeskKcp::kHeartbeatSeconds + 1.5f);
    ASSERT_TRUE(server.WaitUntil([&] { return server.HeartbeatCount() == 2; }));
    EXPECT_EQ(server.MessageCount(), 1u);
    EXPECT_EQ(messages.size(), 1u) << "heartbeats are not echoed";
}

TEST_F(VeskKcpTest, DatagramsWithoutTheKeyAreDroppedBeforeTheCore) {
    ConnectTo(server.Port());
    // Set only after the handshake, whose {2} had to pass the same key check.
    server.SetWrongKey(true);
    server.Push(Bytes{0, 'x'});
    // The push is sent again and again, each time dropped.
    ASSERT_TRUE(Pump([&] { return VeskKcp::DroppedDatagrams() >= 3; }));
    h.Step(0.0f, 3);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(VeskKcp::Counters().messagesReceived, 1u) << "only the handshake's {2} reached the core";

    // Nothing is pushed anew: the same message, still unacknowledged, is sent again with the right
    // key and now gets through.
    server.SetWrongKey(false);
    ASSERT_TRUE(Messages(1));
    EXPECT_EQ(messages, std::vector<Bytes>{Text("x")});
    // One line for the connection, though at least three datagrams were dropped.
    EXPECT_EQ(ConsoleCount("dropping datagrams without this connection's key"), 1u);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
}

TEST_F(VeskKcpTest, ZlibBodiesInflateUpToTheBound) {
    ConnectTo(server.Port());
    const Bytes body = Pattern(3000);
    server.PushZlib(body);
    // One byte past the bound, while the later body of exactly the bound must pass. Zeros deflate
    // to very little, so it is the inflated size that decides, not the size received.
    server.PushZlib(Bytes(VeskKcp::kMaxInflatedBytes + 1, 0));
    server.Push(Bytes{VeskKcp::kZlibFlag, 1, 2, 3});  // not a zlib stream
    server.PushZlib(Bytes(VeskKcp::kMaxInflatedBytes, 0));
    server.Push(Bytes{0, 'o', 'k'});
    ASSERT_TRUE(Messages(3));
    EXPECT_EQ(messages[0], body);
    EXPECT_EQ(messages[1].size(), VeskKcp::kMaxInflatedBytes);
    EXPECT_EQ(messages[2], Text("ok"));
    h.Step(0.0f, 3);
    EXPECT_EQ(messages.size(), 3u);
    // One line for the body over the bound and one for the bytes that are no zlib stream.
    EXPECT_EQ(ConsoleCount("协议解压失败"), 2u);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected}) << "a bad body ends nothing";
}

TEST_F(VeskKcpTest, AClosedServerSocketReportsServerClose) {
    ConnectTo(server.Port());
    server.CloseSocket();
    // UDP has no closing signal: the client learns of the closed port only when something it sends
    // is refused.
    VeskKcp::Send(0, Holding(Text("anyone?")));
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (Statuses{NetStatus::Connected, NetStatus::ServerClose}));
    EXPECT_EQ(ConsoleCount("Socket Receive failConnectionRefused"), 1u);
}

TEST_F(VeskKcpTest, CloseReportsClientCloseOnceAndIgnoresTheOldSocketsLastCompletion) {
    ConnectTo(server.Port());
    VeskKcp::Close();
    EXPECT_FALSE(VeskKcp::IsConnected());
    EXPECT_EQ(VeskKcp::Status(), NetStatus::ClientClose);
    // No frame has run since Close, so the line can be there only if the old receive completed
    // within the call.
    EXPECT_EQ(ConsoleCount("非本次连接忽略ReceiveCallback"), 1u) << "Close waited for the aborted receive";
    // The second Close finds nothing open and must not add another ClientClose.
    VeskKcp::Close();
    h.Step(0.0f, 3);
    EXPECT_EQ(statuses, (Statuses{NetStatus::Connected, NetStatus::ClientClose}));

    // A new connection is a new client address to the server.
    statuses.clear();
    ConnectTo(server.Port());
    EXPECT_EQ(server.ConnectionCount(), 2u);
}

TEST_F(VeskKcpTest, AnAddressThatIsNotNumericFailsWithoutStartingAnything) {
    struct Case {
        std::string host;
        int32_t port;
    };
    // Host names are refused, not resolved, and 70000 is above the highest port, 65535.
    for (const Case& c : {Case{"localhost", 9000}, Case{"game.example.com", 9000}, Case{"127.0.0.1", 70000}}) {
        SCOPED_TRACE(c.host + ":" + std::to_string(c.port));
        statuses.clear();
        VeskKcp::Connect(c.host, c.port, kConv, kKey);
        // The status changes within Connect itself; the callback is checked only after frames have
        // run.
        EXPECT_EQ(VeskKcp::Status(), NetStatus::ConnectFail);
        h.Step(0.0f, 2);
        EXPECT_EQ(statuses, Statuses{NetStatus::ConnectFail});
        EXPECT_EQ(VeskKcp::Counters(), engine::KcpCounters{}) << "no core, no handshake";
        VeskKcp::Close();
        h.Step(0.0f, 2);
        EXPECT_EQ(statuses, Statuses{NetStatus::ConnectFail}) << "no socket to close";
    }
    EXPECT_EQ(ConsoleCount("Socket Connect fail "), 3u);
}

// A keyed datagram the core refuses ends the connection; a peer of our own, a bare socket, sends it.
TEST_F(VeskKcpTest, ARefusedDatagramWithTheKeyReportsConnectFail) {
    engine::UdpSocket peer(engine::UdpFamily::V4);
    ASSERT_EQ(peer.Bind("127.0.0.1", 0), engine::SocketError::Success);
    Bytes buffer(2048);
    // Guards client, which the receive completion writes while the test polls it.
    std::mutex mutex;
    std::optional<engine::UdpEndpoint> client;
    // The completion arms no further receive, so client is the sender of the first datagram, the
    // handshake's {1}.
    peer.ReceiveFromAsync(buffer,
                          [&](engine::UdpSocket&, size_t, engine::SocketError, const engine::UdpEndpoint& from) {
                              std::lock_guard lock(mutex);
                              client = from;
                          });
    VeskKcp::Connect("127.0.0.1", peer.LocalPort(), kConv, kKey);
    ASSERT_TRUE(Pump([&] {
        std::lock_guard lock(mutex);
        return client.has_value();
    }));
    // kKey in wire order, so the datagram passes the key check and it is the core that refuses it.
    // The resize keeps these four bytes and fills a whole header behind them.
    Bytes garbage = {0x0D, 0x0C, 0x0B, 0x0A};
    garbage.resize(4 + engine::KcpHeader::kSize, 0xEE);  // an unknown command
    ASSERT_EQ(peer.SendTo(garbage, *client), engine::SocketError::Success);
    ASSERT_TRUE(Pump([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses, Statuses{NetStatus::ConnectFail});
}

TEST_F(VeskKcpTest, TwoHundredEchoesCrossALossyRelayIntactAndInOrder) {
    LinkConditions lossy;
    lossy.loss = 0.10;
    engine::testing::LossyUdpRelay relay(server.Port(), 7, lossy, lossy);
    ConnectTo(relay.Port());
    std::vector<Bytes> sent;
    for (int i = 0; i < 200; ++i) {
        // Lengths run from 20 to 1413 bytes in steps of 7, and the first byte is the index, which
        // stays below 256. No two messages are equal, so any swap or repeat shows in the
        // comparison.
        Bytes message = Pattern(static_cast<size_t>(20 + i * 7));
        message[0] = static_cast<uint8_t>(i);
        sent.push_back(message);
        VeskKcp::Send(0, Holding(message));
    }
    ASSERT_TRUE(Messages(200));
    EXPECT_EQ(messages, sent);
    // Checks that the relay dropped datagrams in both directions; without losses the test would
    // prove nothing about resending.
    EXPECT_GT(relay.Stats(LinkEnd::A).lost, 0u);
    EXPECT_GT(relay.Stats(LinkEnd::B).lost, 0u);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
}

// The timer and the socket's thread run when the process ends: it must end all the same.
TEST_F(VeskKcpTest, QuittingWithoutCloseExitsCleanly) {
    // The threadsafe style starts the test program afresh for the child. A plain fork would carry
    // over only the calling thread, not the server's.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child runs no frames, so the handshake has to finish on the transport's own threads.
    // Code 3 tells a missing connection from a bad exit.
    EXPECT_EXIT(
        {
            VeskKcp::Connect("127.0.0.1", server.Port(), kConv, kKey);
            server.WaitUntil([&] { return server.EstablishedCount() == 1; });
            std::exit(VeskKcp::IsConnected() ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
