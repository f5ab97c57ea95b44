#pragma once

#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Math.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/EventData.h"
#include "ui/Core/CContainer.h"

namespace engine {
class Tween;
}

// The container the lists scroll: animated scrolls to the edges and to positions, clamped to the
// content, drag limits, edge enter and leave events, and scroll bars that fade out at rest.
//
// Every scroll first stops the movement: the inertia, and every tween of the content, left where
// it is. Scroll tweens target the content, so killing the content's tweens stops them all.
class CCanvas : public CContainer {
public:
    using CallBack = std::function<void()>;
    using PositionCallBack = std::function<void(engine::Vector2)>;
    using BoundCallBack = std::function<void(bool)>;
    // Called after each drag the limits let through, with nil.
    using DragCallBack = std::function<void(const engine::reflect::ScriptValue&)>;

    // Fade the scroll bars out while the content rests, back in while it moves.
    bool autoAlphaScrollBar = true;
    // Of the scroll tweens; Unset leaves the tweens' own default.
    engine::Ease ease = engine::Ease::Unset;
    float easeTime = 0.25f;
    // Normalized positions (low, high) a drag does not go beyond; (0, 0) is no limit.
    engine::Vector2 horizontalLimit;
    engine::Vector2 verticalLimit;

    using CContainer::OnValueChanged;

    // Deactivates and destroys every child of the content (at the end of the frame), then
    // ContentChanged(false).
    void Clear();
    int GetChildCount() const { return NumberChildren(); }
    // Deactivates and destroys the content's first child, then ContentChanged(false) when asked.
    void ClearTopChild(bool needResetContent);
    // An anchored position of the content held to the scrollable range: x in [-|view width -
    // content width|, 0], y in [0, |view height - content height|], the content's size from
    // GetBounds().
    engine::Vector2 ClampPosition(const engine::Vector2& pos);

    // One callback per slot; adding replaces.
    void AddPositionChange(PositionCallBack callback) { _onPositionChange = std::move(callback); }
    void RemovePositionChange() { _onPositionChange = nullptr; }
    void AddDragChange(DragCallBack callback) { _onDragCallBack = std::move(callback); }
    void RemoveDragChange() { _onDragCallBack = nullptr; }
    void AddPositionBound(BoundCallBack callback) { _onPositionBound = std::move(callback); }
    void RemovePositionBound() { _onPositionBound = nullptr; }

    // Virtual operations, in this order, after the container's.

    // At or past an end by the normalized position: top vertical >= 1, bottom <= 0, left
    // horizontal <= 0, right >= 1.
    virtual bool IsTop() const;
    virtual bool IsBottom() const;
    virtual bool IsLeft() const;
    virtual bool IsRight() const;
    // To an end of one axis. With `anim` the normalized position eases there over `easeTime` and
    // `callback` runs at the end; without, it is set at once and `callback` runs at once.
    virtual void ScrollToLeft(bool anim, CallBack callback);
    virtual void ScrollToRight(bool anim, CallBack callback);
    virtual void ScrollToTop(bool anim, CallBack callback);
    virtual void ScrollToBottom(bool anim, CallBack callback);
    // The content's anchored position moved by -`delta`, or to `newPos`, clamped unless the
    // movement is unrestricted; animated and called back as the edge scrolls.
    virtual void Scroll(const engine::Vector2& delta, bool anim, CallBack callback);
    virtual void ScrollTo(const engine::Vector2& newPos, bool anim, CallBack callback);
    // An edge reached (true) or left (false); calls the bound callback.
    virtual void OnPositionBound(bool isEnter);

    void StopMovement() override;
    // Dropped whole when it pulls towards a limit already reached; otherwise the scroll view's
    // drag, then the drag callback.
    void OnDrag(engine::PointerEventData& eventData) override;
    void LateUpdate() override;
    void OnValueChanged(const engine::Vector2& value) override;
    void OnDestroy() override;

protected:
    // The scroll bars' alpha, faded by 0.03 a frame at rest.
    float _tempAlpha = 1;
    // Last clamped normalized positions; -1 before the first change.
    float _hPreValue = -1;
    float _vPreValue = -1;

private:
    void ScrollToEnd(int axis, float value, bool anim, CallBack callback);
    void MoveContent(engine::Vector2 target, bool anim, CallBack callback);
    void Configure(engine::Tween& tween, CallBack callback) const;
    void CheckBound(float value, float previous);

    PositionCallBack _onPositionChange;
    BoundCallBack _onPositionBound;
    DragCallBack _onDragCallBack;
};
