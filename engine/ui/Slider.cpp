/*
 * Maps a value between two limits to the anchors of a fill and a handle, and maps the pointer's
 * place in their parent back to a value. Set clamps and rounds, skips unchanged values, and
 * updates the visuals before it notifies. Changing a limit or the rounding runs the present value
 * through Set again, so it keeps to the new rules.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::ClampValue(float value) const {
    // The limits may be given in either order, so they are sorted for the clamp.
    float clamped = Mathf::Clamp(value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
    // Under the default rounding mode halves go to the even neighbour: 2.5 becomes 2 and 3.5
    // becomes 4.
    if (_wholeNumbers) clamped = std::nearbyint(clamped);
    return clamped;
}

void Slider::Set(float value, bool notify) {
    if (!std::isfinite(value)) return;
    const float next = ClampValue(value);
    if (next == _value) return;
    _value = next;
    UpdateVisuals();
    if (notify) _onValueChanged.Invoke(next);
}

float Slider::NormalizedValue() const {
    // An empty range has no proportion to compute, so it counts as the low end.
    if (_minValue == _maxValue) return 0;
    return Mathf::InverseLerp(_minValue, _maxValue, _value);
}

void Slider::SetNormalizedValue(float value) { SetValue(Mathf::LerpUnclamped(_minValue, _maxValue, Mathf::Clamp01(value))); }

void Slider::SetMinValue(float value) {
    _minValue = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    _maxValue = value;
    Set(_value, true);
    // Needed even after Set, which returns early when the value stays the same: 5 in 0..10 sits at
    // 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    _wholeNumbers = value;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetDirection(Direction direction) {
    _direction = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(RectTransform* rect) {
    _fillRect = rect;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
    _handleRect = rect;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    const int axis = Axis();
    const float v = NormalizedValue();
    if (RectTransform* fill = _fillRect.Get()) {
        Vector2 anchorMin = Vector2::Zero(), anchorMax = Vector2::One();
        if (Reversed()) {
            // The fill grows from the high end: at 0.3 it spans 0.7 to 1.
            anchorMin[axis] = 1 - v;
        } else {
            anchorMax[axis] = v;
        }
        fill->SetAnchorMin(anchorMin);
        fill->SetAnchorMax(anchorMax);
    }
    if (RectTransform* handle = _handleRect.Get()) {
        Vector2 anchorMin = Vector2::Zero(), anchorMax = Vector2::One();
        // Both anchors meet in one point along the axis, so the anchors place the handle but don't
        // stretch it that way.
        anchorMin[axis] = anchorMax[axis] = Reversed() ? 1 - v : v;
        handle->SetAnchorMin(anchorMin);
        handle->SetAnchorMax(anchorMax);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The handle decides which parent is the track; the fill serves only when there is no handle.
    // With neither, or without a RectTransform parent, the pointer changes nothing.
    RectTransform* moving = _handleRect ? _handleRect.Get() : _fillRect.Get();
    auto* area = moving ? dynamic_cast<RectTransform*>(moving->Parent()) : nullptr;
    if (!area) return;
    const Rect r = area->GetRect();
    const int axis = Axis();
    const float length = axis == 0 ? r.width : r.height;
    if (length <= 0) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, eventData.position, eventData.PressEventCamera(),
                                                                  local)) {
        return;
    }
    const float start = axis == 0 ? r.x : r.y;
    // Measured from the rect's low edge, as the local origin needn't lie there: with start -100
    // and length 200, local 50 gives 0.75, or 0.25 when reversed. Beyond the ends the value stays
    // at the limit.
    const float t = Mathf::Clamp01((local[axis] - start) / length);
    SetNormalizedValue(Reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    // The base records the press and selects the slider before the value jumps to the pointer, so
    // value listeners run after the selection request.
    Selectable::OnPointerDown(eventData);
    UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive() || !IsInteractable()) return;
    UpdateDrag(eventData);
}

}  // namespace engine
