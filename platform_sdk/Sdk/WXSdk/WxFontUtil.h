#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/Asset.h"

namespace Qy {

// The mini-game's font switch; it never loads a font in this build.
class WxFontUtil {
public:
    // The engine has no font asset of its own here; a font is any asset.
    using FontCallback = std::function<void(const std::shared_ptr<engine::Asset>& font)>;

    WxFontUtil() = delete;

    static std::shared_ptr<engine::Asset> wxFont;
    static bool isLoadingWxFont;
    static std::vector<FontCallback> waitWxFontCallList;

    // Does nothing: the callback is never called.
    static void GetWxFont(FontCallback callback);
};

}  // namespace Qy
