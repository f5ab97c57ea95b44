#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Texture2D.h"

namespace engine {

class Engine;

// What the headless screen shows: RGBA8 pixels of the screen's size, row 0 at the bottom as the
// engine's textures are laid out. Nothing renders into it, so it stays opaque black until code (a
// test) paints it; a change of the screen's size starts it black again. One per engine.
class ScreenImage {
public:
    explicit ScreenImage(Engine& engine);
    // The running engine's.
    static ScreenImage& Current();

    int32_t Width();
    int32_t Height();
    // Black outside the screen.
    Color32 GetPixel32(int32_t x, int32_t y);
    // Ignored outside the screen.
    void SetPixel32(int32_t x, int32_t y, Color32 color);
    void Fill(Color32 color);
    // Width * height * 4 bytes, bottom row first.
    const std::vector<uint8_t>& Pixels();

private:
    void Fit();

    Engine& _engine;
    std::unique_ptr<Texture2D> _image;
};

}  // namespace engine
