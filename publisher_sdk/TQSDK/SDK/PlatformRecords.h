/*
 * Typed parameter records on top of TQParam, made either empty and filled member by member, or
 * from a JSON text that the explicit constructor passes to fromJson. Parsing sits in each record's
 * own constructor body because the members are initialised by then; run from a base constructor,
 * its results would be overwritten.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDK_Core/TQParam.h"

// The records the native SDK exchanges about the platform, the user and purchases. Their
// members are their JSON and query members, in this order; a text member is null until set.
namespace TQSDK::Platform {

using Text = std::optional<std::string>;

class PlatformInfo : public TQParam {
public:
    Text tqgid, tqpid, tqpidraw, tqptag, tqptagraw, channelTQ, channelRK;

    PlatformInfo() = default;
    explicit PlatformInfo(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class DeviceInfo : public TQParam {
public:
    Text deviceId, deviceName, deviceType, appVersion, sdkVersion, osVersion, networkName, operatorName, packageName;

    DeviceInfo() = default;
    explicit DeviceInfo(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class TQUser : public TQParam {
public:
    Text uid, name;

    TQUser() = default;
    explicit TQUser(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }

    // Only a set, non-empty uid counts; a missing name does not matter.
    bool IsAvail() const { return uid && !uid->empty(); }
};

// A login answer.
class OauthInfo : public TQParam {
public:
    // Starts at 0, so an answer that was never filled does not pass for a success.
    int32_t code = 0;
    Text msg;
    std::shared_ptr<TQUser> content;

    OauthInfo() = default;
    explicit OauthInfo(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }

    // Code 1 alone is not enough: with content null or its uid "" the result is false. The tests
    // run left to right, so content is checked before it is dereferenced.
    bool isOauthSucc() const { return code == 1 && content && content->uid && !content->uid->empty(); }
};

class TQRole : public TQParam {
public:
    Text roleId, roleName, roleLevel, serverId, serverName;

    TQRole() = default;
    explicit TQRole(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class ProductInfo : public TQParam {
public:
    Text price, productId, productName, productDesc, productCount, rate, coinName, uid, serverId, roleId, roleName,
        roleLevel, callbackInfo;

    ProductInfo() = default;
    explicit ProductInfo(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

}  // namespace TQSDK::Platform
