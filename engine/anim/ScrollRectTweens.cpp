/*
 * Builds a tween of a scroll rect's normalized position from a getter and a setter that share a
 * Ref to it.
 */
#include "engine/anim/ScrollRectTweens.h"

#include "engine/ui/ScrollRect.h"

namespace engine {

std::shared_ptr<ValueTween<Vector2>> TweenNormalizedPosition(ScrollRect& scrollRect, Vector2 end, float duration) {
    // Tests false once the scroll rect is destroyed; the getter then gives zero and the setter
    // does nothing.
    const Ref<ScrollRect> scroll(&scrollRect);
    auto tween = Tweens::To([scroll] { return scroll ? scroll->NormalizedPosition() : Vector2::Zero(); },
                            [scroll](Vector2 value) {
                                if (scroll) scroll->SetNormalizedPosition(value);
                            },
                            end, duration);
    tween->SetTarget(&scrollRect);
    return tween;
}

}  // namespace engine
