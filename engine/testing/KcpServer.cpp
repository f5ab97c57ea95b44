/*
 * Runs KCP sessions over one loopback UDP socket, a core per client address, with a 4-byte key
 * ahead of the segments. Receive hands each datagram to Received, which finds or opens the
 * connection, feeds its core, lets Serve answer the assembled messages and flushes; what the core
 * emits returns through Output to the socket. A timer's Tick updates the cores between arrivals.
 * The socket's callbacks, the timer and the public methods meet in State, whose mutex guards
 * connections, switches, counters and the shared send buffer.
 */
#include "engine/testing/KcpServer.h"

#include <zlib.h>

#include <cstring>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/ThreadTimer.h"
#include "engine/socket/Kcp.h"
#include "engine/socket/UdpSocket.h"
#include "engine/testing/ChangeSignal.h"

namespace engine::testing {

namespace {

constexpr size_t kKeySize = 4;
constexpr uint32_t kOtherKey = 0xA5A5A5A5;  // what SetWrongKey mixes into each key
constexpr auto kTick = std::chrono::milliseconds(10);

uint32_t ReadLe32(const uint8_t* at) {
    // Bytes 78 56 34 12 read as 0x12345678. Widening to unsigned first keeps a top byte of 0x80 or
    // more out of a sign bit.
    return uint32_t{at[0]} | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
}

void WriteLe32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The size is tested first, so an empty message is never indexed and a longer one that starts with
// the same byte is not taken for a control message.
bool IsOneByte(const std::vector<uint8_t>& message, uint8_t byte) { return message.size() == 1 && message[0] == byte; }

}  // namespace

struct KcpServer::State {
    struct Connection {
        UdpEndpoint peer;
        uint32_t key = 0;
        std::unique_ptr<Kcp> kcp;
        bool established = false;
    };

    // Under mutex.
    uint32_t Clock() const {
        // Cut to 32 bits, so it wraps after about 49.7 days.
        return static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
    }

    void Output(const Connection& c, std::span<const uint8_t> datagram) {
        // One buffer serves all connections, which holds only while the cores are driven under the
        // mutex.
        sendBuffer.resize(kKeySize + datagram.size());
        // XOR with a nonzero constant always gives a different key: 1 goes out as 0xA5A5A5A4. The
        // switch is read per datagram, so it also reaches connections already open.
        WriteLe32(sendBuffer.data(), wrongKey ? c.key ^ kOtherKey : c.key);
        std::memcpy(sendBuffer.data() + kKeySize, datagram.data(), datagram.size());
        socket.SendTo(sendBuffer, c.peer);
    }

    // Call it only for a peer not yet in the map: otherwise emplace would keep the old entry, the
    // new Connection would be destroyed, and order would hold a dangling pointer.
    Connection& Open(const UdpEndpoint& peer, uint32_t key, uint32_t conv) {
        auto c = std::make_unique<Connection>();
        c->peer = peer;
        c->key = key;
        // Moving the unique_ptr into the map leaves the Connection at its address, so this pointer
        // stays good for the core's callback and for order.
        Connection* raw = c.get();
        c->kcp = std::make_unique<Kcp>(conv, [this, raw](std::span<const uint8_t> d) { Output(*raw, d); });
        c->kcp->SetNoDelay(true, 20, 2, false);
        c->kcp->SetMinRto(30);
        order.push_back(raw);
        return *connections.emplace(peer, std::move(c)).first->second;
    }

    // The messages the core has assembled, answered as the protocol says.
    void Serve(Connection& c) {
        std::vector<uint8_t> message;
        // One datagram can complete several messages, so this drains the core until the size is
        // negative. A size of 0 is still handled as a message.
        for (int size; (size = c.kcp->PeekSize()) >= 0;) {
            message.resize(static_cast<size_t>(size));
            c.kcp->Recv(message);
            // Until {3} arrives, anything but {1} and {3} is discarded uncounted, and a repeated
            // {1} is answered and counted again. Afterwards both are ordinary messages, counted
            // and echoed.
            if (!c.established) {
                if (IsOneByte(message, kSyn)) {
                    ++handshakes;
                    c.kcp->Send(std::span(&handshakeReply, 1));
                } else if (IsOneByte(message, kEstablished)) {
                    ++established;
                    c.established = true;
                }
                continue;
            }
            if (IsOneByte(message, kHeartbeat)) {
                ++heartbeats;
                continue;
            }
            ++messages;
            if (echo) {
                c.kcp->Send(message);
                ++echoes;
            }
        }
    }

