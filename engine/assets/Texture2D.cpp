/*
 * Keeps a picture as RGBA8 bytes, bottom row first, and moves pixels between that buffer and
 * colours, the screen and encoded image files. Decode fills a texture through LoadImage, cuts its
 * sprites with ParseSpriteSheet and only then hands it to the asset store. The buffer's length
 * must stay width * height * 4, since the accessors index it from the size alone; LoadImage and
 * ReleaseData therefore change size and pixels together.
 */
#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/core/Console.h"
#include "engine/render/ScreenImage.h"
#include "engine/ui/Sprite.h"

namespace engine {

// Blocks of colours are copied as the texture's bytes.
static_assert(sizeof(Color32) == 4 && alignof(Color32) == 1);

// The buffer is sized from the base class's members, not the arguments, because the base has
// already turned negative sizes into 0.
Texture2D::Texture2D(int32_t width, int32_t height)
    : Texture(width, height), _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain, bool linear)
    : Texture2D(width, height) {
    _format = format;
    _mipChain = mipChain;
    _linear = linear;
}

std::shared_ptr<Texture2D> Texture2D::Create(int32_t width, int32_t height) {
    return MakeAsset<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::Create(int32_t width, int32_t height, TextureFormat format, bool mipChain,
                                             bool linear) {
    // Refused before construction, as the constructor would quietly turn a negative size into an
    // empty texture.
    if (width <= 0 || height <= 0) {
        Console::Error("Texture2D: cannot be made with a size of " + std::to_string(width) + " x " +
                       std::to_string(height));
        return nullptr;
    }
    return MakeAsset<Texture2D>(width, height, format, mipChain, linear);
}

Texture2D::~Texture2D() = default;

void Texture2D::SetPixel(int32_t x, int32_t y, const Color& color) {
    // For example 0.5 gives 127.5, which rounds to the even 128 in the default rounding mode.
    const auto channel = [](float v) { return static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(v) * 255.0f)); };
    SetPixel32(x, y, {channel(color.r), channel(color.g), channel(color.b), channel(color.a)});
}

void Texture2D::Apply(bool updateMipmaps, bool makeNoLongerReadable) {
    (void)updateMipmaps;
    (void)makeNoLongerReadable;
    ++_applyCount;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string name, std::span<const uint8_t> bytes, std::string& error) {
    return Decode(std::move(name), bytes, {}, error);
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string name, std::span<const uint8_t> bytes,
                                             std::span<const uint8_t> sheet, std::string& error) {
    // Starts empty because LoadImage sets the size, which the sheet is then checked against. The
    // texture is tracked only at the end, so a bad picture or sheet drops it before the asset
    // store hears of it.
    auto texture = std::make_shared<Texture2D>(0, 0);
    if (!texture->LoadImage(bytes, &error)) return nullptr;
    if (!sheet.empty()) {
        std::vector<SpriteRecord> records;
        const std::string_view text(reinterpret_cast<const char*>(sheet.data()), sheet.size());
        if (!ParseSpriteSheet(text, texture->Width(), texture->Height(), records, error)) {
            error = "bad sprite sheet: " + error;
            return nullptr;
        }
        texture->_sprites.reserve(records.size());
        for (const SpriteRecord& record : records) {
            // The size before the push is the position the sprite is about to take. The parser has
            // refused names that match when lower-cased, so emplace finds no earlier entry.
            texture->_spriteIndex.emplace(ToLowerAscii(record.name), texture->_sprites.size());
            texture->_sprites.push_back(std::shared_ptr<Sprite>(new Sprite(*texture, record)));
        }
    }
    texture->SetName(std::move(name));
    TrackAsset(texture);
    return texture;
}

std::shared_ptr<Sprite> Texture2D::FindSprite(std::string_view name) const {
    // The index stores positions in `_sprites`, so both must change together: Decode fills them
    // and ReleaseData empties them.
    if (_spriteIndex.empty()) return nullptr;
    std::string scratch;
    const auto it = _spriteIndex.find(LowerAsciiView(name, scratch));
    return it == _spriteIndex.end() ? nullptr : _sprites[it->second];
}

