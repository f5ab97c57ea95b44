/*
 * Runs an effect as a whole from its root: Awake gathers the parts and particle systems below it,
 * and the other methods work through those lists. Enabling restarts the lifetime and the delays,
 * and Update ends the effect and steps the delays. Parts added below the root after Awake are not
 * in the lists, so they get no time scale, delay step or reset from here.
 */
#include "effects/Effect/QYEffect.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

namespace {

// Turns the raw pointers into Refs, whose Get() the loops test for null, so a part destroyed later
// is skipped.
template <class T>
std::vector<engine::Ref<T>> CollectBelow(const engine::GameObject& root) {
    const std::vector<T*> found = root.GetComponentsInChildren<T>(true);
    return {found.begin(), found.end()};
}

}  // namespace

void QYEffect::Awake() {
    const engine::GameObject& go = *GetGameObject();
    m_qYDelayActives = CollectBelow<QYDelayActive>(go);
    m_qYBaseEffectBehaviours = CollectBelow<QYBaseEffectBehaviour>(go);
    particleSystems = CollectBelow<engine::ParticleSystem>(go);
    // Must follow the collecting above, since it hands the authored scale to the parts in those
    // lists.
    SetTimeScale(m_timeScale);
}

void QYEffect::SetTimeScale(float timeScale) {
    m_timeScale = timeScale;
    for (const engine::Ref<QYBaseEffectBehaviour>& part : m_qYBaseEffectBehaviours) {
        if (QYBaseEffectBehaviour* p = part.Get()) p->m_timeScale = timeScale;
    }
    for (const engine::Ref<engine::ParticleSystem>& system : particleSystems) {
        if (engine::ParticleSystem* s = system.Get()) s->main().simulationSpeed = timeScale;
    }
}

void QYEffect::OnEnable() {
    m_startLiftTime = GetEngineTime();
    for (const engine::Ref<QYDelayActive>& delay : m_qYDelayActives) {
        if (QYDelayActive* d = delay.Get()) d->ToAwake();
    }
}

void QYEffect::Update() {
    const engine::Ref<QYEffect> self(this);
    // The limit is worked out afresh on each update, so a new scale applies to the whole lifetime:
    // with lifeTime 3 and 1.6 seconds gone, going from scale 1 to 2 drops the limit to 1.5 and
    // ends the effect.
    if (lifeTime > 0 && autoDestory && GetEngineTime() - m_startLiftTime >= lifeTime / m_timeScale) {
        // Deactivated before the callback, so a callback that activates the object again is not
        // undone.
        GetGameObject()->SetActive(false);
        InvokeDestoryCallBack();
        if (!self) return;  // the owner destroyed the effect instead of pooling it
    }
    // Also in the frame that ends the effect: delays that are due still show their objects.
    for (const engine::Ref<QYDelayActive>& delay : m_qYDelayActives) {
        if (QYDelayActive* d = delay.Get()) d->UpdateStep();
    }
}

void QYEffect::Reset() {
    for (const engine::Ref<QYBaseEffectBehaviour>& part : m_qYBaseEffectBehaviours) {
        QYBaseEffectBehaviour* p = part.Get();
        // The list is gathered from the root down and can contain this effect, which is skipped so
        // that it does not reset itself again.
        if (p && p != this) p->ToReset();
    }
}

void QYEffect::InvokeDestoryCallBack() {
    // Held by value: the callback may replace or clear its own slot while it runs.
    const std::function<void()> callBack = m_destoryCallBack;
    if (!callBack) return;
    try {
        callBack();
    } catch (const std::exception& e) {
        engine::Console::Error("QYEffect " + Name() + ": the destroy callback failed: " + e.what());
    } catch (...) {
        engine::Console::Error("QYEffect " + Name() + ": the destroy callback failed");
    }
}
