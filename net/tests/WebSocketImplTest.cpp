/*
 * Drives the static WebSocketImpl end to end against two TLS servers that run inside the test and
 * are reached over the loopback. Connect is given a status and a data callback, and both write
 * into one list, so a test can check the order across the two kinds of event. Events are delivered
 * while frames are stepped, which Pump does until its condition holds. The socket and the
 * callbacks belong to the class and not to a test, so each test ends with a reset. The last test
 * makes the same trip through Lua, then drops the runtime while the socket is still open.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/BootScriptTypes.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/socket/WebSocketManager.h"
#include "engine/testing/ScriptRuntime.h"
#include "foundation/Util/FoundationScriptTypes.h"
#include "net/Net/NetScriptTypes.h"
#include "net/Net/WebSocketImpl.h"
#include "net/tests/SocketWorld.h"

namespace Assets::Scripts::Net {
// The current socket, to see what waits on it between frames.
struct WebSocketImplProbe {
    // Returns the static pointer itself by reference, so a later Connect that swaps sockets shows
    // through it. The struct stays out of the anonymous namespace below, where a friend
    // declaration in WebSocketImpl could not name it.
    static const std::shared_ptr<engine::WebSocket>& Socket() { return WebSocketImpl::_socket; }
};
}  // namespace Assets::Scripts::Net

namespace {

using Assets::Scripts::Net::WebSocketImpl;
using Assets::Scripts::Net::WebSocketImplProbe;
using engine::testing::WsServer;
using engine::testing::WsServerOptions;
using Qy::NetStatus;
using Bytes = std::vector<uint8_t>;

// The scripts' second socket against two secure servers at "/", what reaches the scripts recorded
// in one list, in the order it arrived.
class WebSocketImplTest : public nettest::SocketWorld {
protected:
    void SetUp() override {
        nettest::SocketWorld::SetUp();
        // Set on the engine's own socket service once the world exists. The handshake depends on
        // it: the refusal test overwrites this setting and no longer connects.
        engine::WebSocketService::Of(h.GetEngine()).SetTrustedCaFile(secure.CaFile());
    }

    void TearDown() override {
        // Reset comes first because WebSocketImpl keeps callbacks that capture this fixture, and
        // the world they run in must still exist at that point.
        WebSocketImpl::Reset();
        nettest::SocketWorld::TearDown();
    }

    // The tag is copied into the callback, so an entry tells which Connect call supplied it: a
    // callback made with "2." would record "2.status:Connected".
    WebSocketImpl::StatusCallback OnStatus(std::string tag = "") {
        return [this, tag](NetStatus status) { heard.push_back(tag + "status:" + Qy::NetStatusName(status)); };
    }
    WebSocketImpl::DataCallback OnData(std::string tag = "") {
        // The bytes are taken as characters, so a text message and a binary message leave the same
        // kind of entry: the single byte 'a' becomes "data:a".
        return [this, tag](const Bytes& bytes) {
            heard.push_back(tag + "data:" + std::string(bytes.begin(), bytes.end()));
        };
    }

    static WsServerOptions Secure() { return WsServerOptions{.tls = true, .path = "/"}; }

    // Must stay declared before the other server, whose initializer reads the certificate and key
    // paths from this one; members are built in declaration order.
    WsServer secure{Secure()};
    // The same certificate: one trusted file serves both.
    WsServer other{
        WsServerOptions{.tls = true, .path = "/", .certificateFile = secure.CaFile(), .keyFile = secure.KeyFile()}};
    std::vector<std::string> heard;
};

TEST_F(WebSocketImplTest, ConnectsSecurelyAndHandsOnEveryMessage) {
    // No scheme is passed in. The wss address in the log and the TLS server at the far end show
    // that Connect supplies it.
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus(), OnData());
    const std::string address = "wss://127.0.0.1:" + std::to_string(secure.Port());
    ASSERT_TRUE(Pump([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"status:Connected"});
    EXPECT_EQ(secure.Targets(), std::vector<std::string>{"/"});
    EXPECT_EQ(ConsoleCount("connect:" + address + ",socketInsID:"), 1u);
    EXPECT_EQ(ConsoleCount("=========== ConnectCallBack ========="), 1u);

    WebSocketImpl::Send(Bytes{'e', 'c', 'h', 'o'});
    // Waiting for the echo before the server pushes its own text fixes the order: the echo is
    // entry 1, the text entry 2.
    ASSERT_TRUE(Pump([&] { return heard.size() == 2; }));
    secure.SendText("text too");
    ASSERT_TRUE(Pump([&] { return heard.size() == 3; }));
    EXPECT_EQ(heard[1], "data:echo");
    EXPECT_EQ(heard[2], "data:text too");

    // A close from the server: a line and ServerClose, at the tick that follows the event.
    secure.CloseAll(1000, "bye");
    ASSERT_TRUE(Pump([&] { return heard.size() == 4; }));
    EXPECT_EQ(heard[3], "status:ServerClose");
    EXPECT_EQ(ConsoleCount("=========== OnCloseCallBack =========1000bye"), 1u);
    WebSocketImpl::Send(Bytes{1});  // not open: nothing goes out
    // Two more frames give an unwanted entry time to appear; the count must stay at 4.
    h.Step(0.0f, 2);
    EXPECT_EQ(heard.size(), 4u);
}

// Rules out a frame of delay between reading and delivery: the reply already waits on the socket
// when the single Step runs, and must be in the list right after it.
TEST_F(WebSocketImplTest, AMessageReadInAFrameReachesTheScriptsInThatFrame) {
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus(), OnData());
    ASSERT_TRUE(Pump([&] { return heard.size() == 1; }));
    WebSocketImpl::Send(Bytes{'p', 'i', 'n', 'g'});
    // Without a frame: echoed, and the record on the client's socket (it arrives whole, so more than the
    // WebSocket frame's 6 bytes means all of it).
    ASSERT_TRUE(secure.WaitUntil([&] { return secure.EchoCount() == 1; }));
    // The unmasked frame is 2 header bytes plus the 4 bytes of "ping", so 6. A seventh unread byte
    // can only come from the TLS record around it.
    ASSERT_TRUE(WaitUnread(*WebSocketImplProbe::Socket(), 7));
    h.Step(0.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"status:Connected", "data:ping"}));
}

// An empty message is reported as ServerClose through the status callback, yet the connection
// stays up: "c", sent after it, still arrives.
TEST_F(WebSocketImplTest, DataAndTheEmptyMessageReachTheScriptsInArrivalOrder) {
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus(), OnData());
    ASSERT_TRUE(Pump([&] { return heard.size() == 1; }));
    // Everything is on the wire before the client reads, so one poll takes it all.
    secure.SendBinary(Bytes{'a'});
    secure.SendBinary(Bytes{'b'});
    secure.SendEmpty();
    secure.SendBinary(Bytes{'c'});
    ASSERT_TRUE(secure.WaitUntil([&] { return secure.SentCount() == 4; }));
    // Connected plus one entry for each of the four messages makes five.
    ASSERT_TRUE(Pump([&] { return heard.size() == 5; }));
    EXPECT_EQ(heard,
              (std::vector<std::string>{"status:Connected", "data:a", "data:b", "status:ServerClose", "data:c"}));
    EXPECT_EQ(ConsoleCount("Error:读出来的字段长度为0，后端断开byteRead一定是<0，则此时断开连接了"), 1u);
}

// The tags "2." and "3." must not turn up in the list: the pair of callbacks given first stays in
// use for later sockets too.
TEST_F(WebSocketImplTest, TheFirstCallbacksServeEverySocketAndOneAddressReusesItsSocket) {
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus("1."), OnData("1."));
    ASSERT_TRUE(Pump([&] { return heard.size() == 1; }));

    // The same address, open: connected again unchanged, which fails and only warns.
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus("2."), OnData("2."));
    // Counted with no frame in between, so the warning has to be written during Connect itself.
    // The accept count staying at 1 shows that no second connection was opened.
    EXPECT_EQ(ConsoleCount("ConnectFail-->"), 1u);
    EXPECT_EQ(secure.AcceptCount(), 1u);

    // Another port: a second socket, the first stays open and delivers to the same callbacks.
    WebSocketImpl::Connect("127.0.0.1", std::to_string(other.Port()), OnStatus("3."), OnData("3."));
    ASSERT_TRUE(Pump([&] { return heard.size() == 2; }));
    // One message is awaited before the next is sent, because two separate sockets give no order
    // between their messages.
    secure.SendBinary(Bytes{'x'});
    ASSERT_TRUE(Pump([&] { return heard.size() == 3; }));
    other.SendBinary(Bytes{'y'});
    ASSERT_TRUE(Pump([&] { return heard.size() == 4; })) << testing::PrintToString(heard);
    EXPECT_EQ(heard, (std::vector<std::string>{"1.status:Connected", "1.status:Connected", "1.data:x", "1.data:y"}));
    EXPECT_EQ(secure.OpenCount(), 1u);

    // Close reaches the current socket only; a closed socket on its address connects again.
    WebSocketImpl::Close();
    ASSERT_TRUE(Pump([&] { return heard.size() == 5; }));
    EXPECT_EQ(heard.back(), "1.status:ServerClose");
    EXPECT_EQ(secure.OpenCount(), 1u);
    // Null callbacks do no harm here, since the first pair is still in place; the "1." tag on the
    // next entry proves it.
    WebSocketImpl::Connect("127.0.0.1", std::to_string(other.Port()), nullptr, nullptr);
    ASSERT_TRUE(Pump([&] { return heard.size() == 6; }));
    EXPECT_EQ(heard.back(), "1.status:Connected");
    EXPECT_EQ(other.HandshakeCount(), 2u);
}

// Verification fails inside the TLS handshake, before any WebSocket handshake, so the server
// counts none and the scripts get ServerClose without a Connected before it.
TEST_F(WebSocketImplTest, AnUntrustedCertificateIsRefused) {
    engine::WebSocketService::Of(h.GetEngine()).SetTrustedCaFile("");
    WebSocketImpl::Connect("127.0.0.1", std::to_string(secure.Port()), OnStatus(), OnData());
    ASSERT_TRUE(Pump([&] { return ConsoleCount("=========== OnErrorCallBack =========") == 1; }));
    EXPECT_EQ(ConsoleCount("certificate verify failed"), 1u);
    ASSERT_TRUE(Pump([&] { return !heard.empty(); }));
    EXPECT_EQ(heard, std::vector<std::string>{"status:ServerClose"}) << "the close after the failure";
    EXPECT_EQ(secure.HandshakeCount(), 0u);
}

TEST_F(WebSocketImplTest, ScriptCallbacksAreNoOpsOnceTheirRuntimeIsGone) {
    engine::reflect::Registry registry;
    engine::reflect::RegisterEngineCoreTypes(registry);
    Qy::RegisterFoundationScriptTypes(registry);
    Qy::RegisterBootScriptTypes(registry);
    Qy::RegisterNetScriptTypes(registry);
    // Declared before the runtime, like the registry, so that both outlive it.
    std::vector<std::string> errors;
    auto lua = engine::testing::NewScriptRuntime(registry, errors);
    // The format call turns the doubled braces into empty Lua tables and {0} into the port. The
    // tables are left global on purpose, so that the native side can look them up by name.
    ASSERT_TRUE(lua->DoString(fmt::format(R"(
        local W = Assets.Scripts.Net.WebSocketImpl
        statuses, data = {{}}, {{}}
        W.Connect("127.0.0.1", "{0}", function(s) statuses[#statuses + 1] = s end,
                  function(bytes) data[#data + 1] = bytes end)
    )",
                                          secure.Port()),
                              "=impl"));
    const auto global = [&](std::string_view name) { return lua->GetTable("_G").GetTable(name); };
    ASSERT_TRUE(Pump([&] { return global("statuses").Length() == 1; }));
    // The raw string leaves the escapes for Lua to decode, giving the two bytes 0 and 1. The
    // leading zero byte shows that the length bounds a message, not a terminator.
    ASSERT_TRUE(lua->DoString(R"(
        assert(statuses[1] == Qy.NetStatus.Connected)
        Assets.Scripts.Net.WebSocketImpl.Send("\0\1")
    )",
                              "=impl"));
    ASSERT_TRUE(Pump([&] { return global("data").Length() == 1; }));
    ASSERT_TRUE(lua->DoString(R"(assert(data[1] == "\0\1"))", "=impl"));

    // From here on WebSocketImpl still holds callbacks whose runtime is gone. The message and the
    // close that follow must be dropped without a crash and without an entry in errors.
    lua.reset();
    secure.SendBinary(Bytes{5});
    secure.CloseAll();
    // The native close line is the one sign left to wait for, as no script can report any more.
    // The message was sent before the close, so it has been handled by then.
    ASSERT_TRUE(Pump([&] { return ConsoleCount("=========== OnCloseCallBack =========") == 1; }));
    h.Step(0.0f, 2);
    EXPECT_TRUE(errors.empty());
}

}  // namespace