bool Texture2D::PartsInUse(const std::function<bool(const Object*)>& referenced) const {
    for (const std::shared_ptr<Sprite>& sprite : _sprites) {
        // `_sprites` itself holds one reference, so a count above 1 means someone else holds the
        // sprite. The loop must bind by reference: a copy would raise each count to 2 and make
        // every sprite look used.
        if (sprite.use_count() > 1 || referenced(sprite.get())) return true;
    }
    return false;
}

Color32 Texture2D::GetPixel32(int32_t x, int32_t y) const {
    // Without this the clamps below would get an upper bound of -1, under their lower bound, which
    // std::clamp does not allow.
    if (_width == 0 || _height == 0) return {};
    x = std::clamp(x, 0, _width - 1);
    y = std::clamp(y, 0, _height - 1);
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

Color Texture2D::GetPixel(int32_t x, int32_t y) const {
    const Color32 c = GetPixel32(x, y);
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

// Unlike GetPixel32, which clamps, a write outside the texture is dropped so it cannot smear onto
// the edge pixels.
void Texture2D::SetPixel32(int32_t x, int32_t y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = HasAlpha() ? color.a : uint8_t{255};
}

// The block calls run this before touching memory, and their row offsets rely on it. A block may
// end exactly at the edge: on a width of 8, x 6 with width 2 passes and width 3 throws.
void Texture2D::CheckBlock(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const {
    // In 64 bits, so a huge block cannot wrap into range.
    const auto end = [](int32_t at, int32_t extent) { return static_cast<int64_t>(at) + extent; };
    if (x < 0 || y < 0 || blockWidth < 0 || blockHeight < 0 || end(x, blockWidth) > _width ||
        end(y, blockHeight) > _height) {
        throw std::out_of_range("Texture2D: the block " + std::to_string(blockWidth) + " x " +
                                std::to_string(blockHeight) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") is outside the texture of " + std::to_string(_width) + " x " +
                                std::to_string(_height));
    }
}

std::vector<Color32> Texture2D::GetPixels32() const { return GetPixels32(0, 0, _width, _height); }

std::vector<Color32> Texture2D::GetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight) const {
    CheckBlock(x, y, blockWidth, blockHeight);
    std::vector<Color32> out(static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight));
    // Copied row by row because rows lie the texture's width apart in `_pixels` but the block's
    // width apart in `out`.
    for (int32_t row = 0; row < blockHeight; ++row) {
        std::memcpy(&out[static_cast<size_t>(row) * static_cast<size_t>(blockWidth)], &_pixels[PixelOffset(x, y + row)],
                    static_cast<size_t>(blockWidth) * 4);
    }
    return out;
}

void Texture2D::SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                            std::span<const Color32> colors) {
    CheckBlock(x, y, blockWidth, blockHeight);
    const size_t count = static_cast<size_t>(blockWidth) * static_cast<size_t>(blockHeight);
    // Tested before the first row is written, so a throw leaves the pixels as they were. Colours
    // beyond the block are ignored.
    if (colors.size() < count) {
        throw std::out_of_range("Texture2D: " + std::to_string(colors.size()) + " colours for a block of " +
                                std::to_string(count) + " pixels");
    }
    for (int32_t row = 0; row < blockHeight; ++row) {
        uint8_t* out = &_pixels[PixelOffset(x, y + row)];
        std::memcpy(out, &colors[static_cast<size_t>(row) * static_cast<size_t>(blockWidth)],
                    static_cast<size_t>(blockWidth) * 4);
        if (!HasAlpha()) {
            // Alpha is the fourth byte of each pixel, hence 3, 7, 11 and so on.
            for (size_t i = 3; i < static_cast<size_t>(blockWidth) * 4; i += 4) out[i] = 255;
        }
    }
}

