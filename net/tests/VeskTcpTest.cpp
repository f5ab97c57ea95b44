/*
 * Checks the static VeskTcp transport over real WebSocket connections to a loopback server that
 * echoes what it gets. VeskTcp posts statuses and received messages to the scheduler, which calls
 * the scripts' callbacks at a tick, so a test has to run frames before it looks at messages or
 * statuses. CurrentStatus, by contrast, changes ahead of the callback. Much of the behaviour shows
 * only as console lines, which are counted by substring. The last test drives the same transport
 * from Lua and then destroys the runtime under it.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/BootScriptTypes.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/socket/WebSocket.h"
#include "engine/socket/WebSocketManager.h"
#include "engine/testing/ScriptRuntime.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/FoundationScriptTypes.h"
#include "net/Net/NetScriptTypes.h"
#include "net/Net/VeskTcp.h"
#include "net/tests/SocketWorld.h"

namespace Qy {
// Turns the packet dumps off again between cases.
struct VeskTcpProbe {
    // The switch is static and OpenEcho only turns it on, so without this one test's dumps would
    // carry on into the next.
    static void EchoOff() { VeskTcp::_echo = false; }
};
}  // namespace Qy

namespace {

using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
using engine::WebSocketState;
using engine::testing::WsServer;
using engine::testing::WsServerOptions;
using Qy::NetStatus;
using Qy::VeskTcp;
using Bytes = std::vector<uint8_t>;
using Statuses = std::vector<NetStatus>;

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 44 is 132, byte 300 is
// 133. A piece of a large message put in the wrong place therefore shows.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// The game transport against the loopback game server, the scripts' two callbacks recorded.
class VeskTcpTest : public nettest::SocketWorld {
protected:
    // Messages are kept as the shared objects the transport delivers, so tests can look at luaData
    // and at the content separately.
    void SetUp() override {
        nettest::SocketWorld::SetUp();
        VeskTcp::InitFuncs([this](const ByteArrayPtr& message) { messages.push_back(message); },
                           [this](NetStatus status) { statuses.push_back(status); });
    }

    // The transport is static and its callbacks capture this fixture, so both are cleared before
    // the fixture is destroyed.
    void TearDown() override {
        VeskTcp::Close();
        VeskTcp::InitFuncs(nullptr, nullptr);
        Qy::VeskTcpProbe::EchoOff();
        nettest::SocketWorld::TearDown();
    }

    // Needs statuses to be empty on entry, since an older status would end the wait before the new
    // connection is up.
    void ConnectToServer(WsServer& to) {
        VeskTcp::Connect("127.0.0.1", to.Port(), std::nullopt);
        ASSERT_TRUE(Pump([&] { return !statuses.empty(); }));
        ASSERT_EQ(statuses, Statuses{NetStatus::Connected});
        ASSERT_TRUE(VeskTcp::IsConnected());
    }

    // The echo of what was just sent, as the scripts receive it.
    ByteArrayPtr Echo() {
        // Taken on entry, so an echo recorded earlier does not count. Call it right after the
        // send, with no frame in between.
        const size_t before = messages.size();
        EXPECT_TRUE(Pump([&] { return messages.size() > before; }));
        // Null when the wait ran out, besides the failure already recorded. If several messages
        // came in one frame, this is the last of them.
        return messages.size() > before ? messages.back() : nullptr;
    }

    std::vector<ByteArrayPtr> messages;
    Statuses statuses;
};

TEST_F(VeskTcpTest, BuildsTheAddressFromHostAndPortUnlessGivenAWholeSecureAddress) {
    struct Case {
        std::string host;
        int32_t port;
        std::optional<std::string> wss;
        std::string address;
        std::string logged;
    };
    const Case cases[] = {
        {"10.0.0.1", 9000, std::nullopt, "ws://10.0.0.1:9000/websocket", "connect:10.0.0.1:9000,socketInsID:{} wss:"},
        {"wss://game.example:8443/ws", 1, "w", "wss://game.example:8443/ws",
         "connect:wss://game.example:8443/ws:1,socketInsID:{} wss:w"},
        // A host whose name merely starts with "wss" is still a host.
        {"wss.example.com", 9001, "", "ws://wss.example.com:9001/websocket",
         "connect:wss.example.com:9001,socketInsID:{} wss:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host);
        VeskTcp::Connect(c.host, c.port, c.wss);
        ASSERT_NE(VeskTcp::webSocket, nullptr);
        EXPECT_EQ(VeskTcp::webSocket->Address(), c.address);
        // The instance id is known only after Connect, so the expected line is completed here; the
        // pattern comes from the table, which is why it needs fmt::runtime.
        const std::string line = fmt::format(fmt::runtime(c.logged), VeskTcp::webSocket->InstanceId());
        // The line end is part of the search because ConsoleCount matches substrings: "wss:" alone
        // would also be found in a line ending in "wss:w".
        EXPECT_EQ(ConsoleCount(line + "\n"), 1u) << line;
        VeskTcp::Close();
        EXPECT_EQ(VeskTcp::webSocket, nullptr);
    }
}

TEST_F(VeskTcpTest, OpensTheGameSocketAndReportsConnectedOnce) {
    ConnectToServer(server);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/websocket"});
    EXPECT_EQ(ConsoleCount("Socket连接成功: " + server.Url()), 1u);
    EXPECT_EQ(VeskTcp::CurrentStatus(), NetStatus::Connected);
    h.Step(1.0f, 10);  // past the time-out: it was disarmed by the open
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});

    VeskTcp::Close();
    // Close sets the status itself but calls no callback, so the list still holds only Connected
    // at the end.
    EXPECT_EQ(VeskTcp::CurrentStatus(), NetStatus::ClientClose);
    EXPECT_FALSE(VeskTcp::IsConnected());
    ASSERT_TRUE(Pump([&] { return server.OpenCount() == 0; }));
    // The old socket's close event comes after Close: no current socket, dropped with its line. The server
    // can see the close before the client does, so the line is waited for.
    ASSERT_TRUE(Pump([&] {
        return ConsoleCount("OnCloseCallBack回调的数据包来源不是同个socket:cur socketInsID: null, src socketInsID: ") ==
               1;
    }));
    h.Step(0.0f, 3);
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected}) << "Close reports nothing";
    EXPECT_EQ(ConsoleCount("Socket连接断开"), 0u);
}

TEST_F(VeskTcpTest, ReportsTheConnectTimeOutOnceAtTheFirstTickPastFiveSeconds) {
    // The server accepts the TCP connection but leaves the handshake unanswered, so only the
    // time-out can end the attempt.
    server.SetStallHandshake(true);
    VeskTcp::Connect("127.0.0.1", server.Port(), std::nullopt);
    // Pump advances no engine time, so this wait uses up none of the five seconds.
    ASSERT_TRUE(Pump([&] { return server.AcceptCount() == 1; }));
    // Negative means not seen yet; each variable keeps the time of the first frame that showed the
    // change.
    float changedAt = -1;
    float reportedAt = -1;
    // Thirty seconds in all, far past the time-out, so a second report would have time to appear.
    for (int frame = 0; frame < 60; ++frame) {
        h.Step(0.5f);
        const float now = h.GetEngine().Time();
        if (changedAt < 0 && VeskTcp::CurrentStatus() == NetStatus::ConnectTimeOut) changedAt = now;
        if (reportedAt < 0 && !statuses.empty()) reportedAt = now;
    }
    // At 5.0 the limit is reached but not passed, so the status changes one half-second step
    // later.
    EXPECT_FLOAT_EQ(changedAt, 5.5f);
    EXPECT_FLOAT_EQ(reportedAt, 6.0f) << "posted, so reported at the next tick";
    EXPECT_EQ(statuses, Statuses{NetStatus::ConnectTimeOut});
    EXPECT_EQ(ConsoleCount("ConnectWithTimeOut-->NetStatus.ConnectTimeOut"), 1u);
    ASSERT_NE(VeskTcp::webSocket, nullptr) << "the socket stays current until the next Connect or Close";
    ASSERT_TRUE(Pump([&] { return VeskTcp::webSocket->ReadyState() == WebSocketState::Closed; }));
}

TEST_F(VeskTcpTest, AConnectCallThatFailsReportsTheTimeOutAtOnce) {
    VeskTcp::Connect("127.0.0.1", 70000, std::nullopt);  // no such port: the call itself fails
    EXPECT_EQ(VeskTcp::CurrentStatus(), NetStatus::ConnectTimeOut);
    EXPECT_EQ(ConsoleCount("ConnectFail-->"), 1u);
    // Well past five seconds: the failed call must not leave a time-out armed that reports a
    // second time.
    h.Step(1.0f, 12);
    EXPECT_EQ(statuses, Statuses{NetStatus::ConnectTimeOut});
}

TEST_F(VeskTcpTest, SendsBeforeTheOpenReportSendFailOnceUntilTheStatusChanges) {
    VeskTcp::Connect("127.0.0.1", server.Port(), std::nullopt);
    // No frame has run since Connect, so the open has not been handled yet and all three sends
    // find the socket unconnected.
    for (int i = 0; i < 3; ++i) VeskTcp::Send(Bytes{1, 2, 3});
    EXPECT_EQ(VeskTcp::CurrentStatus(), NetStatus::SendFail);
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    // The first failed send changes the status and the next two find it already SendFail, so there
    // is one report. Connected then replaces it, which is what lets a later failure be reported
    // again.
    EXPECT_EQ(statuses, (Statuses{NetStatus::SendFail, NetStatus::Connected}));
    EXPECT_EQ(ConsoleCount("socket is not connect but you try to send proto"), 1u);
    EXPECT_EQ(server.MessageCount(), 0u) << "dropped, never queued";

    // Lost by the server: only logged; the next send fails, once again.
    server.CloseAll();
    // The loss shows in IsConnected and in the log only; no status is reported until a send fails.
    ASSERT_TRUE(Pump([&] { return !VeskTcp::IsConnected(); }));
    ASSERT_TRUE(Pump([&] { return ConsoleCount("Socket连接断开，状态码：Normal，错误码：1000，Reason：") == 1; }));
    VeskTcp::Send(Bytes{1});
    VeskTcp::Send(Bytes{1});
    h.Step(0.0f, 2);
    EXPECT_EQ(statuses, (Statuses{NetStatus::SendFail, NetStatus::Connected, NetStatus::SendFail}));
}

TEST_F(VeskTcpTest, EchoesBinaryMessagesByteForByteAndTheHeartbeat) {
    ConnectToServer(server);
    // One size for each length form of a WebSocket frame: below 126, below 65536, and above.
    for (const size_t size : {size_t{1}, size_t{4096}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const Bytes sent = Pattern(size);
        VeskTcp::Send(sent);
        const ByteArrayPtr echo = Echo();
        ASSERT_NE(echo, nullptr);
        EXPECT_EQ(echo->luaData, sent);
        EXPECT_EQ(echo->Length(), 0) << "the message is luaData, the content stays empty";
    }
    const Bytes ten = Pattern(10);
    // The second argument limits the send to the first three bytes of the array.
    VeskTcp::Send(ten, 3);
    EXPECT_EQ(Echo()->luaData, Bytes(ten.begin(), ten.begin() + 3));

    auto wrapped = std::make_shared<ByteArray>();
    // The zero in the middle shows that the bytes are not treated as text that ends at the first
    // zero. The echo must equal luaData, so EncryptAndSend passes the bytes on unchanged.
    wrapped->luaData = Bytes{0xAB, 0, 0xCD};
    VeskTcp::EncryptAndSend(1, wrapped, true);
    EXPECT_EQ(Echo()->luaData, (Bytes{0xAB, 0, 0xCD}));

    VeskTcp::SendHB();
    VeskTcp::SendHB();
    EXPECT_EQ(Echo()->luaData, (Bytes{0, 0, 0, 1, 0xFF}));
    // Seven in all: three sizes, the three-byte prefix, the wrapped array and two heartbeats. The
    // wait is needed because Echo may return after the first heartbeat alone.
    ASSERT_TRUE(Pump([&] { return messages.size() == 7; }));
    EXPECT_EQ(server.HeartbeatCount(), 2u);

    // A send longer than the array fails as a send.
    VeskTcp::Send(ten, 11);
    h.Step(0.0f);
    EXPECT_EQ(statuses.back(), NetStatus::SendFail);
    EXPECT_EQ(ConsoleCount("socket send fail: "), 1u);
}

// The bytes of an unmasked frame of the server's carrying size bytes.
size_t ServerFrameBytes(size_t size) { return size + (size < 126 ? 2 : size < 65536 ? 4 : 10); }

TEST_F(VeskTcpTest, AReplyReadInAFrameReachesTheScriptsInThatFrame) {
    ConnectToServer(server);
    // Held here so that WaitUnread can watch the socket itself between frames.
    const std::shared_ptr<engine::WebSocket> socket = VeskTcp::webSocket;
    // Ping-pong as the scripts play it: each echo is answered from the read callback, at the tick. Each
    // message leaves in one write, at the send, so the server echoes it while no frame runs.
    const size_t sizes[] = {1, 64, 5000};
    // Replaces the fixture's callbacks; with no status callback, statuses records nothing more in
    // this test.
    VeskTcp::InitFuncs(
        [&](const ByteArrayPtr& message) {
            messages.push_back(message);
            // After the first message the size is 1, so sizes[1], 64 bytes, goes out next. After
            // the third there is nothing left to send and the exchange ends.
            if (messages.size() < std::size(sizes)) VeskTcp::Send(Pattern(sizes[messages.size()]));
        },
        nullptr);
    VeskTcp::Send(Pattern(sizes[0]));
    for (size_t round = 0; round < std::size(sizes); ++round) {
        SCOPED_TRACE(sizes[round]);
        // Without a frame: echoed by the server, every byte of it on the client's socket.
        ASSERT_TRUE(server.WaitUntil([&] { return server.EchoCount() == round + 1; }));
        // The whole frame has to be there, or one step could not deliver it: 5000 bytes come with
        // a 4-byte header, so 5004 are awaited.
        ASSERT_TRUE(WaitUnread(*socket, ServerFrameBytes(sizes[round])));
        // Taken before the step to prove that exactly one frame ran between the unread bytes and
        // the callback.
        const int frame = h.GetEngine().FrameCount();
        h.Step(0.0f);
        ASSERT_EQ(h.GetEngine().FrameCount(), frame + 1);
        ASSERT_EQ(messages.size(), round + 1) << "one frame delivers it";
        EXPECT_EQ(messages.back()->luaData, Pattern(sizes[round]));
    }
}

TEST_F(VeskTcpTest, ABurstArrivesInOrderEachOnceAtMostThirtyATick) {
    ConnectToServer(server);
    constexpr size_t kBurst = 100;
    // The index comes first and its multiple second, cut to a byte: message 99 is {99, 181}, as
    // 693 - 512 is 181. All the sends leave before the first frame runs.
    for (size_t i = 0; i < kBurst; ++i) VeskTcp::Send(Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7)});
    size_t seen = 0;
    size_t most = 0;
    ASSERT_TRUE(Pump([&] {
        // The growth since the last check; the largest one is held against the limit of 30 below.
        // At that limit a hundred messages need at least four ticks.
        most = std::max(most, messages.size() - seen);
        seen = messages.size();
        return seen >= kBurst;
    }));
    // Extra frames, so that a message delivered twice would make the count exceed the burst.
    h.Step(0.0f, 3);
    ASSERT_EQ(messages.size(), kBurst);
    for (size_t i = 0; i < kBurst; ++i) {
        EXPECT_EQ(messages[i]->luaData, (Bytes{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 7)})) << i;
    }
    EXPECT_LE(most, 30u) << "the scheduler's limit of posted actions per tick";
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
}

TEST_F(VeskTcpTest, TextIsLoggedAndDroppedAndAnEmptyMessageReportsServerClose) {
    ConnectToServer(server);
    server.SendText("not for scripts");
    // Waited for before the empty message is sent, so each of the two reports is tied to its own
    // cause.
    ASSERT_TRUE(Pump([&] { return ConsoleCount("出现非Binary数据传入：not for scripts") == 1; }));
    server.SendEmpty();
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses, (Statuses{NetStatus::Connected, NetStatus::ServerClose}));
    EXPECT_EQ(ConsoleCount("Error:读出来的字段长度为0，后端断开byteRead一定是<0，则此时断开连接了"), 1u);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(VeskTcp::IsConnected()) << "ServerClose closes nothing";
    // Sending an empty message gets it echoed: the same report.
    VeskTcp::Send(Bytes{});
    ASSERT_TRUE(Pump([&] { return statuses.size() == 3; }));
    EXPECT_EQ(statuses.back(), NetStatus::ServerClose);
    EXPECT_TRUE(messages.empty());
}

TEST_F(VeskTcpTest, EventsOfAnOlderSocketAreDroppedWithTheirLine) {
    ConnectToServer(server);
    // The id is noted now because Connect puts a new socket in webSocket, and the expected line
    // names both.
    const int32_t older = VeskTcp::webSocket->InstanceId();
    // The echo waits, unread, on the older socket when the next Connect replaces it.
    const std::shared_ptr<engine::WebSocket> olderSocket = VeskTcp::webSocket;
    VeskTcp::Send(Bytes{4, 5, 6});
    ASSERT_TRUE(server.WaitUntil([&] { return server.EchoCount() == 1; }));
    // Five bytes, a 2-byte header and three of payload. Without this wait the echo might arrive
    // after the step below, and its line would be missing.
    ASSERT_TRUE(WaitUnread(*olderSocket, ServerFrameBytes(3)));
    VeskTcp::Connect("127.0.0.1", server.Port(), std::nullopt);
    const int32_t current = VeskTcp::webSocket->InstanceId();
    ASSERT_NE(older, current);
    const std::string dropped = fmt::format(
        "ReceiveCallBack回调的数据包来源不是同个socket:cur socketInsID: {0}, src socketInsID: {1}", current, older);
    // Read in the next frame's I/O phase and dropped there; the line is written by that frame's tick.
    h.Step(0.0f);
    EXPECT_EQ(ConsoleCount(dropped), 1u);
    EXPECT_TRUE(messages.empty());
    // statuses was not cleared, so the second entry is the new socket's Connected.
    ASSERT_TRUE(Pump([&] { return statuses.size() == 2; }));
    EXPECT_EQ(ConsoleCount(dropped), 1u);
    EXPECT_EQ(statuses, (Statuses{NetStatus::Connected, NetStatus::Connected}));
    // The replaced socket's close event is dropped in the same way, with its own line and no
    // status.
    ASSERT_TRUE(Pump([&] { return ConsoleCount("OnCloseCallBack回调的数据包来源不是同个socket") == 1; }));
    EXPECT_TRUE(messages.empty());
    // Dropping the old socket's events must not disturb the current one, which still sends and
    // receives.
    VeskTcp::Send(Bytes{7});
    EXPECT_EQ(Echo()->luaData, Bytes{7});
}

TEST_F(VeskTcpTest, WssTrustsTheConfiguredCaAndRefusesAnUntrustedCertificate) {
    WsServer secure(WsServerOptions{.tls = true});
    // Untrusted: an error line, no open, and the time-out in the end.
    VeskTcp::Connect(secure.Url(), 0, "wss");
    ASSERT_TRUE(Pump([&] { return ConsoleCount("Socket发生错误：") == 1; }));
    EXPECT_EQ(ConsoleCount("certificate verify failed"), 1u);
    // Seven seconds take the attempt past the five-second limit; the certificate error by itself
    // reports no status.
    h.Step(1.0f, 7);
    EXPECT_EQ(statuses, Statuses{NetStatus::ConnectTimeOut});
    EXPECT_EQ(secure.HandshakeCount(), 0u);

    // The old ConnectTimeOut would otherwise end the next wait at once.
    statuses.clear();
    // The CA is set on the engine's socket service, not on VeskTcp, and before Connect, so that
    // the new connection is verified with it.
    engine::WebSocketService::Of(h.GetEngine()).SetTrustedCaFile(secure.CaFile());
    VeskTcp::Connect(secure.Url(), 0, "wss");
    ASSERT_TRUE(Pump([&] { return !statuses.empty(); }));
    EXPECT_EQ(statuses, Statuses{NetStatus::Connected});
    VeskTcp::Send(Pattern(5000));
    EXPECT_EQ(Echo()->luaData, Pattern(5000));
}

TEST_F(VeskTcpTest, ScriptStatusesAreReportedAndAMissingCallbackWarns) {
    VeskTcp::SetNetstatus(NetStatus::Reconnecting);
    EXPECT_TRUE(statuses.empty()) << "posted";
    h.Step(0.0f);
    EXPECT_EQ(statuses, Statuses{NetStatus::Reconnecting});

    // With both callbacks gone the two cases differ: a status is still posted and ends in a
    // warning with its name appended, while a packet is let go in silence.
    VeskTcp::InitFuncs(nullptr, nullptr);
    VeskTcp::SetNetstatus(NetStatus::Connected);
    VeskTcp::IoCompletePacket(0, Bytes{1}, false, 0);  // no message callback: nothing posted
    h.Step(0.0f);
    EXPECT_EQ(ConsoleCount("Socket _netStateChange nullConnected"), 1u);
}

TEST_F(VeskTcpTest, PacketsAreDumpedOnlyWithTheEchoSwitchOn) {
    ConnectToServer(server);
    auto packet = std::make_shared<ByteArray>();
    packet->luaData = Bytes{0x0A, 0xFF};
    VeskTcp::EncryptAndSend(0, packet, false);
    ASSERT_NE(Echo(), nullptr);
    // Feeds a packet in directly, without the socket. The third argument asks for the dump of this
    // one packet whatever the switch says, and here it is off.
    VeskTcp::IoCompletePacket(0, Bytes{0x01}, false, 0);
    h.Step(0.0f);
    EXPECT_EQ(ConsoleCount("SEND>>"), 0u);
    EXPECT_EQ(ConsoleCount("RECV<<"), 0u);

    VeskTcp::IoCompletePacket(0, Bytes{0x02, 0x03}, true, 0);  // this packet asks for its dump
    h.Step(0.0f);
    // Dumps are two-digit hexadecimal joined by hyphens, so {0x02, 0x03} reads 02-03.
    EXPECT_EQ(ConsoleCount("RECV<< 02-03"), 1u);

    VeskTcp::OpenEcho();
    VeskTcp::EncryptAndSend(0, packet, false);
    // The echo has to be back before the counts, as the RECV line belongs to the packet's return
    // trip.
    ASSERT_NE(Echo(), nullptr);
    EXPECT_EQ(ConsoleCount("SEND>> 0A-FF"), 1u);
    EXPECT_EQ(ConsoleCount("RECV<< 0A-FF"), 1u);

    // A null packet is answered with a log line, not an exception.
    VeskTcp::EncryptAndSend(0, nullptr, false);
    EXPECT_EQ(ConsoleCount("ByteArray为空"), 1u);
}

TEST_F(VeskTcpTest, EchoByteWritesTheBytesAsNumbers) {
    const Bytes bytes{1, 200, 3};
    VeskTcp::EchoByte(&bytes, 2, "head");
    // The count of 2 leaves out the third byte, and each number is followed by a comma, the last
    // one too.
    EXPECT_EQ(ConsoleCount("head    1,200,"), 1u);
    VeskTcp::EchoByte(nullptr, 5, "none");
    // A null array writes nothing at all, not even the title.
    EXPECT_EQ(ConsoleCount("none"), 0u);
    // Four bytes asked of an array of three: unlike the too-long Send, this one throws to the
    // caller.
    EXPECT_THROW(VeskTcp::EchoByte(&bytes, 4, "over"), Qy::IndexOutOfRangeException);
    VeskTcp::EchoByte1(3, 4);
    EXPECT_EQ(ConsoleCount("EchoByte1    3==4"), 1u);
}

TEST_F(VeskTcpTest, ScriptsDriveTheTransportAndTheirCallbacksGoQuietWithTheirRuntime) {
    // Declared before the runtime, which is built from it, so it is destroyed after it.
    engine::reflect::Registry registry;
    engine::reflect::RegisterEngineCoreTypes(registry);
    Qy::RegisterFoundationScriptTypes(registry);
    Qy::RegisterBootScriptTypes(registry);
    Qy::RegisterNetScriptTypes(registry);
    std::vector<std::string> errors;
    auto lua = engine::testing::NewScriptRuntime(registry, errors);
    // Turns each script error collected so far into a test failure and empties the list, so errors
    // are charged to the chunk that raised them.
    auto run = [&](const std::string& code) {
        const bool ok = lua->DoString(code, "=vesktcp");
        for (const std::string& e : errors) ADD_FAILURE() << e;
        errors.clear();
        return ok;
    };
    // This chunk goes through fmt, so its empty tables are written with doubled braces and {0}
    // becomes the port. The later chunks are passed as they are, with single braces. got and heard
    // are globals so that the test can read them from outside.
    ASSERT_TRUE(run(fmt::format(R"(
        local T, N = Qy.VeskTcp, Qy.NetStatus
        assert(T.CONNECT_TIMEOUT == 5 and N.ServerClose == 4 and N.Reconnecting == 8)
        T.CONNECT_CHECK = true
        T.negation = 3
        assert(T.CONNECT_CHECK == true and T.negation == 3)
        got, heard = {{}}, {{}}
        T.InitFuncs(function(message) got[#got + 1] = message.luaData end,
                    function(status) heard[#heard + 1] = status end)
        T.Connect("127.0.0.1", {0}, nil)
        assert(T.webSocket.Address == "ws://127.0.0.1:{0}/websocket")
        assert(not T.IsConnected())
    )",
                                server.Port())));
    // Looks the table up anew at each call, through the runtime, so it is usable only until lua is
    // reset.
    const auto global = [&](std::string_view name) { return lua->GetTable("_G").GetTable(name); };
    ASSERT_TRUE(Pump([&] { return global("heard").Length() == 1; }));
    // The raw string leaves the escapes to Lua, so luaData is the three bytes 1, 0, 2, with a zero
    // inside. The Send after it passes a count of 1 and so sends just one of its three bytes.
    ASSERT_TRUE(run(R"(
        assert(heard[1] == Qy.NetStatus.Connected)
        assert(Qy.VeskTcp.IsConnected())
        local packet = Assets.Plugins.Scripts.Comlib.Tools.ByteArray()
        packet.luaData = "\1\0\2"
        Qy.VeskTcp.EncryptAndSend(0, packet, false)
        Qy.VeskTcp.Send("\9\9\9", 1)
    )"));
    ASSERT_TRUE(Pump([&] { return global("got").Length() == 2; }));
    // CONNECT_CHECK is set back here because it belongs to the static transport and would outlast
    // the script.
    ASSERT_TRUE(run(R"(
        assert(got[1] == "\1\0\2", got[1])
        assert(got[2] == "\9")
        Qy.VeskTcp.CONNECT_CHECK = false
    )"));

    // The runtime goes; the transport still holds its functions and calls them as no-ops.
    lua.reset();
    // The text follows the binary message on the same connection, so once the text's line appears
    // the binary one has been read before it. The extra frames below then let its callback run.
    server.SendBinary(Bytes{8});
    server.SendText("after the runtime");
    ASSERT_TRUE(Pump([&] { return ConsoleCount("出现非Binary数据传入：after the runtime") == 1; }));
    VeskTcp::SetNetstatus(NetStatus::Reconnected);
    h.Step(0.0f, 3);
    EXPECT_TRUE(errors.empty());
    // A cleared callback would have written this warning; its absence shows that the script's
    // function is still held and simply does nothing.
    EXPECT_EQ(ConsoleCount("Socket _netStateChange null"), 0u) << "the dead function is still set";
}

}  // namespace
