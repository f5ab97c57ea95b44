#include "engine/socket/SocketError.h"

#include <array>
#include <cerrno>

namespace engine {

namespace {

constexpr std::array<std::string_view, 33> kNames = {
    "Success",
    "SocketError",
    "Interrupted",
    "AccessDenied",
    "InvalidArgument",
    "TooManyOpenSockets",
    "WouldBlock",
    "InProgress",
    "AlreadyInProgress",
    "MessageSize",
    "AddressFamilyNotSupported",
    "AddressAlreadyInUse",
    "AddressNotAvailable",
    "NetworkDown",
    "NetworkUnreachable",
    "NetworkReset",
    "ConnectionAborted",
    "ConnectionReset",
    "NoBufferSpaceAvailable",
    "IsConnected",
    "NotConnected",
    "Shutdown",
    "TimedOut",
    "ConnectionRefused",
    "HostDown",
    "HostUnreachable",
    "HostNotFound",
    "TryAgain",
    "NoRecovery",
    "NoData",
    "OperationAborted",
    "SecureChannelFailure",
    "ProtocolError",
};
static_assert(kNames.size() == static_cast<size_t>(SocketError::ProtocolError) + 1, "one name per enumerator");

}  // namespace

std::string_view SocketErrorName(SocketError error) {
    const auto index = static_cast<size_t>(error);
    return index < kNames.size() ? kNames[index] : kNames[static_cast<size_t>(SocketError::SocketError)];
}

SocketError SocketErrorFromErrno(int code) {
    switch (code) {
        case 0:
            return SocketError::Success;
        case EINTR:
            return SocketError::Interrupted;
        case EACCES:
        case EPERM:
            return SocketError::AccessDenied;
        case EINVAL:
            return SocketError::InvalidArgument;
        case EMFILE:
        case ENFILE:
            return SocketError::TooManyOpenSockets;
        case EWOULDBLOCK:
            return SocketError::WouldBlock;
        case EINPROGRESS:
            return SocketError::InProgress;
        case EALREADY:
            return SocketError::AlreadyInProgress;
        case EMSGSIZE:
            return SocketError::MessageSize;
        case EAFNOSUPPORT:
            return SocketError::AddressFamilyNotSupported;
        case EADDRINUSE:
            return SocketError::AddressAlreadyInUse;
        case EADDRNOTAVAIL:
            return SocketError::AddressNotAvailable;
        case ENETDOWN:
            return SocketError::NetworkDown;
        case ENETUNREACH:
            return SocketError::NetworkUnreachable;
        case ENETRESET:
            return SocketError::NetworkReset;
        case ECONNABORTED:
            return SocketError::ConnectionAborted;
        case ECONNRESET:
        case EPIPE:
            return SocketError::ConnectionReset;
        case ENOBUFS:
        case ENOMEM:
            return SocketError::NoBufferSpaceAvailable;
        case EISCONN:
            return SocketError::IsConnected;
        case ENOTCONN:
            return SocketError::NotConnected;
        case ESHUTDOWN:
            return SocketError::Shutdown;
        case ETIMEDOUT:
            return SocketError::TimedOut;
        case ECONNREFUSED:
            return SocketError::ConnectionRefused;
        case EHOSTDOWN:
            return SocketError::HostDown;
        case EHOSTUNREACH:
            return SocketError::HostUnreachable;
        case ECANCELED:
            return SocketError::OperationAborted;
        default:
            return SocketError::SocketError;
    }
}

}  // namespace engine
