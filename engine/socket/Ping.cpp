/*
 * Sends one ICMP echo request over IPv4 and measures the time until its reply. Each call resolves
 * the host, opens its own socket, sends a single packet and then waits in a loop, discarding
 * unrelated packets until the matching reply or the deadline arrives. The clock starts after the
 * lookup, so a slow resolver counts neither towards the round trip nor the time-out. Lookup and
 * socket errors come back as a PingReply with -1 and a text.
 */
#include "engine/socket/Ping.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <optional>

#include "engine/core/Console.h"
#include "engine/socket/Dns.h"

namespace engine {

namespace {

using Clock = std::chrono::steady_clock;

constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kHeaderBytes = 8;
constexpr size_t kPayloadBytes = 32;

// Sequence numbers are unique in the process, so concurrent echoes on raw sockets, which each
// see every reply, tell theirs apart.
std::atomic<uint16_t> g_sequence{0};
// Shared by the whole process, so the console hears of the missing socket once while each ping
// still returns its own error.
std::atomic<bool> g_warned{false};

// Owns one non-blocking ICMP descriptor, closed with the object; copying is disabled because two
// owners would close it twice. The datagram kind is tried first, and the raw kind only if that
// fails.
class IcmpSocket {
public:
    IcmpSocket() {
        _fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
        if (_fd >= 0) {
            _kind = IcmpSocketKind::Datagram;
            return;
        }
        _fd = socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC | SOCK_NONBLOCK, IPPROTO_ICMP);
        if (_fd >= 0) {
            _kind = IcmpSocketKind::Raw;
        } else {
            // Describes the raw attempt, whose errno replaced that of the datagram attempt.
            _openError = std::strerror(errno);
        }
    }
    ~IcmpSocket() {
        if (_fd >= 0) close(_fd);
    }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    int Fd() const { return _fd; }
    IcmpSocketKind Kind() const { return _kind; }
    const std::string& OpenError() const { return _openError; }

private:
    int _fd = -1;
    IcmpSocketKind _kind = IcmpSocketKind::None;
    std::string _openError;
};

// The Internet checksum: the complement of the ones' complement sum of big-endian 16-bit words.
// The bytes 08 00 00 01 add up to 0x0801 and give 0xF7FE. An odd last byte counts as the high half
// of a word.
uint16_t Checksum(const uint8_t* data, size_t size) {
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += static_cast<uint32_t>(data[i] << 8 | data[i + 1]);
    if (size % 2) sum += static_cast<uint32_t>(data[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

PingReply Failure(std::string error) { return PingReply{-1, std::move(error)}; }

// Takes the first IPv4 address in lookup order. Exceptions end here and become the error text.
std::optional<in_addr> FirstIpv4(const std::string& hostOrAddress, std::string& error) {
    try {
        for (const IpAddress& address : Dns::GetHostAddresses(hostOrAddress)) {
            in_addr target{};
            if (address.family == AddressFamily::InterNetwork &&
                inet_pton(AF_INET, address.text.c_str(), &target) == 1) {
                return target;
            }
        }
        error = "\"" + hostOrAddress + "\" has no IPv4 address";
    } catch (const std::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

}  // namespace

// The temporary socket is closed again before this returns.
IcmpSocketKind Ping::AvailableSocket() { return IcmpSocket().Kind(); }

PingReply Ping::Send(const std::string& hostOrAddress, int32_t timeoutMs) {
    // Zero is accepted: the echo is sent, but the wait ends at once with the time-out error.
    if (timeoutMs < 0) return Failure("negative time-out");
    std::string error;
    const std::optional<in_addr> target = FirstIpv4(hostOrAddress, error);
    if (!target) return Failure(error);

    IcmpSocket socket;
    if (socket.Kind() == IcmpSocketKind::None) {
        if (!g_warned.exchange(true)) {
            Console::Warning(std::string("ping: this process may open no ICMP socket, so every ping fails; ") +
                             "let its group ping with " + kSysctlHint);
        }
        return Failure("no ICMP socket opens (" + socket.OpenError() + "); " + kSysctlHint);
    }

    // A datagram socket's identifier is its port, which the kernel writes and filters on; a raw
    // socket sees every echo reply of the host, so it checks the identifier itself.
    const uint16_t id = static_cast<uint16_t>(getpid());
    // Wraps to 0 after 65535. Relaxed order is enough, as only the number itself has to be
    // distinct.
    const uint16_t sequence = g_sequence.fetch_add(1, std::memory_order_relaxed);
    uint8_t packet[kHeaderBytes + kPayloadBytes] = {kEchoRequest,
                                                    0,
                                                    0,
                                                    0,
                                                    static_cast<uint8_t>(id >> 8),
                                                    static_cast<uint8_t>(id),
                                                    static_cast<uint8_t>(sequence >> 8),
                                                    static_cast<uint8_t>(sequence)};
    // Repeats the letters a to w, so byte 23 is an a again.
    for (size_t i = 0; i < kPayloadBytes; ++i) packet[kHeaderBytes + i] = static_cast<uint8_t>('a' + i % 23);
    // Must be computed while the two checksum bytes are still zero, then stored high byte first.
    const uint16_t sum = Checksum(packet, sizeof(packet));
    packet[2] = static_cast<uint8_t>(sum >> 8);
    packet[3] = static_cast<uint8_t>(sum);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr = *target;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(timeoutMs);
    if (sendto(socket.Fd(), packet, sizeof(packet), 0, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) < 0) {
        return Failure(std::string("echo not sent: ") + std::strerror(errno));
    }
    while (true) {
        // Worked out anew on each pass, so unrelated packets cannot extend the wait. Rounding up
        // turns the last 0.4 ms into a 1 ms wait instead of giving up early.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return Failure("no echo reply within " + std::to_string(timeoutMs) + " ms");
        pollfd wait{socket.Fd(), POLLIN, 0};
        const int ready = poll(&wait, 1, static_cast<int>(left));
        if (ready < 0 && errno != EINTR) return Failure(std::string("echo wait failed: ") + std::strerror(errno));
        // After an interrupted or expired wait, the deadline check above decides whether to go on.
        if (ready <= 0) continue;

        uint8_t buffer[1500];
        sockaddr_in from{};
        socklen_t fromLength = sizeof(from);
        const ssize_t n =
            recvfrom(socket.Fd(), buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromLength);
        if (n < 0) {
            // A readable signal does not guarantee a packet, and the socket does not block, so an
            // empty read just waits again.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) continue;
            return Failure(std::string("echo reply not read: ") + std::strerror(errno));
        }
        const uint8_t* icmp = buffer;
        size_t length = static_cast<size_t>(n);
        if (socket.Kind() == IcmpSocketKind::Raw) {  // the IP header comes first
            // The low four bits give the header length in 32-bit words: 5 means 20 bytes.
            const size_t ipHeader = length > 0 ? static_cast<size_t>(buffer[0] & 0x0F) * 4 : 0;
            if (length < ipHeader) continue;
            icmp += ipHeader;
            length -= ipHeader;
        }
        // The length test comes first because the fields read here and below lie within those
        // eight bytes.
        if (length < kHeaderBytes || icmp[0] != kEchoReply || from.sin_addr.s_addr != target->s_addr) continue;
        if ((icmp[6] << 8 | icmp[7]) != sequence) continue;
        if (socket.Kind() == IcmpSocketKind::Raw && (icmp[4] << 8 | icmp[5]) != id) continue;
        // Cut to whole milliseconds, so a reply after 0.7 ms reports 0; only -1 means failure.
        return PingReply{std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(), ""};
    }
}

}  // namespace engine
