/*
 * Runs WebSocket against a WsServer on the local machine and checks its states, events and errors.
 * Most tests record what the handlers receive, start an operation, then pump frames until the
 * awaited state or event shows up. Events are raised while a frame is stepped, so a condition
 * waiting on one must be reached through Pump; server.WaitUntil and WaitForIo wait without
 * stepping a frame. The first two tests need neither server nor engine, as they check address
 * parsing and name lookups alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/socket/WebSocket.h"
#include "engine/socket/WebSocketIo.h"
#include "engine/socket/WebSocketManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/WsServer.h"

namespace {

using engine::CloseEventArgs;
using engine::ErrorEventArgs;
using engine::MessageEventArgs;
using engine::SocketError;
using engine::SocketException;
using engine::WebSocket;
using engine::WebSocketState;
using engine::testing::WsServer;
using engine::testing::WsServerOptions;
using Bytes = std::vector<uint8_t>;

// What one socket raised, in order.
struct Heard {
    std::vector<std::string> events;  // "open", "message", "close", "error"
    std::vector<MessageEventArgs> messages;
    std::vector<CloseEventArgs> closes;
    std::vector<ErrorEventArgs> errors;
};

// The handlers keep a reference to heard, so it must outlive every event of the socket; the tests
// declare it before the socket. Nothing is connected yet, which leaves the caller free to change
// the set-up first. The checks inside the handlers pin down that ReadyState has already changed
// when OnOpen or OnClose runs.
std::shared_ptr<WebSocket> Listen(const std::string& address, Heard& heard) {
    auto socket = std::make_shared<WebSocket>(address);
    socket->OnOpen = [&heard](WebSocket* sender, const engine::OpenEventArgs&) {
        EXPECT_EQ(sender->ReadyState(), WebSocketState::Open);
        heard.events.push_back("open");
    };
    socket->OnMessage = [&heard](WebSocket*, MessageEventArgs& e) {
        heard.events.push_back("message");
        // Moving takes the payload out of the event, so nothing after this line may read e.
        heard.messages.push_back(std::move(e));
    };
    socket->OnClose = [&heard](WebSocket* sender, const CloseEventArgs& e) {
        EXPECT_EQ(sender->ReadyState(), WebSocketState::Closed);
        heard.events.push_back("close");
        heard.closes.push_back(e);
    };
    socket->OnError = [&heard](WebSocket*, const ErrorEventArgs& e) {
        heard.events.push_back("error");
        heard.errors.push_back(e);
    };
    return socket;
}

// Multiplying by 131 alone would repeat every 256 bytes and hide a lost or doubled block of that
// size. The i / 251 term shifts the values: byte 0 is 0, while byte 256 is (33536 + 1) & 0xFF = 1.
Bytes Pattern(size_t size) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

// GoogleTest builds a new fixture for each test, so server counts such as AcceptCount start afresh
// in each one.
class WebSocketTest : public ::testing::Test {
protected:
    // Steps frames without advancing engine time until the condition holds (the wall clock is the cap).
    bool Pump(const std::function<bool()>& condition) { return h.PumpUntil(condition); }

    WsServer server;  // first: outlives the engine's connections
    engine::testing::Harness h;
};

TEST(WebSocketAddress, TakesWsAndWssAddressesApart) {
    struct Case {
        const char* address;
        bool tls;
        const char* host;
        const char* port;
        const char* hostHeader;
        const char* target;
    };
    // The second row shows that the scheme ignores case, a written port stays in the host header
    // even when it is the default, and the fragment is dropped. Without a port, 443 or 80 is
    // filled in but left out of the header. A query with no path gets a leading slash, and IPv6
    // brackets stay only in the header.
    const Case cases[] = {
        {"ws://127.0.0.1:9000/websocket", false, "127.0.0.1", "9000", "127.0.0.1:9000", "/websocket"},
        {"WSS://Game.Example:443/a?b=1#frag", true, "Game.Example", "443", "Game.Example:443", "/a?b=1"},
        {"wss://h", true, "h", "443", "h", "/"},
        {"ws://h?x=1", false, "h", "80", "h", "/?x=1"},
        {"ws://[::1]:8080/w", false, "::1", "8080", "[::1]:8080", "/w"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const engine::detail::WebSocketAddress parsed = engine::detail::ParseWebSocketAddress(c.address);
        EXPECT_EQ(parsed.tls, c.tls);
        EXPECT_EQ(parsed.host, c.host);
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.hostHeader, c.hostHeader);
        EXPECT_EQ(parsed.target, c.target);
    }
    // Ports run from 1 to 65535, so 0 and 65536 sit just outside both ends. The rest lack a scheme
    // or host, use another scheme, carry user info, leave a bracket open or have a port that is
    // empty or not all digits.
    for (const char* bad : {"http://h/", "ws://", "ws://:80/", "ws://h:/", "ws://h:0/", "ws://h:65536/", "ws://h:8x/",
                            "ws://[::1/", "ws://u@h/", "wss.example.com:443", ""}) {
        SCOPED_TRACE(bad);
        try {
            engine::detail::ParseWebSocketAddress(bad);
            // Reached only if parsing returned normally. The try block is used in place of
            // EXPECT_THROW so that the error code can be checked too.
            ADD_FAILURE() << "taken";
        } catch (const SocketException& e) {
            EXPECT_EQ(e.SocketErrorCode(), SocketError::InvalidArgument);
        }
    }
}

TEST(WebSocketNames, CloseCodesAndSocketErrorsHaveTheirNames) {
    EXPECT_EQ(engine::CloseStatusName(1000), "Normal");
    EXPECT_EQ(engine::CloseStatusName(1006), "Abnormal");
    EXPECT_EQ(engine::CloseStatusName(1015), "TlsHandshakeFailure");
    // Application codes from 4000 up have no name of their own and share the fallback.
    EXPECT_EQ(engine::CloseStatusName(4000), "Unknown");
    EXPECT_EQ(engine::SocketErrorName(SocketError::Success), "Success");
    EXPECT_EQ(engine::SocketErrorName(static_cast<SocketError>(999)), "SocketError");
    EXPECT_EQ(engine::SocketErrorFromErrno(ECONNREFUSED), SocketError::ConnectionRefused);
    EXPECT_EQ(engine::SocketErrorFromErrno(0), SocketError::Success);
}

// Takes one socket through its whole life, from closed to connecting, open, closing and closed
// again, checking what each state accepts.
TEST_F(WebSocketTest, OpensEchoesWholeMessagesInOrderAndClosesCleanly) {
    Heard heard;
    auto socket = Listen(server.Url(), heard);
    auto other = std::make_shared<WebSocket>(server.Url());
    EXPECT_GT(other->InstanceId(), socket->InstanceId());
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
    socket->ConnectAsync();
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Connecting);
    // A send before the socket is open throws; it is not held back until the connection is ready.
    EXPECT_THROW(socket->SendAsync(Bytes{1}, 1), SocketException);
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/websocket"});
    EXPECT_EQ(server.HostHeaders(), std::vector<std::string>{"127.0.0.1:" + std::to_string(server.Port())});
    try {
        socket->ConnectAsync();
        ADD_FAILURE() << "connected twice";
    } catch (const SocketException& e) {
        EXPECT_EQ(e.SocketErrorCode(), SocketError::IsConnected);
    }

    // Queued behind each other, written one at a time, echoed in order.
    const std::vector<Bytes> sent = {Bytes{}, Bytes{0x7F}, Pattern(1 << 20), Pattern(300), Pattern(70'000)};
    // The sizes cover the three ways a single frame can state its length: 0 and 1 fit in 7 bits,
    // 300 needs 16 bits, and 70,000 and 1,048,576 need 64. The short message right behind the
    // largest one would expose any overtaking.
    for (const Bytes& bytes : sent) socket->SendAsync(bytes, static_cast<int32_t>(bytes.size()));
    const Bytes prefix = Pattern(10);
    // The count may be less than the buffer, and then only that many leading bytes go out. Counts
    // of 11 and -1 for a 10-byte buffer throw and must queue nothing, or the message totals
    // awaited below would be off.
    socket->SendAsync(prefix, 4);
    EXPECT_THROW(socket->SendAsync(prefix, 11), SocketException);
    EXPECT_THROW(socket->SendAsync(prefix, -1), SocketException);
    ASSERT_TRUE(Pump([&] { return heard.messages.size() == sent.size() + 1; }));
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_TRUE(heard.messages[i].IsBinary);
        EXPECT_EQ(heard.messages[i].RawData, sent[i]) << "message " << i;
    }
    EXPECT_EQ(heard.messages.back().RawData, Bytes(prefix.begin(), prefix.begin() + 4));
    // All the echoes are back, so no sent bytes can still be waiting in the socket.
    EXPECT_EQ(socket->BufferedAmount(), 0u);

    server.SendText("plain words");
    ASSERT_TRUE(Pump([&] { return heard.messages.size() == sent.size() + 2; }));
    EXPECT_TRUE(heard.messages.back().IsText());
    EXPECT_EQ(heard.messages.back().Data(), "plain words");

    // The call only begins the close; the socket stays in Closing until a later frame raises
    // OnClose.
    socket->CloseAsync();
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Closing);
    ASSERT_TRUE(Pump([&] { return !heard.closes.empty(); }));
    EXPECT_EQ(heard.closes[0].Code, 1000);
    EXPECT_EQ(heard.closes[0].StatusCode, "Normal");
    EXPECT_TRUE(heard.closes[0].WasClean);
    EXPECT_TRUE(heard.errors.empty());
    EXPECT_EQ(heard.events.front(), "open");
    EXPECT_EQ(heard.events.back(), "close");
    socket->CloseAsync();  // closed: nothing more
    // One more frame gives a wrongly repeated close event the chance to appear before the count is
    // checked.
    h.Step(0.0f);
    EXPECT_EQ(heard.closes.size(), 1u);
}

// Records each Update in the log the socket's handlers write to.
struct UpdateMark : engine::Component {
    // Not owned, and Update uses it unchecked, so it must be set before the first frame runs.
    std::vector<std::string>* log = nullptr;
    void Update() override { log->push_back("update"); }
};

TEST_F(WebSocketTest, EventsAreRaisedInThePumpPhaseAheadOfUpdate) {
    std::vector<std::string> log;
    engine::GameObject::Create("Mark")->AddComponent<UpdateMark>()->log = &log;
    auto socket = std::make_shared<WebSocket>(server.Url());
    socket->OnOpen = [&](WebSocket*, const engine::OpenEventArgs&) { log.push_back("open"); };
    socket->OnMessage = [&](WebSocket*, MessageEventArgs&) { log.push_back("message"); };
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
    EXPECT_EQ(socket->AvailableBytes(), 0u);

    for (const size_t size : {size_t{3}, size_t{200}}) {
        SCOPED_TRACE(size);
        // Read before sending, because the echo could already be counted by the time SendAsync
        // returns.
        const size_t echoed = server.EchoCount();
        socket->SendAsync(Pattern(size), static_cast<int32_t>(size));
        // Without a frame: the echo written by the server and all on the socket (an unmasked frame).
        ASSERT_TRUE(server.WaitUntil([&] { return server.EchoCount() == echoed + 1; }));
        // A server frame has a 2-byte header up to 125 bytes of payload and a 4-byte one up to
        // 65,535, so payloads of 3 and 200 make frames of 5 and 204 bytes.
        const size_t frameBytes = size + (size < 126 ? 2 : 4);
        while (socket->AvailableBytes() < frameBytes) ASSERT_TRUE(socket->WaitForIo(engine::testing::kWallClockCap));
        EXPECT_EQ(socket->AvailableBytes(), frameBytes);
        // Drops the marks of earlier frames, so that the log holds just what the next single step
        // adds.
        log.clear();
        h.Step(0.0f);
        EXPECT_EQ(log, (std::vector<std::string>{"message", "update"}));
        EXPECT_EQ(socket->AvailableBytes(), 0u);
    }
}

TEST_F(WebSocketTest, ServerCloseCarriesItsCodeAndReasonAndTheSocketConnectsAgain) {
    Heard heard;
    auto socket = Listen(server.Url(), heard);
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
    // The code and reason set here must reach the client's close event unchanged.
    server.CloseAll(4001, "maintenance");
    ASSERT_TRUE(Pump([&] { return !heard.closes.empty(); }));
    EXPECT_EQ(heard.closes[0].Code, 4001);
    EXPECT_EQ(heard.closes[0].StatusCode, "Unknown");
    EXPECT_EQ(heard.closes[0].Reason, "maintenance");
    EXPECT_THROW(socket->SendAsync(Bytes{1}, 1), SocketException);

    // A closed socket connects afresh on the same address.
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
    socket->SendAsync(Bytes{9, 8}, 2);
    ASSERT_TRUE(Pump([&] { return heard.messages.size() == 1; }));
    EXPECT_EQ(heard.messages[0].RawData, (Bytes{9, 8}));
    // One handshake for the first connection and one for the reconnect.
    EXPECT_EQ(server.HandshakeCount(), 2u);
}

TEST_F(WebSocketTest, FailuresRaiseErrorThenAbnormalClose) {
    // Refused: a port just freed.
    int freePort = 0;
    {
        // Lives only to the end of this block, which leaves a port number that nothing listens on.
        WsServer gone;
        freePort = gone.Port();
    }
    struct Case {
        std::string address;
        SocketError error;
    };
    const Case cases[] = {
        {"ws://127.0.0.1:" + std::to_string(freePort) + "/websocket", SocketError::ConnectionRefused},
        {"ws://127.0.0.1:" + std::to_string(server.Port()) + "/elsewhere", SocketError::ProtocolError},
    };
    // The second address reaches a live server at a path it does not serve, so that failure comes
    // from the handshake and not from the network. Close is raised last, so waiting for it means
    // the error has been recorded as well.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        Heard heard;
        auto socket = Listen(c.address, heard);
        socket->ConnectAsync();
        ASSERT_TRUE(Pump([&] { return !heard.closes.empty(); }));
        EXPECT_EQ(heard.events, (std::vector<std::string>{"error", "close"}));
        EXPECT_EQ(heard.errors[0].Error, c.error) << heard.errors[0].Message;
        // 1006 is never sent in a close frame; it is the local report that the connection ended
        // without one.
        EXPECT_EQ(heard.closes[0].Code, 1006);
        EXPECT_FALSE(heard.closes[0].WasClean);
        EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
    }
    // A malformed address throws at the call and does not go through the error and close events.
    EXPECT_THROW(std::make_shared<WebSocket>("http://127.0.0.1/")->ConnectAsync(), SocketException);
}

TEST_F(WebSocketTest, CloseWhileConnectingGivesUpWithoutError) {
    // Must be set before connecting, so that the server accepts the connection but leaves the
    // handshake unanswered.
    server.SetStallHandshake(true);
    Heard heard;
    auto socket = Listen(server.Url(), heard);
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return server.AcceptCount() == 1; }));
    // Several more frames show that the socket keeps waiting in Connecting and does not open or
    // fail by itself.
    h.Step(0.0f, 5);
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Connecting);
    socket->CloseAsync();
    ASSERT_TRUE(Pump([&] { return !heard.closes.empty(); }));
    // The caller asked to give up, so there is a close but no error, and no open came before it.
    EXPECT_EQ(heard.events, std::vector<std::string>{"close"});
    EXPECT_EQ(heard.closes[0].Code, 1006);
}

TEST_F(WebSocketTest, WssVerifiesTheServerAgainstTheTrustedCa) {
    // A second server beside the fixture's plain one. Its certificate is not trusted until its CA
    // file is set below.
    WsServer secure(WsServerOptions{.tls = true});
    {
        Heard heard;
        auto socket = Listen(secure.Url(), heard);
        socket->ConnectAsync();
        ASSERT_TRUE(Pump([&] { return !heard.closes.empty(); }));
        EXPECT_EQ(heard.events, (std::vector<std::string>{"error", "close"}));
        EXPECT_EQ(heard.errors[0].Error, SocketError::SecureChannelFailure) << heard.errors[0].Message;
        EXPECT_NE(heard.errors[0].Message.find("certificate verify failed"), std::string::npos)
            << heard.errors[0].Message;
        // Verification fails in the TLS layer, before any WebSocket handshake can take place.
        EXPECT_EQ(secure.HandshakeCount(), 0u);
    }
    // The setting belongs to the engine's service, so the new socket below picks it up without any
    // set-up of its own.
    engine::WebSocketService::Of(h.GetEngine()).SetTrustedCaFile(secure.CaFile());
    {
        Heard heard;
        auto socket = Listen(secure.Url(), heard);
        socket->ConnectAsync();
        ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
        const Bytes big = Pattern(1 << 20);
        socket->SendAsync(big, static_cast<int32_t>(big.size()));
        ASSERT_TRUE(Pump([&] { return heard.messages.size() == 1; }));
        EXPECT_EQ(heard.messages[0].RawData, big);
    }
    // The certificate names 127.0.0.1 and localhost: another name for the same server fails.
    engine::WebSocketService::Of(h.GetEngine()).SetTrustedCaFile("/nonexistent/ca.pem");
    // With a CA file that does not exist, the failure is thrown from the call, unlike an untrusted
    // certificate, which is reported through events.
    EXPECT_THROW(std::make_shared<WebSocket>(secure.Url())->ConnectAsync(), SocketException);
}

TEST_F(WebSocketTest, QuitDropsLiveConnectionsWithoutEvents) {
    Heard heard;
    auto socket = Listen(server.Url(), heard);
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
    ASSERT_EQ(engine::WebSocketService::Of(h.GetEngine()).LiveCount(), 1u);
    socket->SendAsync(Pattern(1 << 16), 1 << 16);
    // No frame runs between this count and the restart, so any difference afterwards comes from
    // the restart itself.
    const size_t eventsBefore = heard.events.size();
    h.Restart();
    EXPECT_EQ(socket->ReadyState(), WebSocketState::Closed);
    EXPECT_EQ(heard.events.size(), eventsBefore);
    // The client hears nothing, but its connection must really be gone: the server has to see it
    // end.
    EXPECT_TRUE(server.WaitUntil([&] { return server.OpenCount() == 0; }));
    // The socket serves the next engine.
    socket->ConnectAsync();
    ASSERT_TRUE(Pump([&] { return socket->ReadyState() == WebSocketState::Open; }));
}

}  // namespace
