/*
 * Draws developer figures over a running scene: an object's projected position and renderer box, a
 * numbered icon, a texture's mip levels and the texture-streaming budget. Each overlay gathers its
 * data in one callback and draws it in another, except the streaming summary, which reads and
 * draws within the GUI pass. The drawing callbacks for the projected position and the box show
 * whatever was last stored, so a missing camera or renderer leaves older values on screen. The
 * first two text overlays share fixed label rows, while the summary moves its own rectangle down
 * line by line.
 */
#include "diagnostics/Debugger/RenderOverlays.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureStreaming.h"

namespace {

using engine::Rect;
using engine::Vector4;

// Label lines of the overlays: 30-point text, one above the other.
constexpr float kLineLeft = 10;
constexpr float kLineTop = 10;
constexpr float kLineStep = 40;
constexpr float kLineWidth = 1000;

// Row 0 starts at y 10 and row 2 at 10 + 40 * 2 = 90.
Rect OverlayLine(int index) { return {kLineLeft, kLineTop + kLineStep * index, kLineWidth, kLineStep}; }

std::string Sized(const std::string& text) { return "<size=30>" + text + "</size>"; }

Vector4 Divided(const Vector4& v, float by) { return {v.x / by, v.y / by, v.z / by, v.w / by}; }

}  // namespace

void ShowBound::ReadBounds() {
    const auto* renderer = GetGameObject()->GetComponentInChildren<engine::Renderer>();
    // Without a renderer the previous box and size stay as they were.
    if (!renderer) return;
    bounds = renderer->GetBounds();
    const engine::Vector3 whole = bounds.size();
    size = std::max({whole.x, whole.y, whole.z});
}

void ShowBound::OnEnable() { ReadBounds(); }

void ShowBound::Update() {
    ReadBounds();
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // Matrices apply right to left: world to camera space first, then projection. The false asks
    // for the projection used when not rendering into a texture.
    const engine::Matrix4x4 toClip =
        engine::GL::GetGPUProjectionMatrix(camera->ProjectionMatrix(), false) * camera->WorldToCameraMatrix();
    const engine::Transform* transform = GetTransform();
    const engine::Vector3 position = transform->Position();
    clipPos = toClip * Vector4{position.x, position.y, position.z, 1};
    // All four components are divided, so (2, 1, 3, 4) becomes (0.5, 0.25, 0.75, 1). A negative w
    // flips the signs of x and y.
    ndcPos = Divided(clipPos, clipPos.w);
    // The same point reached through the object's matrix; behind the camera it keeps its side.
    clipPos2 = toClip * (transform->LocalToWorldMatrix() * Vector4{0, 0, 0, 1});
    // With x = 2 and w = -4 this gives x = 0.5, where the plain division above gives -0.5; w
    // itself ends as -1.
    ndcPos2 = Divided(clipPos2, std::fabs(clipPos2.w));
}

void ShowBound::OnGUI() {
    engine::GUI::Label(OverlayLine(0), Sized("clipPos: " + engine::ToString(clipPos)));
    engine::GUI::Label(OverlayLine(1), Sized("ndcPos: " + engine::ToString(ndcPos)));
}

void ShowBound::OnDrawGizmos() {
    engine::Gizmos::SetColor(engine::Color{0, 1, 0, 1});
    engine::Gizmos::DrawWireCube(bounds.center, bounds.size());
}

void ShowGizmosNum::OnDrawGizmos() {
    engine::Gizmos::DrawIcon(GetTransform()->Position(), std::to_string(num) + ".png");
}

void ShowMipmap::Start() {
    const auto* renderer = GetGameObject()->GetComponentInChildren<engine::Renderer>();
    const engine::Material* material = renderer ? renderer->SharedMaterial() : nullptr;
    // Looked up once, so a material or texture swapped in later is not followed. The weak
    // reference keeps the overlay from holding the texture in memory.
    if (material) _texture = material->MainTexture();
}

