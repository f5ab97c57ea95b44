/*
 * Drives shader properties, renderer sorting order and the camera's depth mode from component
 * callbacks. The material drivers share one path: enabling or starting records what they need,
 * Update works out a value from distance, time or a rectangle, and SetFloat writes it to the
 * material. Disabling puts a starting value back for bloom and dissolve. Material references are
 * tested before a write, so an empty one turns the step into a no-op. Apart from the static ripple
 * instance, the components share no changing state.
 */
#include "effects/Scene/MaterialDrivers.h"

#include "engine/assets/Shader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

using engine::Material;
using engine::Shader;

namespace {

// Looked up once while the program's globals are initialised, so the writes made every frame pass
// an integer instead of a property name.
const int32_t kDistanceFactor = Shader::PropertyToID("_DistanceFactor");
const int32_t kTotalFactor = Shader::PropertyToID("_TotalFactor");
const int32_t kTimeFactor = Shader::PropertyToID("_TimeFactor");
const int32_t kWaveWidth = Shader::PropertyToID("_WaveWidth");
const int32_t kReduceSpeed = Shader::PropertyToID("_ReduceSpeed");
const int32_t kCurWaveDis = Shader::PropertyToID("_CurWaveDis");
const int32_t kBurnAmount = Shader::PropertyToID("_BurnAmount");
const int32_t kMinX = Shader::PropertyToID("_MinX");
const int32_t kMaxX = Shader::PropertyToID("_MaxX");
const int32_t kMinY = Shader::PropertyToID("_MinY");
const int32_t kMaxY = Shader::PropertyToID("_MaxY");

}  // namespace

const int32_t DynamicBloomFactor::BLOOM_FACTOR_CONST = Shader::PropertyToID("_BloomFactor");

float DynamicBloomFactor::GetInitBloomFactorValue() const {
    const Material* material = matFix.Get();
    return material ? material->GetFloat(BLOOM_FACTOR_CONST) : -1;
}

// Linear and unclamped, and from1 must differ from to1 or the division is by zero. Mapping 6 from
// 2..10 onto 0..1 gives (6 - 2) / 8 = 0.5.
float DynamicBloomFactor::Remap(float value, float from1, float to1, float from2, float to2) {
    return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}

// OnDisable empties matFix, so enabling after a disable lists the materials again and records a
// fresh starting value before Update can overwrite it.
void DynamicBloomFactor::OnEnable() {
    if (matFix) return;
    matList.clear();
    if (auto* own = GetGameObject()->GetComponent<engine::Renderer>()) {
        for (Material* material : own->GetMaterials()) matList.emplace_back(material);
    }
    if (!matList.empty()) matFix = matList.back();
    initVal = GetInitBloomFactorValue();
    mainCam = engine::Camera::Main();
}

void DynamicBloomFactor::ChangeBloomFactor() {
    Material* material = matFix.Get();
    const engine::Camera* camera = mainCam.Get();
    if (!material || !camera) return;
    // The bounds may be given in either order, but std::clamp needs the lower one first. Remap
    // still gets them as given, so with minDynamicValue 10 and maxDynamicValue 2 a distance of 10
    // yields minFactor and 2 yields maxFactor.
    const float lo = std::min(minDynamicValue, maxDynamicValue);
    const float hi = std::max(minDynamicValue, maxDynamicValue);
    const float d =
        std::clamp(engine::Vector3::Distance(camera->GetTransform()->Position(), GetTransform()->Position()), lo, hi);
    // Equal bounds leave no range to map: the factor stays at its minimum.
    const float factor = minDynamicValue == maxDynamicValue
                             ? minFactor
                             : Remap(d, minDynamicValue, maxDynamicValue, minFactor, maxFactor);
    material->SetFloat(BLOOM_FACTOR_CONST, factor);
}

void DynamicBloomFactor::Update() {
    if (curType == DynamicType::Distance) ChangeBloomFactor();
}

void DynamicBloomFactor::OnDisable() {
    matList.clear();
    // An initVal of -1 means no value was recorded, so negative values are not written back.
    if (Material* material = matFix.Get(); material && initVal >= 0) material->SetFloat(BLOOM_FACTOR_CONST, initVal);
    matFix = nullptr;
}

void DepthTexture::Start() {
    if (auto* camera = GetGameObject()->GetComponent<engine::Camera>()) {
        camera->depthTextureMode = camera->depthTextureMode | engine::DepthTextureMode::Depth;
    }
}

// Applies the order once; a renderer added later, or a new sortingOrder, takes effect at the next
// call.
void ChangeSortingOrder::DoChangeSortingOrder() {
    // Inactive ones too: while a tree is being switched on, its children wake after their parent.
    for (engine::Renderer* r : GetGameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
        r->SetSortingOrder(sortingOrder);
    }
}

void ChangeSortingOrder::OnEnable() { DoChangeSortingOrder(); }

