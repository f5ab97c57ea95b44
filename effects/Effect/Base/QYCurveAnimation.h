#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "effects/Effect/Base/QYCurveInfo.h"
#include "effects/Effect/QYUVAnimation.h"
#include "engine/core/Object.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

// Drives the object's transform, material values, UV scroll speed and mesh colour from authored
// curves over a normalised time: 0 at the start (after the delay), 1 after `durationTime`, scaled by
// the part's time scale. Position and rotation move by the curve's change since the last frame, so
// other scripts may move the object meanwhile.
class QYCurveAnimation : public QYBaseEffectBehaviour {
public:
    float durationTime = 0.6f;
    float delayTime = 0;
    // Restores the captured values and deactivates the object once the curve time passes 1.
    bool autoDestruct = true;
    bool isLoop = false;
    std::vector<QYCurveInfo> m_curveInfos;
    // The object's UV animation, whose speed a UV channel drives; found on the object when unset.
    engine::Ref<QYUVAnimation> uvAnimation;

    // A channel reading a straight line from (0, 0) to (1, 1); returns its index.
    int32_t AddCurveInfo();
    void ClearCurveInfo() { m_curveInfos.clear(); }

    void Awake() override;
    void OnEnable() override { Reset(); }
    void LateUpdate() override;
    // Captures each enabled channel's starting value, once until ReInit.
    void Init() override;
    // Writes the captured values back and restarts the clock.
    void Reset() override;

    // The block the material channels write, made at creation when there is a renderer.
    const engine::MaterialPropertyBlock* PropertyBlock() const { return _block ? &*_block : nullptr; }

private:
    void Animate(float s);
    void ApplyMeshColor(const engine::Color& color);
    // The channel's property id, looked up again only when its name changes.
    int32_t PropertyId(size_t channel);
    engine::Material* SharedMaterial() const;

    engine::Ref<engine::Renderer> _renderer;
    engine::Ref<engine::MeshFilter> _meshFilter;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::ParticleSystemRenderer> _particleRenderer;
    std::optional<engine::MaterialPropertyBlock> _block;
    float m_startTime = 0;
    bool propertyBlockChanged = false;

    struct PropertyIdCache {
        std::string name;
        int32_t id = 0;
    };
    std::vector<PropertyIdCache> _propertyIds;
};
