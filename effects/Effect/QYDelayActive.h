#pragma once

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"

// Holds its object back for `delayTime` (divided by the time scale) after the effect root starts.
// The root drives it: its object is inactive while it waits, so its own frame hooks do not run.
class QYDelayActive : public QYBaseEffectBehaviour {
public:
    float delayTime = 0;

    // With a delay, hides the object and starts waiting; without one, shows it at once.
    void ToAwake() override;
    // The root's per-frame call: shows the object once the delay has passed.
    void UpdateStep();

    bool IsDelayOver() const { return m_isActive; }

private:
    float m_startTime = 0;
    bool m_isActive = false;
};
