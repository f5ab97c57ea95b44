#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class RectTransform;
class ScrollRect;
}  // namespace engine

// Keeps active only the cells of a scroll content that overlap the viewport, each time the scroll
// view moves. The three rects are set on the template; the viewport is measured once, at start, so
// one that moves or resizes later keeps its first rectangle.
class VisibleCellHelper : public engine::Component {
public:
    engine::Ref<engine::RectTransform> ScrollArea;
    engine::Ref<engine::RectTransform> Viewport;
    engine::Ref<engine::RectTransform> Content;

    void Start() override;
    void OnDestroy() override;

    // Every direct child of the content, in order, active when its world rect overlaps the viewport's.
    void OnScroll(const engine::Vector2& position);

    // From the world corners: x, y of corner 0, width to corner 2, height to corner 1.
    static engine::Rect GetRect(const engine::RectTransform& rect);
    // Strict on every side: rects that only touch do not overlap.
    static bool RectOverlaps(const engine::Rect& a, const engine::Rect& b) {
        return b.y < a.y + a.height && b.x < a.x + a.width && a.x < b.x + b.width && a.y < b.y + b.height;
    }

    const engine::Rect& ViewportRect() const { return _viewportRect; }

private:
    engine::Rect _viewportRect;
    engine::Ref<engine::ScrollRect> _scroll;
    int32_t _listener = -1;
};
