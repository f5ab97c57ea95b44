#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/testing/WaitCaps.h"

namespace engine::testing {

struct KcpServerOptions {
    // 0: one the OS picks.
    int port = 0;
};

// A game server on 127.0.0.1 speaking the reliable-UDP form: each datagram a 4-byte connection key
// (little-endian) before KCP segments. One connection per client address, keyed by its first datagram
// (its key, and the conv of its first segment); later datagrams from that address with another key are
// dropped. A connection answers the message {1} with {2} (or the byte set), counts {3} as the end of
// the handshake, then echoes every message but the heartbeat {255}, which it counts. Its cores run the
// game transport's settings and acknowledge each datagram at once. It serves from its socket's thread
// and a timer of its own until stopped or destroyed. Every method is safe from any thread.
class KcpServer {
public:
    static constexpr uint8_t kSyn = 1;
    static constexpr uint8_t kSynReply = 2;
    static constexpr uint8_t kEstablished = 3;
    static constexpr uint8_t kHeartbeat = 255;
    static constexpr uint8_t kZlibFlag = 1;

    explicit KcpServer(KcpServerOptions options = {});
    ~KcpServer();
    KcpServer(const KcpServer&) = delete;
    KcpServer& operator=(const KcpServer&) = delete;

    // The port served, also after CloseSocket.
    uint16_t Port() const;

    // The byte answering {1} from now on; 2 at start.
    void SetHandshakeReply(uint8_t reply);
    // Whether messages are echoed; on at start. Off, they are only counted.
    void SetEcho(bool echo);
    // While on, every datagram sent carries another key than its connection's.
    void SetWrongKey(bool wrong);
    // While on, datagrams that arrive are dropped unread: the server looks gone.
    void SetSilent(bool silent);
    // One message to every connection, in the order asked.
    void Push(std::span<const uint8_t> message);
    // The message of flag 1 and the body's zlib stream, to every connection.
    void PushZlib(std::span<const uint8_t> body);
    // Closes the socket for good: datagrams sent to the port from now on are refused by the system.
    void CloseSocket();

    size_t ConnectionCount() const;
    // {1}s answered, {3}s taken.
    size_t HandshakeCount() const;
    size_t EstablishedCount() const;
    // Messages after the handshake, heartbeats apart; heartbeats alone; echoes sent.
    size_t MessageCount() const;
    size_t HeartbeatCount() const;
    size_t EchoCount() const;
    // Datagrams from a known address with another key, dropped.
    size_t WrongKeyCount() const;
    // Each connection's first datagram, in the order connections were made.
    std::vector<std::vector<uint8_t>> FirstDatagrams() const;

    // Blocks until the condition holds, checking it each time the server's state changes; false after
    // the cap. The condition may call this server's readers.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap = kWallClockCap);

    // Closes the socket and stops the timer. Safe twice.
    void Stop();

    struct State;  // the server's own, opaque

private:
    std::unique_ptr<State> _state;
};

}  // namespace engine::testing
