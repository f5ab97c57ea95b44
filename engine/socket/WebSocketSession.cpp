/*
 * Takes one connection through its life as a chain of asynchronous steps: resolve, connect, a TLS
 * handshake for wss, the WebSocket handshake, then a read loop with writes beside it. The base
 * class keeps the send queue, the flags and the owner's state and raises the events, while the
 * Session template drives the Beast stream. Each step's handler holds a shared pointer to the
 * session and checks Stopped() before going on, because a cancelled step still completes later.
 * Fail and Closed both end in Finish, which acts once; Abort ends the connection silently.
 */
#include <openssl/ssl.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/error.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <optional>
#include <type_traits>
#include <utility>

#include "engine/core/Console.h"
#include "engine/socket/WebSocket.h"
#include "engine/socket/WebSocketIo.h"

namespace engine::detail {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

using PlainWs = websocket::stream<beast::tcp_stream>;
using TlsWs = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;
using ReadView = net::dynamic_vector_buffer<uint8_t, std::allocator<uint8_t>>;

// Client frames are masked through this buffer; the default 4 KiB costs a write call per 4 KiB.
constexpr size_t kWriteBufferBytes = 64 * 1024;

// The category is looked at before the value, because the same number means different things in
// different categories. Whatever matches no branch becomes the general SocketError.
SocketError ErrorOf(const error_code& ec) {
    const boost::system::error_category& category = ec.category();
    if (category == boost::system::system_category() || category == boost::system::generic_category()) {
        return SocketErrorFromErrno(ec.value());
    }
    if (category == net::error::get_netdb_category()) {
        switch (ec.value()) {
            case net::error::host_not_found:
                return SocketError::HostNotFound;
            case net::error::host_not_found_try_again:
                return SocketError::TryAgain;
            case net::error::no_data:
                return SocketError::NoData;
            default:
                return SocketError::NoRecovery;
        }
    }
    if (category == net::error::get_addrinfo_category()) return SocketError::HostNotFound;
    if (ec == net::error::eof) return SocketError::ConnectionReset;
    if (ec == beast::error::timeout) return SocketError::TimedOut;
    if (category == net::error::get_ssl_category() || category == ssl::error::get_stream_category()) {
        return SocketError::SecureChannelFailure;
    }
    if (category == websocket::make_error_code(websocket::error::closed).category() ||
        category == beast::http::make_error_code(beast::http::error::end_of_stream).category()) {
        return SocketError::ProtocolError;
    }
    return SocketError::SocketError;
}

bool IsIpAddress(const std::string& host) {
    error_code ec;
    net::ip::make_address(host, ec);
    return !ec;
}

template <bool Tls>
class Session final : public WebSocketSession {
    using Ws = std::conditional_t<Tls, TlsWs, PlainWs>;

public:
    Session(WebSocketIo& io, std::shared_ptr<WebSocket> owner, WebSocketAddress address,
            std::shared_ptr<ssl::context> tls)
        : WebSocketSession(io, std::move(owner), std::move(address)), _tls(std::move(tls)) {}

    // The stream and resolver are made here rather than in the constructor, because Self() needs a
    // shared pointer that already owns the session.
    void Start() override {
        if constexpr (Tls) {
            _ws.emplace(_io.context, *_tls);
        } else {
            _ws.emplace(_io.context);
        }
        _resolver.emplace(_io.context);
        _resolver->async_resolve(_address.host, _address.port,
                                 [self = Self()](const error_code& ec, const tcp::resolver::results_type& results) {
                                     self->OnResolve(ec, results);
                                 });
    }

    // The session object may outlive this call; Available then reports 0 and NativeHandle -1.
    void Release() override {
        _ws.reset();
        _resolver.reset();
    }

    size_t Available() override {
        if (!_ws) return 0;
        error_code ec;
        const size_t bytes = beast::get_lowest_layer(*_ws).socket().available(ec);
        return ec ? 0 : bytes;
    }

    int NativeHandle() override {
        if (!_ws) return -1;
        auto& socket = beast::get_lowest_layer(*_ws).socket();
        return socket.is_open() ? socket.native_handle() : -1;
    }

protected:
    // Handlers of the cancelled steps are not called from here. They run in a later poll with an
    // error, so callers set _finished, _aborted or _closeRequested first to tell those handlers
    // how to take it.
    void CloseTransport() override {
        if (_resolver) _resolver->cancel();
        if (_ws) beast::get_lowest_layer(*_ws).close();
    }

    // One write runs at a time, and it reads straight from the front of the outbox. Sends queued
    // meanwhile go behind it, which leaves the front element where it is in a deque.
    void StartWrite() override {
        _writing = true;
        _ws->async_write(net::buffer(_outbox.front()),
                         [self = Self()](const error_code& ec, size_t bytes) { self->WriteDone(ec, bytes); });
    }

    void StartClose() override {
        _closing = true;
        _ws->async_close(websocket::close_code::normal, [self = Self()](const error_code& ec) {
            if (self->Stopped()) return;
            // Reached with _closeRequested set, so Fail reports an unclean close without an error
            // event.
            if (ec) return self->Fail("close", ec);
            self->Closed();
        });
    }

private:
    std::shared_ptr<Session> Self() { return std::static_pointer_cast<Session>(shared_from_this()); }

