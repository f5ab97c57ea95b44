#pragma once

#include <cstdint>
#include <string>

namespace engine {

// The ICMP socket this process may open: a datagram socket when its group is inside
// net.ipv4.ping_group_range, else a raw one when it may open raw sockets.
enum class IcmpSocketKind { None, Datagram, Raw };

struct PingReply {
    int64_t roundTripMs = -1;  // of the echo reply; -1 on error
    std::string error;         // empty on success
    bool Ok() const { return error.empty(); }
};

// One ICMP echo over IPv4. Safe from any thread: each echo has a socket of its own.
class Ping {
public:
    // Widens the datagram socket to every group, for the process that may use neither socket.
    static constexpr const char* kSysctlHint = "sysctl -w net.ipv4.ping_group_range=\"0 2147483647\"";

    // Echoes to an IPv4 address, or to the first IPv4 address of a host name (Dns), and waits up
    // to timeoutMs for the reply. No reply in time, a name without an IPv4 address and a socket
    // that does not open are errors; the last also warns on the console, once per process.
    static PingReply Send(const std::string& hostOrAddress, int32_t timeoutMs);
    // Which socket an echo would use here, found by opening one.
    static IcmpSocketKind AvailableSocket();
};

}  // namespace engine
