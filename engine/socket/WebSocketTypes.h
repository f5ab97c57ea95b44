#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/socket/SocketError.h"

namespace engine {

enum class WebSocketState : int32_t { Connecting = 0, Open = 1, Closing = 2, Closed = 3 };

// The close codes of the WebSocket protocol that have names.
enum class CloseStatusCode : uint16_t {
    Normal = 1000,
    Away = 1001,
    ProtocolError = 1002,
    UnsupportedData = 1003,
    Undefined = 1004,
    NoStatus = 1005,
    Abnormal = 1006,
    InvalidData = 1007,
    PolicyViolation = 1008,
    TooBig = 1009,
    MandatoryExtension = 1010,
    ServerError = 1011,
    TlsHandshakeFailure = 1015,
};

// "Normal", "Abnormal", ...; "Unknown" for a code without a name (application codes included).
std::string_view CloseStatusName(uint16_t code);
std::string_view WebSocketStateName(WebSocketState state);

struct OpenEventArgs {};

// One whole message as it arrived.
struct MessageEventArgs {
    bool IsBinary = true;
    std::vector<uint8_t> RawData;  // a handler may take it (move from it)

    bool IsText() const { return !IsBinary; }
    std::string Data() const { return std::string(RawData.begin(), RawData.end()); }
};

struct CloseEventArgs {
    std::string StatusCode;  // CloseStatusName(Code)
    uint16_t Code = static_cast<uint16_t>(CloseStatusCode::Abnormal);
    std::string Reason;
    bool WasClean = false;  // the closing handshake completed
};

struct ErrorEventArgs {
    std::string Message;
    SocketError Error = SocketError::SocketError;
};

}  // namespace engine
