#pragma once

#include <cstdint>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A handle sliding in the rect its parent spans (the sliding area). The value (0..1) places the
// handle along the direction, the size (0..1) is the handle's share of the area. With two or more
// steps the value snaps to them. Listeners hear a change only when the value really differs.
// Dragging moves the handle with the pointer: grabbed on the handle it keeps the grab point under
// the pointer, grabbed on the track it centres on the pointer.
class Scrollbar : public Selectable,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IInitializePotentialDragHandler {
public:
    enum class Direction : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

    float Value() const { return _value; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float Size() const { return _size; }
    void SetSize(float size);
    // 0 or 1: continuous.
    int32_t NumberOfSteps() const { return _numberOfSteps; }
    void SetNumberOfSteps(int32_t steps);
    Direction GetDirection() const { return _direction; }
    void SetDirection(Direction direction);
    RectTransform* HandleRect() const { return _handleRect.Get(); }
    void SetHandleRect(RectTransform* rect);

    UIEvent<float>& OnValueChanged() { return _onValueChanged; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnInitializePotentialDrag(PointerEventData& eventData) override { eventData.useDragThreshold = false; }
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float value, bool notify);
    float Stepped(float value) const;
    void UpdateVisuals();
    bool MayDrag(const PointerEventData& eventData) const;
    RectTransform* SlidingArea() const;
    // The handle's centre in the sliding area's space.
    Vector2 HandleCentre(const RectTransform& area) const;
    int Axis() const { return _direction == Direction::LeftToRight || _direction == Direction::RightToLeft ? 0 : 1; }
    bool Reversed() const { return _direction == Direction::RightToLeft || _direction == Direction::TopToBottom; }

    Ref<RectTransform> _handleRect;
    Direction _direction = Direction::LeftToRight;
    float _value = 0;
    float _size = 0.2f;
    int32_t _numberOfSteps = 0;
    // From the pointer to the handle's centre, taken when a drag begins.
    Vector2 _grabOffset;
    UIEvent<float> _onValueChanged;
};

}  // namespace engine
