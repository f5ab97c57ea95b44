/*
 * Scrolls a content rect inside a view by drag, wheel, scrollbar or leftover velocity. Input
 * handlers only move the content or record drag state; LateUpdate then applies spring and inertia,
 * compares the result with the bounds and position last recorded, and if they differ updates the
 * scrollbars and notifies listeners. Nearly all the arithmetic rests on CurrentBounds, which
 * expresses view and content in the view's local space, and on CalculateOffset, which gives the
 * correction that brings content back within its limits.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Scrollbar.h"

namespace engine {

namespace {

float Min(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float Max(const Rect& r, int axis) { return axis == 0 ? r.xMax() : r.yMax(); }
float Length(const Rect& r, int axis) { return axis == 0 ? r.width : r.height; }

// Inside this distance the content counts as resting against an end.
constexpr float kEdgeSlack = 0.001f;

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* viewport = _viewport.Get()) return viewport;
    return GetRectTransform();
}

// Recording the new state at once keeps the next LateUpdate from reporting the swap itself as a
// scroll.
void ScrollRect::SetContent(RectTransform* content) {
    _content = content;
    const Bounds bounds = CurrentBounds();
    UpdateScrollbars(bounds);
    UpdatePrevData(bounds);
}

void ScrollRect::SetViewport(RectTransform* viewport) {
    _viewport = viewport;
    const Bounds bounds = CurrentBounds();
    UpdateScrollbars(bounds);
    UpdatePrevData(bounds);
}

// Moves the subscription from the old bar to the new one. The old listener is removed first, while
// its id is still known. The callback holds a Ref and checks it on each call, since the bar may
// outlive this object, and it ignores the bar while the scroll rect is inactive.
void ScrollRect::Listen(Ref<Scrollbar>& slot, int32_t& listener, Scrollbar* bar, int axis) {
    if (Scrollbar* old = slot.Get()) old->OnValueChanged().RemoveListener(listener);
    listener = 0;
    slot = bar;
    if (!bar) return;
    listener = bar->OnValueChanged().AddListener([self = Ref<ScrollRect>(this), axis](float value) {
        ScrollRect* scroll = self.Get();
        if (scroll && scroll->IsActive()) scroll->SetNormalizedAxis(value, axis);
    });
    UpdateScrollbars(CurrentBounds());
}

void ScrollRect::SetHorizontalScrollbar(Scrollbar* bar) { Listen(_horizontalScrollbar, _horizontalListener, bar, 0); }
void ScrollRect::SetVerticalScrollbar(Scrollbar* bar) { Listen(_verticalScrollbar, _verticalListener, bar, 1); }

ScrollRect::Bounds ScrollRect::CurrentBounds() const {
    Bounds bounds;
    const RectTransform* view = ViewRect();
    if (!view) return bounds;
    bounds.view = view->GetRect();
    const RectTransform* content = _content.Get();
    if (!content) return bounds;
    // Going through world corners takes in any scale or rotation of the content; the result is the
    // axis-aligned box around it in view space.
    const Matrix4x4 toView = view->WorldToLocalMatrix();
    Vector2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vector2 hi{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()};
    for (const Vector3& corner : content->GetWorldCorners()) {
        const Vector3 p = toView.MultiplyPoint3x4(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    Vector2 size = hi - lo;
    Vector2 centre = (lo + hi) * 0.5f;
    // A content smaller than the view scrolls as if it filled it, so it rests against the end its
    // pivot faces instead of moving about inside the view.
    for (int axis = 0; axis < 2; ++axis) {
        const float excess = Length(bounds.view, axis) - size[axis];
        if (excess > 0) {
            // Example: a view 100 long, content from -30 to 30 with its pivot at 1. The excess is
            // 40, the centre moves to -20 and the box becomes -70 to 30, so the edge on the
            // pivot's side stays put.
            centre[axis] -= excess * (content->Pivot()[axis] - 0.5f);
            size[axis] = Length(bounds.view, axis);
        }
    }
    bounds.content = Rect(centre - size * 0.5f, size);
    return bounds;
}

// Returns what must be added, after `delta`, to bring the content back to its limits. With a view
// from 0 to 100 and content from 0 to 300, a delta of 10 along x opens a gap at the left and
// yields -10. An axis that is switched off yields 0.
Vector2 ScrollRect::CalculateOffset(const Bounds& bounds, const Vector2& delta) const {
    Vector2 offset;
    if (_movementType == MovementType::Unrestricted) return offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? _horizontal : _vertical)) continue;
        const float toLow = Min(bounds.view, axis) - (Min(bounds.content, axis) + delta[axis]);
        const float toHigh = Max(bounds.view, axis) - (Max(bounds.content, axis) + delta[axis]);
        // Horizontal content keeps its left end in place first, vertical content its top end.
        if (axis == 0) {
            if (toLow < -kEdgeSlack) {
                offset.x = toLow;
            } else if (toHigh > kEdgeSlack) {
                offset.x = toHigh;
            }
        } else {
            if (toHigh > kEdgeSlack) {
                offset.y = toHigh;
            } else if (toLow < -kEdgeSlack) {
                offset.y = toLow;
            }
        }
    }
    return offset;
}

// Turns an overshoot into a smaller visible stretch that approaches the view's size but never
// reaches it. For an overshoot of 100 in a view of 100 it gives about 35.5, with the sign of the
// input.
float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * Mathf::Sign(overStretching);
}

float ScrollRect::NormalizedAxis(int axis) const {
    const Bounds bounds = CurrentBounds();
    const float contentLength = Length(bounds.content, axis), viewLength = Length(bounds.view, axis);
    // Nothing is hidden here, so the division below would be by zero; the answer is just one end
    // or the other.
    if (contentLength <= viewLength) return Min(bounds.view, axis) > Min(bounds.content, axis) ? 1.0f : 0.0f;
    return (Min(bounds.view, axis) - Min(bounds.content, axis)) / (contentLength - viewLength);
}

void ScrollRect::SetNormalizedPosition(const Vector2& value) {
    SetNormalizedAxis(value.x, 0);
    SetNormalizedAxis(value.y, 1);
}

// Inverse of NormalizedAxis: with a view from 0 to 100 and content 300 long, 0.25 puts the
// content's low edge at -50. The value is not clamped, so one outside 0 to 1 goes past an end.
// Velocity is dropped first, even if nothing moves, so inertia does not carry the content off the
// position just asked for.
void ScrollRect::SetNormalizedAxis(float value, int axis) {
    _velocity[axis] = 0;
    RectTransform* content = _content.Get();
    if (!content || !std::isfinite(value)) return;
    const Bounds bounds = CurrentBounds();
    const float hidden = Length(bounds.content, axis) - Length(bounds.view, axis);
    const float contentLow = Min(bounds.view, axis) - value * hidden;
    Vector2 position = content->AnchoredPosition();
    const float next = position[axis] + contentLow - Min(bounds.content, axis);
    if (std::fabs(next - position[axis]) <= 0.01f) return;
    position[axis] = next;
    content->SetAnchoredPosition(position);
}

// Drag, wheel and inertia move the content through here, which is where a switched-off axis is
// held still. SetNormalizedAxis writes the position directly and is not held back by those
// switches.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.Get();
    if (!content) return;
    const Vector2 current = content->AnchoredPosition();
    if (!_horizontal) position.x = current.x;
    if (!_vertical) position.y = current.y;
    if (position.x != current.x || position.y != current.y) content->SetAnchoredPosition(position);
}

void ScrollRect::UpdateScrollbars(const Bounds& bounds) {
    if (!_content) return;
    const Vector2 offset = CalculateOffset(bounds, Vector2::Zero());
    Scrollbar* bars[2] = {_horizontalScrollbar.Get(), _verticalScrollbar.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        // Example: a view of 100 on content of 400 gives a handle size of 0.25; pulled 20 past an
        // end, it drops to 80 / 400 = 0.2.
        const float contentLength = Length(bounds.content, axis);
        // Pulled past an end, the handle shrinks by the stretch.
        bar->SetSize(contentLength > 0
                         ? Mathf::Clamp01((Length(bounds.view, axis) - std::fabs(offset[axis])) / contentLength)
                         : 1.0f);
        // Set without notifying: the bar's callback would lead back into SetNormalizedAxis, which
        // clears the velocity and would stop a coasting content.
        bar->SetValueWithoutNotify(NormalizedAxis(axis));
    }
}

void ScrollRect::UpdatePrevData(const Bounds& bounds) {
    _prevBounds = bounds;
    _prevPosition = _content ? _content->AnchoredPosition() : Vector2::Zero();
}

// A press stops coasting content at once, before it is known whether a drag will follow.
void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _velocity = Vector2::Zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left || !IsActive()) return;
    RectTransform* content = _content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(
            *view, eventData.position, eventData.PressEventCamera(), _pointerStartLocalCursor)) {
        return;
    }
    // Pointer and content positions are both kept from the start of the drag, so OnDrag computes
    // from fixed values and rounding does not build up from event to event.
    _contentStartPosition = content->AnchoredPosition();
    _dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != InputButton::Left || !IsActive()) return;
    RectTransform* content = _content.Get();
    RectTransform* view = ViewRect();
    if (!content || !view) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, eventData.position,
                                                                  eventData.PressEventCamera(), local)) {
        return;
    }
    const Bounds bounds = CurrentBounds();
    Vector2 position = _contentStartPosition + (local - _pointerStartLocalCursor);
    // The bounds describe the content where it is now, so the delta passed is the distance from
    // there to the wanted position and not the whole drag.
    const Vector2 offset = CalculateOffset(bounds, position - content->AnchoredPosition());
    position += offset;
    if (_movementType == MovementType::Elastic) {
        for (int axis = 0; axis < 2; ++axis) {
            // The offset has already pulled the position back to the limit; this gives part of the
            // overshoot back. Dragged 100 too far in a view of 100, the content ends about 35.5
            // past its end.
            if (offset[axis] != 0) position[axis] -= RubberDelta(offset[axis], Length(bounds.view, axis));
        }
    }
    SetContentAnchoredPosition(position);
}

// The velocity is left as it is, so that LateUpdate can carry the content on after release.
void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    _dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    RectTransform* content = _content.Get();
    if (!IsActive() || !content) return;
    Vector2 delta = eventData.scrollDelta;
    // The wheel turned up shows what lies above: the content moves down.
    delta.y = -delta.y;
    // A scroll rect of one axis takes the wheel's larger turn as its own.
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    const Vector2 current = content->AnchoredPosition();
    Vector2 position = current + delta * _scrollSensitivity;
    // Only clamped movement is corrected at once; elastic content may pass the end here and is
    // drawn back by LateUpdate.
    if (_movementType == MovementType::Clamped) position += CalculateOffset(CurrentBounds(), position - current);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.Get();
    if (!content) return;
    const float dt = Engine::Instance().UnscaledDeltaTime();
    // With no time passed there is no motion to apply, and the drag velocity would divide by zero.
    // The change check further down still runs.
    if (dt > 0) {
        const Bounds bounds = CurrentBounds();
        const Vector2 offset = CalculateOffset(bounds, Vector2::Zero());
        const bool moving = offset.x != 0 || offset.y != 0 || _velocity.x != 0 || _velocity.y != 0;
        if (!_dragging && moving) {
            const Vector2 current = content->AnchoredPosition();
            Vector2 position = current;
            for (int axis = 0; axis < 2; ++axis) {
                float& speed = _velocity[axis];
                if (_movementType == MovementType::Elastic && offset[axis] != 0) {
                    // SmoothDamp updates `speed` through the reference, so the spring continues
                    // from the velocity left by the drag and keeps it between frames.
                    position[axis] = Mathf::SmoothDamp(current[axis], current[axis] + offset[axis], speed, _elasticity,
                                                       std::numeric_limits<float>::infinity(), dt);
                    if (std::fabs(speed) < 1) speed = 0;
                } else if (_inertia) {
                    // The rate is the share of speed left after one second, so the decay does not
                    // depend on frame length: a rate of 0.25 halves the speed in half a second.
                    speed *= std::pow(_decelerationRate, dt);
                    // The decay alone would never reach zero; the cutoff lets the motion end.
                    if (std::fabs(speed) < 1) speed = 0;
                    position[axis] += speed * dt;
                } else {
                    speed = 0;
                }
            }
            if (_movementType == MovementType::Clamped) {
                const Vector2 clamp = CalculateOffset(bounds, position - current);
                position += clamp;
                // Stopped by an end: nothing is left to carry it on.
                for (int axis = 0; axis < 2; ++axis) {
                    if (clamp[axis] != 0) _velocity[axis] = 0;
                }
            }
            SetContentAnchoredPosition(position);
        }
        if (_dragging && _inertia) {
            const Vector2 dragVelocity = (content->AnchoredPosition() - _prevPosition) / dt;
            // Blends towards the latest drag speed, by a fifth for a frame of 0.02 seconds. A
            // pointer held still before release thus lets the velocity fade and does not cut it at
            // once.
            _velocity = Vector2::Lerp(_velocity, dragVelocity, dt * 10);
        }
    }
    // Measured again because the content may have moved above. Comparing with the recorded state
    // also catches moves made elsewhere, such as by a scrollbar or a resized view.
    const Bounds bounds = CurrentBounds();
    const Vector2 position = content->AnchoredPosition();
    const bool moved = !(bounds.view == _prevBounds.view) || !(bounds.content == _prevBounds.content) ||
                       position.x != _prevPosition.x || position.y != _prevPosition.y;
    if (!moved) return;
    UpdateScrollbars(bounds);
    // Recorded before listeners run, so a listener that moves the content again is noticed in the
    // next LateUpdate.
    UpdatePrevData(bounds);
    NotifyValueChanged(NormalizedPosition());
}

// Takes the present state as the starting point, so changes made while disabled are not reported
// as scrolling.
void ScrollRect::OnEnable() {
    const Bounds bounds = CurrentBounds();
    UpdateScrollbars(bounds);
    UpdatePrevData(bounds);
}

// Ends any drag as well: later OnDrag calls are ignored until a new drag begins.
void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2::Zero();
}

// Passing null only unsubscribes and empties the slot; Listen returns before it would update any
// scrollbar.
void ScrollRect::OnDestroy() {
    Listen(_horizontalScrollbar, _horizontalListener, nullptr, 0);
    Listen(_verticalScrollbar, _verticalListener, nullptr, 1);
}

}  // namespace engine
