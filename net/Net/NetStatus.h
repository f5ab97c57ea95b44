#pragma once

#include <cstdint>
#include <string>

namespace Qy {

// The connection states every transport reports to the scripts. Reconnected, ReconnectFail and
// Reconnecting are set by the scripts only.
enum class NetStatus : int32_t {
    ConnectFail = 0,
    Connected = 1,
    ConnectTimeOut = 2,
    SendFail = 3,
    ServerClose = 4,
    ClientClose = 5,
    Reconnected = 6,
    ReconnectFail = 7,
    Reconnecting = 8,
};

// "Connected", ...; the number as text for a value outside the enumeration.
std::string NetStatusName(NetStatus status);

}  // namespace Qy
