#pragma once

#include <cstdint>
#include <optional>
#include <vector>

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

// Extra textures a camera would render beside its picture; flags, combined with |.
enum class DepthTextureMode : int32_t { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };
constexpr DepthTextureMode operator|(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
constexpr DepthTextureMode operator&(DepthTextureMode a, DepthTextureMode b) {
    return static_cast<DepthTextureMode>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}

// The headless camera. Camera space is right-handed and looks down -z: the world-to-camera matrix
// is diag(1, 1, -1, 1) times the inverse of the camera's position and rotation (scale ignored). The
// projections send the near plane to clip depth -1 and the far plane to 1. Both matrices are worked
// out from the camera's settings unless set, until reset; the screen mapping goes through them, so
// set matrices move it too. Screen points are in pixels from the screen's lower-left corner; the
// screen's size is the engine's screen facts.
//
// Rendering draws nothing: Render() runs the hooks of a render (RenderCallbacks, ImageEffect) and
// records it (Graphics::CameraRenders). In the frame's Render phase every enabled camera renders,
// lowest depth first.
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
    // Layers seen: bit n for layer n.
    int32_t cullingMask = -1;
    DepthTextureMode depthTextureMode = DepthTextureMode::None;
    bool allowHDR = true;
    bool allowMSAA = true;

    // Null renders to the screen.
    RenderTexture* TargetTexture() const { return _targetTexture.Get(); }
    void SetTargetTexture(RenderTexture* texture) { _targetTexture = texture; }

    // Renders one frame now, whether or not the camera is enabled. In order: the target's storage is
    // made when it has none; pre-cull and pre-render hooks on the camera's object; the render is
    // recorded (Graphics::CameraRenders) with the renderers seen; will-render hooks on each seen
    // renderer's object; the image effects, each from a temporary into the next (the last into the
    // target); post-render hooks. Current() is this camera meanwhile. A render nested more than
    // 8 deep inside other renders' hooks is refused with a console error.
    void Render();
    // How many times Render() ran.
    int32_t RenderCount() const { return _renderCount; }

    Rect PixelRect() const;
    // Width over height: set, or the pixel rect's until reset.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect.reset(); }

    Matrix4x4 WorldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& matrix) { _worldToCamera = matrix; }
    void ResetWorldToCameraMatrix() { _worldToCamera.reset(); }
    Matrix4x4 ProjectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& matrix) { _projection = matrix; }
    void ResetProjectionMatrix() { _projection.reset(); }

    Ray ScreenPointToRay(const Vector3& screenPoint) const;
    // x, y in pixels; z the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPoint) const;

    // The first enabled camera (in the order they were enabled) whose object is tagged "MainCamera".
    static Camera* Main();
    // The camera rendering now; null outside a render.
    static Camera* Current();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    // Screen pixel to normalised device x, y in -1..1 over the pixel rect.
    Vector2 ScreenToNdc(const Vector3& screen) const;
    // The world points at normalised depth -1 and 1 under a screen point.
    void Unproject(const Vector3& screenPoint, Vector3& nearPoint, Vector3& farPoint) const;

    Ref<RenderTexture> _targetTexture;
    int32_t _renderCount = 0;
    std::optional<float> _aspect;
    std::optional<Matrix4x4> _worldToCamera;
    std::optional<Matrix4x4> _projection;
};

}  // namespace engine