    void Received(size_t n, const UdpEndpoint& from) {
        std::lock_guard lock(mutex);
        // The length test must come before the subtraction below: with n = 3, n - kKeySize would
        // wrap to a huge size.
        if (silent || n < kKeySize) return;
        const uint32_t key = ReadLe32(receiveBuffer.data());
        const std::span<const uint8_t> segments(receiveBuffer.data() + kKeySize, n - kKeySize);
        auto it = connections.find(from);
        Connection* c;
        if (it == connections.end()) {
            // A stray datagram too short to name a conv opens nothing.
            if (segments.size() < KcpHeader::kSize) return;
            // Stored whole, key included, and before the core judges the segments, so its index
            // matches the connection's place in order.
            firstDatagrams.emplace_back(receiveBuffer.begin(), receiveBuffer.begin() + static_cast<std::ptrdiff_t>(n));
            c = &Open(from, key, ReadLe32(segments.data()));
        } else {
            c = it->second.get();
            // Stops before the core sees the segments, so a datagram with another key cannot alter
            // the session.
            if (key != c->key) {
                ++wrongKeys;
                changed.Notify();
                return;
            }
        }
        const uint32_t now = Clock();
        c->kcp->Update(now);  // round trips are measured against the core's last clock
        if (c->kcp->Input(segments) < 0) return;
        Serve(*c);
        // Comes after Serve so that acknowledgements and fresh replies leave now instead of
        // waiting for a later tick.
        c->kcp->Flush(now);
        changed.Notify();
    }

    void Receive() {
        // The next receive is armed only once Received has returned, so receiveBuffer is never
        // refilled while it is being read. Its 65536 bytes exceed the largest UDP payload.
        socket.ReceiveFromAsync(receiveBuffer,
                                [this](UdpSocket&, size_t n, SocketError error, const UdpEndpoint& from) {
                                    // These two errors end the chain of receives; after any other
                                    // the socket listens again.
                                    if (error == SocketError::OperationAborted || error == SocketError::Shutdown)
                                        return;
                                    if (error == SocketError::Success) Received(n, from);
                                    Receive();
                                });
    }

    void Tick() {
        std::lock_guard lock(mutex);
        const uint32_t now = Clock();
        // Lets the cores resend lost segments even when no datagram comes in.
        for (Connection* c : order) c->kcp->Update(now);
    }

    // The auto return type drops references, so the result is a value made under the lock;
    // FirstDatagrams hands out a snapshot.
    template <class Get>
    auto Read(const Get& get) const {
        std::lock_guard lock(mutex);
        return get(*this);
    }

    // Goes to connections still in their handshake too, and touches neither the message nor the
    // echo counter.
    void PushAll(std::span<const uint8_t> message) {
        std::lock_guard lock(mutex);
        const uint32_t now = Clock();
        for (Connection* c : order) {
            c->kcp->Send(message);
            c->kcp->Flush(now);
        }
    }

    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    mutable std::mutex mutex;  // everything below but the change signal
    std::map<UdpEndpoint, std::unique_ptr<Connection>> connections;
    // In opening order, while the map sorts by address. The pointers stay valid because entries
    // are never erased.
    std::vector<Connection*> order;
    std::vector<std::vector<uint8_t>> firstDatagrams;
    std::vector<uint8_t> receiveBuffer = std::vector<uint8_t>(65536);
    std::vector<uint8_t> sendBuffer;
    uint8_t handshakeReply = kSynReply;
    bool echo = true;
    bool wrongKey = false;
    bool silent = false;
    size_t handshakes = 0, established = 0, messages = 0, heartbeats = 0, echoes = 0, wrongKeys = 0;
    uint16_t port = 0;