    void OnResolve(const error_code& ec, const tcp::resolver::results_type& results) {
        if (Stopped()) return;
        if (ec) return Fail("resolve", ec);
        beast::get_lowest_layer(*_ws).async_connect(
            results, [self = Self()](const error_code& e, const tcp::endpoint&) { self->OnConnect(e); });
    }

    void OnConnect(const error_code& ec) {
        if (Stopped()) return;
        if (ec) return Fail("connect", ec);
        // Game messages are small and answered at once: no waiting to fill a segment.
        error_code ignored;
        beast::get_lowest_layer(*_ws).socket().set_option(tcp::no_delay(true), ignored);
        if constexpr (Tls) {
            auto& stream = _ws->next_layer();
            // Names go out for the server to pick its certificate; addresses are matched as addresses.
            if (!IsIpAddress(_address.host) &&
                !SSL_set_tlsext_host_name(stream.native_handle(), _address.host.c_str())) {
                return Fail("tls", error_code(static_cast<int>(::ERR_get_error()), net::error::get_ssl_category()));
            }
            error_code setup;
            stream.set_verify_mode(ssl::verify_peer, setup);
            // Peer verification alone accepts a valid certificate for some other host; this
            // callback also matches it against the address. Both must be set before the handshake
            // starts.
            if (!setup) stream.set_verify_callback(ssl::host_name_verification(_address.host), setup);
            if (setup) return Fail("tls", setup);
            stream.async_handshake(ssl::stream_base::client, [self = Self()](const error_code& e) {
                if (self->Stopped()) return;
                if (e) return self->Fail("tls handshake", e);
                self->Handshake();
            });
        } else {
            Handshake();
        }
    }

    void Handshake() {
        // The TCP layer's own deadline is turned off because the WebSocket stream's timeouts, set
        // next, limit the opening and closing handshakes.
        beast::get_lowest_layer(*_ws).expires_never();
        _ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        _ws->async_handshake(_address.hostHeader, _address.target, [self = Self()](const error_code& ec) {
            if (self->Stopped()) return;
            if (ec) return self->Fail("handshake", ec);
            self->OnOpen();
        });
    }

    void OnOpen() {
        _ws->binary(true);
        // Each message goes out as one frame, however large it is.
        _ws->auto_fragment(false);
        _ws->write_buffer_bytes(kWriteBufferBytes);
        Opened();
        // The first read waits until the open event has been raised, so no message can come ahead
        // of it. A handler that calls Close() does not stop the session, and reading then goes on
        // beside the closing handshake.
        if (!Stopped()) Read();
    }

