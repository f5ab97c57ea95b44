#include "engine/render/GraphicsState.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

template <class R>
void Append(std::deque<R>& records, R record) {
    if (records.size() >= Graphics::kRecordLimit) records.pop_front();
    records.push_back(std::move(record));
}

}  // namespace

GraphicsState::GraphicsState(Engine& engine) : _engine(engine) {
    _sweepHook = engine.AddFrameHook(FramePhase::Pump, [this] { pool.Sweep(_engine.FrameCount()); });
    _renderHook = engine.AddFrameHook(FramePhase::Render, [this] { RenderCameras(); });
}

GraphicsState::~GraphicsState() {
    _engine.RemoveFrameHook(_sweepHook);
    _engine.RemoveFrameHook(_renderHook);
}

GraphicsState& GraphicsState::Instance() { return Engine::Instance().Service<GraphicsState>(); }

void GraphicsState::RenderCameras() {
    const std::vector<Camera*>& enabled = Camera::AllCameras();
    std::vector<Ref<Camera>> cameras(enabled.begin(), enabled.end());
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Ref<Camera>& a, const Ref<Camera>& b) { return a->depth < b->depth; });
    for (const Ref<Camera>& camera : cameras) {
        // A camera's hooks may disable or destroy another one due later in the pass.
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
    }
}

void GraphicsState::Record(CameraRenderRecord record) { Append(cameraRenders, std::move(record)); }

void GraphicsState::Record(BlitRecord record) { Append(blits, std::move(record)); }

void Graphics::Blit(Texture* source, RenderTexture* destination, Material* material, int32_t pass) {
    if (destination) destination->Create();
    GraphicsState::Instance().Record(
        BlitRecord{Ref<Texture>(source), Ref<RenderTexture>(destination), Ref<Material>(material), pass});
}

const std::deque<CameraRenderRecord>& Graphics::CameraRenders() { return GraphicsState::Instance().cameraRenders; }

const std::deque<BlitRecord>& Graphics::Blits() { return GraphicsState::Instance().blits; }

void Graphics::ClearRecords() {
    GraphicsState& state = GraphicsState::Instance();
    state.cameraRenders.clear();
    state.blits.clear();
}

bool GL::InvertCulling() { return GraphicsState::Instance().invertCulling; }

void GL::SetInvertCulling(bool invert) { GraphicsState::Instance().invertCulling = invert; }

Matrix4x4 GL::GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture) {
    (void)renderIntoTexture;
    return projection;
}

int32_t QualitySettings::PixelLightCount() { return GraphicsState::Instance().pixelLightCount; }

void QualitySettings::SetPixelLightCount(int32_t count) {
    GraphicsState::Instance().pixelLightCount = std::max(count, 0);
}

}  // namespace engine
