#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace engine {

enum class KcpCommand : uint8_t { Push = 81, Ack = 82, WindowAsk = 83, WindowTell = 84 };

// One segment's header as it travels: 24 bytes, little-endian, in this order.
struct KcpHeader {
    static constexpr size_t kSize = 24;

    uint32_t conv = 0;
    uint8_t cmd = 0;
    uint8_t frg = 0;   // fragments of the message still to follow this one, down to 0
    uint16_t wnd = 0;  // the sender's free receive slots
    uint32_t ts = 0;   // the sender's clock (a push), or the echoed push's (an ack)
    uint32_t sn = 0;
    uint32_t una = 0;  // the next sn the sender expects: everything before it arrived
    uint32_t len = 0;  // data bytes after the header

    void Encode(uint8_t* out) const;
    // Reads kSize bytes; no check of the fields.
    static KcpHeader Decode(const uint8_t* in);
};

// What a core has done, for tests and diagnostics. Every field only grows.
struct KcpCounters {
    uint64_t datagramsSent = 0;   // calls of the output
    uint64_t bytesSent = 0;       // bytes handed to the output
    uint64_t transmissions = 0;   // push segments sent: first sends and resends alike
    uint64_t timeoutResends = 0;  // pushes sent again because their time-out passed
    uint64_t fastResends = 0;     // pushes sent again because acks of later ones passed them
    uint64_t acksSent = 0;
    uint64_t windowAsks = 0;         // window asks sent while the peer showed no room
    uint64_t windowTells = 0;        // window tells sent, asked for or on reopening
    uint64_t datagramsReceived = 0;  // datagrams Input accepted
    uint64_t pushesReceived = 0;     // push segments in them, duplicates included
    uint64_t duplicatePushes = 0;    // pushes already held or delivered, or beyond the receive window
    uint64_t messagesSent = 0;       // messages Send accepted
    uint64_t messagesReceived = 0;   // messages Recv handed over

    bool operator==(const KcpCounters&) const = default;
};

// The ARQ core of the reliable-UDP protocol: messages in, datagrams out through the output; datagrams
// in, messages out in order, each once. It owns no socket and no clock: calls that need the time take
// it as unsigned 32-bit milliseconds of one clock that may wrap (compared by signed differences), and
// Input measures round trips against the time of the last Update or Flush. Single-threaded: callers
// on several threads hold one lock around every call. The output runs inside Update and Flush and
// must not call back into the core.
class Kcp {
public:
    using Output = std::function<void(std::span<const uint8_t> datagram)>;

    // Results below zero.
    enum Result : int {
        kTruncated = -1,          // Input: shorter than a header, or a segment's data runs past the end
        kOtherConversation = -2,  // Input: a segment of another conv
        kUnknownCommand = -3,     // Input: a segment whose cmd is none of the four
        kTooManyFragments = -4,   // Send: more fragments than the receive window (logged)
        kNoMessage = -5,          // PeekSize, Recv: no whole message waiting
        kBufferTooSmall = -6,     // Recv: the waiting message does not fit
        kBadMtu = -7,             // SetMtu: outside [kHeaderSize + 1, 65535]
    };

    static constexpr uint32_t kDefaultMtu = 1400;
    static constexpr uint32_t kDefaultWindow = 32;
    static constexpr uint32_t kDefaultInterval = 100;
    static constexpr uint32_t kDefaultMinRto = 100;
    static constexpr uint32_t kInitialRto = 200;
    static constexpr uint32_t kMaxRto = 60'000;
    static constexpr uint32_t kDeadLink = 20;  // transmissions of one segment that mark the link dead
    static constexpr uint32_t kProbeInitial = 7'000;
    static constexpr uint32_t kProbeMax = 120'000;

    Kcp(uint32_t conv, Output output);
    Kcp(const Kcp&) = delete;
    Kcp& operator=(const Kcp&) = delete;

    // Queues one message, split into fragments of Mss() bytes (an empty message is one empty
    // fragment). 0, or kTooManyFragments when it needs more than ReceiveWindow() fragments (at most
    // 256): the peer could never hold it whole.
    int Send(std::span<const uint8_t> message);
    // Takes one datagram of segments. Every segment is checked before any is used, so a refused
    // datagram changes nothing. 0, or kTruncated, kOtherConversation, kUnknownCommand.
    int Input(std::span<const uint8_t> datagram);
    // The size of the next whole message, or kNoMessage.
    int PeekSize() const;
    // Moves the next whole message into out; its size, or kNoMessage, kBufferTooSmall.
    int Recv(std::span<uint8_t> out);

    // Call every Interval() or at Check(): flushes once the interval or a resend time is due.
    void Update(uint32_t now);
    // When Update next has work, at most Interval() from now; now itself when due or never updated.
    uint32_t Check(uint32_t now) const;
    // Sends now what is due: acks, window probes, new pushes the windows allow, resends.
    void Flush(uint32_t now);