engine::Ref<RippleEffectComponent> RippleEffectComponent::ins;

void RippleEffectComponent::Awake() {
    if (ins && ins.Get() != this) {
        Destroy(this);
        return;
    }
    ins = this;
}

void RippleEffectComponent::OnEnable() { waveStartTime = engine::Time::ScaledTime(); }

void RippleEffectComponent::Update() {
    // Measured from the start time rather than summed per frame, so uneven frames add no error: 2
    // seconds after enabling at speed 1.5 the front is at 3.
    curWaveDis = (engine::Time::ScaledTime() - waveStartTime) * waveSpeed;
    if (Material* material = rippleMaterial.Get()) material->SetFloat(kCurWaveDis, curWaveDis);
}

void RippleEffectComponent::SetIfChanged(float& field, float value, int32_t id) {
    Material* material = rippleMaterial.Get();
    // The field stays untouched without a material, so repeating the call once one is assigned
    // still counts as a change and gets written.
    if (!material || field == value) return;
    field = value;
    material->SetFloat(id, value);
}

void RippleEffectComponent::DistanceFactor(float value) { SetIfChanged(distanceFactor, value, kDistanceFactor); }
void RippleEffectComponent::TotalFactor(float value) { SetIfChanged(totalFactor, value, kTotalFactor); }
void RippleEffectComponent::TimeFactor(float value) { SetIfChanged(timeFactor, value, kTimeFactor); }
void RippleEffectComponent::WaveWidth(float value) { SetIfChanged(waveWidth, value, kWaveWidth); }
void RippleEffectComponent::ReduceSpeed(float value) { SetIfChanged(reduceSpeed, value, kReduceSpeed); }

// Leaves t alone: a call during a running dissolve replaces the callback and carries on from the
// current progress.
void DissolveDir::doDissolve(std::function<void()> cb) {
    callback = std::move(cb);
    isOpen = true;
}

void DissolveDir::Start() {
    t = 0;
    engine::Renderer* r = renderer.Get();
    m = r ? r->GetMaterial() : nullptr;
}

void DissolveDir::Update() {
    if (!isOpen) return;
    // t is progress, not seconds: at speed 0.6 a dissolve lasts about 1 / 0.6 = 1.67 seconds.
    // Halfway, with from 0.2 and to 1, the amount is 0.2 + 0.5 * 0.8 = 0.6.
    t += engine::Time::DeltaTime() * speed;
    if (t <= 1) {
        if (Material* material = m.Get())
            material->SetFloat(kBurnAmount, from + engine::Mathf::Clamp01(t) * (to - from));
        return;
    }
    // Reset ahead of the callback; done afterwards, it would cancel a dissolve that the callback
    // has just started.
    t = 0;
    isOpen = false;
    // Taken before the call: the callback may start the next dissolve with a callback of its own.
    if (std::function<void()> done = std::move(callback)) {
        // A moved-from std::function has an unspecified content, so it is emptied explicitly.
        callback = nullptr;
        done();
    }
}

void DissolveDir::OnDisable() {
    isOpen = false;
    t = 0;
    if (Material* material = m.Get()) material->SetFloat(kBurnAmount, from);
}

void MaskParticle::SetMaskRectTr(engine::RectTransform* rectTransform) {
    maskRectTr = rectTransform;
    Scan();
}

void MaskParticle::OnEnable() { Scan(); }

// Corners 0 and 2 are diagonal opposites: the first supplies both minima and the third both
// maxima.
void MaskParticle::Write(Material& material) const {
    material.SetFloat(kMinX, clipRange[0].x);
    material.SetFloat(kMaxX, clipRange[2].x);
    material.SetFloat(kMinY, clipRange[0].y);
    material.SetFloat(kMaxY, clipRange[2].y);
}

void MaskParticle::Scan() {
    const engine::RectTransform* mask = maskRectTr.Get();
    // Without a rectangle the previous corners and material list stay as they are.
    if (!mask) return;
    clipRange = mask->GetWorldCorners();
    // A scan lists the materials anew, so enabling again does not repeat them.
    materials.clear();
    engine::GameObject* self = GetGameObject();
    self->VisitHierarchy([&](engine::GameObject* go) {
        // The component's own object is passed over, so a renderer beside the component is not
        // clipped.
        if (go == self) return;
        auto* r = go->GetComponent<engine::Renderer>();
        Material* material = r ? r->GetMaterial() : nullptr;
        if (!material) return;
        Write(*material);
        materials.emplace_back(material);
    });
}

// Rewrites the listed materials only. Children added since the last Scan join in when the
// component is enabled again or SetMaskRectTr is called.
void MaskParticle::Update() {
    const engine::RectTransform* mask = maskRectTr.Get();
    if (!isUpdate || !mask) return;
    clipRange = mask->GetWorldCorners();
    for (const engine::Ref<Material>& material : materials) {
        if (material) Write(*material);
    }
}
