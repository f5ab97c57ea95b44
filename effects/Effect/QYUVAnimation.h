#pragma once

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"

// Scrolls the main texture of the object's renderer: tiling and offset go on the renderer's own
// material, so other users of the shared material do not scroll with it. Idle unless the renderer's
// shared material has a main texture.
class QYUVAnimation : public QYBaseEffectBehaviour {
public:
    engine::Vector2 matTiling{1, 1};
    engine::Vector2 matOffset{0, 0};
    // Offset change per second of game time, before the part's time scale.
    engine::Vector2 speed{0, 0};
    float durationTime = 0.6f;
    bool autoDestruct = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    // Makes sure the object is active again, so a pooled effect can be replayed.
    void Reset() override;

    // The offset last written, each axis within (-1, 1).
    engine::Vector2 Offset() const { return m_offset; }

private:
    engine::Material* OwnMaterial();

    float m_startTime = 0;
    engine::Ref<engine::Renderer> m_renderer;
    engine::Vector2 m_offset;
};
