#pragma once

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace VeskUI {

// A rect's current width and height.
inline engine::Vector2 RectSize(const engine::RectTransform& rect) {
    const engine::Rect r = rect.GetRect();
    return {r.width, r.height};
}

// The toolkit's size setter: a change below 1e-10 (squared) writes nothing, so that re-applying a
// size each frame costs no relayout; otherwise width, then height, with the current anchors.
// True when it wrote.
inline bool SetRectSize(engine::RectTransform& rect, const engine::Vector2& size) {
    const engine::Vector2 current = RectSize(rect);
    const float dx = size.x - current.x;
    const float dy = size.y - current.y;
    if (dx * dx + dy * dy < 1e-10f) return false;
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
    return true;
}

}  // namespace VeskUI
