/*
 * Keeps a picture in memory that stands for the screen, sized from the engine's screen facts.
 * Every access except construction and lookup first calls Fit, so a changed screen size is noticed
 * at the next use and not when it happens.
 */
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
    // A change from 800 x 600 to 1024 x 768 replaces the image, and what was drawn before is lost.
    if (_image && _image->Width() == width && _image->Height() == height) return;
    // Never given to the asset store: the screen is no asset.
    _image = std::make_unique<Texture2D>(width, height);
    // Fill calls Fit again; that call returns early because the new image is already in place.
    Fill(kBlack);
}

int32_t ScreenImage::Width() {
    Fit();
    return _image->Width();
}

int32_t ScreenImage::Height() {
    Fit();
    return _image->Height();
}

Color32 ScreenImage::GetPixel32(int32_t x, int32_t y) {
    Fit();
    if (x < 0 || y < 0 || x >= _image->Width() || y >= _image->Height()) return kBlack;
    return _image->GetPixel32(x, y);
}

void ScreenImage::SetPixel32(int32_t x, int32_t y, Color32 color) {
    Fit();
    _image->SetPixel32(x, y, color);
}

void ScreenImage::Fill(Color32 color) {
    Fit();
    for (int32_t y = 0; y < _image->Height(); ++y) {
        for (int32_t x = 0; x < _image->Width(); ++x) _image->SetPixel32(x, y, color);
    }
}

const std::vector<uint8_t>& ScreenImage::Pixels() {
    Fit();
    return _image->GetRawTextureData();
}

}  // namespace engine
