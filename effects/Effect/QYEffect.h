#pragma once

#include <functional>
#include <vector>

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "effects/Effect/QYDelayActive.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"

// The root of an effect object: starts its delayed children, gives every part and particle system
// the effect's time scale, and ends the effect after `lifeTime` (divided by the time scale),
// handing it back to its owner through the destroy callback.
class QYEffect : public QYBaseEffectBehaviour {
public:
    // Seconds of game time at time scale 1; 0 plays until something else ends the effect.
    float lifeTime = 0;
    bool autoDestory = true;

    // Collects the parts below, inactive ones included, and applies the time scale.
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Resets every part below but the root itself.
    void Reset() override;

    // Every collected part's time scale and every particle system's simulation speed.
    void SetTimeScale(float timeScale);
    // Called after the effect deactivates itself, so the owner can pool it; empty clears it.
    void SetDestoryCallBack(std::function<void()> callBack) { m_destoryCallBack = std::move(callBack); }

    const std::vector<engine::Ref<QYDelayActive>>& DelayActives() const { return m_qYDelayActives; }
    const std::vector<engine::Ref<QYBaseEffectBehaviour>>& EffectParts() const { return m_qYBaseEffectBehaviours; }
    const std::vector<engine::Ref<engine::ParticleSystem>>& ParticleSystems() const { return particleSystems; }

private:
    void InvokeDestoryCallBack();

    float m_startLiftTime = 0;
    std::vector<engine::Ref<QYDelayActive>> m_qYDelayActives;
    std::vector<engine::Ref<QYBaseEffectBehaviour>> m_qYBaseEffectBehaviours;
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::function<void()> m_destoryCallBack;
};
