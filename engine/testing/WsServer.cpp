/*
 * Runs a small WebSocket server on an io_context with a single thread. Accept takes each
 * connection and either parks it or gives it to a Session, which reads the HTTP request, answers
 * the upgrade, then echoes binary messages and writes what is queued. Public methods don't touch
 * sessions themselves: they post work to the server thread, which owns the session list and the
 * outboxes. Results come back through atomic counters and, under a mutex, the request lists. Each
 * state change bumps a version that wakes WaitUntil. Stop closes the sockets on the server thread
 * and joins it before State is freed.
 */
#include "engine/testing/WsServer.h"

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/string_body.hpp>
#include <boost/beast/http/write.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>

#include "engine/testing/TempDir.h"
#include "engine/testing/TestCertificate.h"

namespace engine::testing {

namespace {

namespace net = boost::asio;
namespace ssl = boost::asio::ssl;
namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;
using boost::system::error_code;

constexpr uint8_t kHeartbeat[] = {0, 0, 0, 1, 0xFF};
// 64 MiB. A longer message fails the read, which ends the session's reading like any other read
// error.
constexpr size_t kMaxMessage = 64u * 1024 * 1024;

bool IsHeartbeat(const beast::flat_buffer& buffer) {
    // The size is compared first, so the byte comparison below never runs past a shorter message.
    if (buffer.size() != sizeof(kHeartbeat)) return false;
    const auto* data = static_cast<const uint8_t*>(buffer.data().data());
    return std::equal(data, data + sizeof(kHeartbeat), kHeartbeat);
}

// One entry of a session's outbox. The echo flag only decides whether the finished write also
// counts as an echo.
struct Outgoing {
    bool text = false;
    std::vector<uint8_t> bytes;
    std::optional<websocket::close_reason> close;  // a close frame instead of a message
    bool echo = false;
};

// Lets State keep TLS and plain sessions, which are different template instances, in one list.
class SessionBase {
public:
    virtual ~SessionBase() = default;
    virtual void Queue(Outgoing out) = 0;
    virtual void Shut() = 0;
};

}  // namespace

// What the server thread and the callers share. The context is declared first and so destroyed
// last, after the acceptor and the parked sockets made on it.
struct WsServer::State {
    net::io_context context{1};
    tcp::acceptor acceptor{context};
    std::unique_ptr<ssl::context> tls;
    std::unique_ptr<TempDir> certificateFolder;
    std::string caFile, keyFile;
    std::string scheme = "ws";
    std::string path;
    int port = 0;
    std::thread thread;
    bool stopped = false;

    // The server thread's own.
    std::vector<std::weak_ptr<SessionBase>> sessions;
    // Parked sockets: kept open but never read, so the client's TCP connect succeeds and its
    // handshake stays unanswered.
    std::vector<std::shared_ptr<tcp::socket>> stalled;

    // Atomic because callers' threads set or read these without taking the mutex.
    std::atomic<bool> stall{false};
    std::atomic<size_t> accepts{0}, handshakes{0}, open{0}, messages{0}, heartbeats{0}, echoes{0}, sent{0};
    mutable std::mutex mutex;  // targets, hosts, and the change signal
    std::condition_variable changed;
    // Counts changes, so that WaitUntil can tell whether something happened while it was not
    // waiting.
    uint64_t version = 0;
    std::vector<std::string> targets, hosts;

    // Must be called without the mutex held, since it takes it and std::mutex is not recursive.
    // The counters are updated before the call, so a woken waiter sees the new values.
    void Changed() {
        {
            std::lock_guard lock(mutex);
            ++version;
        }
        changed.notify_all();
    }

    void Accept();
    // Runs on the server thread. Sessions that have ended no longer lock and are skipped; each
    // live one gets its own copy.
    void ToAll(const Outgoing& out) {
        for (const auto& weak : sessions) {
            if (auto s = weak.lock()) s->Queue(out);
        }
    }
};

namespace {

template <bool Tls>
class Session final : public SessionBase, public std::enable_shared_from_this<Session<Tls>> {
    using Ws = std::conditional_t<Tls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                  websocket::stream<beast::tcp_stream>>;

public:
    // Nothing but the pending handlers keeps a session alive: each holds a shared pointer to it,
    // while the server's list holds weak ones. When an operation ends and no other is started, the
    // session is destroyed and its socket closes with it.
    Session(WsServer::State& state, tcp::socket socket) : _state(state), _ws(MakeStream(state, std::move(socket))) {}

