#include "platform_sdk/JxSdk/Tool/JxSDKWithEngine.h"

#include <utility>

#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"
#include "platform_sdk/JxSdk/Tool/JxSDKUtils.h"

namespace Jx::SDK::Interface {

namespace {

using Json = nlohmann::ordered_json;

template <class T>
void Take(const Json& node, const char* key, T& out) {
    const auto it = node.find(key);
    if (it == node.end() || it->is_null()) return;
    out = it->get<T>();
}

JxLoginResultFastGame ParseUser(const Json& node) {
    JxLoginResultFastGame user;
    if (!node.is_object()) throw Qy::FormatException("the login result is not an object");
    Take(node, "loginType", user.loginType);
    Take(node, "userId", user.userId);
    Take(node, "token", user.token);
    Take(node, "sdkParam", user.sdkParam);
    Take(node, "accountType", user.accountType);
    Take(node, "idCard", user.idCard);
    Take(node, "displayName", user.displayName);
    Take(node, "lastLoginTime", user.lastLoginTime);
    Take(node, "realName", user.realName);
    Take(node, "phoneNumber", user.phoneNumber);
    Take(node, "loginName", user.loginName);
    Take(node, "identityStatus", user.identityStatus);
    Take(node, "newUser", user.newUser);
    const auto anti = node.find("antiAddiction");
    if (anti != node.end() && anti->is_object()) user.antiAddiction = *anti;
    Take(node, "channelId", user.channelId);
    Take(node, "gameId", user.gameId);
    Take(node, "childGameId", user.childGameId);
    return user;
}

}  // namespace

JxLoginResponse JxLoginResponse::Parse(const std::string& text) {
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw Qy::FormatException("the login reply is not a JSON object");
    JxLoginResponse response;
    try {
        Take(doc, "code", response.code);
        Take(doc, "message", response.message);
        Take(doc, "responseId", response.responseId);
        const auto result = doc.find("result");
        if (result != doc.end() && !result->is_null()) response.result = ParseUser(*result);
    } catch (const nlohmann::json::exception& e) {
        throw Qy::FormatException(std::string("the login reply does not fit: ") + e.what());
    }
    return response;
}

const std::string& JxSDKWithEngine::CurrentTime() {
    if (!_hasTime) {
        _currentTime = handle.GetTimeStamp();
        _hasTime = true;
    }
    return _currentTime;
}

std::string JxSDKWithEngine::CurrentRequestId() {
    const std::string seed = CurrentTime() + std::to_string(JxSDKUtils::gameId) +
                             std::to_string(JxSDKUtils::childGameId) + std::to_string(JxSDKUtils::channelId);
    std::string requestId = JxToolHandle::GetMD5WithString(seed) + JxToolHandle::GetSomeStr(4);
    signKey = JxToolHandle::GetMD5WithString(requestId);
    return requestId;
}

Json JxSDKWithEngine::BuildBody() {
    const std::string device = JxToolHandle::GetDeviceIdentifier();
    Json body = Json::object();
    body["version"] = "1.0.0";
    body["timestamp"] = CurrentTime();
    body["requestId"] = CurrentRequestId();
    Json client = Json::object();
    client["gameId"] = JxSDKUtils::gameId;
    client["childGameId"] = JxSDKUtils::childGameId;
    client["channelId"] = JxSDKUtils::channelId;
    client["name"] = "2";
    client["idfa"] = device;
    client["uuid"] = device;
    client["versionCode"] = "1";
    client["versionName"] = "1";
    client["cpuInfo"] = "1";
    client["memInfo"] = "1";
    client["model"] = "1";
    client["netType"] = "1";
    client["sessionId"] = device;
    client["idfv"] = device;
    client["odmId"] = "1";
    client["osLang"] = "1";
    client["osVersion"] = device;
    body["client"] = std::move(client);
    Json data = Json::object();
    data["loginType"] = "3";
    data["loginName"] = device;
    body["data"] = std::move(data);
    return body;
}

void JxSDKWithEngine::Login(EngineLoginSuccess success, EngineLoginFail fail, EngineLoginError error) {
    Json body = BuildBody();
    std::shared_ptr<JxSDKWithEngine> self = shared_from_this();
    auto onReply = [self, success = std::move(success), fail = std::move(fail), error](const std::string& reply) {
        engine::Console::Log("result:" + JxRedactForLog(reply));
        JxLoginResponse response;
        try {
            response = JxLoginResponse::Parse(reply);
        } catch (const std::exception& e) {
            if (error) error(e.what());
            return;
        }
        if (response.code != 0) {
            if (fail) fail();
            return;
        }
        self->resultFastGame = std::move(response.result);
        self->resultFastGame.gameId = JxSDKUtils::gameId;
        self->resultFastGame.childGameId = JxSDKUtils::childGameId;
        self->resultFastGame.channelId = JxSDKUtils::channelId;
        if (success) success(self->resultFastGame);
    };
    auto onError = [self, error](const std::string& message) {
        if (error) error(message);
    };
    handle.Post(signKey, JxSDKUtils::fastGameUrl, std::move(body), std::move(onReply), std::move(onError));
}

}  // namespace Jx::SDK::Interface
