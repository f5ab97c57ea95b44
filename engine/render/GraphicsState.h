#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/PropertySheet.h"
#include "engine/render/RenderTexturePool.h"

namespace engine {

class Engine;

// The running engine's device state: global shader values, the temporary texture pool, the
// low-level switches and the records of what was drawn. At the start of each frame it sweeps the
// pool; in the Render phase it renders every enabled camera, lowest depth first (equal depths in the
// order they were enabled).
class GraphicsState {
public:
    explicit GraphicsState(Engine& engine);
    ~GraphicsState();
    GraphicsState(const GraphicsState&) = delete;
    GraphicsState& operator=(const GraphicsState&) = delete;

    static GraphicsState& Instance();

    void RenderCameras();
    void Record(CameraRenderRecord record);
    void Record(BlitRecord record);

    PropertySheet globals;
    std::unordered_map<int32_t, int32_t> globalWrites;
    RenderTexturePool pool;
    bool invertCulling = false;
    int32_t pixelLightCount = 4;
    QualityState quality;
    std::vector<LightmapData> lightmaps;
    // Camera renders under way, outermost first counted; renders deeper than kMaxNesting are refused.
    static constexpr int32_t kMaxNesting = 8;
    int32_t renderNesting = 0;
    std::deque<CameraRenderRecord> cameraRenders;
    std::deque<BlitRecord> blits;

private:
    Engine& _engine;
    int32_t _sweepHook = 0;
    int32_t _renderHook = 0;
};

}  // namespace engine
