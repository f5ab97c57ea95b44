#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClearFlags : int32_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

// The headless camera: it renders nothing, but maps between the screen and the world the way a
// camera looking down its transform's forward axis does. Screen points are in pixels from the
// screen's lower-left corner; the screen's size is the engine's screen facts. What it would draw
// into, and with which clearing, is kept; each Render() call is counted.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // the viewport, as fractions of the screen
    float depth = 0;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    // The colour a SolidColor clear fills the target with.
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.019607844f};

    // Null renders to the screen.
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // Renders one frame now, whether or not the camera is enabled; a target texture whose storage
    // is not made yet gets it first, as a render into it would.
    void Render();
    // How many times Render() ran.
    int32_t RenderCount() const { return _renderCount; }

    Rect PixelRect() const;
    float Aspect() const;

    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // x, y in pixels; z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

private:
    Ref<RenderTexture> _targetTexture;
    int32_t _renderCount = 0;
};

}  // namespace engine
