/*
 * Copies the fields of scene components into global shader values. The components do not call each
 * other; what they share is the engine's global shader state. Most write again on every Update, so
 * a changed field shows by the next frame, while the shockwave control compares with its cached
 * values first.
 */
#include "effects/Scene/GlobalRenderControls.h"

#include "engine/assets/Shader.h"
#include "engine/core/Transform.h"

using engine::Shader;
using engine::Vector4;

namespace {

// These ids, like the static members below, are looked up during static initialisation, so
// PropertyToID is called before any component exists.
const int32_t kGodRayLightPos = Shader::PropertyToID("_XGodRayLightPos");
const int32_t kSpecularRotation = Shader::PropertyToID("_XGlobalVirtualSpecularLightRotation");
const int32_t kSpecularToggle = Shader::PropertyToID("_XGlobalVirtualSpecularLightToggle");
const int32_t kShockwaveOrigin = Shader::PropertyToID("_ShockwaveOrigin");
const int32_t kShockwaveForce = Shader::PropertyToID("_ShockwaveForce");
const int32_t kShockwavePhase = Shader::PropertyToID("_ShockwavePhase");

}  // namespace

const int32_t GlobalSceneStencilControl::_SceneStencilRefNum = Shader::PropertyToID("_GlobalSceneStencilRef");
const int32_t GlobalSceneStencilControl::_SceneStencilComp = Shader::PropertyToID("_GlobalSceneStencilComp");

void GlobalSceneStencilControl::Update() {
    Shader::SetGlobalFloat(_SceneStencilRefNum, SceneStencilRefNum);
    Shader::SetGlobalFloat(_SceneStencilComp, SceneStencilComp);
}

void GodRayLightSource::UpdateGodRayPos() {
    Shader::SetGlobalVector(kGodRayLightPos, Vector4(GetTransform()->Position(), 0));
}

void GodRayLightSource::OnEnable() {
    // With isUpdateOnce set, a later move of the object is published only when it is enabled again
    // or UpdateGodRayPos is called from outside.
    if (isUpdateOnce) UpdateGodRayPos();
}

void GodRayLightSource::Update() {
    if (!isUpdateOnce) UpdateGodRayPos();
}

void QYGlobalVirtualSpecularLight::Update() {
    // Angles whose vector is shorter than 0.00001 degrees count as zero. A full turn of 360 does
    // not, so it keeps the light on with an unturned rotation.
    if (eularAngles.SqrMagnitude() < 1e-10f) {
        Shader::SetGlobalFloat(kSpecularToggle, 0);
        return;
    }
    const engine::Matrix4x4 rotation =
        engine::Matrix4x4::TRS(engine::Vector3::Zero(), engine::Quaternion::Euler(eularAngles), engine::Vector3::One());
    Shader::SetGlobalMatrix(kSpecularRotation, rotation);
    Shader::SetGlobalFloat(kSpecularToggle, 1);
}

const int32_t QYHeightFogControl::_FogTopColor = Shader::PropertyToID("_XWorldHeightFogColor1");
const int32_t QYHeightFogControl::_FogBottomColor = Shader::PropertyToID("_XWorldHeightFogColor2");
const int32_t QYHeightFogControl::_FogStart = Shader::PropertyToID("_XWorldHeightFogStart");
const int32_t QYHeightFogControl::_FogThickness = Shader::PropertyToID("_XWorldHeightFogThickness");
const int32_t QYHeightFogControl::_FogFunc = Shader::PropertyToID("_XWorldHeightFogFunc");

// Writing everything each frame also brings the fog back after ResetFog: enabling the control
// again needs no step of its own.
void QYHeightFogControl::Update() {
    Shader::SetGlobalColor(_FogTopColor, TopColor);
    Shader::SetGlobalColor(_FogBottomColor, BottomColor);
    Shader::SetGlobalFloat(_FogStart, FogStartAt);
    Shader::SetGlobalFloat(_FogThickness, FogThickness);
    // A value outside the two known falloffs (a bad template) leaves the shaders' one in place.
    switch (FogFunction) {
        case FogFunctions::Linear:
            Shader::SetGlobalFloat(_FogFunc, 0);
            break;
        case FogFunctions::Exp:
            Shader::SetGlobalFloat(_FogFunc, 1);
            break;
    }
}

void QYHeightFogControl::OnDisable() { ResetFog(); }

// ResetFog writes constants, so running it on disable and again on destroy gives the same result
// as running it once.
void QYHeightFogControl::OnDestroy() { ResetFog(); }

void QYHeightFogControl::ResetFog() {
    Shader::SetGlobalColor(_FogTopColor, engine::Color::White());
    Shader::SetGlobalColor(_FogBottomColor, engine::Color::White());
    Shader::SetGlobalFloat(_FogStart, 0);
    Shader::SetGlobalFloat(_FogThickness, 0);
}

void QYShockwaveControl::Update() {
    engine::GameObject* origin = OriginA.Get();
    // Without an origin, force and phase are not written either. The caches stay as they were, so
    // changes made meanwhile go out once an origin is set.
    if (!origin) return;
    const engine::Vector3 position = origin->GetTransform()->Position();
    // A squared distance of 1e-10 is a move of 0.00001 units; force and phase are compared
    // exactly. Only this instance's own caches are consulted, so a value written by another
    // control stays until a field here changes.
    if ((position - _posA).SqrMagnitude() >= 1e-10f) Shader::SetGlobalVector(kShockwaveOrigin, Vector4(position, 0));
    if (ForceA != _forceA) Shader::SetGlobalFloat(kShockwaveForce, ForceA);
    if (PhaseA != _phaseA) Shader::SetGlobalFloat(kShockwavePhase, PhaseA);
    _posA = position;
    _forceA = ForceA;
    _phaseA = PhaseA;
}
