#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Why a socket operation failed, in one table whatever the OS or library said. Success is 0.
enum class SocketError : int32_t {
    Success = 0,
    SocketError,  // a failure with no better name
    Interrupted,
    AccessDenied,
    InvalidArgument,
    TooManyOpenSockets,
    WouldBlock,
    InProgress,
    AlreadyInProgress,
    MessageSize,
    AddressFamilyNotSupported,
    AddressAlreadyInUse,
    AddressNotAvailable,
    NetworkDown,
    NetworkUnreachable,
    NetworkReset,
    ConnectionAborted,
    ConnectionReset,
    NoBufferSpaceAvailable,
    IsConnected,
    NotConnected,
    Shutdown,
    TimedOut,
    ConnectionRefused,
    HostDown,
    HostUnreachable,
    HostNotFound,
    TryAgain,
    NoRecovery,
    NoData,
    OperationAborted,
    SecureChannelFailure,  // TLS: handshake, certificate or record failure
    ProtocolError,         // the peer broke the WebSocket protocol or declined the upgrade
};

// The enumerator's name ("Success", "ConnectionRefused"); "SocketError" for a value outside the table.
std::string_view SocketErrorName(SocketError error);
// From an errno value (0 is Success).
SocketError SocketErrorFromErrno(int code);

// A socket call that could not be made; carries the table's code.
class SocketException : public std::runtime_error {
public:
    SocketException(SocketError code, const std::string& message) : std::runtime_error(message), _code(code) {}
    SocketError SocketErrorCode() const { return _code; }

private:
    SocketError _code;
};

}  // namespace engine
