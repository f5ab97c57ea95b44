/*
 * Carries messages over datagrams with numbered segments, acknowledgements and resends. Send cuts
 * a message into _sndQueue; Flush numbers segments as the windows allow, moves them to _sndBuf and
 * transmits them until Input sees their acks. Arriving pushes wait in _rcvBuf until MoveReady can
 * pass them in sequence to _rcvQueue, where Recv joins them again. Input and Recv send nothing
 * themselves: acks and window tells are noted and leave with the next Flush, so the owner has to
 * keep calling Update.
 */
#include "engine/socket/Kcp.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>

#include "engine/core/Console.h"

namespace engine {

namespace {

constexpr uint32_t kAskSend = 1;
constexpr uint32_t kAskTell = 2;
// The frg byte counts down from 255, so no message has more fragments than this.
constexpr uint32_t kMaxFragments = 256;
// A clock that jumps further than this from the flush schedule restarts the schedule.
constexpr int32_t kFlushResync = 10'000;

void Put16(uint8_t* out, uint16_t v) {
    out[0] = static_cast<uint8_t>(v);
    out[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint16_t Get16(const uint8_t* in) { return static_cast<uint16_t>(in[0] | (in[1] << 8)); }

uint32_t Get32(const uint8_t* in) {
    // Widened before shifting, because a high byte shifted by 24 would overflow int.
    return static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) | (static_cast<uint32_t>(in[2]) << 16) |
           (static_cast<uint32_t>(in[3]) << 24);
}

// Relies on the four commands having consecutive values.
bool KnownCommand(uint8_t cmd) {
    return cmd >= static_cast<uint8_t>(KcpCommand::Push) && cmd <= static_cast<uint8_t>(KcpCommand::WindowTell);
}

}  // namespace

void KcpHeader::Encode(uint8_t* out) const {
    Put32(out, conv);
    out[4] = cmd;
    out[5] = frg;
    Put16(out + 6, wnd);
    Put32(out + 8, ts);
    Put32(out + 12, sn);
    Put32(out + 16, una);
    Put32(out + 20, len);
}

KcpHeader KcpHeader::Decode(const uint8_t* in) {
    KcpHeader h;
    h.conv = Get32(in);
    h.cmd = in[4];
    h.frg = in[5];
    h.wnd = Get16(in + 6);
    h.ts = Get32(in + 8);
    h.sn = Get32(in + 12);
    h.una = Get32(in + 16);
    h.len = Get32(in + 20);
    return h;
}

// Mss() reads _mtu, which is declared before _incr and so already set. One segment in bytes
// matches the initial _cwnd of 1.
Kcp::Kcp(uint32_t conv, Output output) : _conv(conv), _output(std::move(output)), _incr(Mss()) {
    _buffer.reserve(_mtu);
}

int Kcp::Send(std::span<const uint8_t> message) {
    const size_t mss = Mss();
    // Rounds up: with an mss of 1376, 3000 bytes need (3000 + 1375) / 1376 = 3 fragments.
    const size_t count = message.size() <= mss ? 1 : (message.size() + mss - 1) / mss;
    const size_t limit = std::min(_rcvWnd, kMaxFragments);
    if (count > limit) {
        Console::Warning(
            fmt::format("kcp {}: a message of {} bytes needs {} fragments, more than the {} a receiver holds", _conv,
                        message.size(), count, limit));
        return kTooManyFragments;
    }
    for (size_t i = 0; i < count; ++i) {
        const size_t at = i * mss;
        const size_t n = std::min(mss, message.size() - at);
        Segment& seg = _sndQueue.emplace_back();
        // Three fragments are marked 2, 1, 0. Zero tells the receiver that the message ends here.
        seg.frg = static_cast<uint8_t>(count - i - 1);
        seg.data.assign(message.begin() + static_cast<std::ptrdiff_t>(at),
                        message.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
    ++_counters.messagesSent;
    return 0;
}

int Kcp::Input(std::span<const uint8_t> datagram) {
    const uint8_t* const data = datagram.data();
    const size_t size = datagram.size();
    if (size < KcpHeader::kSize) return kTruncated;
    for (size_t at = 0; at < size;) {
        if (size - at < KcpHeader::kSize) return kTruncated;
        const KcpHeader h = KcpHeader::Decode(data + at);
        if (h.conv != _conv) return kOtherConversation;
        if (!KnownCommand(h.cmd)) return kUnknownCommand;
        // Compared with the bytes left rather than by adding to at, so a huge len cannot wrap. The
        // check above keeps the subtraction from going below zero.
        if (h.len > size - at - KcpHeader::kSize) return kTruncated;
        at += KcpHeader::kSize + h.len;
    }

    const uint32_t unaBefore = _sndUna;
    bool acked = false;
    uint32_t maxAck = 0;
    for (size_t at = 0; at < size;) {
        const KcpHeader h = KcpHeader::Decode(data + at);
        const std::span<const uint8_t> body(data + at + KcpHeader::kSize, h.len);
        at += KcpHeader::kSize + h.len;

        _rmtWnd = h.wnd;
        AckUpTo(h.una);
        switch (static_cast<KcpCommand>(h.cmd)) {
            case KcpCommand::Ack:
                // An echo from the future is no round trip.
                if (Diff(_current, h.ts) >= 0) SampleRtt(Diff(_current, h.ts));
                AckOne(h.sn);
                // Acks for numbers not yet sent are left out, otherwise one of them would count
                // every segment in flight as passed.
                if (Diff(h.sn, _sndNxt) < 0 && (!acked || Diff(h.sn, maxAck) > 0)) {
                    maxAck = h.sn;
                    acked = true;
                }
                break;
            case KcpCommand::Push:
                Received(h, body);
                break;
            case KcpCommand::WindowAsk:
                _probe |= kAskTell;
                break;
            // Nothing more to do: the window it carries was taken from the header above.
            case KcpCommand::WindowTell:
                break;
        }
    }
    // One count per input, for its highest ack: reordering within one datagram is no loss.
    if (acked) CountPassed(maxAck);
    // Grows at most once per datagram, and only when the oldest unacknowledged number moved
    // forward.
    if (Diff(_sndUna, unaBefore) > 0) GrowWindow();
    ++_counters.datagramsReceived;
    return 0;
}

void Kcp::AckUpTo(uint32_t una) {
    while (!_sndBuf.empty() && Diff(_sndBuf.front().sn, una) < 0) _sndBuf.pop_front();
    // With nothing in flight, everything numbered so far has been acknowledged.
    _sndUna = _sndBuf.empty() ? _sndNxt : _sndBuf.front().sn;
}

// Removes a single segment, which may leave a gap. With 5, 6 and 7 in flight, an ack of 6 keeps
// _sndUna at 5; an ack of 5 then moves it to 7. The buffer is ordered by sn, so the scan stops at
// the first larger number.
void Kcp::AckOne(uint32_t sn) {
    if (Diff(sn, _sndUna) < 0 || Diff(sn, _sndNxt) >= 0) return;
    for (auto it = _sndBuf.begin(); it != _sndBuf.end(); ++it) {
        if (it->sn == sn) {
            _sndBuf.erase(it);
            break;
        }
        if (Diff(it->sn, sn) > 0) break;
    }
    _sndUna = _sndBuf.empty() ? _sndNxt : _sndBuf.front().sn;
}

// Each older segment still in flight was overtaken once more. Flush compares this count with
// _fastResend and resets it on every transmission.
void Kcp::CountPassed(uint32_t maxAck) {
    for (Segment& seg : _sndBuf) {
        if (Diff(seg.sn, maxAck) >= 0) break;
        ++seg.fastack;
    }
}

// Smooths the round trip and derives the time-out from it. With an interval of 100, a first sample
// of 100 gives srtt 100, rttvar 50 and a time-out of 100 + 200 = 300. A second of 180 gives delta
// 80, rttvar 57, srtt 110 and a time-out of 338.
void Kcp::SampleRtt(int32_t rtt) {
    // 64-bit: a forged echo may claim a round trip of nearly 2^31 ms.
    int64_t srtt = _rxSrtt;
    int64_t rttvar = _rxRttvar;
    if (!_hasRtt) {
        _hasRtt = true;
        srtt = rtt;
        rttvar = rtt / 2;
    } else {
        // Measured against the old average, so it has to come before srtt is updated.
        const int64_t delta = rtt > srtt ? rtt - srtt : srtt - rtt;
        rttvar = (3 * rttvar + delta) / 4;
        srtt = std::max<int64_t>(1, (7 * srtt + rtt) / 8);
    }
    _rxSrtt = static_cast<int32_t>(srtt);
    _rxRttvar = static_cast<int32_t>(rttvar);
    const int64_t rto = srtt + std::max<int64_t>(_interval, 4 * rttvar);
    _rxRto = static_cast<uint32_t>(std::clamp<int64_t>(rto, _rxMinRto, kMaxRto));
}

void Kcp::GrowWindow() {
    if (_cwnd >= _rmtWnd) return;
    const uint32_t mss = Mss();
    // Below the threshold the window gains a whole segment per call.
    if (_cwnd < _ssthresh) {
        ++_cwnd;
        _incr += mss;
    } else {
        // About one segment per window's worth of inputs.
        _incr = std::max(_incr, mss);
        // With mss 1376 and four segments in _incr (5504 bytes), this adds 344 bytes, a quarter of
        // a segment. _cwnd follows once _incr covers one more whole segment.
        _incr += static_cast<uint32_t>(static_cast<uint64_t>(mss) * mss / _incr);
        if (_incr >= static_cast<uint64_t>(_cwnd + 1) * mss) ++_cwnd;
    }
    if (_cwnd > _rmtWnd) {
        _cwnd = _rmtWnd;
        _incr = _rmtWnd * mss;
    }
}

void Kcp::Received(const KcpHeader& h, std::span<const uint8_t> data) {
    ++_counters.pushesReceived;
    // Beyond the window: no room to hold it, and no ack, so the sender keeps it.
    if (Diff(h.sn, _rcvNxt + _rcvWnd) >= 0) {
        ++_counters.duplicatePushes;
        return;
    }
    // Acked even when already held or delivered: the earlier ack may have been lost.
    _acks.emplace_back(h.sn, h.ts);
    if (Diff(h.sn, _rcvNxt) < 0) {
        ++_counters.duplicatePushes;
        return;
    }
    auto it = _rcvBuf.end();
    // Searched from the back, because a segment that arrives in order belongs at the end.
    while (it != _rcvBuf.begin()) {
        const auto prev = std::prev(it);
        if (prev->sn == h.sn) {
            ++_counters.duplicatePushes;
            return;
        }
        if (Diff(prev->sn, h.sn) < 0) break;
        it = prev;
    }
    Segment seg;
    seg.sn = h.sn;
    seg.frg = h.frg;
    seg.data.assign(data.begin(), data.end());
    _rcvBuf.insert(it, std::move(seg));
    MoveReady();
}

// Stops at the first gap, or when _rcvQueue is full. _rcvNxt advances only here, so segments held
// back by a full queue are not yet covered by the una sent to the peer; Recv calls this again once
// it has made room.
void Kcp::MoveReady() {
    while (!_rcvBuf.empty() && _rcvBuf.front().sn == _rcvNxt && _rcvQueue.size() < _rcvWnd) {
        _rcvQueue.push_back(std::move(_rcvBuf.front()));
        _rcvBuf.pop_front();
        ++_rcvNxt;
    }
}

int Kcp::PeekSize() const {
    if (_rcvQueue.empty()) return kNoMessage;
    const Segment& front = _rcvQueue.front();
    if (front.frg == 0) return static_cast<int>(front.data.size());
    // The first fragment's frg is the number still to follow: 2 means three segments must be
    // queued.
    if (_rcvQueue.size() < static_cast<size_t>(front.frg) + 1) return kNoMessage;
    size_t size = 0;
    for (const Segment& seg : _rcvQueue) {
        size += seg.data.size();
        if (seg.frg == 0) return static_cast<int>(std::min<size_t>(size, std::numeric_limits<int>::max()));
    }
    return kNoMessage;
}

int Kcp::Recv(std::span<uint8_t> out) {
    const int size = PeekSize();
    if (size < 0) return kNoMessage;
    // The message stays queued, so the caller can try again with a larger buffer.
    if (static_cast<size_t>(size) > out.size()) return kBufferTooSmall;
    // Taken before the segments are removed, to notice below that the window has reopened.
    const bool wasFull = _rcvQueue.size() >= _rcvWnd;
    size_t at = 0;
    for (bool last = false; !last;) {
        Segment& seg = _rcvQueue.front();
        last = seg.frg == 0;
        if (!seg.data.empty()) std::memcpy(out.data() + at, seg.data.data(), seg.data.size());
        at += seg.data.size();
        _rcvQueue.pop_front();
    }
    MoveReady();
    // The peer saw no room and only probes every few seconds: tell it at once.
    if (wasFull && _rcvQueue.size() < _rcvWnd) _probe |= kAskTell;
    ++_counters.messagesReceived;
    return size;
}

// Counts only segments waiting for Recv; those held out of order in _rcvBuf do not reduce the
// window. The result fits 16 bits because SetWindowSize caps _rcvWnd at 65535.
uint16_t Kcp::FreeSlots() const {
    return _rcvQueue.size() < _rcvWnd ? static_cast<uint16_t>(_rcvWnd - _rcvQueue.size()) : 0;
}

bool Kcp::ResendDue(uint32_t now) const {
    return std::any_of(_sndBuf.begin(), _sndBuf.end(),
                       [&](const Segment& seg) { return seg.xmit > 0 && Diff(now, seg.resendAt) >= 0; });
}

void Kcp::Update(uint32_t now) {
    _current = now;
    if (!_updated) {
        _updated = true;
        _tsFlush = now;
    }
    int32_t slap = Diff(now, _tsFlush);
    if (slap >= kFlushResync || slap < -kFlushResync) {
        _tsFlush = now;
        slap = 0;
    }
    if (slap >= 0) {
        _tsFlush += _interval;
        // Steps from the planned time, not from now, so small delays do not add up. With an
        // interval of 100 and a flush planned at 1000, a call at 1030 plans 1100; a call at 1250
        // has missed that too and plans 1350.
        if (Diff(now, _tsFlush) >= 0) _tsFlush = now + _interval;
        Flush(now);
    } else if (ResendDue(now)) {
        Flush(now);
    }
}

uint32_t Kcp::Check(uint32_t now) const {
    if (!_updated) return now;
    uint32_t tsFlush = _tsFlush;
    const int32_t slap = Diff(now, tsFlush);
    // Applies the same resync rule as Update, but to a copy, since this method changes nothing.
    if (slap >= kFlushResync || slap < -kFlushResync) tsFlush = now;
    if (Diff(now, tsFlush) >= 0) return now;
    int32_t next = std::min<int32_t>(Diff(tsFlush, now), static_cast<int32_t>(_interval));
    for (const Segment& seg : _sndBuf) {
        const int32_t wait = Diff(seg.resendAt, now);
        if (wait <= 0) return now;
        next = std::min(next, wait);
    }
    return now + static_cast<uint32_t>(next);
}

void Kcp::Flush(uint32_t now) {
    _current = now;
    const uint16_t wnd = FreeSlots();
    KcpHeader h;
    h.conv = _conv;
    h.wnd = wnd;
    // Every segment of this flush carries the same una and free window, so pushes acknowledge
    // received data as well.
    h.una = _rcvNxt;

    h.cmd = static_cast<uint8_t>(KcpCommand::Ack);
    for (const auto& [sn, ts] : _acks) {
        h.sn = sn;
        h.ts = ts;
        Write(h, {});
        ++_counters.acksSent;
    }
    _acks.clear();

    // A closed peer window stops new pushes, so it has to be asked about. The first flush that
    // sees it only starts a 7000 ms timer; when that passes an ask goes out and the next wait is
    // 10500, then 15750, up to kProbeMax.
    if (_rmtWnd == 0) {
        if (_probeWait == 0) {
            _probeWait = kProbeInitial;
            _tsProbe = now + _probeWait;
        } else if (Diff(now, _tsProbe) >= 0) {
            _probeWait = std::max(_probeWait, kProbeInitial);
            _probeWait = std::min(_probeWait + _probeWait / 2, kProbeMax);
            _tsProbe = now + _probeWait;
            _probe |= kAskSend;
        }
    } else {
        _tsProbe = 0;
        _probeWait = 0;
    }
    // The ack loop may have left its last values here.
    h.sn = 0;
    h.ts = 0;
    if (_probe & kAskSend) {
        h.cmd = static_cast<uint8_t>(KcpCommand::WindowAsk);
        Write(h, {});
        ++_counters.windowAsks;
    }
    if (_probe & kAskTell) {
        h.cmd = static_cast<uint8_t>(KcpCommand::WindowTell);
        Write(h, {});
        ++_counters.windowTells;
    }
    _probe = 0;

    uint32_t window = std::min(_sndWnd, _rmtWnd);
    if (!_noCwnd) window = std::min(window, _cwnd);
    // Numbers are given out only here. With _sndUna 10 and a window of 4, segments up to 13 may be
    // in flight. A window of 0 admits none, though those already in _sndBuf are still resent.
    while (!_sndQueue.empty() && Diff(_sndNxt, _sndUna + window) < 0) {
        Segment& seg = _sndBuf.emplace_back(std::move(_sndQueue.front()));
        _sndQueue.pop_front();
        seg.sn = _sndNxt++;
    }

    bool fastResent = false;
    bool timedOut = false;
    h.cmd = static_cast<uint8_t>(KcpCommand::Push);
    for (Segment& seg : _sndBuf) {
        if (seg.xmit == 0) {
            seg.rto = _rxRto;
        } else if (Diff(now, seg.resendAt) >= 0) {
            // A time-out of 200 becomes 300 with nodelay and 400 without. A fast resend keeps the
            // segment's time-out.
            seg.rto = std::min(_nodelay ? seg.rto + seg.rto / 2 : seg.rto * 2, kMaxRto);
            ++_counters.timeoutResends;
            timedOut = true;
        } else if (_fastResend > 0 && seg.fastack >= _fastResend) {
            ++_counters.fastResends;
            fastResent = true;
        } else {
            continue;
        }
        ++seg.xmit;
        seg.fastack = 0;
        seg.ts = now;
        seg.resendAt = now + seg.rto;
        h.frg = seg.frg;
        h.ts = now;
        h.sn = seg.sn;
        Write(h, seg.data);
        ++_counters.transmissions;
        if (seg.xmit >= kDeadLink) _dead = true;
    }
    // Write sends a datagram only when the next segment does not fit, so the last one is still
    // waiting.
    Emit();

    const uint32_t mss = Mss();
    // Acks still arrive, so the window is only cut to about half. With 20 in flight and
    // _fastResend 2, the threshold becomes 10 and the window 12.
    if (fastResent) {
        const uint32_t inFlight = _sndNxt - _sndUna;
        _ssthresh = std::max(2u, inFlight / 2);
        _cwnd = _ssthresh + _fastResend;
        _incr = _cwnd * mss;
    }
    // Comes second so that a time-out, the stronger sign of loss, wins when both happened: the
    // window restarts at one segment.
    if (timedOut) {
        _ssthresh = std::max(2u, _cwnd / 2);
        _cwnd = 1;
        _incr = mss;
    }
}

// Packs segments into one datagram up to _mtu. A fragment cut before the MTU was lowered may
// exceed it alone; it is then sent whole in its own datagram. The length field is taken from data,
// whatever the caller's header holds.
void Kcp::Write(const KcpHeader& header, std::span<const uint8_t> data) {
    const size_t need = KcpHeader::kSize + data.size();
    if (!_buffer.empty() && _buffer.size() + need > _mtu) Emit();
    const size_t at = _buffer.size();
    _buffer.resize(at + need);
    KcpHeader h = header;
    h.len = static_cast<uint32_t>(data.size());
    h.Encode(_buffer.data() + at);
    if (!data.empty()) std::memcpy(_buffer.data() + at + KcpHeader::kSize, data.data(), data.size());
}

void Kcp::Emit() {
    if (_buffer.empty()) return;
    ++_counters.datagramsSent;
    _counters.bytesSent += _buffer.size();
    // Cleared even when the output throws, so the next datagram starts empty.
    struct Clear {
        std::vector<uint8_t>& buffer;
        ~Clear() { buffer.clear(); }
    } clear{_buffer};
    if (_output) _output(_buffer);
}

void Kcp::SetNoDelay(bool nodelay, uint32_t interval, uint32_t resend, bool noCongestionControl) {
    _nodelay = nodelay;
    // The interval is also the smallest margin SampleRtt adds to the smoothed round trip, so
    // changing it moves later time-outs.
    _interval = std::clamp(interval, 10u, 5000u);
    _fastResend = resend;
    _noCwnd = noCongestionControl;
}

void Kcp::SetWindowSize(uint32_t send, uint32_t receive) {
    if (send > 0) _sndWnd = std::min(send, 65535u);
    if (receive > 0) _rcvWnd = std::min(receive, 65535u);
}

int Kcp::SetMtu(uint32_t mtu) {
    // Leaves at least one data byte per segment, so Send never divides by zero.
    if (mtu <= KcpHeader::kSize || mtu > 65535) return kBadMtu;
    _mtu = mtu;
    // Restates the congestion window in bytes for the new segment size.
    _incr = std::max(_cwnd, 1u) * Mss();
    _buffer.reserve(_mtu);
    return 0;
}

void Kcp::SetMinRto(uint32_t ms) {
    _rxMinRto = std::min(ms, kMaxRto);
    // Applies to the current time-out at once. The line above keeps the lower bound from exceeding
    // the upper one, which clamp requires.
    _rxRto = std::clamp(_rxRto, _rxMinRto, kMaxRto);
}

}  // namespace engine
