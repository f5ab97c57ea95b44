#include "net/Net/VeskKcp.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/ThreadTimer.h"
#include "engine/socket/UdpSocket.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"

namespace Qy {

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;
using Handshake = VeskKcp::Handshake;

constexpr size_t kKeySize = 4;
constexpr size_t kBufferBytes = 4096;
constexpr const char* kHeartbeatKey = "KcpHB";

// The core's clock: milliseconds of the steady clock, wrapping; the core compares by signed difference.
uint32_t KcpClock() {
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

std::string ThreadIdAndName() {
    std::ostringstream id;
    id << std::this_thread::get_id();
    char name[32] = {};
    pthread_getname_np(pthread_self(), name, sizeof name);
    return id.str() + name;
}

// A message the receive thread took from the core, handed on once the lock is released.
struct Received {
    uint8_t flag;
    std::vector<uint8_t> body;
};

// Everything the transport keeps. One instance, made at first use, so it goes before the services it
// calls at exit; its end stops both threads, so quitting without Close leaves none running.
struct State {
    ~State() {
        std::shared_ptr<engine::UdpSocket> closing;
        {
            std::lock_guard guard(lock);
            closing = std::move(socket);
        }
        if (closing) closing->Close();
        if (timer) timer->Stop();
    }

    // Under lock, from inside the core's calls.
    void Output(std::span<const uint8_t> datagram) {
        if (!socket) return;
        if (kKeySize + datagram.size() > sendBuffer.size()) sendBuffer.resize(kKeySize + datagram.size());
        std::memcpy(sendBuffer.data() + kKeySize, datagram.data(), datagram.size());
        socket->Send(std::span(sendBuffer.data(), kKeySize + datagram.size()));
    }

    // Under lock.
    void KcpSend(std::span<const uint8_t> message) {
        if (kcp) kcp->Send(message);
    }

    bool HasKey(size_t bytes) const {
        return bytes >= kKeySize && std::memcmp(receiveBuffer.data(), sendBuffer.data(), kKeySize) == 0;
    }

    // LOCK: every call into the core, and the fields up to the next group.
    std::mutex lock;
    std::shared_ptr<engine::UdpSocket> socket;
    std::unique_ptr<engine::Kcp> kcp;
    uint32_t conv = 0;
    uint32_t nextUpdateTime = 0;  // the core's next check time; 0 before the first update
    Handshake hand = Handshake::None;
    bool droppedLogged = false;
    std::vector<uint8_t> receiveBuffer = std::vector<uint8_t>(kBufferBytes);
    std::vector<uint8_t> sendBuffer = std::vector<uint8_t>(kBufferBytes);  // the key, then a datagram
    std::vector<uint8_t> chunk = std::vector<uint8_t>(kBufferBytes);       // grows to the longest message
    std::vector<uint8_t> outgoing;                                         // a message being sent

    std::atomic<NetStatus> status{NetStatus::ClientClose};
    std::atomic<uint64_t> dropped{0};

    // Main thread.
    std::unique_ptr<engine::ThreadTimer> timer;
    VeskKcp::ReadCallback readCallback;
    VeskKcp::StatusCallback stateCallback;
    float lastSendTime = 0;  // real seconds since start-up: set by Send and the heartbeat alone
};

State& S() {
    static State state;
    return state;
}

// A body as the scripts get it: a new buffer's content, a flag-1 body inflated in place.
void HandOn(Received message) {
    if (message.flag == VeskKcp::kHeartbeatFlag) return;
    auto byteArray = std::make_shared<ByteArray>();
    byteArray->ResetBuffer(std::move(message.body));
    if (message.flag == VeskKcp::kZlibFlag) {
        try {
            byteArray->UncompressAtMost(VeskKcp::kMaxInflatedBytes);
        } catch (const std::exception& e) {
            LoopManager::RunOnMainThread([line = std::string("协议解压失败") + e.what()] { GLog::Error(line, true); });
            return;
        }
    }
    LoopManager::RunOnMainThread([byteArray = std::move(byteArray)] {
        const VeskKcp::ReadCallback callback = S().readCallback;
        if (callback) callback(byteArray);
    });
}

}  // namespace

void VeskKcp::InitFuncs(ReadCallback readCallback, StatusCallback stateCallback) {
    State& s = S();
    s.readCallback = std::move(readCallback);
    s.stateCallback = std::move(stateCallback);
}

void VeskKcp::Connect(const std::string& host, int32_t port, uint32_t conv, int32_t convKey) {
    engine::Console::Log("Connect线程ID:" + ThreadIdAndName());
    engine::Console::Log("ConnectKCP:" + host + "," + std::to_string(port));
    Close();
    State& s = S();
    const std::optional<engine::UdpFamily> family = engine::NumericAddressFamily(host);
    if (!family || port < 0 || port > 65535) {
        engine::Console::Log(std::string("Socket Connect fail ") +
                             (family ? "port out of range" : "not a numeric address: " + host));
        SetNetstatus(NetStatus::ConnectFail);
        return;
    }
    {
        // The core first: a datagram arriving at the first receive finds it.
        std::lock_guard guard(s.lock);
        s.conv = conv;
        const auto key = static_cast<uint32_t>(convKey);
        for (size_t i = 0; i < kKeySize; ++i) s.sendBuffer[i] = static_cast<uint8_t>(key >> (8 * i));
        s.kcp = std::make_unique<engine::Kcp>(conv, [&s](std::span<const uint8_t> d) { s.Output(d); });
        s.kcp->SetNoDelay(true, kTimerMs, 2, false);
        s.kcp->SetMinRto(30);
        s.nextUpdateTime = 0;
        s.hand = Handshake::None;
        s.droppedLogged = false;
        s.dropped = 0;
    }
    std::string failure;
    try {
        auto socket = std::make_shared<engine::UdpSocket>(*family);
        engine::SocketError error = socket->SetBufferSizes(kSocketBufferBytes, kSocketBufferBytes);
        if (error == engine::SocketError::Success) error = socket->Connect(host, static_cast<uint16_t>(port));
        {
            // Current before its first receive can complete.
            std::lock_guard guard(s.lock);
            s.socket = socket;
        }
        if (error == engine::SocketError::Success) error = socket->ReceiveAsync(s.receiveBuffer, &ReceiveCallback);
        if (error != engine::SocketError::Success) failure = engine::SocketErrorName(error);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    if (!failure.empty()) {
        engine::Console::Log("Socket Connect fail " + failure);
        SetNetstatus(NetStatus::ConnectFail);
    }
    LoopManager::AddToSecond(std::string(kHeartbeatKey), &Heartbeat, "Qy.VeskKcp.Heartbeat");
    s.timer = std::make_unique<engine::ThreadTimer>(std::chrono::milliseconds(kTimerMs), &Update);
    s.timer->Start();
    std::lock_guard guard(s.lock);
    HandshakeStep(0);
}

void VeskKcp::Send(uint8_t compress, const ByteArrayPtr& byteArray) {
    if (S().status != NetStatus::Connected || !byteArray) return;
    State& s = S();
    {
        std::lock_guard guard(s.lock);
        const std::vector<uint8_t>& content = byteArray->Buffer();
        s.outgoing.assign(1, compress);
        s.outgoing.insert(s.outgoing.end(), content.begin(), content.begin() + byteArray->Length());
        s.KcpSend(s.outgoing);
    }
    s.lastSendTime = engine::Time::RealtimeSinceStartup();
}

void VeskKcp::Close() {
    State& s = S();
    std::shared_ptr<engine::UdpSocket> socket;
    {
        std::lock_guard guard(s.lock);
        socket = std::move(s.socket);
    }
    // Without the lock: the socket's last completion and the timer's tick may be waiting for it.
    if (socket) {
        socket->Close();
        SetNetstatus(NetStatus::ClientClose);
    }
    if (s.timer) {
        s.timer->Stop();
        s.timer.reset();
    }
    LoopManager::RemoveFromSecond(kHeartbeatKey);
    std::lock_guard guard(s.lock);
    s.kcp.reset();
    s.hand = Handshake::None;
}

void VeskKcp::SetNetstatus(NetStatus status) {
    engine::Console::Log("NetStatus:" + NetStatusName(status));
    S().status = status;
    // The callback is read when the action runs, on the main thread that sets it.
    LoopManager::RunOnMainThread([status] {
        const StatusCallback callback = S().stateCallback;
        if (callback) callback(status);
    });
}

bool VeskKcp::IsConnected() { return S().status == NetStatus::Connected; }

void VeskKcp::Update() {
    State& s = S();
    std::lock_guard guard(s.lock);
    if (!s.kcp) return;
    const uint32_t now = KcpClock();
    if (s.nextUpdateTime != 0 && static_cast<int32_t>(now - s.nextUpdateTime) < 0) return;
    s.kcp->Update(now);
    s.nextUpdateTime = s.kcp->Check(now);
}

NetStatus VeskKcp::Status() { return S().status; }

VeskKcp::Handshake VeskKcp::HandshakeState() {
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.hand;
}

engine::KcpCounters VeskKcp::Counters() {
    State& s = S();
    std::lock_guard guard(s.lock);
    return s.kcp ? s.kcp->Counters() : engine::KcpCounters{};
}

uint64_t VeskKcp::DroppedDatagrams() { return S().dropped; }

// Under LOCK.
void VeskKcp::HandshakeStep(uint8_t b) {
    State& s = S();
    static constexpr uint8_t kSyn = 1, kEstablished = 3;
    switch (b) {
        case 0:
            s.KcpSend(std::span(&kSyn, 1));
            s.hand = Handshake::SYN_SENT;
            GLog::Info("模拟三次握手，客户端发送SYN_SENT，变成SYN_SENT状态");
            break;
        case 1:
            break;
        case 2:
            s.KcpSend(std::span(&kEstablished, 1));
            s.hand = Handshake::ESTABLISHED;
            GLog::Info("模拟三次握手，客户端收到SYN_RECV，变成ESTABLISHED状态，并发送ESTABLISHED");
            SetNetstatus(NetStatus::Connected);
            break;
        default:
            // The socket stays open: a valid reply may still come.
            GLog::Info("握手数据不合法，断开连接:" + std::to_string(b));
            SetNetstatus(NetStatus::ClientClose);
            break;
    }
}

void VeskKcp::Heartbeat() {
    State& s = S();
    const float now = engine::Time::RealtimeSinceStartup();
    if (s.status != NetStatus::Connected || now - s.lastSendTime < kHeartbeatSeconds) return;
    {
        std::lock_guard guard(s.lock);
        s.KcpSend(std::span(&kHeartbeatFlag, 1));
    }
    s.lastSendTime = now;
}

void VeskKcp::ReceiveCallback(engine::UdpSocket& socket, size_t bytes, engine::SocketError error) {
    State& s = S();
    std::vector<Received> messages;
    {
        std::lock_guard guard(s.lock);
        if (&socket != s.socket.get()) {
            engine::Console::Log("非本次连接忽略ReceiveCallback");
            return;
        }
        if (error != engine::SocketError::Success) {
            engine::Console::Log("Socket Receive fail" + std::string(engine::SocketErrorName(error)));
            SetNetstatus(NetStatus::ServerClose);
            return;
        }
        if (!s.HasKey(bytes)) {
            // A stray datagram, or one of an earlier connection: never the core's to judge.
            ++s.dropped;
            if (!s.droppedLogged) {
                s.droppedLogged = true;
                engine::Console::Warning("kcp " + std::to_string(s.conv) +
                                         ": dropping datagrams without this connection's key");
            }
        } else {
            const uint32_t now = KcpClock();
            s.kcp->Update(now);  // the core measures round trips against its last clock
            if (s.kcp->Input(std::span(s.receiveBuffer.data() + kKeySize, bytes - kKeySize)) < 0) {
                SetNetstatus(NetStatus::ConnectFail);
                return;
            }
            s.kcp->Flush(now);  // the acks go out at once
            for (int size; (size = s.kcp->PeekSize()) >= 0;) {
                if (static_cast<size_t>(size) > s.chunk.size()) s.chunk.resize(static_cast<size_t>(size));
                s.kcp->Recv(s.chunk);
                // An empty message has no byte to read: dropped.
                if (size == 0) continue;
                if (s.hand != Handshake::ESTABLISHED) {
                    HandshakeStep(s.chunk[0]);
                } else {
                    messages.push_back({s.chunk[0], std::vector<uint8_t>(s.chunk.begin() + 1, s.chunk.begin() + size)});
                }
            }
        }
    }
    // Inflating takes no lock: the timer and the main thread's sends go on meanwhile.
    for (Received& message : messages) HandOn(std::move(message));
    socket.ReceiveAsync(s.receiveBuffer, &ReceiveCallback);
}

}  // namespace Qy
