#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class Camera;
class Material;
class Renderer;
class RenderTexture;
class Texture;

// One camera render as the headless device saw it.
struct CameraRenderRecord {
    Ref<Camera> camera;
    Ref<RenderTexture> target;  // null: the screen
    Matrix4x4 worldToCamera;
    Matrix4x4 projection;
    bool invertCulling = false;
    int32_t pixelLightCount = 0;
    // 1 for a render of its own, more for a render made from inside another's hooks.
    int32_t nesting = 1;
    // Enabled renderers on active objects whose layer is in the culling mask, in the order they were enabled.
    std::vector<Ref<Renderer>> renderers;
};

struct BlitRecord {
    Ref<Texture> source;
    Ref<RenderTexture> destination;  // null: the screen
    Ref<Material> material;
    int32_t pass = -1;
};

// Drawing as the headless device records it: nothing is drawn; renders and copies are kept, the
// newest kRecordLimit of each, for code and tests to read back.
class Graphics {
public:
    static constexpr size_t kRecordLimit = 1024;

    // Copies `source` into `destination` through the material's pass (every pass for -1), making the
    // destination's storage when it has none.
    static void Blit(Texture* source, RenderTexture* destination, Material* material = nullptr, int32_t pass = -1);

    static const std::deque<CameraRenderRecord>& CameraRenders();
    static const std::deque<BlitRecord>& Blits();
    static void ClearRecords();
};

// The device's low-level switches.
class GL {
public:
    // Draw back faces instead of front ones, as a mirrored view needs.
    static bool InvertCulling();
    static void SetInvertCulling(bool invert);
    // The projection as the device takes it; the headless device takes it as it is.
    static Matrix4x4 GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture);
};

class QualitySettings {
public:
    // Lights drawn per pixel; 4 until set, never below 0.
    static int32_t PixelLightCount();
    static void SetPixelLightCount(int32_t count);
};

}  // namespace engine
