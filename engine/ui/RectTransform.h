#pragma once

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform laid out in its parent's rectangle: anchors (fractions of the parent rectangle),
// a pivot (fraction of its own), the anchored position (pivot's offset from the anchor reference
// point) and the size delta (size beyond the anchors' span). It replaces an object's plain
// transform when added. The local position is the state; the anchored position is read from it,
// and kept when anchors, pivot or the parent's size change.
class RectTransform : public Transform {
public:
    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);

    // The rectangle in local space, relative to the pivot: (x, y) is the lower-left corner.
    Rect GetRect() const;

private:
    // The parent's rectangle, or an empty one at the origin for a parent without one.
    Rect ParentRect() const;
    // Where the pivot sits, in the parent's space, for an anchored position of zero.
    Vector2 AnchorReference() const;
    // Changes the layout inputs while this and the children keep their anchored positions.
    template <class F>
    void KeepingAnchoredPositions(F&& change);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

}  // namespace engine