    // One read is pending at a time. The bytes were moved out by the previous message, so clear()
    // brings the vector back to a known empty state before a new view is put over it.
    void Read() {
        _readBytes.clear();
        _readView.emplace(_readBytes);
        _ws->async_read(*_readView, [self = Self()](const error_code& ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(const error_code& ec) {
        if (Stopped()) return;
        // This test comes before the _closing one: a completed close ends the connection whichever
        // side began it. If the async_close handler runs afterwards, it finds the session stopped.
        if (ec == websocket::error::closed) return Closed();
        // Our own closing handshake ends in its completion, which knows how it went.
        if (ec && _closing) return;
        if (ec) return Fail("read", ec);
        _readView.reset();
        Received(_ws->got_binary(), std::move(_readBytes));
        if (!Stopped()) Read();
    }

    // The closing handshake completed: the peer's code and reason.
    void Closed() {
        const websocket::close_reason& reason = _ws->reason();
        const auto code = static_cast<uint16_t>(reason.code);
        // Code 1000 gives the name "Normal"; an application code such as 4000 gives "Unknown" and
        // keeps its number.
        Finish(CloseEventArgs{std::string(CloseStatusName(code)), code, std::string(reason.reason.c_str()), true},
               nullptr);
    }

    // Keeps this connection's context alive even after WebSocketIo has replaced its cached one;
    // null for a plain connection.
    std::shared_ptr<ssl::context> _tls;
    bool _closing = false;  // our close frame is on its way
    std::optional<Ws> _ws;
    std::optional<tcp::resolver> _resolver;
    // async_read fills this through _readView across several polls, so both have to be members and
    // not locals.
    std::vector<uint8_t> _readBytes;
    std::optional<ReadView> _readView;
};

template <class H, class A>
void Raise(const char* event, const H& slot, WebSocket* sender, A& args) {
    if (!slot) return;
    // A copy: the handler may replace itself.
    H handler = slot;
    // An exception must not leave here: it would unwind through the io_context's poll and skip the
    // steps that follow the event, such as the next read.
    try {
        handler(sender, args);
    } catch (const std::exception& e) {
        Console::Error(std::string("WebSocket ") + event + " handler failed: " + e.what());
    } catch (...) {
        Console::Error(std::string("WebSocket ") + event + " handler failed");
    }
}

}  // namespace

WebSocketSession::WebSocketSession(WebSocketIo& io, std::shared_ptr<WebSocket> owner, WebSocketAddress address)
    : _io(io), _owner(std::move(owner)), _address(std::move(address)) {}

// Copies the bytes, so the caller may reuse its buffer at once. While a write is running the
// message just waits, and WriteDone starts it in turn.
void WebSocketSession::Send(const uint8_t* data, size_t length) {
    _outbox.emplace_back(data, data + length);
    _buffered += length;
    if (!_writing) StartWrite();
}

void WebSocketSession::Close() {
    if (Stopped() || _closeRequested) return;
    _closeRequested = true;
    // The state is read before it is overwritten, because it decides between a closing handshake
    // and simply dropping the transport. Messages still waiting in the outbox are discarded either
    // way.
    const WebSocketState state = _owner->_state;
    _owner->_state = WebSocketState::Closing;
    DropQueued();
    if (state == WebSocketState::Open) {
        StartClose();
    } else {
        // Still connecting: give up; the pending step fails and ends the connection.
        CloseTransport();
    }
}

// The caller must hold a reference of its own, since the socket's may be the last and members are
// still used after it is dropped. The flag is set first so that cancelled handlers return without
// raising anything.
void WebSocketSession::Abort() {
    if (_aborted) return;
    _aborted = true;
    CloseTransport();
    if (_owner) {
        _owner->_state = WebSocketState::Closed;
        if (_owner->_session.get() == this) _owner->_session.reset();
        _owner.reset();
    }
}

void WebSocketSession::Opened() {
    // Set before the event, so the handler already sees an open socket.
    _owner->_state = WebSocketState::Open;
    OpenEventArgs args;
    Raise("open", _owner->OnOpen, _owner.get(), args);
}

void WebSocketSession::Received(bool binary, std::vector<uint8_t> bytes) {
    MessageEventArgs args{binary, std::move(bytes)};
    Raise("message", _owner->OnMessage, _owner.get(), args);
}

void WebSocketSession::WriteDone(const boost::system::error_code& ec, size_t) {
    _writing = false;
    if (Stopped()) return;
    if (!_outbox.empty()) {
        // With messages of 100 and 50 bytes queued, _buffered is 150; when the first is done it
        // drops to 50 and the second write starts.
        _buffered -= _outbox.front().size();
        _outbox.pop_front();
    }
    if (ec) {
        // During a close the error is left to the closing handshake, whose completion reports the
        // end.
        if (!_closeRequested) Fail("send", ec);
        return;
    }
    if (!_outbox.empty() && !_closeRequested) StartWrite();
}

void WebSocketSession::Fail(const char* stage, const boost::system::error_code& ec) {
    CloseEventArgs close{std::string(CloseStatusName(static_cast<uint16_t>(CloseStatusCode::Abnormal))),
                         static_cast<uint16_t>(CloseStatusCode::Abnormal),
                         {},
                         false};
    // A close the socket asked for is no error, whatever the cancelled step reports.
    if (_closeRequested) return Finish(std::move(close), nullptr);
    const ErrorEventArgs error{std::string(stage) + " failed: " + ec.message(), ErrorOf(ec)};
    Finish(std::move(close), &error);
}

// A read and a write can fail for the same broken connection; the first one to get here ends it
// and the other returns. _finished is set before the transport closes, so the steps this cancels
// stay quiet.
void WebSocketSession::Finish(CloseEventArgs close, const ErrorEventArgs* error) {
    if (Stopped()) return;
    _finished = true;
    CloseTransport();
    DropQueued();
    // Detached first, so a handler may connect the socket again.
    std::shared_ptr<WebSocket> owner = std::move(_owner);
    owner->_state = WebSocketState::Closed;
    // The socket's pointer is cleared only if it still names this session, so that a newer
    // connection is left alone.
    if (owner->_session.get() == this) owner->_session.reset();
    if (error) {
        ErrorEventArgs args = *error;
        Raise("error", owner->OnError, owner.get(), args);
    }
    Raise("close", owner->OnClose, owner.get(), close);
}

// With 100, 50 and 30 bytes queued and the first being written, _buffered falls from 180 to 100.
// Erasing the tail of a deque does not move its front, so the running write keeps its buffer.
void WebSocketSession::DropQueued() {
    if (_outbox.empty()) return;
    if (_writing) {
        _outbox.erase(_outbox.begin() + 1, _outbox.end());
        _buffered = _outbox.front().size();
    } else {
        _outbox.clear();
        _buffered = 0;
    }
}

std::shared_ptr<WebSocketSession> MakeWebSocketSession(WebSocketIo& io, std::shared_ptr<WebSocket> owner,
                                                       WebSocketAddress address, std::shared_ptr<ssl::context> tls) {
    // A wss address needs a non-null context, because Start dereferences it.
    if (address.tls) return std::make_shared<Session<true>>(io, std::move(owner), std::move(address), std::move(tls));
    return std::make_shared<Session<false>>(io, std::move(owner), std::move(address), nullptr);
}

}  // namespace engine::detail
