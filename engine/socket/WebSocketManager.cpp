/*
 * Drives every socket connection from the engine's frame loop through one shared io_context. Io()
 * hands that context out and, on its first call, hooks Poll into the Pump phase; sessions are
 * listed by weak pointer, so the list does not keep a connection alive. Shutdown aborts, drains
 * and releases in that order, and from then on Poll runs nothing and Io() throws.
 */
#include "engine/socket/WebSocketManager.h"

#include <openssl/ssl.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/socket/SocketError.h"
#include "engine/socket/WebSocketIo.h"

namespace engine {

namespace detail {

namespace {
// Enough for every aborted step to run to its end; each poll runs all that is ready.
constexpr int kShutdownPolls = 1000;
}  // namespace

// The guard counts as outstanding work. Without it, a poll with nothing pending would put the
// io_context into its stopped state, and later polls would return at once.
WebSocketIo::WebSocketIo() : work(boost::asio::make_work_guard(context)) {}

// Does nothing when the service has already shut down, since the flag lets Shutdown run once.
WebSocketIo::~WebSocketIo() { Shutdown(); }

std::shared_ptr<boost::asio::ssl::context> WebSocketIo::TlsContext(const std::string& extraCaFile) {
    if (tls && tlsCaFile == extraCaFile) return tls;
    namespace ssl = boost::asio::ssl;
    auto made = std::make_shared<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(made->native_handle(), TLS1_2_VERSION);
    boost::system::error_code ec;
    made->set_default_verify_paths(ec);
    if (ec)
        throw SocketException(SocketError::SecureChannelFailure, "the system's CAs cannot be read: " + ec.message());
    if (!extraCaFile.empty()) {
        made->load_verify_file(extraCaFile, ec);
        if (ec) {
            throw SocketException(SocketError::SecureChannelFailure,
                                  "the trusted CA file " + extraCaFile + " cannot be read: " + ec.message());
        }
    }
    made->set_verify_mode(ssl::verify_peer);
    // The cache changes only after every step has succeeded, so a throw above leaves the earlier
    // context and its path in place.
    tls = std::move(made);
    tlsCaFile = extraCaFile;
    return tls;
}

void WebSocketIo::Track(const std::shared_ptr<WebSocketSession>& session) {
    std::erase_if(sessions, [](const std::weak_ptr<WebSocketSession>& s) { return s.expired(); });
    sessions.push_back(session);
}

size_t WebSocketIo::LiveCount() {
    return static_cast<size_t>(std::count_if(sessions.begin(), sessions.end(), [](const auto& weak) {
        const std::shared_ptr<WebSocketSession> s = weak.lock();
        return s && !s->Finished();
    }));
}

void WebSocketIo::Shutdown() {
    if (shutDown) return;
    shutDown = true;
    // Strong references are needed up to Release: Abort drops the socket's own reference, which
    // may be the last one.
    std::vector<std::shared_ptr<WebSocketSession>> held;
    for (const auto& weak : sessions) {
        if (std::shared_ptr<WebSocketSession> s = weak.lock()) held.push_back(std::move(s));
    }
    for (const auto& s : held) s->Abort();
    // The aborted steps complete here, while the streams they point into still exist.
    for (int i = 0; i < kShutdownPolls && context.poll() > 0; ++i) {
    }
    for (const auto& s : held) s->Release();
    sessions.clear();
    work.reset();
}

}  // namespace detail

WebSocketService::WebSocketService(Engine& engine) : _engine(engine), _io(std::make_unique<detail::WebSocketIo>()) {}

WebSocketService::~WebSocketService() {
    // The hook captures this, so it has to go before the members it would poll.
    if (_pollHook) _engine.RemoveFrameHook(_pollHook);
    _io->Shutdown();
}

WebSocketService& WebSocketService::Of(Engine& engine) { return engine.Service<WebSocketService>(); }

void WebSocketService::SetTrustedCaFile(std::string path) { _trustedCaFile = std::move(path); }

size_t WebSocketService::Poll() {
    if (_io->shutDown) return 0;
    return _io->context.poll();
}

size_t WebSocketService::LiveCount() const { return _io->LiveCount(); }

detail::WebSocketIo& WebSocketService::Io() {
    if (_io->shutDown) throw SocketException(SocketError::NotConnected, "the engine's WebSockets have shut down");
    if (!_pollHook) _pollHook = _engine.AddFrameHook(FramePhase::Pump, [this] { Poll(); });
    return *_io;
}

}  // namespace engine
