/*
 * Gathers the trail renderers once in Awake, then clears those that still exist on start and on
 * disable.
 */
#include "effects/Effect/QYTrailRenderer.h"

#include "engine/core/GameObject.h"

void QYTrailRenderer::Awake() {
    const std::vector<engine::TrailRenderer*> found =
        GetGameObject()->GetComponentsInChildren<engine::TrailRenderer>(true);
    trails.assign(found.begin(), found.end());
}

void QYTrailRenderer::ClearTrails() {
    for (const engine::Ref<engine::TrailRenderer>& trail : trails) {
        if (engine::TrailRenderer* t = trail.Get()) t->Clear();
    }
}
