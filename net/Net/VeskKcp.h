#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/socket/Kcp.h"
#include "engine/socket/SocketError.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "net/Net/NetStatus.h"

namespace engine {
class UdpSocket;
}

namespace Qy {

// The game-server connection over reliable UDP, the alternative to VeskTcp. Each datagram is the
// 4-byte connection key (little-endian) and the KCP core's segments; in the reliable stream a
// three-message handshake ({1} sent, {2} answered, {3} confirmed) comes first, then messages of one
// flag byte (255 heartbeat, 1 zlib body, anything else plain) and the body. Bodies reach the message
// callback whole as a new ByteArray's content, connection changes the status callback as NetStatus
// values, both through the main-thread queue, in the order they happened. Receives complete on the
// socket's thread and the core is stepped every 20 ms on a timer thread; one lock guards the core.
// Connect, Send, Close and the heartbeat belong to the main thread.
class VeskKcp {
public:
    using ByteArrayPtr = Assets::Plugins::Scripts::Comlib::Tools::ByteArrayPtr;
    using ReadCallback = std::function<void(const ByteArrayPtr&)>;
    using StatusCallback = std::function<void(NetStatus)>;

    enum class Handshake : int32_t { None = 0, SYN_SENT = 1, SYN_RECV = 2, ESTABLISHED = 3 };

    static constexpr uint8_t kZlibFlag = 1;
    static constexpr uint8_t kHeartbeatFlag = 255;
    // The most a flag-1 body may inflate to; a longer one is dropped.
    static constexpr size_t kMaxInflatedBytes = size_t{16} << 20;
    // Real seconds without a send after which an idle connection sends {255}.
    static constexpr float kHeartbeatSeconds = 8;
    static constexpr int32_t kTimerMs = 20;
    static constexpr int kSocketBufferBytes = 8192;

    // Either may be null.
    static void InitFuncs(ReadCallback readCallback, StatusCallback stateCallback);
    // Closes first. host must be a numeric IPv4 or IPv6 address: anything else, or a port outside
    // 0-65535, reports ConnectFail and starts nothing. Throws nothing.
    static void Connect(const std::string& host, int32_t port, uint32_t conv, int32_t convKey);
    // Only while Connected: one message of the flag and the buffer's content.
    static void Send(uint8_t compress, const ByteArrayPtr& byteArray);
    // Ends the socket and the timer, waiting for both threads; reports ClientClose when a socket existed.
    static void Close();
    // From any thread: stores the status at once and reports it at the next tick.
    static void SetNetstatus(NetStatus status);
    static bool IsConnected();
    // The timer's step: updates the core once its next check time has come.
    static void Update();

    // For diagnostics and tests.
    static NetStatus Status();
    static Handshake HandshakeState();
    // The current core's counters; zeros when there is none.
    static engine::KcpCounters Counters();
    // Datagrams of this connection dropped for not carrying its key.
    static uint64_t DroppedDatagrams();

private:
    static void HandshakeStep(uint8_t b);
    static void Heartbeat();
    static void ReceiveCallback(engine::UdpSocket& socket, size_t bytes, engine::SocketError error);
};

}  // namespace Qy
