#include "engine/socket/WebSocket.h"

#include <poll.h>

#include <atomic>
#include <cctype>
#include <charconv>

#include "engine/core/Engine.h"
#include "engine/socket/WebSocketIo.h"
#include "engine/socket/WebSocketManager.h"

namespace engine {

namespace {

std::atomic<int32_t> s_nextInstanceId{1};

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

[[noreturn]] void BadAddress(const std::string& address, const char* why) {
    throw SocketException(SocketError::InvalidArgument,
                          "not a WebSocket address (" + std::string(why) + "): " + address);
}

}  // namespace

namespace detail {

WebSocketAddress ParseWebSocketAddress(const std::string& address) {
    WebSocketAddress parsed;
    size_t at = 0;
    if (StartsWithNoCase(address, "wss://")) {
        parsed.tls = true;
        at = 6;
    } else if (StartsWithNoCase(address, "ws://")) {
        at = 5;
    } else {
        BadAddress(address, "the scheme must be ws or wss");
    }
    const size_t end = address.find_first_of("/?#", at);
    const std::string authority = address.substr(at, end == std::string::npos ? std::string::npos : end - at);
    if (authority.find('@') != std::string::npos) BadAddress(address, "user names are not taken");
    std::string portText;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) BadAddress(address, "unclosed IPv6 address");
        parsed.host = authority.substr(1, close - 1);
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') BadAddress(address, "text after the IPv6 address");
            portText = authority.substr(close + 2);
            if (portText.empty()) BadAddress(address, "empty port");
        }
    } else {
        const size_t colon = authority.rfind(':');
        parsed.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) BadAddress(address, "empty port");
        }
    }
    if (parsed.host.empty()) BadAddress(address, "no host");
    if (!portText.empty()) {
        int port = 0;
        const auto [next, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc() || next != portText.data() + portText.size() || port < 1 || port > 65535) {
            BadAddress(address, "bad port");
        }
        parsed.port = portText;
    } else {
        parsed.port = parsed.tls ? "443" : "80";
    }
    const std::string hostPart = authority[0] == '[' ? "[" + parsed.host + "]" : parsed.host;
    parsed.hostHeader = portText.empty() ? hostPart : hostPart + ":" + portText;
    if (end == std::string::npos) {
        parsed.target = "/";
    } else {
        const size_t fragment = address.find('#', end);
        parsed.target = address.substr(end, fragment == std::string::npos ? std::string::npos : fragment - end);
        if (parsed.target.empty() || parsed.target[0] != '/') parsed.target.insert(0, "/");
    }
    return parsed;
}

}  // namespace detail

WebSocket::WebSocket(std::string address)
    : _address(std::move(address)), _instanceId(s_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

WebSocket::~WebSocket() = default;

void WebSocket::ConnectAsync() {
    if (_state != WebSocketState::Closed) {
        throw SocketException(
            _state == WebSocketState::Open ? SocketError::IsConnected : SocketError::AlreadyInProgress,
            "the WebSocket is " + std::string(WebSocketStateName(_state)) + ": " + _address);
    }
    detail::WebSocketAddress address = detail::ParseWebSocketAddress(_address);
    Engine* engine = Engine::Current();
    if (!engine || engine->HasQuit()) {
        throw SocketException(SocketError::NotConnected, "no engine runs to connect " + _address);
    }
    if (!engine->IsMainThread()) {
        throw SocketException(SocketError::InvalidArgument, "WebSockets connect on the main thread only");
    }
    WebSocketService& service = WebSocketService::Of(*engine);
    detail::WebSocketIo& io = service.Io();
    std::shared_ptr<boost::asio::ssl::context> tls;
    if (address.tls) tls = io.TlsContext(service.TrustedCaFile());
    std::shared_ptr<detail::WebSocketSession> session =
        detail::MakeWebSocketSession(io, shared_from_this(), std::move(address), std::move(tls));
    _session = session;
    _state = WebSocketState::Connecting;
    try {
        session->Start();
    } catch (const std::exception& e) {
        _session.reset();
        _state = WebSocketState::Closed;
        throw SocketException(SocketError::SocketError, "cannot connect " + _address + ": " + e.what());
    }
    io.Track(session);
}

void WebSocket::CloseAsync() {
    // Kept by the call: closing may end the connection, which holds this socket.
    if (std::shared_ptr<detail::WebSocketSession> session = _session) session->Close();
}

void WebSocket::SendAsync(const std::vector<uint8_t>& data, int32_t length) {
    if (length < 0 || static_cast<size_t>(length) > data.size()) {
        throw SocketException(SocketError::InvalidArgument, "send length " + std::to_string(length) + " outside the " +
                                                                std::to_string(data.size()) + " bytes given");
    }
    SendAsync(data.data(), static_cast<size_t>(length));
}

void WebSocket::SendAsync(const uint8_t* data, size_t length) {
    if (_state != WebSocketState::Open || !_session) {
        throw SocketException(SocketError::NotConnected, "the WebSocket is " + std::string(WebSocketStateName(_state)) +
                                                             ", not open: " + _address);
    }
    _session->Send(data, length);
}

size_t WebSocket::BufferedAmount() const { return _session ? _session->Buffered() : 0; }

size_t WebSocket::AvailableBytes() const { return _session ? _session->Available() : 0; }

bool WebSocket::WaitForIo(std::chrono::milliseconds cap, bool orWritable) const {
    if (!_session) return false;
    const int fd = _session->NativeHandle();
    if (fd < 0) return false;
    pollfd watched{fd, static_cast<short>(orWritable ? POLLIN | POLLOUT : POLLIN), 0};
    return ::poll(&watched, 1, static_cast<int>(cap.count())) > 0;
}

}  // namespace engine
