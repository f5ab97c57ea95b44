#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/socket/SocketError.h"

namespace engine {

enum class UdpFamily { V4, V6 };

// A peer of an unconnected socket: its numeric address ("127.0.0.1", "::1") and port.
struct UdpEndpoint {
    std::string host;
    uint16_t port = 0;

    auto operator<=>(const UdpEndpoint&) const = default;
};

// The family of a numeric IPv4 or IPv6 address; nothing for anything else, host names included.
std::optional<UdpFamily> NumericAddressFamily(std::string_view host);

// A UDP socket whose receives complete on a thread of its own (started by the first receive).
// Addresses are numeric only: nothing here waits on a name lookup. Calls report failures as their
// result and never throw, but for the constructor. Send, receive and close may come from any thread;
// Close ends the socket for good.
class UdpSocket {
public:
    // One completion for every receive started: bytes arrived into the receive's buffer (error
    // Success; a datagram longer than the buffer is cut to it), or why the receive ended
    // (OperationAborted when the socket closed). Runs on the socket's thread; it may start the next
    // receive, send, or close the socket. An exception from it is written to the console.
    using ReceiveHandler = std::function<void(UdpSocket& socket, size_t bytes, SocketError error)>;
    // The same, with the datagram's sender (empty on an error).
    using ReceiveFromHandler =
        std::function<void(UdpSocket& socket, size_t bytes, SocketError error, const UdpEndpoint& from)>;

    // Throws SocketException when the system gives no socket.
    explicit UdpSocket(UdpFamily family);
    // Closes. From inside its own handler the thread is let go and ends when the handler returns,
    // and no later completion reaches a handler.
    ~UdpSocket();
    UdpSocket(const UdpSocket&) = delete;
    UdpSocket& operator=(const UdpSocket&) = delete;

    UdpFamily Family() const;
    // The system's buffer sizes in bytes.
    SocketError SetBufferSizes(int receiveBytes, int sendBytes);
    // InvalidArgument for a host that is not a numeric address, AddressFamilyNotSupported for one of
    // the other family.
    SocketError Bind(std::string_view host, uint16_t port);
    // Fixes the peer: sends go to it, and only its datagrams are received. Errors as Bind.
    SocketError Connect(std::string_view host, uint16_t port);
    // 0 before the socket has a local address, and after Close.
    uint16_t LocalPort() const;

    // One datagram to the connected peer, whole or not at all: NotConnected before Connect,
    // MessageSize when it cannot go in one datagram, Shutdown after Close.
    SocketError Send(std::span<const uint8_t> datagram);
    // One datagram to the address given, for a socket serving several peers: errors as Send, but an
    // address that is not numeric (InvalidArgument) or of the other family (AddressFamilyNotSupported).
    SocketError SendTo(std::span<const uint8_t> datagram, const UdpEndpoint& to);
    // Starts one receive into buffer, which must outlive its completion. AlreadyInProgress while one
    // is under way, Shutdown after Close.
    SocketError ReceiveAsync(std::span<uint8_t> buffer, ReceiveHandler handler);
    // As ReceiveAsync, naming each datagram's sender; one receive of either kind at a time.
    SocketError ReceiveFromAsync(std::span<uint8_t> buffer, ReceiveFromHandler handler);
    // Closes the socket; a receive under way completes with OperationAborted. From any other thread
    // it returns once that completion has run and the socket's thread has ended.
    void Close();
    bool IsOpen() const;

private:
    struct Impl;
    std::shared_ptr<Impl> _impl;  // shared with the socket's thread
};

}  // namespace engine
