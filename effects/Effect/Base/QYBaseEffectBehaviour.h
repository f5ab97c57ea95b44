#pragma once

#include "engine/core/Component.h"

// Base of every part of a visual effect: the effect's time scale and the operations the effect root
// and the scripts use to restart a part. The engine's frame hooks are Component's own; the base
// does not declare them again, so a part takes only the per-frame passes it overrides.
class QYBaseEffectBehaviour : public engine::Component {
public:
    // Set for every part by the effect root; each part scales its own clock by it.
    float m_timeScale = 1;

    // The editor's reset hook. The engine never calls it; ToReset and the effect root do.
    virtual void Reset() {}
    virtual void Init() {}
    // Runs the creation hook again, as a pooled effect does when it is reused.
    virtual void ToAwake() { Awake(); }
    virtual void ToReset() { Reset(); }
    virtual void ReInit() {
        m_isInit = false;
        Init();
    }

    // Game time, or 1e-6 while it is exactly 0: a part enabled before the first frame then starts
    // after zero, so "elapsed >= lifetime" first holds on the frame after the lifetime, not at it.
    static float GetEngineTime();

protected:
    bool m_isInit = false;
};
