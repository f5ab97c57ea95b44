/*
 * Share records on TQParam, made empty or from a JSON text, with the type texts that ShareItem's
 * shareType takes.
 */
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK::Share {

using Text = std::optional<std::string>;

// What a share carries; shareType is one of ShareType's texts.
class ShareItem : public TQParam {
public:
    // ShareFactory leaves imageUrl, uid, roleId, roleName and serverId null, so a caller that
    // wants them sets them on the returned item.
    Text shareType, title, desc, link, imagePath, imageUrl, thumbPath, uid, roleId, roleName, serverId;

    ShareItem() = default;
    explicit ShareItem(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class ShareData : public TQParam {
public:
    Text url, qrdata, qrcode, fullurl, iconurl, title, desc;

    ShareData() = default;
    explicit ShareData(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }
};

class ShareType {
public:
    static constexpr std::string_view text = "text";
    static constexpr std::string_view link = "link";
    static constexpr std::string_view image = "image";
    // The text is "imageWithText", spelled differently from the constant's name.
    static constexpr std::string_view image_with_text = "imageWithText";
};

}  // namespace TQSDK::Share
