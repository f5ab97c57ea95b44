/*
 * Aims a camera along a light at a moving target and publishes what it sees to shaders as a global
 * texture with a matching matrix. Update places the camera, and the post-render step draws the
 * view once more and then sets both globals. The camera is looked up on enable, so the other steps
 * have nothing to draw with before that.
 */
#include "effects/Scene/ShadowProjector.h"

#include "engine/assets/Shader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"

namespace Plugins::Scripts::Scene {

namespace {

// Clears a flag however the render it guards ends.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : _flag(flag) { _flag = true; }
    ~FlagScope() { _flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& _flag;
};

}  // namespace

const int32_t ShadowProjector::_Project_RT = engine::Shader::PropertyToID("_Project_RT");
const int32_t ShadowProjector::_Project_VP = engine::Shader::PropertyToID("_Project_VP");

void ShadowProjector::SetupParam(engine::Transform* inputTarget, engine::Transform* inputLightTran) {
    target = inputTarget;
    light = inputLightTran;
}

void ShadowProjector::UpdateTargetSize(float size, float camDisRate) {
    if (engine::Camera* camera = cam.Get()) camera->orthographicSize = size;
    dis = size * camDisRate;
}

void ShadowProjector::OnEnable() { cam = GetGameObject()->GetComponent<engine::Camera>(); }

void ShadowProjector::Update() {
    const engine::Transform* followed = target.Get();
    const engine::Transform* lit = light.Get();
    if (!followed || !lit) return;
    engine::Transform* self = GetTransform();
    engine::Vector3 forward = self->Forward();
    forward.y = 0;
    forward = forward.Magnitude() > 1e-5f ? forward / forward.Magnitude() : engine::Vector3::Zero();
    const engine::Vector3 centre = followed->Position() + forward * dis;
    // The same forward offset is in both points, so the view direction is exactly the light's.
    // With the target at the origin, dis 2, forward (0,0,1) and light forward (0,-0.6,0.8), the
    // camera sits at (0,3.6,-2.8), looks at (0,0,2), and the difference is six times the light's
    // forward.
    self->SetPosition(followed->Position() - lit->Forward() * 6 + forward * dis);
    self->LookAt(centre);
}

void ShadowProjector::OnPostRender() {
    engine::Camera* camera = cam.Get();
    if (_rendering || !camera) return;
    // rtSize is read only while no texture is held, so a new size takes effect after the next
    // release.
    if (!renderTexture) {
        renderTexture = engine::RenderTexture::GetTemporary(rtSize, rtSize, 0, engine::RenderTextureFormat::R8);
        if (!renderTexture) return;
    }
    camera->SetTargetTexture(renderTexture);
    {
        const FlagScope scope(_rendering);
        camera->Render();
    }
    engine::Shader::SetGlobalTexture(_Project_RT, renderTexture);
    engine::Shader::SetGlobalMatrix(_Project_VP, engine::GL::GetGPUProjectionMatrix(camera->ProjectionMatrix(), true) *
                                                     camera->WorldToCameraMatrix());
}

void ShadowProjector::ReleaseTarget() {
    // The camera lets go of the texture before it is given back, so it cannot draw into one that
    // has a new owner. Clearing the pointer makes a second call, destroy after disable, harmless.
    if (engine::Camera* camera = cam.Get()) camera->SetTargetTexture(nullptr);
    if (renderTexture) engine::RenderTexture::ReleaseTemporary(renderTexture);
    renderTexture = nullptr;
}

void ShadowProjector::OnDisable() { ReleaseTarget(); }

void ShadowProjector::OnDestroy() { ReleaseTarget(); }

}  // namespace Plugins::Scripts::Scene
