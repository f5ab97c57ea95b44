/*
 * Simulates a bad network path from seeded random draws and drives it in two ways. LossyLink
 * settles a datagram's fate in Send and keeps surviving copies in a heap until DeliverDue takes
 * them out; it has no lock or clock, so callers supply both. KcpLinkPair feeds it from two cores
 * and advances a virtual time in Step. LossyUdpRelay feeds it from socket callbacks under a mutex,
 * while its thread sleeps until the next arrival.
 */
#include "engine/testing/LossyLink.h"

#include <algorithm>
#include <chrono>
#include <string>

namespace engine::testing {

LossyLink::LossyLink(uint64_t seed, LinkConditions aToB, LinkConditions bToA) {
    // Each direction draws from its own stream, so traffic one way never changes the other's fate.
    _directions[0].conditions = aToB;
    _directions[0].random.seed(seed);
    _directions[1].conditions = bToA;
    // XOR with a nonzero constant makes the two seeds differ whatever the seed.
    _directions[1].random.seed(seed ^ 0x9E3779B97F4A7C15ull);
}

// Keeps the top 53 bits, a double's precision, and scales them into [0, 1): a draw of 2^63 gives
// 0.5. As 1 is never reached, a chance of 1 always hits.
double LossyLink::Chance(std::mt19937_64& random) { return static_cast<double>(random() >> 11) * 0x1.0p-53; }

uint64_t LossyLink::Delay(Direction& d) {
    const LinkConditions& c = d.conditions;
    const uint32_t low = std::min(c.minDelayMs, c.maxDelayMs);
    const uint32_t high = std::max(c.minDelayMs, c.maxDelayMs);
    // With 20 and 50 the remainder is 0 to 30, so the delay is 20 to 50. Widening before the + 1
    // keeps a full 32-bit range from wrapping to a modulus of 0.
    uint64_t delay = low + d.random() % (uint64_t{high} - low + 1);
    if (c.reorder > 0 && Chance(d.random) < c.reorder) {
        ++d.stats.held;
        delay += c.holdMs;
    }
    return delay;
}

// Draws come in a fixed order: loss, duplication, then delay and hold for each copy. Changing it,
// or drawing for a chance of 0, would change what every seed produces.
void LossyLink::Send(LinkEnd from, std::span<const uint8_t> datagram, uint64_t nowMs) {
    Direction& d = _directions[Index(from)];
    // Lost datagrams take an index too, so indexes follow the sending order.
    const uint64_t index = d.sentCount++;
    ++d.stats.sent;
    if (d.conditions.loss > 0 && Chance(d.random) < d.conditions.loss) {
        ++d.stats.lost;
        return;
    }
    int copies = 1;
    if (d.conditions.duplicate > 0 && Chance(d.random) < d.conditions.duplicate) {
        ++d.stats.duplicated;
        copies = 2;
    }
    auto bytes = std::make_shared<const std::vector<uint8_t>>(datagram.begin(), datagram.end());
    for (int i = 0; i < copies; ++i) {
        // Each copy draws its own delay, so the second of a duplicate may arrive first.
        _inFlight.push_back(Copy{nowMs + Delay(d), _order++, index, Other(from), bytes});
        std::push_heap(_inFlight.begin(), _inFlight.end(), Later{});
    }
}

std::optional<uint64_t> LossyLink::NextArrival() const {
    if (_inFlight.empty()) return std::nullopt;
    return _inFlight.front().arrival;
}

size_t LossyLink::DeliverDue(uint64_t nowMs, const Deliver& deliver) {
    size_t count = 0;
    while (!_inFlight.empty() && _inFlight.front().arrival <= nowMs) {
        // The copy leaves the heap before deliver runs, so deliver may call Send; anything that
        // adds with an arrival by nowMs goes out in this same loop.
        std::pop_heap(_inFlight.begin(), _inFlight.end(), Later{});
        const Copy copy = std::move(_inFlight.back());
        _inFlight.pop_back();
        // The copy names its receiver, but the statistics belong to the sender's direction.
        Direction& d = _directions[Index(Other(copy.to))];
        ++d.stats.delivered;
        // Arrivals 0, 2, 1 count one overtaken, the 1. The max below keeps the mark at 2 when the
        // late copy lands.
        if (d.lastDelivered && copy.sentIndex < *d.lastDelivered) ++d.stats.overtaken;
        d.lastDelivered = std::max(d.lastDelivered.value_or(0), copy.sentIndex);
        ++count;
        deliver(copy.to, *copy.bytes);
    }
    return count;
}

KcpLinkPair::KcpLinkPair(uint32_t conv, uint64_t seed, LinkConditions aToB, LinkConditions bToA, uint64_t startMs)
    : _link(seed, aToB, bToA), _now(startMs) {
    _a = std::make_unique<Kcp>(conv, [this](std::span<const uint8_t> d) { Output(LinkEnd::A, d); });
    _b = std::make_unique<Kcp>(conv, [this](std::span<const uint8_t> d) { Output(LinkEnd::B, d); });
}

void KcpLinkPair::Output(LinkEnd from, std::span<const uint8_t> datagram) {
    if (onSend) onSend(from, datagram, _now);
    _link.Send(from, datagram, _now);
}

void KcpLinkPair::Step() {
    _link.DeliverDue(_now, [this](LinkEnd to, std::span<const uint8_t> datagram) {
        if (Core(to).Input(datagram) < 0) ++_inputErrors;
    });
    const uint32_t clock = Clock();
    _a->Update(clock);
    _b->Update(clock);
    // Check answers on the cores' wrapping clock: its distance from now is what counts.
    uint64_t wait =
        std::min(static_cast<uint32_t>(_a->Check(clock) - clock), static_cast<uint32_t>(_b->Check(clock) - clock));
    // An arrival already due counts as 0, as the unsigned subtraction would wrap. At 100, with an
    // arrival at 130 and a core due in 10, the wait is 10.
    if (const auto arrival = _link.NextArrival()) wait = std::min(wait, *arrival > _now ? *arrival - _now : 0);
    // A zero wait, as when Update sends over a link without delay, must still move time on, or
    // RunUntil could loop forever.
    _now += std::max<uint64_t>(wait, 1);
}

bool KcpLinkPair::RunUntil(const std::function<bool()>& condition, uint64_t maxMs) {
    const uint64_t start = _now;
    // The condition comes before the limit, so one met by the last step still returns true, and a
    // maxMs of 0 tests it once without stepping.
    while (!condition()) {
        if (_now - start >= maxMs) return false;
        Step();
    }
    return true;
}

LossyUdpRelay::LossyUdpRelay(uint16_t serverPort, uint64_t seed, LinkConditions toServer, LinkConditions toClient)
    : _link(seed, toServer, toClient) {
    SocketError error = _front.Bind("127.0.0.1", 0);
    if (error == SocketError::Success) error = _back.Connect("127.0.0.1", serverPort);
    if (error != SocketError::Success) {
        throw SocketException(error, "LossyUdpRelay cannot open: " + std::string(SocketErrorName(error)));
    }
    _port = _front.LocalPort();
    _thread = std::thread([this] { Run(); });
    Receive(LinkEnd::A);
    Receive(LinkEnd::B);
}

LossyUdpRelay::~LossyUdpRelay() { Stop(); }

void LossyUdpRelay::Stop() {
    {
        std::lock_guard lock(_mutex);
        // Set under the mutex so that Run cannot miss it between its test and its wait. The lock
        // is released before the join, since Run needs it to leave.
        _stopping = true;
    }
    _wake.notify_all();
    _front.Close();
    _back.Close();
    if (_thread.joinable()) _thread.join();
}

LinkStats LossyUdpRelay::Stats(LinkEnd from) const {
    std::lock_guard lock(_mutex);
    return _link.Stats(from);
}

uint64_t LossyUdpRelay::Now() const {
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - _start).count());
}

