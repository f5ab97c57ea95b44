#pragma once

#include <optional>
#include <string>

namespace TQSDK {

// The game's progress reports to the native SDK, each under the api of its method's name and
// sent without a callback.
class FLog {
public:
    using Text = std::optional<std::string>;

    static void logLoginFinish(const Text& uid);
    static void logSelectServer(const Text& roleLevel, const Text& userName, const Text& serverId);
    // A new role is always reported at level "0".
    static void logCreateRole(const Text& roleId, const Text& roleName, const Text& serverId, const Text& serverName);
    static void logEnterGame(const Text& roleId, const Text& roleName, const Text& roleLevel, const Text& serverId,
                             const Text& serverName);
    static void logRoleLevel(const Text& roleLevel, const Text& serverId);
};

}  // namespace TQSDK
