#pragma once

#include <memory>

#include "engine/anim/Ease.h"
#include "engine/anim/Tween.h"
#include "engine/core/Math.h"
#include "engine/ui/EventData.h"
#include "engine/ui/UIBehaviour.h"

// Press feedback: the object shrinks while pressed and springs back when released. Each press or
// release starts again from the scale the object woke with, so a press in the middle of the
// spring does not shrink from an overshoot.
class CButtonEffect : public engine::UIBehaviour, public engine::IPointerDownHandler, public engine::IPointerUpHandler {
public:
    engine::Vector3 orginScale{1, 1, 1};
    float pressDownTime = 0.08f;
    float pressDownScale = 0.95f;
    engine::Ease pressDownEase = engine::Ease::Linear;
    float pressUpTime = 0.5f;
    float pressUpScale = 1;
    engine::Ease pressUpEase = engine::Ease::OutElastic;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnDisable() override;

private:
    // The primary button, on a button (when there is one) that is active and interactable.
    bool Accepts(const engine::PointerEventData& eventData) const;
    void ScaleTo(float scale, float duration, engine::Ease ease);
    void Stop();

    std::shared_ptr<engine::Tween> _tweener;
};
