#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

// Scene components that write global shader values; the names they write are the shaders' contract.
// Several instances of one control overwrite each other in update order, and the values stay in the
// engine after a control stops.

// Writes the scene's stencil reference and comparison every frame.
class GlobalSceneStencilControl : public engine::Component {
public:
    static const int32_t _SceneStencilRefNum;
    static const int32_t _SceneStencilComp;

    float SceneStencilRefNum = 0;
    float SceneStencilComp = 0;

    void Update() override;
};

// Publishes its object's position as the god rays' light position.
class GodRayLightSource : public engine::Component {
public:
    // Written once when enabled, instead of every frame.
    bool isUpdateOnce = false;

    void UpdateGodRayPos();

    void OnEnable() override;
    void Update() override;
};

// A specular light that exists only in the shaders: its rotation and whether it is on.
class QYGlobalVirtualSpecularLight : public engine::Component {
public:
    // Degrees; zero angles switch the light off and leave the last rotation in place.
    engine::Vector3 eularAngles;

    void Update() override;
};

enum class FogFunctions : int32_t { Linear = 0, Exp = 1 };

// Height fog's colours, start, thickness and falloff. Disabling or destroying the control puts the
// colours back to white and the distances to 0; the falloff stays as last written.
class QYHeightFogControl : public engine::Component {
public:
    static const int32_t _FogTopColor;
    static const int32_t _FogBottomColor;
    static const int32_t _FogStart;
    static const int32_t _FogThickness;
    static const int32_t _FogFunc;

    engine::Color TopColor = engine::Color::White();
    engine::Color BottomColor = engine::Color::White();
    float FogStartAt = 0;
    float FogThickness = 0;
    FogFunctions FogFunction = FogFunctions::Linear;

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResetFog();
};

// One shockwave's origin, force and phase, each written only when it changed. The caches start
// where no real value is, so the first frame writes all three.
class QYShockwaveControl : public engine::Component {
public:
    engine::Ref<engine::GameObject> OriginA;
    float ForceA = 1;
    float PhaseA = 0;

    void Update() override;

    // The values last written.
    engine::Vector3 _posA{-100000, -100000, -100000};
    float _forceA = -1;
    float _phaseA = -1;
};
