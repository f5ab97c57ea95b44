#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Jx::SDK::Interface {

// What the scripts fill for a role report.
struct RoleInfo {
    int32_t serverId = 0;
    std::string serverName;
    int32_t zoneId = 0;
    std::string zoneName;
    std::string roleId;
    std::string roleName;
    std::string roleLevel;
    int64_t roleCreateTime = 0;
    int64_t remainingSum = 0;
    std::string professionId;
    std::string professionName;
    int32_t gender = 0;
    int64_t power = 0;
    int32_t vip = 0;
    int32_t partyId = 0;
    std::string partyName;
    int32_t friendCount = 0;
    std::string ext;

    // Every field under its own name, in declaration order, numbers as numbers.
    nlohmann::ordered_json ToDict() const;
};

}  // namespace Jx::SDK::Interface
