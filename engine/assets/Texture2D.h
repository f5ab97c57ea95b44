#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

class Sprite;

// How a texture made in code says its pixels are stored. The pixels are kept as RGBA8 whatever the
// format; a format without alpha reads alpha 1.
enum class TextureFormat : int32_t { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5, R8 = 63 };

// One RGBA8 pixel.
struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};

// A picture in memory: RGBA8 pixels, row 0 at the bottom as the engine's textures are laid out
// (a decoded file's top row is the texture's last). Decoded from PNG or JPEG, or made in code.
// A texture from a bundle may carry sprites, cut by the sheet stored beside its picture
// (SpriteSheet.h); the texture holds them and destroys them when it is destroyed.
class Texture2D : public Texture {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;

    // Transparent black; negative sizes count as 0.
    Texture2D(int32_t width, int32_t height);
    Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain, bool linear = false);
    // Made in code and known to the engine's asset store.
    static std::shared_ptr<Texture2D> Create(int32_t width, int32_t height);
    // Null, with a console error, unless both sizes are positive.
    static std::shared_ptr<Texture2D> Create(int32_t width, int32_t height, TextureFormat format, bool mipChain,
                                             bool linear = false);
    // Null with `error` set when the bytes are not a PNG or JPEG picture.
    static std::shared_ptr<Texture2D> Decode(std::string name, std::span<const uint8_t> bytes, std::string& error);
    // The same with the sprites of `sheet` (a sprite sheet's text; none when empty); null with `error` set when the
    // sheet is bad or does not fit the picture.
    static std::shared_ptr<Texture2D> Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::span<const uint8_t> sheet, std::string& error);
    ~Texture2D() override;

    AssetKind Kind() const override { return kKind; }
    // Width * height * 4 bytes, bottom row first.
    const std::vector<uint8_t>& GetRawTextureData() const { return _pixels; }

    // Coordinates clamp to the edges; an empty texture reads transparent black.
    Color32 GetPixel32(int32_t x, int32_t y) const;
    Color GetPixel(int32_t x, int32_t y) const;
    // Ignored outside the texture; alpha 1 without an alpha channel.
    void SetPixel32(int32_t x, int32_t y, Color32 color);
    // Every pixel, bottom row first.
    std::vector<Color32> GetPixels32() const;
    // A block of pixels whose lower-left corner is (x, y), its rows bottom first. A block reaching
    // outside the texture, or colours fewer than the block, throws std::out_of_range and writes nothing.
    std::vector<Color32> GetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const;
    void SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, std::span<const Color32> colors);
    void SetPixels32(std::span<const Color32> colors) { SetPixels32(0, 0, _width, _height, colors); }
    // Each channel clamped to 0..1 and rounded half to even into 0..255; alpha 1 without an alpha channel.
    void SetPixel(int32_t x, int32_t y, const Color& color);

    TextureFormat Format() const { return _format; }
    // Whether the texture keeps a chain of smaller copies; fixed when it is made.
    bool MipChain() const { return _mipChain; }
    // Whether the pixels hold linear colour rather than sRGB; fixed when it is made.
    bool Linear() const { return _linear; }
    // Would upload the pixels to the device; counted, as nothing is uploaded here.
    void Apply(bool updateMipmaps = true, bool makeNoLongerReadable = false);
    int32_t ApplyCount() const { return _applyCount; }

    // Mip streaming's levels for this texture (0 is the full picture), settable: nothing streams
    // here (TextureStreaming.h).
    int32_t desiredMipmapLevel = 0;
    int32_t calculatedMipmapLevel = 0;
    int32_t loadedMipmapLevel = 0;
    int32_t loadingMipmapLevel = 0;

    // Copies the running engine's screen (ScreenImage) inside `source`, whose origin is the screen's
    // bottom-left corner, to the texture with that corner at (destX, destY); what falls outside the
    // screen or the texture is left out. A format without alpha keeps alpha 1.
    void ReadPixels(const Rect& source, int32_t destX, int32_t destY);
    // The pixels as a baseline JPEG at the quality (1 to 100, clamped); alpha is dropped. Empty for
    // an empty texture.
    std::vector<uint8_t> EncodeToJPG(int32_t quality = 75) const;
    // The pixels as a PNG with alpha. Empty for an empty texture.
    std::vector<uint8_t> EncodeToPNG() const;

    // Replaces size and pixels with a decoded PNG or JPEG; false, the texture unchanged, on bad data.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

    // The sheet's sprites in its order; empty without one.
    const std::vector<std::shared_ptr<Sprite>>& Sprites() const { return _sprites; }
    // The sprite of that name, ignoring case, or null.
    std::shared_ptr<Sprite> FindSprite(std::string_view name) const;

    bool PartsInUse(const std::function<bool(const Object*)>& referenced) const override;

protected:
    void ReleaseData() override;

private:
    bool HasAlpha() const { return _format != TextureFormat::RGB24 && _format != TextureFormat::R8; }
    size_t PixelOffset(int32_t x, int32_t y) const {
        return (static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4;
    }
    void CheckBlock(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const;

    std::vector<uint8_t> _pixels;
    TextureFormat _format = TextureFormat::RGBA32;
    bool _mipChain = false;
    bool _linear = false;
    int32_t _applyCount = 0;
    std::vector<std::shared_ptr<Sprite>> _sprites;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    // By lower-cased name; looked up by std::string_view, so a lookup makes no key.
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> _spriteIndex;
};

}  // namespace engine
