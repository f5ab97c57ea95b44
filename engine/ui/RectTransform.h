#pragma once

#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

// A transform laid out in its parent's rectangle: anchors (fractions of the parent rectangle),
// a pivot (fraction of its own), the anchored position (pivot's offset from the anchor reference
// point) and the size delta (size beyond the anchors' span). It replaces an object's plain
// transform when added. The local position is the state; the anchored position is read from it,
// and kept when anchors, pivot or the parent's size change.
//
// Whenever a rectangle changes, the UI behaviours on its object hear
// OnRectTransformDimensionsChange, and so do those below it whose rectangles changed with it.
class RectTransform : public Transform {
public:
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };

    const Vector2& AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(const Vector2& v);
    const Vector2& AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(const Vector2& v);
    const Vector2& Pivot() const { return _pivot; }
    void SetPivot(const Vector2& v);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(const Vector2& v);
    // The anchored position with the local z.
    Vector3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vector3& v);
    const Vector2& SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(const Vector2& v);
    // The lower-left and upper-right corners' offsets from their anchors.
    Vector2 OffsetMin() const;
    void SetOffsetMin(const Vector2& v);
    Vector2 OffsetMax() const;
    void SetOffsetMax(const Vector2& v);

    // The rectangle in local space, relative to the pivot: (x, y) is the lower-left corner.
    Rect GetRect() const;
    // Makes the rectangle `size` long along the axis, anchors and anchored position unchanged.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // Lower-left, upper-left, upper-right, lower-right; in local space, or in world space.
    std::array<Vector3, 4> GetLocalCorners() const;
    std::array<Vector3, 4> GetWorldCorners() const;

protected:
    void OnParentChanged() override;

private:
    // The parent's rectangle, or an empty one at the origin for a parent without one.
    Rect ParentRect() const;
    // Where the pivot sits, in the parent's space, for an anchored position of zero.
    Vector2 AnchorReference() const;
    // The rectangle and the anchor reference this rect has in a parent rectangle `parent`.
    Rect RectIn(const Rect& parent) const;
    Vector2 AnchorReferenceIn(const Rect& parent) const;
    // Applies new layout inputs: this rect takes `anchored` as its anchored position, the rects
    // below keep theirs, and every rect whose rectangle changed is announced.
    void Relayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot, const Vector2& sizeDelta,
                  const Vector2& anchored);
    // The children keep their anchored positions as this rectangle goes from `before` to `after`,
    // down to the rects it changes, which join `changed`.
    void KeepChildrenPlaced(const Rect& before, const Rect& after, std::vector<RectTransform*>& changed);

    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _sizeDelta{100, 100};
};

}  // namespace engine
