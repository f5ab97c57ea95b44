#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/WaitCaps.h"

namespace engine::testing {

struct WsServerOptions {
    // "wss" with a fresh self-signed certificate; clients trust it through CaFile().
    bool tls = false;
    // 0: one the OS picks.
    int port = 0;
    // The one request target answered.
    std::string path = "/websocket";
    // With TLS: serve this certificate and key (another server's CaFile and KeyFile) instead of
    // a fresh pair, so one trusted file serves both.
    std::string certificateFile{}, keyFile{};
};

// A game server on 127.0.0.1 speaking WebSocket at "/websocket" or the path given (others are
// refused with 404): it echoes every binary message, the heartbeat 00 00 00 01 FF included (counted apart),
// and can be told to send text, binary or empty messages, to close its connections, or to leave
// new connections waiting without ever answering their handshake. It serves from one thread of
// its own until stopped or destroyed. Every method is safe from any thread.
class WsServer {
public:
    explicit WsServer(WsServerOptions options = {});
    ~WsServer();
    WsServer(const WsServer&) = delete;
    WsServer& operator=(const WsServer&) = delete;

    int Port() const;
    // "ws://127.0.0.1:<port>" and the path ("wss" with TLS).
    std::string Url() const;
    // With TLS, the certificate to trust (PEM); empty otherwise.
    const std::string& CaFile() const;
    const std::string& KeyFile() const;

    // Connections accepted from now on are held open and never answered.
    void SetStallHandshake(bool stall);

    // To every open connection (its handshake answered, even if the answer is still being written), in the
    // order asked.
    void SendText(std::string text);
    void SendBinary(std::vector<uint8_t> bytes);
    void SendEmpty() { SendBinary({}); }
    // Starts the closing handshake of every open connection.
    void CloseAll(uint16_t code = 1000, std::string reason = {});

    // Handshakes answered, and connections now open.
    size_t HandshakeCount() const;
    size_t OpenCount() const;
    // TCP connections accepted (stalled ones included).
    size_t AcceptCount() const;
    // Messages received (heartbeats included) and heartbeats alone; echoes written.
    size_t MessageCount() const;
    size_t HeartbeatCount() const;
    size_t EchoCount() const;
    // Messages written: echoes and those asked for.
    size_t SentCount() const;
    // The request targets and Host headers of the handshakes, in arrival order.
    std::vector<std::string> Targets() const;
    std::vector<std::string> HostHeaders() const;

    // Blocks until the condition holds, checking it each time the server's state changes; false
    // after the cap. The condition may call this server's readers.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap = kWallClockCap);

    // Closes every connection and joins the server's thread. Safe twice.
    void Stop();

    struct State;  // the server's own, opaque

private:
    std::unique_ptr<State> _state;
};

}  // namespace engine::testing
