/*
 * Works out a scale factor from the settings and the screen and hands it to the root canvas on the
 * same object. The setters store their value and call Handle; OnEnable also registers with
 * CanvasUpdateRegistry, whose update calls Handle again, which is how a resized screen is noticed
 * without a setter running.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

namespace {

// Screens that report no density are taken at this one.
constexpr float kFallbackDpi = 96;

}  // namespace

void CanvasScaler::SetUiScaleMode(ScaleMode mode) {
    _scaleMode = mode;
    Handle();
}

void CanvasScaler::SetScaleFactor(float factor) {
    _scaleFactor = std::max(factor, 0.01f);
    Handle();
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
    // A zero side would divide by zero; the smallest side that still scales is kept instead.
    _referenceResolution = {std::max(resolution.x, 0.00001f), std::max(resolution.y, 0.00001f)};
    Handle();
}

void CanvasScaler::SetScreenMatchMode(ScreenMatchMode mode) {
    _matchMode = mode;
    Handle();
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = Mathf::Clamp01(match);
    Handle();
}

void CanvasScaler::SetReferencePixelsPerUnit(float value) {
    _referencePixelsPerUnit = value;
    Handle();
}

float CanvasScaler::ScaleForScreen(const Vector2& screen, const Vector2& reference, ScreenMatchMode mode,
                                   float match) {
    switch (mode) {
        case ScreenMatchMode::Expand:
            // A 1600x900 screen on an 800x600 reference has ratios 2 and 1.5; the smaller leaves a
            // canvas of about 1067x600, at least the reference on both sides.
            return std::min(screen.x / reference.x, screen.y / reference.y);
        case ScreenMatchMode::Shrink:
            // The same screen takes 2 here, for a canvas of 800x450 that exceeds the reference on
            // neither side.
            return std::max(screen.x / reference.x, screen.y / reference.y);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    // Blending in log space treats doubling and halving alike.
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Ratios 2 and 0.5 with a match of 0.5 have logs 1 and -1, which blend to 0 and so to a factor
    // of 1; a plain average would give 1.25.
    return std::pow(2.0f, Mathf::LerpUnclamped(logWidth, logHeight, match));
}

float CanvasScaler::ComputeScaleFactor() const {
    switch (_scaleMode) {
        case ScaleMode::ConstantPixelSize:
            return _scaleFactor;
        case ScaleMode::ScaleWithScreenSize: {
            const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
            // A side of zero has no finite logarithm, so the blend needs both sides positive.
            if (screen.x <= 0 || screen.y <= 0) return 1;
            return ScaleForScreen(screen, _referenceResolution, _matchMode, _match);
        }
        case ScaleMode::ConstantPhysicalSize: {
            const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : kFallbackDpi;
            // A screen of 192 dpi gives 2; one that reports nothing gives 1.
            return dpi / kFallbackDpi;
        }
    }
    return 1;
}

void CanvasScaler::Handle() {
    if (!IsActive()) return;
    Canvas* canvas = GetGameObject()->GetComponent<Canvas>();
    if (!canvas || !canvas->IsRootCanvas()) return;
    canvas->SetReferencePixelsPerUnit(_referencePixelsPerUnit);
    canvas->SetScaleFactor(ComputeScaleFactor());
}

void CanvasScaler::OnEnable() {
    CanvasUpdateRegistry::Instance().RegisterScaler(this);
    Handle();
}

void CanvasScaler::OnDisable() {
    if (!Engine::Current()) return;
    CanvasUpdateRegistry::Instance().UnregisterScaler(this);
    // The registry no longer refreshes this scaler, so the last factor would otherwise stick to
    // the canvas.
    if (Canvas* canvas = GetGameObject()->GetComponent<Canvas>()) canvas->SetScaleFactor(1);
}

}  // namespace engine
