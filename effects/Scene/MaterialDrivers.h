#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

// Scene components that set properties on their own renderers' materials, or renderer and camera
// settings.

enum class DynamicType : int32_t { Distance = 1 };

// Bloom strength by distance: the main camera's distance to the object, clamped to
// minDynamicValue..maxDynamicValue, maps linearly onto minFactor..maxFactor in the last material
// of the object's renderer. Disabling puts the material's first value back.
class DynamicBloomFactor : public engine::Component {
public:
    static const int32_t BLOOM_FACTOR_CONST;

    DynamicType curType = DynamicType::Distance;
    float minFactor = 0;
    float maxFactor = 0;
    float minDynamicValue = 0;
    float maxDynamicValue = 0;

    // The material's "_BloomFactor", or -1 without a material.
    float GetInitBloomFactorValue() const;
    void ChangeBloomFactor();
    static float Remap(float value, float from1, float to1, float from2, float to2);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    std::vector<engine::Ref<engine::Material>> matList;
    engine::Ref<engine::Material> matFix;
    float initVal = -1;
    engine::Ref<engine::Camera> mainCam;
};

// Asks the camera on its object for a depth texture, keeping its other texture flags.
class DepthTexture : public engine::Component {
public:
    void Start() override;
};

// Gives every renderer of its object and children one sorting order when enabled.
class ChangeSortingOrder : public engine::Component {
public:
    int32_t sortingOrder = 0;

    void DoChangeSortingOrder();
    void OnEnable() override;
};

// The scene's one ripple: the wave front grows from where it was enabled at waveSpeed a second.
// A second instance made while the first lives removes itself. The setters write their property
// only when the value changes and the material is set; without a material they keep the old value.
class RippleEffectComponent : public engine::Component {
public:
    static constexpr const char* EFFECT_TYPE = "RippleEffect";
    static engine::Ref<RippleEffectComponent> ins;

    engine::Ref<engine::Material> rippleMaterial;
    float waveSpeed = 1.5f;
    float distanceFactor = 80;
    float totalFactor = 0.02f;
    float timeFactor = 36;
    float waveWidth = 0.3f;
    float reduceSpeed = 0.8f;
    float curWaveDis = 0;
    float waveStartTime = 0;

    void DistanceFactor(float value);
    void TotalFactor(float value);
    void TimeFactor(float value);
    void WaveWidth(float value);
    void ReduceSpeed(float value);
    void PlayEffect() { SetEnabled(true); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetIfChanged(float& field, float value, int32_t id);
};

// Burns its renderer's material from `from` to `to` at `speed` a second once started, then calls
// back once. Disabling stops it and writes `from`.
class DissolveDir : public engine::Component {
public:
    engine::Ref<engine::Renderer> renderer;
    float from = 0;
    float to = 1;
    float speed = 0.6f;
    bool isOpen = false;

    void doDissolve(std::function<void()> cb);

    void Start() override;
    void Update() override;
    void OnDisable() override;

    float t = 0;
    engine::Ref<engine::Material> m;
    std::function<void()> callback;
};

// Clips the particle materials below it to a UI rectangle's world corners.
class MaskParticle : public engine::Component {
public:
    engine::Ref<engine::RectTransform> maskRectTr;
    // Follow the rectangle every frame.
    bool isUpdate = false;

    void SetMaskRectTr(engine::RectTransform* rectTransform);
    void SetMaskUpdate(bool update) { isUpdate = update; }

    void OnEnable() override;
    void Update() override;

    std::array<engine::Vector3, 4> clipRange{};
    std::vector<engine::Ref<engine::Material>> materials;

private:
    // Re-reads the corners and lists the clipped materials anew.
    void Scan();
    void Write(engine::Material& material) const;
};
