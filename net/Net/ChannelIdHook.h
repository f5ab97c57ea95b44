#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Qy {

// The channel id of the signed web-API URLs comes from the native string-command bridge
// (GetString("GetGameId", "")), which lives in the platform SDK layer above this library. That
// layer installs its reader here at start-up; until then, and after Install(nullptr), the channel
// id is "". Main thread only.
class ChannelIdHook {
public:
    using Reader = std::function<std::string()>;

    static void Install(Reader reader) { Slot() = std::move(reader); }
    static std::string Get() {
        const Reader& reader = Slot();
        return reader ? reader() : std::string();
    }

private:
    static Reader& Slot() {
        static Reader reader;
        return reader;
    }
};

}  // namespace Qy
