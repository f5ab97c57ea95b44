#pragma once

#include <vector>

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

// Clears the trails below it when the effect starts and when it stops, so a pooled effect does not
// draw a streak from where it last played.
class QYTrailRenderer : public QYBaseEffectBehaviour {
public:
    // Every trail renderer below, inactive ones included, found at creation.
    std::vector<engine::Ref<engine::TrailRenderer>> trails;

    void Awake() override;
    void Start() override { ClearTrails(); }
    void OnDisable() override { ClearTrails(); }

private:
    void ClearTrails();
};
