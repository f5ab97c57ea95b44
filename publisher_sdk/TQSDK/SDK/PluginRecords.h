/*
 * Location records on TQParam: a TencentLocationData describes one place and may carry a list of
 * TencentLocationPOI entries, held by shared pointer. Both are made empty or parsed from a JSON
 * text by fromJson.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK::Plugin {

using Text = std::optional<std::string>;

class TencentLocationPOI : public TQParam {
public:
    // Distance and coordinates are texts, so a caller must convert them before calculating.
    Text name, address, catalog, distance, latitude, longitude, uid, direction;

    TencentLocationPOI() = default;
    explicit TencentLocationPOI(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class TencentLocationData : public TQParam {
public:
    Text latitude, longitude, altitude, accuracy, name, address, nation, province, city, district, town, village,
        street, streetNo;
    std::optional<std::vector<std::shared_ptr<TencentLocationPOI>>> poiList;  // null until set

    TencentLocationData() = default;
    explicit TencentLocationData(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class Handshank {};
class Login3rd {};

}  // namespace TQSDK::Plugin