    void Run() {
        if constexpr (Tls) {
            _ws.next_layer().async_handshake(ssl::stream_base::server, [self = Self()](const error_code& ec) {
                if (!ec) self->ReadRequest();
            });
        } else {
            ReadRequest();
        }
    }

    // Starts a write only when the new entry is alone in the outbox. With more entries a write is
    // already running, and its completion takes the next one, because a stream allows one message
    // write at a time. Before the upgrade is answered, or after a failed read, the entry is
    // dropped.
    void Queue(Outgoing out) override {
        if (!_open) return;
        _outbox.push_back(std::move(out));
        // Until the handshake's write is done, what is asked for waits: the client may already be open.
        if (_accepted && _outbox.size() == 1) Write();
    }

    // Closes the TCP socket with no WebSocket close frame. Pending operations then complete with
    // an error, and their handlers let go of the session.
    void Shut() override {
        error_code ignored;
        beast::get_lowest_layer(_ws).socket().close(ignored);
    }

private:
    static Ws MakeStream(WsServer::State& state, tcp::socket socket) {
        if constexpr (Tls) {
            return Ws(beast::tcp_stream(std::move(socket)), *state.tls);
        } else {
            return Ws(beast::tcp_stream(std::move(socket)));
        }
    }

    std::shared_ptr<Session> Self() { return this->shared_from_this(); }

    void ReadRequest() {
        // The request is read from the layer below the WebSocket, so its target can be checked
        // before any upgrade is answered. Buffer and request are members because they must outlive
        // this call.
        http::async_read(_ws.next_layer(), _buffer, _request, [self = Self()](const error_code& ec, size_t) {
            if (!ec) self->OnRequest();
        });
    }

    void OnRequest() {
        {
            // Recorded before the check below, so refused requests are listed too. The block ends
            // the lock before Changed takes the same mutex.
            std::lock_guard lock(_state.mutex);
            _state.targets.emplace_back(_request.target());
            _state.hosts.emplace_back(_request[http::field::host]);
        }
        // The whole target is compared, query included: with the path "/websocket", a request for
        // "/websocket?x=1" gets the 404.
        if (!websocket::is_upgrade(_request) || _request.target() != _state.path) {
            _response.version(_request.version());
            _response.result(http::status::not_found);
            _response.keep_alive(false);
            _response.body() = "no WebSocket here";
            _response.prepare_payload();
            http::async_write(_ws.next_layer(), _response,
                              [self = Self()](const error_code&, size_t) { self->Shut(); });
            _state.Changed();
            return;
        }
        _ws.read_message_max(kMaxMessage);
        // Open from the moment the upgrade answer is made, before it is written: the client can see it
        // and ask the test to send before the accept's completion runs here.
        _ws.set_option(websocket::stream_base::decorator([this](websocket::response_type& response) {
            // The answer may also be a refusal, and only 101 opens the session. The lambda
            // captures plain this because the stream stores it: a shared pointer there would make
            // the session own itself and never be freed.
            if (response.result() != http::status::switching_protocols) return;
            _open = true;
            ++_state.handshakes;
            ++_state.open;
            _state.Changed();
        }));
        _ws.async_accept(_request, [self = Self()](const error_code& ec) {
            if (ec) {
                self->_outbox.clear();
                // The answer was made but not delivered: the session leaves the open count again,
                // while the handshake count stays raised.
                if (self->_open) {
                    self->_open = false;
                    --self->_state.open;
                    self->_state.Changed();
                }
                return;
            }
            self->_accepted = true;
            self->Read();
            // Sends what was queued while the answer was being written. That first write then
            // carries on through the rest of the outbox.
            if (!self->_outbox.empty()) self->Write();
        });
    }

    void Read() {
        // async_read appends to the buffer, so without this the next message would arrive behind
        // the previous one.
        _buffer.clear();
        _ws.async_read(_buffer, [self = Self()](const error_code& ec, size_t) { self->OnRead(ec); });
    }

