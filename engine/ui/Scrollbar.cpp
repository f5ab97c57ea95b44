/*
 * Keeps a scroll bar's value and size in 0..1 and turns them into the handle's anchors, and turns
 * drags back into values. Value changes go through Set, which clamps, snaps, moves the handle and
 * then tells the listeners. A drag relies on OnBeginDrag having stored where the handle was
 * grabbed; OnDrag then compares the wanted handle centre with the present one, so value and
 * anchors must stay in step.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransformUtility.h"

namespace engine {

// N steps leave N - 1 gaps: with 5 steps, 0.3 * 4 = 1.2 rounds to 1 and gives 0.25. Fewer than two
// steps would make the divisor zero or negative, hence the early return.
float Scrollbar::Stepped(float value) const {
    if (_numberOfSteps < 2) return value;
    const float steps = static_cast<float>(_numberOfSteps - 1);
    return Mathf::Round(value * steps) / steps;
}

void Scrollbar::Set(float value, bool notify) {
    // Clamping can't be relied on to remove a NaN, which would then spread into the anchors.
    if (!std::isfinite(value)) return;
    const float next = Stepped(Mathf::Clamp01(value));
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(next);
}

void Scrollbar::SetSize(float size) {
    if (!std::isfinite(size)) return;
    const float next = Mathf::Clamp01(size);
    if (next == _size) return;
    _size = next;
    UpdateVisuals();
}

void Scrollbar::SetNumberOfSteps(int32_t steps) {
    _numberOfSteps = std::max(0, steps);
    // Snaps the present value to the new steps; listeners hear of it if that moves it.
    Set(_value, true);
}

void Scrollbar::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
    RectTransform* handle = _handleRect.Get();
    if (!handle) return;
    const int axis = Axis();
    // The handle can move only over the part it doesn't cover: value 0.5 and size 0.2 give 0.4, so
    // anchors 0.4 to 0.6.
    const float movement = _value * (1 - _size);
    Vector2 anchorMin = Vector2::Zero(), anchorMax = Vector2::One();
    if (Reversed()) {
        anchorMin[axis] = 1 - movement - _size;
        anchorMax[axis] = 1 - movement;
    } else {
        anchorMin[axis] = movement;
        anchorMax[axis] = movement + _size;
    }
    handle->SetAnchorMin(anchorMin);
    handle->SetAnchorMax(anchorMax);
}

RectTransform* Scrollbar::SlidingArea() const {
    RectTransform* handle = _handleRect.Get();
    return handle ? dynamic_cast<RectTransform*>(handle->Parent()) : nullptr;
}

Vector2 Scrollbar::HandleCentre(const RectTransform& area) const {
    const auto corners = _handleRect->GetWorldCorners();
    const Matrix4x4 toArea = area.WorldToLocalMatrix();
    return Vector2(toArea.MultiplyPoint3x4((corners[0] + corners[2]) * 0.5f));
}

bool Scrollbar::MayDrag(const PointerEventData& eventData) const {
    return eventData.button == InputButton::Left && IsActive() && IsInteractable() && SlidingArea();
}

void Scrollbar::OnBeginDrag(PointerEventData& eventData) {
    // Cleared first, so a press on the track or a failed conversion leaves no offset from an
    // earlier drag.
    _grabOffset = Vector2::Zero();
    if (!MayDrag(eventData)) return;
    const Camera* camera = eventData.PressEventCamera();
    // Tests the press position, as the pointer may have moved on since. MayDrag has already
    // ensured that a handle exists.
    if (!RectTransformUtility::RectangleContainsScreenPoint(*_handleRect, eventData.pressPosition, camera)) return;
    const RectTransform& area = *SlidingArea();
    Vector2 local;
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.pressPosition, camera, local)) {
        _grabOffset = local - HandleCentre(area);
    }
}

void Scrollbar::OnDrag(PointerEventData& eventData) {
    if (!MayDrag(eventData)) return;
    const RectTransform& area = *SlidingArea();
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position,
                                                                  eventData.PressEventCamera(), local)) {
        return;
    }
    const int axis = Axis();
    const float travel = (axis == 0 ? area.GetRect().width : area.GetRect().height) * (1 - _size);
    // A handle that fills the area has nowhere to go, and the division below needs a positive
    // length.
    if (travel <= 0) return;
    // The handle's centre moves linearly with the value, so the wanted centre gives the value.
    const float wanted = local[axis] - _grabOffset[axis];
    // In an area 200 long with size 0.2 the travel is 160, so a centre wanted 40 further on adds
    // 0.25. Reversed bars are computed from the low end and flipped back afterwards; Set clamps
    // any overshoot.
    const float along = (Reversed() ? 1 - _value : _value) + (wanted - HandleCentre(area)[axis]) / travel;
    SetValue(Reversed() ? 1 - along : along);
}

}  // namespace engine
