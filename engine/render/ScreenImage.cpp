#include "engine/render/ScreenImage.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};

}  // namespace

ScreenImage::ScreenImage(Engine& engine) : _engine(engine) {}

ScreenImage& ScreenImage::Current() { return Engine::Instance().Service<ScreenImage>(); }

void ScreenImage::Fit() {
    const Facts& facts = _engine.GetFacts();
    const int32_t width = std::max(facts.screenWidth, 0);
    const int32_t height = std::max(facts.screenHeight, 0);
    if (width == _width && height == _height && !_pixels.empty()) return;
    _width = width;
    _height = height;
    _pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    for (size_t i = 3; i < _pixels.size(); i += 4) _pixels[i] = kBlack.a;
}

int32_t ScreenImage::Width() {
    Fit();
    return _width;
}

int32_t ScreenImage::Height() {
    Fit();
    return _height;
}

Color32 ScreenImage::GetPixel32(int32_t x, int32_t y) {
    Fit();
    if (x < 0 || y < 0 || x >= _width || y >= _height) return kBlack;
    const uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void ScreenImage::SetPixel32(int32_t x, int32_t y, Color32 color) {
    Fit();
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    uint8_t* p = &_pixels[(static_cast<size_t>(y) * static_cast<size_t>(_width) + static_cast<size_t>(x)) * 4];
    p[0] = color.r;
    p[1] = color.g;
    p[2] = color.b;
    p[3] = color.a;
}

void ScreenImage::Fill(Color32 color) {
    Fit();
    for (size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = color.r;
        _pixels[i + 1] = color.g;
        _pixels[i + 2] = color.b;
        _pixels[i + 3] = color.a;
    }
}

const std::vector<uint8_t>& ScreenImage::Pixels() {
    Fit();
    return _pixels;
}

}  // namespace engine
