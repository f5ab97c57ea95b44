/*
 * Turns close codes and connection states into fixed names for events and display. The views point
 * at string literals, so they stay valid for the whole run and callers may keep them.
 */
#include "engine/socket/WebSocketTypes.h"

namespace engine {

std::string_view CloseStatusName(uint16_t code) {
    // The enum has a fixed underlying type, so casting a number it does not list is well defined.
    // Such a code matches no case and falls through to the end: 1001 gives "Away", while 1012
    // gives "Unknown".
    switch (static_cast<CloseStatusCode>(code)) {
        case CloseStatusCode::Normal:
            return "Normal";
        case CloseStatusCode::Away:
            return "Away";
        case CloseStatusCode::ProtocolError:
            return "ProtocolError";
        case CloseStatusCode::UnsupportedData:
            return "UnsupportedData";
        case CloseStatusCode::Undefined:
            return "Undefined";
        case CloseStatusCode::NoStatus:
            return "NoStatus";
        case CloseStatusCode::Abnormal:
            return "Abnormal";
        case CloseStatusCode::InvalidData:
            return "InvalidData";
        case CloseStatusCode::PolicyViolation:
            return "PolicyViolation";
        case CloseStatusCode::TooBig:
            return "TooBig";
        case CloseStatusCode::MandatoryExtension:
            return "MandatoryExtension";
        case CloseStatusCode::ServerError:
            return "ServerError";
        case CloseStatusCode::TlsHandshakeFailure:
            return "TlsHandshakeFailure";
    }
    return "Unknown";
}

std::string_view WebSocketStateName(WebSocketState state) {
    switch (state) {
        case WebSocketState::Connecting:
            return "Connecting";
        case WebSocketState::Open:
            return "Open";
        case WebSocketState::Closing:
            return "Closing";
        case WebSocketState::Closed:
            return "Closed";
    }
    // Reached only by a value outside the enum, which is reported as closed.
    return "Closed";
}

}  // namespace engine
