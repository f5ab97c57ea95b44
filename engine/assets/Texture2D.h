#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Math.h"

namespace engine {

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
class Texture2D : public Texture {
public:
    static constexpr AssetKind kKind = AssetKind::Texture;

    // Transparent black; negative sizes count as 0.
    Texture2D(int32_t width, int32_t height);
    // Made in code and known to the engine's asset store.
    static std::shared_ptr<Texture2D> Create(int32_t width, int32_t height);
    // Null with `error` set when the bytes are not a PNG or JPEG picture.
    static std::shared_ptr<Texture2D> Decode(std::string name, std::span<const uint8_t> bytes, std::string& error);

    AssetKind Kind() const override { return kKind; }
    // Width * height * 4 bytes, bottom row first.
    const std::vector<uint8_t>& GetRawTextureData() const { return _pixels; }

    // Coordinates clamp to the edges; an empty texture reads transparent black.
    Color32 GetPixel32(int32_t x, int32_t y) const;
    Color GetPixel(int32_t x, int32_t y) const;
    // Ignored outside the texture.
    void SetPixel32(int32_t x, int32_t y, Color32 color);

    // Replaces size and pixels with a decoded PNG or JPEG; false, the texture unchanged, on bad data.
    bool LoadImage(std::span<const uint8_t> bytes, std::string* error = nullptr);

protected:
    void ReleaseData() override;

private:
    std::vector<uint8_t> _pixels;
};

}  // namespace engine
