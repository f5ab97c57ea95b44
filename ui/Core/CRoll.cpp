/*
 * Moves the target child along x once a frame, taking its overflow beyond this strip's width as
 * the distance. Start must find the target first, because Update does nothing until Start has
 * stored the strip's own rect.
 */
#include "ui/Core/CRoll.h"

#include "engine/core/Application.h"
#include "engine/core/Console.h"

namespace VeskUI::Script::Core {

void CRoll::Start() {
    _mask = GetGameObject()->GetComponent<engine::Mask>();
    if (engine::Mask* mask = _mask.Get()) mask->SetShowMaskGraphic(false);
    engine::RectTransform* moving = target.Get();
    if (!moving) {
        engine::Console::Error("target is null");
        return;
    }
    // With pivot x at 0, a change in the child's width grows it rightwards and leaves its start in
    // place.
    moving->SetPivot({0, moving->Pivot().y});
    _rectTransform = GetRectTransform();
    _dir = -1;
    _stayTime = stayTime;
}

void CRoll::Update() {
    engine::RectTransform* moving = target.Get();
    const engine::RectTransform* own = _rectTransform.Get();
    if (!moving || !own) return;
    engine::Vector2 position = moving->AnchoredPosition();
    const float overflow = moving->GetRect().width - own->GetRect().width;
    if (overflow < 0) {
        position.x = 0;
        moving->SetAnchoredPosition(position);
        return;
    }
    // A child 150 wide in a strip 100 wide overflows by 50, so the end is -52.
    const float end = -(overflow + 2);
    const float dt = engine::Time::DeltaTime();
    if (isPingPong) {
        if (_dir == -1 && position.x < end) {
            _dir = 1;
        } else if (_dir == 1 && position.x >= 0) {
            _dir = -1;
        }
        position.x += dt * static_cast<float>(_dir) * speed;
    } else if (position.x > end) {
        position.x -= dt * speed;
    } else {
        // The wait is counted only here, at the end, and refilled on the jump back.
        if (_stayTime > 0) _stayTime -= dt;
        if (_stayTime <= 0) {
            position.x = 0;
            _stayTime = stayTime;
        }
    }
    moving->SetAnchoredPosition(position);
}

}  // namespace VeskUI::Script::Core
