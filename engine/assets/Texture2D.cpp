#include "engine/assets/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/assets/BundleFormat.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/SpriteSheet.h"
#include "engine/core/Console.h"
#include "engine/ui/Sprite.h"

namespace engine {

Texture2D::Texture2D(int32_t width, int32_t height)
    : Texture(width, height), _pixels(static_cast<size_t>(_width) * static_cast<size_t>(_height) * 4, 0) {}

Texture2D::Texture2D(int32_t width, int32_t height, TextureFormat format, bool mipChain) : Texture2D(width, height) {
    _format = format;
    _mipChain = mipChain;
}

std::shared_ptr<Texture2D> Texture2D::Create(int32_t width, int32_t height) {
    return MakeAsset<Texture2D>(width, height);
}

std::shared_ptr<Texture2D> Texture2D::Create(int32_t width, int32_t height, TextureFormat format, bool mipChain) {
    if (width <= 0 || height <= 0) {
        Console::Error("Texture2D: cannot be made with a size of " + std::to_string(width) + " x " +
                       std::to_string(height));
        return nullptr;
    }
    return MakeAsset<Texture2D>(width, height, format, mipChain);
}

Texture2D::~Texture2D() = default;

void Texture2D::SetPixel(int32_t x, int32_t y, const Color& color) {
    const auto channel = [](float v) { return static_cast<uint8_t>(std::nearbyint(Mathf::Clamp01(v) * 255.0f)); };
    const bool hasAlpha = _format != TextureFormat::RGB24 && _format != TextureFormat::R8;
    SetPixel32(x, y,
               {channel(color.r), channel(color.g), channel(color.b), hasAlpha ? channel(color.a) : uint8_t{255}});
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
            texture->_spriteIndex.emplace(ToLowerAscii(record.name), texture->_sprites.size());
            texture->_sprites.push_back(std::shared_ptr<Sprite>(new Sprite(*texture, record)));
        }
    }
    texture->SetName(std::move(name));
    TrackAsset(texture);
    return texture;
}

std::shared_ptr<Sprite> Texture2D::FindSprite(std::string_view name) const {
    if (_spriteIndex.empty()) return nullptr;
    std::string scratch;
    const auto it = _spriteIndex.find(LowerAsciiView(name, scratch));
    return it == _spriteIndex.end() ? nullptr : _sprites[it->second];
}

bool Texture2D::PartsInUse(const std::function<bool(const Object*)>& referenced) const {
    for (const std::shared_ptr<Sprite>& sprite : _sprites) {
        if (sprite.use_count() > 1 || referenced(sprite.get())) return true;
    }
    return false;
}

Color32 Texture2D::GetPixel32(int32_t x, int32_t y) const {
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

void Texture2D::SetPixel32(int32_t x, int32_t y, Color32 color) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

bool Texture2D::LoadImage(std::span<const uint8_t> bytes, std::string* error) {
    DecodedImage image;
    std::string reason;
    if (!DecodeImage(bytes, image, reason)) {
        if (error) *error = std::move(reason);
        return false;
    }
    const size_t stride = static_cast<size_t>(image.width) * 4;
    std::vector<uint8_t> pixels(image.rgba.size());
    for (size_t row = 0; row < static_cast<size_t>(image.height); ++row) {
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
    std::vector<uint8_t>().swap(_pixels);
    std::vector<std::shared_ptr<Sprite>> sprites;
    sprites.swap(_sprites);
    _spriteIndex.clear();
    for (const std::shared_ptr<Sprite>& sprite : sprites) sprite->DestroyNow();
}

}  // namespace engine
