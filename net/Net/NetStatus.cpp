#include "net/Net/NetStatus.h"

#include <array>
#include <string>

namespace Qy {

std::string NetStatusName(NetStatus status) {
    static constexpr std::array<std::string_view, 9> kNames = {
        "ConnectFail", "Connected",   "ConnectTimeOut", "SendFail",     "ServerClose",
        "ClientClose", "Reconnected", "ReconnectFail",  "Reconnecting",
    };
    const auto index = static_cast<int32_t>(status);
    if (index >= 0 && index < static_cast<int32_t>(kNames.size()))
        return std::string(kNames[static_cast<size_t>(index)]);
    // Scripts may pass any number; the name then is the number, as an enum's text is.
    return std::to_string(index);
}

}  // namespace Qy
