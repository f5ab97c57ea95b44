#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <span>
#include <thread>
#include <vector>

#include "engine/socket/Kcp.h"
#include "engine/socket/UdpSocket.h"
#include "engine/testing/ChangeSignal.h"

namespace engine::testing {

// What one direction of a link does to the datagrams it carries.
struct LinkConditions {
    double loss = 0;       // chance a datagram is lost
    double duplicate = 0;  // chance a datagram that gets through arrives a second time
    double reorder = 0;    // chance a copy is held holdMs longer than its delay, so later ones pass it
    uint32_t minDelayMs = 0;
    uint32_t maxDelayMs = 0;  // each copy's delay is uniform in [min, max]
    uint32_t holdMs = 60;
};

struct LinkStats {
    uint64_t sent = 0;
    uint64_t lost = 0;
    uint64_t duplicated = 0;
    uint64_t held = 0;
    uint64_t delivered = 0;  // copies, duplicates included
    uint64_t overtaken = 0;  // copies that arrived after a datagram sent later
};

enum class LinkEnd : uint8_t { A, B };

inline LinkEnd Other(LinkEnd end) { return end == LinkEnd::A ? LinkEnd::B : LinkEnd::A; }

// An unreliable path between two ends, A and B, decided by one seed: each datagram sent is lost, or
// arrives once or twice after its delay. It holds the datagrams in flight and hands over those that
// have arrived; it knows nothing of what carries them, so the same rules serve an in-memory pair on a
// virtual clock (KcpLinkPair) and a relay between sockets on a real one. Times are milliseconds of
// the caller's clock. One thread.
class LossyLink {
public:
    using Deliver = std::function<void(LinkEnd to, std::span<const uint8_t> datagram)>;

    LossyLink(uint64_t seed, LinkConditions aToB, LinkConditions bToA);

    void Send(LinkEnd from, std::span<const uint8_t> datagram, uint64_t nowMs);
    // The earliest arrival in flight.
    std::optional<uint64_t> NextArrival() const;
    // Hands over every copy arrived by nowMs, earliest first, in sending order among equal times;
    // returns how many.
    size_t DeliverDue(uint64_t nowMs, const Deliver& deliver);
    size_t InFlight() const { return _inFlight.size(); }
    const LinkStats& Stats(LinkEnd from) const { return _directions[Index(from)].stats; }

private:
    struct Direction {
        LinkConditions conditions;
        std::mt19937_64 random;
        LinkStats stats;
        uint64_t sentCount = 0;
        std::optional<uint64_t> lastDelivered;  // the highest sending index delivered so far
    };
    struct Copy {
        uint64_t arrival;
        uint64_t order;      // ties between equal arrivals go by this
        uint64_t sentIndex;  // within its direction
        LinkEnd to;
        std::shared_ptr<const std::vector<uint8_t>> bytes;  // one for both copies of a duplicate
    };
    struct Later {
        bool operator()(const Copy& x, const Copy& y) const {
            return x.arrival != y.arrival ? x.arrival > y.arrival : x.order > y.order;
        }
    };

    static size_t Index(LinkEnd end) { return end == LinkEnd::A ? 0 : 1; }
    static double Chance(std::mt19937_64& random);
    uint64_t Delay(Direction& d);

    Direction _directions[2];
    std::vector<Copy> _inFlight;  // a heap by Later
    uint64_t _order = 0;
};

// Two cores joined by a LossyLink on a virtual clock, the in-memory form: time passes only as the
// pair steps, straight to the next moment a core or the link has work, so a minute of traffic runs in
// milliseconds and every run of a seed is the same. A's and B's clocks are the low 32 bits of Now().
class KcpLinkPair {
public:
    KcpLinkPair(uint32_t conv, uint64_t seed, LinkConditions aToB, LinkConditions bToA, uint64_t startMs = 0);
    KcpLinkPair(const KcpLinkPair&) = delete;
    KcpLinkPair& operator=(const KcpLinkPair&) = delete;

    Kcp& A() { return *_a; }
    Kcp& B() { return *_b; }
    Kcp& Core(LinkEnd end) { return end == LinkEnd::A ? *_a : *_b; }
    LossyLink& Link() { return _link; }
    uint64_t Now() const { return _now; }
    uint32_t Clock() const { return static_cast<uint32_t>(_now); }
    // Datagrams a core refused; a sound pair never has any.
    uint64_t InputErrors() const { return _inputErrors; }

    // Delivers what has arrived, updates both cores, then moves the clock on to the next moment either
    // core or the link has work (at least 1 ms).
    void Step();
    // Steps until the condition holds; false once maxMs of virtual time passed first.
    bool RunUntil(const std::function<bool()>& condition, uint64_t maxMs);

    // Sees every datagram a core outputs, before the link decides its fate.
    std::function<void(LinkEnd from, std::span<const uint8_t> datagram, uint64_t nowMs)> onSend;

private:
    void Output(LinkEnd from, std::span<const uint8_t> datagram);

    LossyLink _link;
    uint64_t _now;
    uint64_t _inputErrors = 0;
    std::unique_ptr<Kcp> _a;
    std::unique_ptr<Kcp> _b;
};

// A LossyLink between real sockets, the loopback form: a client sends to Port() on 127.0.0.1 and the
// relay passes each datagram through the link's rules, on a real clock in milliseconds, to the server's
// port; the server's datagrams go back the same way to the client that sent last. A is the client's
// end, B the server's. A datagram due at once is passed on by the thread that received it, later ones
// by the relay's own thread. Every method is safe from any thread.
class LossyUdpRelay {
public:
    LossyUdpRelay(uint16_t serverPort, uint64_t seed, LinkConditions toServer, LinkConditions toClient);
    ~LossyUdpRelay();
    LossyUdpRelay(const LossyUdpRelay&) = delete;
    LossyUdpRelay& operator=(const LossyUdpRelay&) = delete;

    uint16_t Port() const { return _port; }
    // What the link did to the datagrams from one end.
    LinkStats Stats(LinkEnd from) const;
    // Blocks until the condition holds, checking it each time a datagram arrives or is passed on;
    // false after the cap. The condition may call Stats.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap = kWallClockCap) {
        return _changed.WaitUntil(condition, cap);
    }
    // Closes both sockets and ends the relay's thread; datagrams in flight are dropped. Safe twice.
    void Stop();

private:
    uint64_t Now() const;
    void Receive(LinkEnd from);
    // Hands over what has arrived; under _mutex.
    void DeliverDue(uint64_t now);
    void Run();

    const std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    mutable std::mutex _mutex;  // the link, the client's address and _stopping
    std::condition_variable _wake;
    ChangeSignal _changed;
    LossyLink _link;
    std::optional<UdpEndpoint> _client;
    bool _stopping = false;
    std::vector<uint8_t> _fromClient = std::vector<uint8_t>(65536);
    std::vector<uint8_t> _fromServer = std::vector<uint8_t>(65536);
    UdpSocket _front{UdpFamily::V4};  // bound; faces the client
    UdpSocket _back{UdpFamily::V4};   // connected to the server
    uint16_t _port = 0;
    std::thread _thread;
};

}  // namespace engine::testing
