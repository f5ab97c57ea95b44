#include "platform_sdk/JxSdk/RoleInfo.h"

namespace Jx::SDK::Interface {

nlohmann::ordered_json RoleInfo::ToDict() const {
    nlohmann::ordered_json dict = nlohmann::ordered_json::object();
    dict["serverId"] = serverId;
    dict["serverName"] = serverName;
    dict["zoneId"] = zoneId;
    dict["zoneName"] = zoneName;
    dict["roleId"] = roleId;
    dict["roleName"] = roleName;
    dict["roleLevel"] = roleLevel;
    dict["roleCreateTime"] = roleCreateTime;
    dict["remainingSum"] = remainingSum;
    dict["professionId"] = professionId;
    dict["professionName"] = professionName;
    dict["gender"] = gender;
    dict["power"] = power;
    dict["vip"] = vip;
    dict["partyId"] = partyId;
    dict["partyName"] = partyName;
    dict["friendCount"] = friendCount;
    dict["ext"] = ext;
    return dict;
}

}  // namespace Jx::SDK::Interface
