#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// The headless camera: it renders nothing, but maps between the screen and the world the way a
// camera looking down its transform's forward axis does. Screen points are in pixels from the
// screen's lower-left corner; the screen's size is the engine's screen facts.
class Camera : public Component {
public:
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    float fieldOfView = 60;      // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // the viewport, as fractions of the screen
    float depth = 0;

    Rect PixelRect() const;
    float Aspect() const;

    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // x, y in pixels; z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;
};

}  // namespace engine
