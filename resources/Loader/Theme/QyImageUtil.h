#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace Qy {

// Themed images from the native side (QyImageHook) as textures. Static; main thread only.
class QyImageUtil {
public:
    QyImageUtil() = delete;

    // The native side's bytes for the path; none on any error (logged) or when there are none.
    static std::optional<std::vector<uint8_t>> GetImage(const std::string& name);
    // "qy_image/" + picName (".png" appended unless the name has ".png", ".jpg" or ".tga") through
    // the theme's image table; none when the table lacks it, without asking the native side.
    static std::shared_ptr<engine::Texture2D> GetQyImageTexture(const std::string& picName, int32_t width,
                                                                int32_t height);
    // A texture decoded from the image's PNG or JPEG bytes, at their size; none when there are no
    // bytes or they do not decode (logged).
    static std::shared_ptr<engine::Texture2D> GetQyImageTextureByFullPath(const std::string& path, int32_t width,
                                                                          int32_t height);

    // picName with ".png" appended unless it names a ".png", ".jpg" or ".tga" picture already.
    static std::string WithImageExtension(const std::string& picName);
};

}  // namespace Qy
