/*
 * Keeps the running engine's device state and implements the static Graphics, GL, QualitySettings
 * and LightmapSettings calls on top of it. Those classes hold no state themselves: what they read
 * or change lives in the one GraphicsState service. Two frame hooks drive the rest, one sweeping
 * the texture pool and one rendering the enabled cameras. The Record overloads add renders and
 * blits to two bounded queues.
 */
#include "engine/render/GraphicsState.h"

#include <algorithm>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"

namespace engine {

namespace {

template <class R>
void Append(std::deque<R>& records, R record) {
    // Makes room before adding, so a queue never grows past the limit: with 1024 records held, the
    // next one pushes out the oldest.
    if (records.size() >= Graphics::kRecordLimit) records.pop_front();
    records.push_back(std::move(record));
}

}  // namespace

GraphicsState::GraphicsState(Engine& engine) : _engine(engine) {
    // Both hooks capture this, so their ids are kept for the destructor to remove them.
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
    // Works on a copy, since a camera's hooks may enable or disable cameras and so change the list
    // during the walk.
    std::vector<Ref<Camera>> cameras(enabled.begin(), enabled.end());
    // The sort must be stable to keep cameras of equal depth in list order: A at depth 1, B at 0
    // and C at 0 render as B, C, A.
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

const std::vector<std::string>& QualitySettings::names() { return State().names; }
int32_t QualitySettings::GetQualityLevel() { return State().level; }

void QualitySettings::SetQualityLevel(int32_t level) {
    QualityState& state = State();
    // State() lets callers edit the names, so the list can be empty. The upper bound would then be
    // -1, below the lower bound 0, and std::clamp is undefined for that.
    if (state.names.empty()) return;
    // With the six default names, 9 becomes 5 and -2 becomes 0. IncreaseLevel and DecreaseLevel
    // rely on this clamp to stop at the ends.
    state.level = std::clamp(level, 0, static_cast<int32_t>(state.names.size()) - 1);
}

void QualitySettings::IncreaseLevel() { SetQualityLevel(GetQualityLevel() + 1); }
void QualitySettings::DecreaseLevel() { SetQualityLevel(GetQualityLevel() - 1); }
QualityState& QualitySettings::State() { return GraphicsState::Instance().quality; }

std::vector<LightmapData>& LightmapSettings::lightmaps() { return GraphicsState::Instance().lightmaps; }

const char* ToString(ShadowmaskMode mode) {
    return mode == ShadowmaskMode::Shadowmask ? "Shadowmask" : "DistanceShadowmask";
}

const char* ToString(ShadowQuality quality) {
    switch (quality) {
        case ShadowQuality::Disable:
            return "Disable";
        case ShadowQuality::HardOnly:
            return "HardOnly";
        case ShadowQuality::All:
            // Leaves the switch so that All and a value outside the enum share the final return,
            // and every path yields a string.
            break;
    }
    return "All";
}

const char* ToString(ShadowProjection projection) {
    return projection == ShadowProjection::CloseFit ? "CloseFit" : "StableFit";
}

}  // namespace engine
