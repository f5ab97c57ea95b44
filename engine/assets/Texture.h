#pragma once

#include <cstdint>

#include "engine/assets/Asset.h"

namespace engine {

enum class FilterMode : int32_t { Point = 0, Bilinear = 1, Trilinear = 2 };
enum class TextureWrapMode : int32_t { Repeat = 0, Clamp = 1, Mirror = 2, MirrorOnce = 3 };

// What every texture has, pictures in memory and render targets alike; graphics and materials
// show either. The sampling settings are kept for whoever reads them back: nothing samples here.
class Texture : public Asset {
public:
    int32_t Width() const { return _width; }
    int32_t Height() const { return _height; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

protected:
    Texture(int32_t width, int32_t height) : _width(width < 0 ? 0 : width), _height(height < 0 ? 0 : height) {}

    int32_t _width = 0;
    int32_t _height = 0;
};

}  // namespace engine