    ChangeSignal changed;

    // Declared after the data their callbacks use, the socket and timer are destroyed before it.
    UdpSocket socket{UdpFamily::V4};
    ThreadTimer timer{kTick, [this] { Tick(); }};
};

KcpServer::KcpServer(KcpServerOptions options) : _state(std::make_unique<State>()) {
    // Checked as an int, since narrowing would turn 65536 into 0 and silently ask for any free
    // port.
    if (options.port < 0 || options.port > 65535) throw std::invalid_argument("port out of range");
    const SocketError bound = _state->socket.Bind("127.0.0.1", static_cast<uint16_t>(options.port));
    if (bound != SocketError::Success) {
        throw SocketException(bound, "KcpServer cannot bind: " + std::string(SocketErrorName(bound)));
    }
    // Written before the first receive and the timer start, so Port can read it without the mutex.
    _state->port = _state->socket.LocalPort();
    _state->Receive();
    _state->timer.Start();
}

KcpServer::~KcpServer() { Stop(); }

// Takes no mutex: Close awaits a receive under way, which may itself be waiting for the mutex in
// Received.
void KcpServer::Stop() {
    _state->socket.Close();
    _state->timer.Stop();
}

uint16_t KcpServer::Port() const { return _state->port; }

void KcpServer::SetHandshakeReply(uint8_t reply) {
    std::lock_guard lock(_state->mutex);
    _state->handshakeReply = reply;
}

void KcpServer::SetEcho(bool echo) {
    std::lock_guard lock(_state->mutex);
    _state->echo = echo;
}

void KcpServer::SetWrongKey(bool wrong) {
    std::lock_guard lock(_state->mutex);
    _state->wrongKey = wrong;
}

// Cuts off arrivals only: Tick still updates the cores and Push still sends.
void KcpServer::SetSilent(bool silent) {
    std::lock_guard lock(_state->mutex);
    _state->silent = silent;
}

void KcpServer::Push(std::span<const uint8_t> message) { _state->PushAll(message); }

void KcpServer::PushZlib(std::span<const uint8_t> body) {
    // The worst-case size goes in, and compress2 overwrites it with the bytes written. With a
    // bound of 1013 and a stream of 40, the message shrinks from 1014 bytes to 41, flag included.
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    std::vector<uint8_t> message(1 + size);
    message[0] = kZlibFlag;
    if (compress2(message.data() + 1, &size, body.data(), static_cast<uLong>(body.size()), Z_DEFAULT_COMPRESSION) !=
        Z_OK) {
        throw std::runtime_error("zlib could not compress the body");
    }
    message.resize(1 + size);
    _state->PushAll(message);
}

// The socket's own lock orders this against a receive under way, which Close awaits.
void KcpServer::CloseSocket() { _state->socket.Close(); }

size_t KcpServer::ConnectionCount() const {
    return _state->Read([](const State& s) { return s.connections.size(); });
}
size_t KcpServer::HandshakeCount() const {
    return _state->Read([](const State& s) { return s.handshakes; });
}
size_t KcpServer::EstablishedCount() const {
    return _state->Read([](const State& s) { return s.established; });
}
size_t KcpServer::MessageCount() const {
    return _state->Read([](const State& s) { return s.messages; });
}
size_t KcpServer::HeartbeatCount() const {
    return _state->Read([](const State& s) { return s.heartbeats; });
}
size_t KcpServer::EchoCount() const {
    return _state->Read([](const State& s) { return s.echoes; });
}
size_t KcpServer::WrongKeyCount() const {
    return _state->Read([](const State& s) { return s.wrongKeys; });
}
std::vector<std::vector<uint8_t>> KcpServer::FirstDatagrams() const {
    return _state->Read([](const State& s) { return s.firstDatagrams; });
}

// State's mutex is not held here, because the condition's readers lock it themselves and it is not
// recursive.
bool KcpServer::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap) {
    return _state->changed.WaitUntil(condition, cap);
}

}  // namespace engine::testing
