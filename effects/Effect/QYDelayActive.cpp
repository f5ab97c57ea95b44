/*
 * Deactivates its object in ToAwake and reactivates it from UpdateStep, by comparing engine time
 * with the moment the wait began.
 */
#include "effects/Effect/QYDelayActive.h"

#include "engine/core/GameObject.h"

void QYDelayActive::ToAwake() {
    if (delayTime > 0) {
        m_startTime = GetEngineTime();
        GetGameObject()->SetActive(false);
        m_isActive = false;
    } else {
        m_startTime = 0;
        GetGameObject()->SetActive(true);
        m_isActive = true;
    }
}

void QYDelayActive::UpdateStep() {
    if (m_isActive || delayTime <= 0) return;
    // A delay of 1 at time scale 2 is over after 0.5 seconds.
    if (GetEngineTime() - m_startTime >= delayTime / m_timeScale) {
        GetGameObject()->SetActive(true);
        m_isActive = true;
    }
}
