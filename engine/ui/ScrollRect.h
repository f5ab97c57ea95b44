#pragma once

#include <cstdint>

#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UIEvent.h"

namespace engine {

// Scrolls a content rect inside a view rect (the viewport, else its own rect) on the axes it is
// allowed to: by dragging, by the wheel, by its normalized position and by its scroll bars.
//
// Positions are the content's anchored position; the content is expected to be a child of the
// view. The normalized position per axis is (view low edge - content low edge) / (content size -
// view size), 0 at the left and bottom ends, 1 at the right and top ends, beyond 0..1 past them.
// A content smaller than the view counts as the view's size, held where its pivot puts it.
//
// Movement types: Unrestricted lets the content go anywhere; Elastic lets drags pull it past the
// ends with growing resistance and springs it back (critically damped, reaching the end in about
// `elasticity` seconds); Clamped never lets it past. After a release it keeps its velocity with
// `inertia`, the velocity shrinking to `decelerationRate` of itself per second and stopping below
// one unit per second. LateUpdate runs the motion on unscaled time; when the content or either
// rect moved, it sets the scroll bars (size = view / content, value = normalized position) and
// reports the normalized position.
class ScrollRect : public UIBehaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType : int32_t { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    RectTransform* Content() const { return _content.Get(); }
    void SetContent(RectTransform* content);
    RectTransform* Viewport() const { return _viewport.Get(); }
    void SetViewport(RectTransform* viewport);
    // The viewport, else the scroll rect's own rect.
    RectTransform* ViewRect() const;

    bool Horizontal() const { return _horizontal; }
    void SetHorizontal(bool value) { _horizontal = value; }
    bool Vertical() const { return _vertical; }
    void SetVertical(bool value) { _vertical = value; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType type) { _movementType = type; }
    float Elasticity() const { return _elasticity; }
    void SetElasticity(float value) { _elasticity = value; }
    bool Inertia() const { return _inertia; }
    void SetInertia(bool value) { _inertia = value; }
    float DecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float value) { _decelerationRate = value; }
    float ScrollSensitivity() const { return _scrollSensitivity; }
    void SetScrollSensitivity(float value) { _scrollSensitivity = value; }

    // Each bar shows its axis and, moved by the user, scrolls it.
    Scrollbar* HorizontalScrollbar() const { return _horizontalScrollbar.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar);
    Scrollbar* VerticalScrollbar() const { return _verticalScrollbar.Get(); }
    void SetVerticalScrollbar(Scrollbar* bar);

    // Units per second.
    const Vector2& Velocity() const { return _velocity; }
    void SetVelocity(const Vector2& velocity) { _velocity = velocity; }

    Vector2 NormalizedPosition() const { return {NormalizedAxis(0), NormalizedAxis(1)}; }
    // Each setter moves the content at once and zeroes that axis's velocity.
    void SetNormalizedPosition(const Vector2& value);
    float HorizontalNormalizedPosition() const { return NormalizedAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedAxis(value, 0); }
    float VerticalNormalizedPosition() const { return NormalizedAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedAxis(value, 1); }

    UIEvent<Vector2>& OnValueChanged() { return _onValueChanged; }

    virtual void StopMovement() { _velocity = Vector2::Zero(); }

    void OnInitializePotentialDrag(PointerEventData& eventData) override;
    void OnBeginDrag(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;
    void OnScroll(PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Calls the value-changed listeners; LateUpdate calls it when something moved.
    virtual void NotifyValueChanged(const Vector2& normalizedPosition) { _onValueChanged.Invoke(normalizedPosition); }
    bool IsDragging() const { return _dragging; }
    // Moves the content on the scrolling axes; the others keep their place.
    void SetContentAnchoredPosition(Vector2 position);
    // How far a drag `overStretching` past an end shows, in a view `viewSize` long.
    static float RubberDelta(float overStretching, float viewSize);

private:
    // The view's rect and the content's rect in the view's space.
    struct Bounds {
        Rect view;
        Rect content;
    };
    Bounds CurrentBounds() const;
    // The move that brings the content, shifted by `delta`, back inside the ends (zero when it is,
    // and always zero when Unrestricted).
    Vector2 CalculateOffset(const Bounds& bounds, const Vector2& delta) const;
    float NormalizedAxis(int axis) const;
    void SetNormalizedAxis(float value, int axis);
    void UpdateScrollbars(const Bounds& bounds);
    void UpdatePrevData(const Bounds& bounds);
    void Listen(Ref<Scrollbar>& slot, int32_t& listener, Scrollbar* bar, int axis);

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    bool _horizontal = true;
    bool _vertical = true;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;
    float _scrollSensitivity = 1;
    Ref<Scrollbar> _horizontalScrollbar;
    Ref<Scrollbar> _verticalScrollbar;
    int32_t _horizontalListener = 0;
    int32_t _verticalListener = 0;

    Vector2 _velocity;
    bool _dragging = false;
    Vector2 _pointerStartLocalCursor;
    Vector2 _contentStartPosition;
    Bounds _prevBounds;
    Vector2 _prevPosition;
    UIEvent<Vector2> _onValueChanged;
};

}  // namespace engine