    // nodelay: time-outs grow x1.5 instead of x2. interval: the flush period, kept in [10, 5000].
    // resend: acks of later segments in this many inputs resend a segment (0: never).
    void SetNoDelay(bool nodelay, uint32_t interval, uint32_t resend, bool noCongestionControl);
    // In segments, kept in [1, 65535]; 0 leaves one as it is. Both ends are expected to agree.
    void SetWindowSize(uint32_t send, uint32_t receive);
    // 0, or kBadMtu. Messages already queued keep their fragments.
    int SetMtu(uint32_t mtu);
    void SetMinRto(uint32_t ms);

    // Segments not yet acknowledged: queued and in flight.
    size_t WaitSend() const { return _sndQueue.size() + _sndBuf.size(); }
    // Sequence numbers sent and not yet cumulatively acknowledged.
    uint32_t InFlight() const { return _sndNxt - _sndUna; }
    // A segment was transmitted kDeadLink times without an ack; stays set.
    bool IsDead() const { return _dead; }
    const KcpCounters& Counters() const { return _counters; }

    uint32_t Conv() const { return _conv; }
    uint32_t Mtu() const { return _mtu; }
    uint32_t Mss() const { return _mtu - static_cast<uint32_t>(KcpHeader::kSize); }
    uint32_t Interval() const { return _interval; }
    uint32_t SendWindow() const { return _sndWnd; }
    uint32_t ReceiveWindow() const { return _rcvWnd; }
    uint32_t RemoteWindow() const { return _rmtWnd; }
    uint32_t CongestionWindow() const { return _cwnd; }
    uint32_t SlowStartThreshold() const { return _ssthresh; }
    uint32_t Rto() const { return _rxRto; }
    int32_t Srtt() const { return _rxSrtt; }
    int32_t Rttvar() const { return _rxRttvar; }

private:
    struct Segment {
        uint32_t sn = 0;
        uint8_t frg = 0;
        uint32_t ts = 0;        // last transmission
        uint32_t resendAt = 0;  // when the time-out passes
        uint32_t rto = 0;
        uint32_t fastack = 0;  // inputs whose acks passed this segment since it was last sent
        uint32_t xmit = 0;
        std::vector<uint8_t> data;
    };

    static int32_t Diff(uint32_t later, uint32_t earlier) { return static_cast<int32_t>(later - earlier); }

    void AckUpTo(uint32_t una);
    void AckOne(uint32_t sn);
    void CountPassed(uint32_t maxAck);
    void SampleRtt(int32_t rtt);
    void GrowWindow();
    void Received(const KcpHeader& h, std::span<const uint8_t> data);
    void MoveReady();
    uint16_t FreeSlots() const;
    bool ResendDue(uint32_t now) const;
    void Write(const KcpHeader& h, std::span<const uint8_t> data);
    void Emit();

    uint32_t _conv;
    Output _output;
    uint32_t _mtu = kDefaultMtu;

    uint32_t _sndUna = 0;
    uint32_t _sndNxt = 0;
    uint32_t _rcvNxt = 0;

    uint32_t _sndWnd = kDefaultWindow;
    uint32_t _rcvWnd = kDefaultWindow;
    uint32_t _rmtWnd = kDefaultWindow;  // open until the peer says otherwise
    uint32_t _cwnd = 1;
    uint32_t _ssthresh = 2;
    uint32_t _incr;  // the congestion window in bytes, grown by fractions of a segment above the threshold

    bool _hasRtt = false;
    int32_t _rxSrtt = 0;
    int32_t _rxRttvar = 0;
    uint32_t _rxRto = kInitialRto;
    uint32_t _rxMinRto = kDefaultMinRto;

    uint32_t _current = 0;
    uint32_t _interval = kDefaultInterval;
    uint32_t _tsFlush = 0;
    bool _updated = false;
    bool _nodelay = false;
    uint32_t _fastResend = 0;
    bool _noCwnd = false;

    uint32_t _probe = 0;  // kAskSend, kAskTell bits for the next flush
    uint32_t _tsProbe = 0;
    uint32_t _probeWait = 0;
    bool _dead = false;

    std::deque<Segment> _sndQueue;                     // messages' fragments not yet given a sn
    std::deque<Segment> _sndBuf;                       // in flight, by sn
    std::deque<Segment> _rcvBuf;                       // arrived out of order, by sn
    std::deque<Segment> _rcvQueue;                     // in order, for Recv
    std::vector<std::pair<uint32_t, uint32_t>> _acks;  // (sn, ts) to acknowledge at the next flush
    std::vector<uint8_t> _buffer;                      // the datagram being filled
    KcpCounters _counters;
};

}  // namespace engine
