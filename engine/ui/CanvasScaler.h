#pragma once

#include "engine/core/Math.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sets the scale factor of the root canvas on its object from the engine's screen size, in the UI
// rebuild phase of every frame and at once when a setting changes.
class CanvasScaler : public UIBehaviour {
public:
    enum class ScaleMode : int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
    enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

    ScaleMode UiScaleMode() const { return _scaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    // The factor of ConstantPixelSize.
    float ScaleFactor() const { return _scaleFactor; }
    void SetScaleFactor(float factor);
    const Vector2& ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const Vector2& resolution);
    ScreenMatchMode GetScreenMatchMode() const { return _matchMode; }
    void SetScreenMatchMode(ScreenMatchMode mode);
    // 0 matches the width, 1 the height, between them a blend in log space.
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
    void SetReferencePixelsPerUnit(float value);

    // The factor ScaleWithScreenSize gives for a screen.
    static float ScaleForScreen(const Vector2& screen, const Vector2& reference, ScreenMatchMode mode, float match);
    // The factor for the current screen and settings.
    float ComputeScaleFactor() const;
    void Handle();

    void OnEnable() override;
    void OnDisable() override;

private:
    ScaleMode _scaleMode = ScaleMode::ConstantPixelSize;
    float _scaleFactor = 1;
    Vector2 _referenceResolution{800, 600};
    ScreenMatchMode _matchMode = ScreenMatchMode::MatchWidthOrHeight;
    float _match = 0;
    float _referencePixelsPerUnit = 100;
};

}  // namespace engine
