/*
 * Each report packs its arguments into a parameter object and hands it, with the api's name, to
 * the platform client through Report. Reports that describe a whole role build a TQRole through
 * Role, while the shorter ones put loose keys into a plain TQParam. Nothing is kept between calls,
 * and no answer comes back to the caller.
 */
#include "publisher_sdk/TQSDK/SDK/FLog.h"

#include <memory>
#include <utility>

#include "publisher_sdk/TQSDK/Client/TQSDKClient.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK_Core/TQSDKApi.h"

namespace TQSDK {

namespace {

// Calls the TQSDKApi base and not the TQSDK facade, so a report on its own does not create the
// answer receiver object.
void Report(std::string_view api, std::shared_ptr<TQParam> param) {
    TQSDKApi<TQSDKClient>::invoke(api, std::move(param));
}

// Copies each text as given, so a null argument leaves its member null and not "".
std::shared_ptr<Platform::TQRole> Role(const FLog::Text& roleId, const FLog::Text& roleName,
                                       const FLog::Text& roleLevel, const FLog::Text& serverId,
                                       const FLog::Text& serverName) {
    auto role = std::make_shared<Platform::TQRole>();
    role->roleId = roleId;
    role->roleName = roleName;
    role->roleLevel = roleLevel;
    role->serverId = serverId;
    role->serverName = serverName;
    return role;
}

}  // namespace

void FLog::logLoginFinish(const Text& uid) {
    auto param = std::make_shared<TQParam>();
    param->put("uid", uid);
    Report("logLoginFinish", std::move(param));
}

void FLog::logSelectServer(const Text& roleLevel, const Text& userName, const Text& serverId) {
    auto param = std::make_shared<TQParam>();
    param->put("roleLevel", roleLevel);
    // The user name travels under the key "name", unlike the argument.
    param->put("name", userName);
    param->put("serverId", serverId);
    Report("logSelectServer", std::move(param));
}

void FLog::logCreateRole(const Text& roleId, const Text& roleName, const Text& serverId, const Text& serverName) {
    Report("logCreateRole", Role(roleId, roleName, "0", serverId, serverName));
}

void FLog::logEnterGame(const Text& roleId, const Text& roleName, const Text& roleLevel, const Text& serverId,
                        const Text& serverName) {
    Report("logEnterGame", Role(roleId, roleName, roleLevel, serverId, serverName));
}

void FLog::logRoleLevel(const Text& roleLevel, const Text& serverId) {
    auto param = std::make_shared<TQParam>();
    param->put("roleLevel", roleLevel);
    param->put("serverId", serverId);
    Report("logRoleLevel", std::move(param));
}

}  // namespace TQSDK