void Texture2D::ReadPixels(const Rect& source, int32_t destX, int32_t destY) {
    ScreenImage& screen = ScreenImage::Current();
    const int32_t screenWidth = screen.Width(), screenHeight = screen.Height();
    const std::vector<uint8_t>& from = screen.Pixels();
    // The source clipped to the screen, then the destination clipped to the texture.
    int32_t x0 = static_cast<int32_t>(source.x), y0 = static_cast<int32_t>(source.y);
    int32_t x1 = x0 + static_cast<int32_t>(source.width), y1 = y0 + static_cast<int32_t>(source.height);
    // One axis: [lo, hi) on the screen of `extent`, copied to `dest` on the texture of `size`.
    const auto clip = [](int32_t& lo, int32_t& hi, int32_t& dest, int32_t extent, int32_t size) {
        // Each cut at the low end moves the other side by the same amount, so pixels keep their
        // alignment. With lo -10, hi 40, dest 0, a screen of 1920 and a texture of 32, dest
        // becomes 10, lo 0 and hi min(40, 1920, 22) = 22: screen columns 0 to 21 land on 10 to 31.
        if (lo < 0) {
            dest -= lo;
            lo = 0;
        }
        if (dest < 0) {
            lo -= dest;
            dest = 0;
        }
        hi = std::min({hi, extent, lo + (size - dest)});
    };
    clip(x0, x1, destX, screenWidth, _width);
    clip(y0, y1, destY, screenHeight, _height);
    // A source wholly outside either image leaves an empty or reversed range, and must stop here
    // before `count` is taken from it.
    if (x1 <= x0 || y1 <= y0) return;
    const bool hasAlpha = HasAlpha();
    const size_t count = static_cast<size_t>(x1 - x0);
    // Takes the row width as an argument because the screen and the texture have different ones.
    const auto at = [](int32_t x, int32_t y, int32_t width) {
        return (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    };
    for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* in = &from[at(x0, y, screenWidth)];
        uint8_t* out = &_pixels[at(destX, destY + y - y0, _width)];
        std::memcpy(out, in, count * 4);
        if (!hasAlpha) {
            for (size_t i = 3; i < count * 4; i += 4) out[i] = 255;
        }
    }
}

std::vector<uint8_t> Texture2D::EncodeToJPG(int32_t quality) const {
    JpegOptions options;
    options.quality = quality;
    // Tells the encoder how the rows are stored, so that the file comes out upright.
    options.bottomRowFirst = true;
    return EncodeJpeg(_width, _height, _pixels, options);
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    return EncodePng(_width, _height, _pixels, /*bottomRowFirst=*/true);
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
    // Decoding goes into locals, and the members change only after it has succeeded.
    DecodedImage image;
    std::string reason;
    if (!DecodeImage(bytes, image, reason)) {
        if (error) *error = std::move(reason);
        return false;
    }
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> pixels(image.rgba.size());
    for (size_t row = 0; row < static_cast<size_t>(image.height); ++row) {
        // Files decode top row first, so the rows are reversed: with a height of 3, row 0 is taken
        // from row 2.
        std::memcpy(&pixels[row * stride], &image.rgba[(static_cast<size_t>(image.height) - 1 - row) * stride], stride);
    }
    _width = image.width;
    _height = image.height;
    _pixels = std::move(pixels);
    return true;
}

void Texture2D::ReleaseData() {
    _width = 0;
    _height = 0;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint8_t>().swap(_pixels);
    std::vector<std::shared_ptr<Sprite>> sprites;
    // The sprites move to a local list first, so by the time DestroyNow runs the texture already
    // shows no size, pixels or sprites, and the list being walked cannot change through it.
    sprites.swap(_sprites);
    _spriteIndex.clear();
    for (const std::shared_ptr<Sprite>& sprite : sprites) sprite->DestroyNow();
}

}  // namespace engine