void ShowMipmap::OnGUI() {
    // The lock keeps the texture alive for this pass; once it has been released elsewhere, nothing
    // is drawn.
    const std::shared_ptr<engine::Texture2D> texture = _texture.lock();
    if (!texture) return;
    const std::pair<const char*, int32_t> levels[] = {
        {"desiredMipmapLevel: ", texture->desiredMipmapLevel},
        {"calculatedMipmapLevel: ", texture->calculatedMipmapLevel},
        {"loadedMipmapLevel: ", texture->loadedMipmapLevel},
        {"loadingMipmapLevel: ", texture->loadingMipmapLevel},
    };
    // The bound must match the number of entries in the table above.
    for (int i = 0; i < 4; ++i) {
        engine::GUI::Label(OverlayLine(i), Sized(levels[i].first + std::to_string(levels[i].second)));
    }
}

std::string ShowTextureStreamingSummary::HumanReadableSize(double bytes) {
    return engine::FormatFixed(bytes / 1048576.0, 1) + "M";
}

void ShowTextureStreamingSummary::Line(const std::string& text) {
    // A long line wraps onto a second row, so the next one starts lower.
    const float step = text.size() > 60 ? 60.0f : 30.0f;
    _textRect.height = step;
    engine::GUI::Label(_textRect, text, _labelStyle);
    // Moves by the same step that was used as height: a 61-byte line at y 20 puts the next one at
    // y 80, a 60-byte line at y 50.
    _textRect.y += step;
}

void ShowTextureStreamingSummary::OnGUI() {
    if (!_styled) {
        // A copy, so the larger font does not change the skin's own label.
        _labelStyle = engine::GUI::skin().label;
        _labelStyle.fontSize = 26;
        _styled = true;
    }
    // Reset on each pass, because Line moves it; otherwise the text would creep down the screen.
    _textRect = Rect{X, Y, 800, 30};
    const engine::TextureStreaming& streaming = engine::TextureStreaming::Current();
    if (!engine::SystemInfo::SupportsMipStreaming()) Line("Texture streaming unsupported");
    // The first matching reason wins. Stopping on a zero budget or zero total also protects the
    // divisions below, which use both as divisors.
    const char* stop = !streaming.active                   ? "Texture streaming disabled"
                       : streaming.memoryBudgetMB == 0     ? "No texture streaming budget"
                       : streaming.totalTextureMemory == 0 ? "No texture memory needed"
                                                           : nullptr;
    if (stop) {
        Line(stop);
        return;
    }

    // A high-water mark that only rises; passes stopped above do not feed it.
    HighestDesiredTextureMemory = std::max(HighestDesiredTextureMemory, streaming.desiredTextureMemory);
    // In double: the differences below may go negative.
    const auto desired = static_cast<double>(streaming.desiredTextureMemory);
    const auto highest = static_cast<double>(HighestDesiredTextureMemory);
    const auto total = static_cast<double>(streaming.totalTextureMemory);
    const double budget = static_cast<double>(streaming.memoryBudgetMB) * 1048576.0;

    const double utilisation = desired * 100 / budget;
    Line("Memory budget utilisation " + engine::FormatFixed(utilisation, 1) + "% of " + HumanReadableSize(budget) +
         " texture budget");
    // Judged by the peak, not the present demand. With a total of 1000M, a peak of 400M and a
    // budget of 512M, the saving is 600.0M at 40.0% of the original.
    if (highest > budget) {
        Line("Memory exceeds budget by " + HumanReadableSize(highest - budget));
    } else {
        Line("Memory saving at least " + HumanReadableSize(total - highest) + " with streaming enabled ( at " +
             engine::FormatFixed(highest * 100 / total, 1) + "% of original " + HumanReadableSize(total) +
             ") - ignoring caching");
    }
    // Judged by present demand: 200M of a 512M budget is 39.1%, below the default 80, so a smaller
    // budget is advised. From the threshold up to 100% neither line appears.
    if (utilisation < MemoryBudgetPercentThreshold) {
        Line("Reduce the Memory Budget closer to " + HumanReadableSize(desired));
    } else if (budget < desired) {
        Line("Raise Memory Budget above " + HumanReadableSize(desired));
    }
    // With 600M of 1000M not streaming the share is 40%, which falls below the default threshold
    // of 50.
    const double streamingShare = (total - static_cast<double>(streaming.nonStreamingTextureMemory)) * 100 / total;
    if (streamingShare < TextureStreamingPercentThreshold) {
        Line("Mark more textures streaming to improve savings (" + engine::FormatFixed(streamingShare, 1) +
             "% texture memory marked as streaming)");
    }
    if (!streaming.discardUnusedMips) {
        Line("Turn on the discard of unused streaming mips before analysing, so that cached mips do not count");
    }
}
