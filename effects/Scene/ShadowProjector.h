#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderCallbacks.h"
#include "engine/render/RenderTexture.h"

namespace Plugins::Scripts::Scene {

// A camera that follows a target along the light and, after each of its renders, renders the target
// again into a single-channel temporary texture the receiving shaders project with the published
// view-projection. The texture is taken on the first render and given back when disabled.
class ShadowProjector : public engine::Component, public engine::RenderCallbacks {
public:
    static const int32_t _Project_RT;
    static const int32_t _Project_VP;

    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> light;
    // How far ahead of the target, along the camera's flattened forward, the view is centred.
    float dis = 0;
    int32_t rtSize = 512;
    // Kept for templates; no blur is drawn.
    float blurSize = 2;

    void SetupParam(engine::Transform* inputTarget, engine::Transform* inputLightTran);
    void UpdateTargetSize(float size, float camDisRate);

    void OnEnable() override;
    void Update() override;
    void OnPostRender() override;
    void OnDisable() override;
    void OnDestroy() override;

    engine::Camera* Cam() const { return cam.Get(); }
    engine::RenderTexture* RenderTarget() const { return renderTexture; }

private:
    void ReleaseTarget();

    engine::Ref<engine::Camera> cam;
    engine::RenderTexture* renderTexture = nullptr;
    // Set while the camera renders into the texture, so that render's own post-render does not start another.
    bool _rendering = false;
};

}  // namespace Plugins::Scripts::Scene
