/*
 * Turns a picture name into a decoded texture: the name is given an extension, mapped through the
 * theme's image table, handed to the installed reader for its encoded bytes, and the bytes are
 * decoded. A step that yields nothing ends the chain with an empty result, and an exception from
 * the reader is logged and treated the same way. Nothing is kept here, so a second request for the
 * same picture asks for its bytes again.
 */
#include "resources/Loader/Theme/QyImageUtil.h"

#include <exception>

#include "foundation/Comlib/GLog.h"
#include "resources/Loader/Theme/QyImageHook.h"
#include "resources/Loader/Theme/ThemeUtils.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

std::optional<std::vector<uint8_t>> QyImageUtil::GetImage(const std::string& name) {
    try {
        std::optional<std::vector<uint8_t>> bytes = QyImageHook::Get(name);
        // An empty byte list counts as no image, so callers have one condition to test and the
        // decoder is not handed zero bytes.
        if (bytes && bytes->empty()) bytes.reset();
        return bytes;
    } catch (const std::exception& e) {
        GLog::Warning("QyImageUtil.GetImage " + name + ": " + e.what());
        return std::nullopt;
    }
}

std::string QyImageUtil::WithImageExtension(const std::string& picName) {
    for (const char* ext : {".png", ".jpg", ".tga"}) {
        // The extension may stand anywhere in the name and its case matters: "a.png.bak" stays as
        // it is, "a.PNG" becomes "a.PNG.png".
        if (picName.find(ext) != std::string::npos) return picName;
    }
    return picName + ".png";
}

std::shared_ptr<engine::Texture2D> QyImageUtil::GetQyImageTexture(const std::string& picName, int32_t width,
                                                                  int32_t height) {
    const std::string path = ThemeUtils::GetQyImagePath("qy_image/" + WithImageExtension(picName));
    if (path.empty()) return nullptr;
    return GetQyImageTextureByFullPath(path, width, height);
}

std::shared_ptr<engine::Texture2D> QyImageUtil::GetQyImageTextureByFullPath(const std::string& path, int32_t width,
                                                                            int32_t height) {
    const std::optional<std::vector<uint8_t>> bytes = GetImage(path);
    if (!bytes) return nullptr;
    // The decoded picture sets the size, as loading into a texture made at width x height does;
    // a picture that does not decode gives no texture rather than a blank one.
    (void)width;
    (void)height;
    std::string error;
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Decode(path, *bytes, error);
    if (!texture) GLog::Error("QyImageUtil " + path + ": " + error);
    return texture;
}

}  // namespace Qy