    void OnRead(const error_code& ec) {
        // Also reached when the client closes normally. No new read is started, and clearing the
        // flag makes sure the session leaves the open count only once.
        if (ec) {
            if (_open) {
                _open = false;
                --_state.open;
                _state.Changed();
            }
            return;
        }
        const bool binary = _ws.got_binary();
        if (binary && IsHeartbeat(_buffer)) ++_state.heartbeats;
        ++_state.messages;
        if (binary) {
            const auto* data = static_cast<const uint8_t*>(_buffer.data().data());
            // The bytes are copied because the next Read clears the buffer. A heartbeat takes this
            // path as well, so it raises the heartbeat and message counts now, and the echo and
            // sent counts once its echo is written. Text messages are counted but not echoed.
            Queue(Outgoing{false, std::vector<uint8_t>(data, data + _buffer.size()), std::nullopt, true});
        }
        _state.Changed();
        Read();
    }

    void Write() {
        // The entry stays at the front until its write completes: the stream reads straight from
        // its bytes, and a non-empty outbox tells Queue that a write is running. Adding to the
        // back of a deque leaves this reference valid.
        Outgoing& out = _outbox.front();
        if (out.close) {
            _ws.async_close(*out.close, [self = Self()](const error_code&) {
                self->_outbox.clear();  // nothing follows a close
            });
            return;
        }
        _ws.text(out.text);
        _ws.async_write(net::buffer(out.bytes), [self = Self()](const error_code& ec, size_t) {
            // Read before the pop, which destroys the entry.
            const bool echo = self->_outbox.front().echo;
            self->_outbox.pop_front();
            if (ec) {
                self->_outbox.clear();
                return;
            }
            if (echo) ++self->_state.echoes;
            ++self->_state.sent;
            self->_state.Changed();
            if (!self->_outbox.empty()) self->Write();
        });
    }

    WsServer::State& _state;
    Ws _ws;
    beast::flat_buffer _buffer;
    http::request<http::string_body> _request;
    http::response<http::string_body> _response;
    std::deque<Outgoing> _outbox;
    bool _open = false;      // the upgrade was answered, and no read failed since
    bool _accepted = false;  // the answer is written: messages may go out
};

}  // namespace

// Takes one connection and then starts the next accept, so there is always one pending until an
// error ends the chain.
void WsServer::State::Accept() {
    acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
        if (ec) return;  // closed by Stop
        ++accepts;
        error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        if (stall) {
            stalled.push_back(std::make_shared<tcp::socket>(std::move(socket)));
        } else if (tls) {
            auto session = std::make_shared<Session<true>>(*this, std::move(socket));
            // Drops the entries of ended sessions at each new connection, so the list doesn't grow
            // with every client that ever came.
            std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
            sessions.push_back(session);
            session->Run();
        } else {
            auto session = std::make_shared<Session<false>>(*this, std::move(socket));
            std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
            sessions.push_back(session);
            session->Run();
        }
        Changed();
        Accept();
    });
}

WsServer::WsServer(WsServerOptions options) : _state(std::make_unique<State>()) {
    State& state = *_state;
    state.path = options.path;
    if (options.tls) {
        // The temporary folder lives in State, so the generated files stay readable through CaFile
        // and KeyFile for as long as the server object exists.
        if (options.certificateFile.empty()) {
            state.certificateFolder = std::make_unique<TempDir>("vesk-wss");
            state.caFile = (state.certificateFolder->Path() / "server.pem").string();
            state.keyFile = (state.certificateFolder->Path() / "server.key").string();
            WriteTestCertificate(state.caFile, state.keyFile);
        } else {
            state.caFile = options.certificateFile;
            state.keyFile = options.keyFile;
        }
        state.tls = std::make_unique<ssl::context>(ssl::context::tls_server);
        state.tls->use_certificate_chain_file(state.caFile);
        state.tls->use_private_key_file(state.keyFile, ssl::context::pem);
        state.scheme = "wss";
    }
    const tcp::endpoint endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(options.port));
    state.acceptor.open(endpoint.protocol());
    state.acceptor.set_option(net::socket_base::reuse_address(true));
    state.acceptor.bind(endpoint);
    state.acceptor.listen();
    // With port 0 the real number is known only after the bind. It is stored before the thread
    // starts and never changes, so Port and Url read it without a lock.
    state.port = state.acceptor.local_endpoint().port();
    // The first accept must be pending before the thread starts, because run() returns at once
    // when the context has no work.
    state.Accept();
    state.thread = std::thread([&state] { state.context.run(); });
}

