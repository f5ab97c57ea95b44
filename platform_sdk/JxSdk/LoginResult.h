#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Jx::SDK::Interface {

// The login record kept for the scripts.
struct LoginResult {
    std::string userId;
    std::string token;
    std::string sdkParam;
    int32_t channelId = 0;
    int32_t gameId = 0;
    int32_t childGameId = 0;
    int32_t identityStatus = 0;
    bool bindPhone = false;
};

// The same record with optional numbers; kept beside it for the native side's replies.
struct JxOriginalLoginResult {
    std::string userId;
    std::string token;
    std::string sdkParam;
    std::optional<int32_t> channelId;
    std::optional<int32_t> gameId;
    std::optional<int32_t> childGameId;
    std::optional<int32_t> identityStatus;
    std::optional<bool> bindPhone;
};

}  // namespace Jx::SDK::Interface
