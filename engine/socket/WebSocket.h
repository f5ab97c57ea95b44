#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/socket/WebSocketTypes.h"

namespace engine {

namespace detail {
class WebSocketSession;
}

// A WebSocket client ("ws://host:port/path" or "wss://..."), always held by std::shared_ptr.
// Connect, close and send start work and return at once; the work advances when the engine polls
// its sockets in the Pump phase, and every event is raised there, on the main thread.
// A closed socket may connect again; each connection is fresh. Main thread only.
//
// "wss" verifies the server's certificate and host name against the system's trust store and
// the extra CA the WebSocketService may name; there is no way to turn verification off.
class WebSocket : public std::enable_shared_from_this<WebSocket> {
public:
    using OpenHandler = std::function<void(WebSocket* sender, const OpenEventArgs& e)>;
    using MessageHandler = std::function<void(WebSocket* sender, MessageEventArgs& e)>;
    using CloseHandler = std::function<void(WebSocket* sender, const CloseEventArgs& e)>;
    using ErrorHandler = std::function<void(WebSocket* sender, const ErrorEventArgs& e)>;

    // The address is checked when connecting.
    explicit WebSocket(std::string address);
    ~WebSocket();
    WebSocket(const WebSocket&) = delete;
    WebSocket& operator=(const WebSocket&) = delete;

    const std::string& Address() const { return _address; }
    // Process-wide, increasing from 1 in order of construction.
    int32_t InstanceId() const { return _instanceId; }
    // Closed until the first connect.
    WebSocketState ReadyState() const { return _state; }

    // Starts connecting on the current engine. Throws SocketException when the socket is not
    // closed, the address is not a WebSocket address, or there is no engine. A connection that
    // fails later raises the error event, then the close event (Abnormal).
    void ConnectAsync();
    // Starts the closing handshake (Normal); while connecting, gives up at once. The close event
    // follows; nothing when already closing or closed. Sends not yet written are dropped.
    void CloseAsync();
    // Queues the first length bytes as one binary message; the socket writes one message at a time,
    // in order. The bytes are copied. Throws SocketException when the socket is not open or length
    // is out of range.
    void SendAsync(const std::vector<uint8_t>& data, int32_t length);
    void SendAsync(const uint8_t* data, size_t length);

    // Bytes queued and not yet written.
    size_t BufferedAmount() const;

    // For tests and benchmarks that wait between frames, never for frames, which must not block.
    // Bytes arrived on the connection and not yet read by it (TLS records whole); 0 without one.
    size_t AvailableBytes() const;
    // Blocks until bytes arrive to read (with orWritable, or the connection has room to write), or
    // the cap passes; false on the cap or without a connection.
    bool WaitForIo(std::chrono::milliseconds cap, bool orWritable = false) const;

    // One handler per event; setting one replaces the previous.
    OpenHandler OnOpen;
    MessageHandler OnMessage;
    CloseHandler OnClose;
    ErrorHandler OnError;

private:
    friend class detail::WebSocketSession;

    std::string _address;
    int32_t _instanceId;
    WebSocketState _state = WebSocketState::Closed;
    std::shared_ptr<detail::WebSocketSession> _session;  // the current connection
};

}  // namespace engine
