#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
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

enum class ShadowmaskMode : int32_t { Shadowmask = 0, DistanceShadowmask = 1 };
enum class ShadowQuality : int32_t { Disable = 0, HardOnly = 1, All = 2 };
enum class ShadowProjection : int32_t { CloseFit = 0, StableFit = 1 };
const char* ToString(ShadowmaskMode mode);
const char* ToString(ShadowQuality quality);
const char* ToString(ShadowProjection projection);

// The running engine's quality levels and shadow settings. Nothing here is drawn, so a level
// change moves only the level: the shadow settings stay as set.
struct QualityState {
    std::vector<std::string> names{"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
    int32_t level = 3;
    ShadowmaskMode shadowmaskMode = ShadowmaskMode::DistanceShadowmask;
    ShadowQuality shadows = ShadowQuality::All;
    ShadowProjection shadowProjection = ShadowProjection::StableFit;
    float shadowDistance = 150;
    int32_t shadowCascades = 4;
};

class QualitySettings {
public:
    // Lights drawn per pixel; 4 until set, never below 0.
    static int32_t PixelLightCount();
    static void SetPixelLightCount(int32_t count);

    static const std::vector<std::string>& names();
    static int32_t GetQualityLevel();
    // Clamped to the levels there are.
    static void SetQualityLevel(int32_t level);
    // One level up or down; nothing past the ends.
    static void IncreaseLevel();
    static void DecreaseLevel();
    // Every setting, to read or set.
    static QualityState& State();
};

class Texture2D;

// A baked light-map: its colour and its direction texture (either may be missing).
struct LightmapData {
    std::shared_ptr<Texture2D> lightmapColor;
    std::shared_ptr<Texture2D> lightmapDir;
};

// The running engine's light-maps, empty until a scene sets them.
class LightmapSettings {
public:
    static std::vector<LightmapData>& lightmaps();
};

}  // namespace engine