// The thread and its handlers use State by plain reference, so they must be finished before the
// member is destroyed.
WsServer::~WsServer() { Stop(); }

int WsServer::Port() const { return _state->port; }

std::string WsServer::Url() const {
    return _state->scheme + "://127.0.0.1:" + std::to_string(_state->port) + _state->path;
}

const std::string& WsServer::CaFile() const { return _state->caFile; }
const std::string& WsServer::KeyFile() const { return _state->keyFile; }

void WsServer::SetStallHandshake(bool stall) { _state->stall = stall; }

void WsServer::SendText(std::string text) {
    // Posted work runs in the order it was posted, which keeps messages in the order asked. The
    // raw pointer holds because the thread is joined before State is freed.
    net::post(_state->context, [state = _state.get(), text = std::move(text)] {
        state->ToAll(Outgoing{true, std::vector<uint8_t>(text.begin(), text.end()), std::nullopt, false});
    });
}

void WsServer::SendBinary(std::vector<uint8_t> bytes) {
    net::post(_state->context, [state = _state.get(), bytes = std::move(bytes)] {
        state->ToAll(Outgoing{false, bytes, std::nullopt, false});
    });
}

void WsServer::CloseAll(uint16_t code, std::string reason) {
    net::post(_state->context, [state = _state.get(), code, reason = std::move(reason)] {
        websocket::close_reason close(code);
        close.reason = reason;
        // The close waits its turn in each outbox, so messages asked for earlier go out first.
        state->ToAll(Outgoing{false, {}, close, false});
    });
}

size_t WsServer::HandshakeCount() const { return _state->handshakes; }
size_t WsServer::OpenCount() const { return _state->open; }
size_t WsServer::AcceptCount() const { return _state->accepts; }
size_t WsServer::MessageCount() const { return _state->messages; }
size_t WsServer::HeartbeatCount() const { return _state->heartbeats; }
size_t WsServer::EchoCount() const { return _state->echoes; }
size_t WsServer::SentCount() const { return _state->sent; }

std::vector<std::string> WsServer::Targets() const {
    // The server thread may be adding to the list, so the copy is made under the lock.
    std::lock_guard lock(_state->mutex);
    return _state->targets;
}

std::vector<std::string> WsServer::HostHeaders() const {
    std::lock_guard lock(_state->mutex);
    return _state->hosts;
}

bool WsServer::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap) {
    const auto deadline = std::chrono::steady_clock::now() + cap;
    std::unique_lock lock(_state->mutex);
    while (true) {
        // The version is noted before the condition is checked. If it is 7 here and an event makes
        // it 8 during the check, the wait below sees the difference and returns at once, so no
        // change is missed.
        const uint64_t seen = _state->version;
        // Unlocked for the check, since the condition may call Targets or HostHeaders, which lock
        // the same mutex.
        lock.unlock();
        if (condition()) return true;
        lock.lock();
        if (!_state->changed.wait_until(lock, deadline, [&] { return _state->version != seen; })) {
            lock.unlock();
            // One last check after the cap, outside the lock, so a condition that holds by now
            // still counts.
            return condition();
        }
    }
}

void WsServer::Stop() {
    State& state = *_state;
    if (state.stopped) return;
    state.stopped = true;
    // The sockets are closed on the server thread, where their handlers run, so no handler is
    // using one at that moment.
    net::post(state.context, [&state] {
        error_code ignored;
        state.acceptor.close(ignored);
        for (const auto& socket : state.stalled) socket->close(ignored);
        state.stalled.clear();
        for (const auto& weak : state.sessions) {
            if (auto s = weak.lock()) s->Shut();
        }
        // After the steps the closes cancelled.
        net::post(state.context, [&state] { state.context.stop(); });
    });
    // Returns once run() has ended, after which no handler touches State.
    if (state.thread.joinable()) state.thread.join();
}

}  // namespace engine::testing
