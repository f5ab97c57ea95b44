#include "ui/Core/CButtonEffect.h"

#include <string>

#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"

void CButtonEffect::Awake() { orginScale = GetTransform()->LocalScale(); }

bool CButtonEffect::Accepts(const engine::PointerEventData& eventData) const {
    if (eventData.button != engine::InputButton::Left) return false;
    const auto* button = GetGameObject()->GetComponent<engine::Selectable>();
    return !button || (button->IsActive() && button->IsInteractable());
}

void CButtonEffect::OnPointerDown(engine::PointerEventData& eventData) {
    if (Accepts(eventData)) ScaleTo(pressDownScale, pressDownTime, pressDownEase);
}

void CButtonEffect::OnPointerUp(engine::PointerEventData& eventData) {
    if (Accepts(eventData)) ScaleTo(pressUpScale, pressUpTime, pressUpEase);
}

void CButtonEffect::ScaleTo(float scale, float duration, engine::Ease ease) {
    Stop();
    engine::Transform& transform = *GetTransform();
    _tweener = engine::Tweens::LocalScale(transform, orginScale * scale, duration);
    _tweener->SetEase(ease).SetId(std::to_string(GetInstanceID()));
}

void CButtonEffect::Stop() {
    if (_tweener) _tweener->Kill(false);
    _tweener = nullptr;
    GetTransform()->SetLocalScale(orginScale);
}

void CButtonEffect::OnDisable() { Stop(); }
