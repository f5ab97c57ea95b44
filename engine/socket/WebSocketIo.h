#pragma once

// Inside the socket folder only: the Asio side of the engine's WebSockets.

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ssl/context.hpp>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/socket/WebSocketTypes.h"

namespace engine {

class WebSocket;

namespace detail {

struct WebSocketIo;

// Where a socket connects, taken apart.
struct WebSocketAddress {
    bool tls = false;
    std::string host;        // without brackets
    std::string port;        // "80" / "443" when the address names none
    std::string hostHeader;  // as the Host header carries it
    std::string target;      // path and query, "/" at least
};

// Throws SocketException(InvalidArgument) for anything but ws:// or wss:// with a host.
WebSocketAddress ParseWebSocketAddress(const std::string& address);

// One connection of a socket, from connect to close. It holds its socket while it lives, so a
// socket nobody holds still delivers its events until its connection ends, as a running
// connection should. Every handler runs inside the io_context's poll on the main thread.
class WebSocketSession : public std::enable_shared_from_this<WebSocketSession> {
public:
    WebSocketSession(WebSocketIo& io, std::shared_ptr<WebSocket> owner, WebSocketAddress address);
    virtual ~WebSocketSession() = default;

    virtual void Start() = 0;
    void Send(const uint8_t* data, size_t length);
    void Close();
    size_t Buffered() const { return _buffered; }
    bool Finished() const { return _finished; }
    // The TCP socket's unread bytes and descriptor (-1 when it is not open).
    virtual size_t Available() = 0;
    virtual int NativeHandle() = 0;

    // Teardown in two steps: Abort closes the transport and silences every event; once the
    // io_context has run the aborted handlers, Release destroys the Asio objects.
    void Abort();
    virtual void Release() = 0;

protected:
    virtual void CloseTransport() = 0;
    virtual void StartWrite() = 0;
    virtual void StartClose() = 0;

    // The steps the stream types share.
    bool Stopped() const { return _finished || _aborted; }
    void Opened();
    void Received(bool binary, std::vector<uint8_t> bytes);
    void WriteDone(const boost::system::error_code& ec, size_t bytes);
    // The end of the connection: the error event when error is set, then the close event.
    void Fail(const char* stage, const boost::system::error_code& ec);
    void Finish(CloseEventArgs close, const ErrorEventArgs* error);
    // Drops the queued sends, keeping the one being written (its bytes must outlive the write).
    void DropQueued();

    WebSocketIo& _io;
    std::shared_ptr<WebSocket> _owner;
    WebSocketAddress _address;
    std::deque<std::vector<uint8_t>> _outbox;  // the front is being written while _writing
    size_t _buffered = 0;
    bool _writing = false;
    bool _closeRequested = false;
    bool _finished = false;
    bool _aborted = false;
};

// A session for the address's scheme; tls is the context of a "wss" address.
std::shared_ptr<WebSocketSession> MakeWebSocketSession(WebSocketIo& io, std::shared_ptr<WebSocket> owner,
                                                       WebSocketAddress address,
                                                       std::shared_ptr<boost::asio::ssl::context> tls);

struct WebSocketIo {
    WebSocketIo();
    ~WebSocketIo();

    // The client TLS context for the current CA setting, made when the setting changes; sessions
    // keep the one they started with. Throws SocketException when the CA file cannot be read.
    std::shared_ptr<boost::asio::ssl::context> TlsContext(const std::string& extraCaFile);
    void Track(const std::shared_ptr<WebSocketSession>& session);
    size_t LiveCount();
    // Aborts every live session, runs what that completes, and releases them.
    void Shutdown();

    boost::asio::io_context context{1};
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work;
    std::shared_ptr<boost::asio::ssl::context> tls;
    std::string tlsCaFile;
    std::vector<std::weak_ptr<WebSocketSession>> sessions;
    bool shutDown = false;
};

}  // namespace detail

}  // namespace engine
