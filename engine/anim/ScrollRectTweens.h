#pragma once

#include <memory>

#include "engine/anim/TweenManager.h"

namespace engine {

class ScrollRect;

// Tweens the scroll rect's normalized position (both axes) to `end`. The scroll rect is the
// tween's target: Tweens::Kill(&scrollRect) stops it, and it ends quietly when the scroll rect dies.
std::shared_ptr<ValueTween<Vector2>> TweenNormalizedPosition(ScrollRect& scrollRect, Vector2 end, float duration);

}  // namespace engine