void LossyUdpRelay::Receive(LinkEnd from) {
    // A refusal (the server's port closed) is the server's business: the relay keeps listening.
    const auto received = [this, from](size_t n, SocketError error, const UdpEndpoint* sender) {
        if (error == SocketError::OperationAborted || error == SocketError::Shutdown) return;
        if (error == SocketError::Success) {
            std::lock_guard lock(_mutex);
            // Only the front socket passes a sender, so server traffic never changes the client's
            // address.
            if (sender) _client = *sender;
            const uint64_t now = Now();
            const std::vector<uint8_t>& buffer = from == LinkEnd::A ? _fromClient : _fromServer;
            // Send copies the bytes, which frees the buffer for the next Receive.
            _link.Send(from, std::span(buffer.data(), n), now);
            DeliverDue(now);
        }
        // The new copy may be due before the moment Run is sleeping towards, so Run must look
        // again.
        _wake.notify_all();
        _changed.Notify();
        Receive(from);
    };
    if (from == LinkEnd::A) {
        _front.ReceiveFromAsync(
            _fromClient, [received](UdpSocket&, size_t n, SocketError e, const UdpEndpoint& f) { received(n, e, &f); });
    } else {
        _back.ReceiveAsync(_fromServer, [received](UdpSocket&, size_t n, SocketError e) { received(n, e, nullptr); });
    }
}

void LossyUdpRelay::DeliverDue(uint64_t now) {
    if (_link.DeliverDue(now, [this](LinkEnd to, std::span<const uint8_t> datagram) {
            // Until a client has sent, datagrams for A are dropped here, though the link counts
            // them as delivered.
            if (to == LinkEnd::B) {
                _back.Send(datagram);
            } else if (_client) {
                _front.SendTo(datagram, *_client);
            }
        })) {
        _changed.Notify();
    }
}

void LossyUdpRelay::Run() {
    std::unique_lock lock(_mutex);
    while (!_stopping) {
        DeliverDue(Now());
        if (const auto next = _link.NextArrival()) {
            // Arrivals count milliseconds from _start, as Now does, so adding them gives the
            // absolute wake time. The wait releases the mutex, and any early wake just repeats the
            // loop.
            _wake.wait_until(lock, _start + std::chrono::milliseconds(*next));
        } else {
            _wake.wait(lock);
        }
    }
}

}  // namespace engine::testing
