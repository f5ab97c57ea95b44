#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform_sdk/JxSdk/Tool/JxToolHandle.h"

namespace Jx::SDK::Interface {

// The user record of the test-login reply.
struct JxLoginResultFastGame {
    int32_t loginType = 0;
    std::string userId;
    std::string token;
    std::string sdkParam;
    int32_t accountType = 0;
    std::string idCard;
    std::string displayName;
    std::string lastLoginTime;
    std::string realName;
    std::string phoneNumber;
    std::string loginName;
    int32_t identityStatus = 0;
    int32_t newUser = 0;
    nlohmann::ordered_json antiAddiction = nlohmann::ordered_json::object();
    int32_t channelId = 0;
    int32_t gameId = 0;
    int32_t childGameId = 0;
};

// The test-login reply.
struct JxLoginResponse {
    int32_t code = 0;
    std::string message;
    std::string responseId;
    JxLoginResultFastGame result;

    // Raises Qy::FormatException for text that is not such an object (a member of another type
    // included); missing members keep their defaults.
    static JxLoginResponse Parse(const std::string& text);
};

// One signed test login against the maker's login service (JxSDKUtils::fastGameUrl). Lives for
// one login: hold it in a shared_ptr; the request keeps it alive until it answers.
class JxSDKWithEngine : public std::enable_shared_from_this<JxSDKWithEngine> {
public:
    using EngineLoginSuccess = std::function<void(const JxLoginResultFastGame& result)>;
    using EngineLoginFail = std::function<void()>;
    // A failure with no answer from the service (no address, network, a reply of another form).
    using EngineLoginError = std::function<void(const std::string& error)>;

    // Posts the signed body and, in a later frame, calls success with the reply's user record
    // (game, child game and channel ids overwritten with the settings) or fail for a non-zero
    // code. An empty address raises Qy::ArgumentException at once; later failures go to error.
    void Login(EngineLoginSuccess success, EngineLoginFail fail, EngineLoginError error);

    // Fixed at first read for the object's life.
    const std::string& CurrentTime();
    // 32 upper-case hex digits of MD5(time + game id + child game id + channel id), then four
    // random digits; reading it also sets the signing key.
    std::string CurrentRequestId();
    // The request body in the service's key order (without "sign").
    nlohmann::ordered_json BuildBody();

    JxToolHandle handle;
    JxLoginResultFastGame resultFastGame;

private:
    std::string _currentTime;
    bool _hasTime = false;
    std::string signKey;
};

}  // namespace Jx::SDK::Interface
