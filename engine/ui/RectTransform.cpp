/*
 * Derives rectangles from anchors, pivot, size delta and the parent's rectangle each time they are
 * asked for; no rectangle is cached. The setters for anchors, pivot, size and offsets all end in
 * Relayout, which stores the new inputs, restores the anchored position, moves the children along
 * and then announces the rects that changed. Setting only the anchored position bypasses that path
 * and announces nothing, because a rectangle is relative to its own pivot and does not depend on
 * where it sits.
 */
#include "engine/ui/RectTransform.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

namespace {

// Exact comparison: even a tiny difference in one component counts as a change and is announced.
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

void AnnounceDimensions(RectTransform* rect) {
    ui::NotifyBehaviours(rect->GetGameObject(), false, [](UIBehaviour& b) { b.OnRectTransformDimensionsChange(); });
}

}  // namespace

Rect RectTransform::ParentRect() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
    return {};
}

// Example: in a parent 200 wide, anchors at 0 and 1 with a size delta of -20 give a width of 180;
// a pivot of 0.5 then puts x at -90.
Rect RectTransform::RectIn(const Rect& parent) const {
    const float width = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float height = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return Rect(-_pivot.x * width, -_pivot.y * height, width, height);
}

// The pivot picks the point between the two anchors. With a parent from x -100 to 100, anchors
// 0.25 and 0.75 and a pivot of 0, the reference is -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReferenceIn(const Rect& parent) const {
    return {parent.x + parent.width * Mathf::LerpUnclamped(_anchorMin.x, _anchorMax.x, _pivot.x),
            parent.y + parent.height * Mathf::LerpUnclamped(_anchorMin.y, _anchorMax.y, _pivot.y)};
}

Rect RectTransform::GetRect() const { return RectIn(ParentRect()); }

Vector2 RectTransform::AnchorReference() const { return AnchorReferenceIn(ParentRect()); }

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& local = LocalPosition();
    const Vector2 ref = AnchorReference();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    const Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, LocalPosition().z});
}

Vector3 RectTransform::AnchoredPosition3D() const { return Vector3(AnchoredPosition(), LocalPosition().z); }

void RectTransform::SetAnchoredPosition3D(const Vector3& v) {
    const Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, v.z});
}

// Callers compute `anchored` before the call, while the old anchors and pivot are still in force.
// The old rectangle must likewise be read before the fields are overwritten, and the position set
// after, because SetAnchoredPosition measures from the new reference point.
void RectTransform::Relayout(const Vector2& anchorMin, const Vector2& anchorMax, const Vector2& pivot,
                             const Vector2& sizeDelta, const Vector2& anchored) {
    const Rect before = GetRect();
    _anchorMin = anchorMin;
    _anchorMax = anchorMax;
    _pivot = pivot;
    _sizeDelta = sizeDelta;
    SetAnchoredPosition(anchored);
    const Rect after = GetRect();
    if (Same(before, after)) return;
    // Every rect is placed before any is announced, parents ahead of their children.
    std::vector<RectTransform*> changed{this};
    KeepChildrenPlaced(before, after, changed);
    for (RectTransform* rect : changed) AnnounceDimensions(rect);
}

void RectTransform::KeepChildrenPlaced(const Rect& before, const Rect& after, std::vector<RectTransform*>& changed) {
    for (Transform* child : Children()) {
        // Rects below a plain transform measure against nothing: this rect does not reach them.
        auto* rect = dynamic_cast<RectTransform*>(child);
        if (!rect) continue;
        // Example: a parent with a centred pivot grows from 100 to 200 wide. A child anchored at
        // its right edge has its reference go from 50 to 100, so a local x of 40 becomes 90 and
        // the anchored x stays -10.
        const Vector2 from = rect->AnchorReferenceIn(before), to = rect->AnchorReferenceIn(after);
        if (from.x != to.x || from.y != to.y) {
            const Vector3& local = rect->LocalPosition();
            const Vector2 anchoredPosition{local.x - from.x, local.y - from.y};
            rect->SetLocalPosition({to.x + anchoredPosition.x, to.y + anchoredPosition.y, local.z});
        }
        // A child whose rect kept its place and size moves nothing below it.
        const Rect childBefore = rect->RectIn(before), childAfter = rect->RectIn(after);
        // A child whose anchors coincide takes its size from the size delta alone, so the
        // recursion ends at it even when it was just moved.
        if (Same(childBefore, childAfter)) continue;
        changed.push_back(rect);
        rect->KeepChildrenPlaced(childBefore, childAfter, changed);
    }
}

void RectTransform::SetAnchorMin(const Vector2& v) { Relayout(v, _anchorMax, _pivot, _sizeDelta, AnchoredPosition()); }

void RectTransform::SetAnchorMax(const Vector2& v) { Relayout(_anchorMin, v, _pivot, _sizeDelta, AnchoredPosition()); }

void RectTransform::SetPivot(const Vector2& v) { Relayout(_anchorMin, _anchorMax, v, _sizeDelta, AnchoredPosition()); }

void RectTransform::SetSizeDelta(const Vector2& v) {
    Relayout(_anchorMin, _anchorMax, _pivot, v, AnchoredPosition());
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - Vector2::Scale(_sizeDelta, _pivot); }

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(_sizeDelta, Vector2::One() - _pivot);
}

// Moves the lower-left corner and leaves the upper-right one in place. Raising the left offset by
// 10 with a pivot of 0.5 takes 10 off the size and shifts the anchored position by 5, so OffsetMax
// changes by 5 - 10 * 0.5 = 0.
void RectTransform::SetOffsetMin(const Vector2& v) {
    const Vector2 offset = v - OffsetMin();
    Relayout(_anchorMin, _anchorMax, _pivot, _sizeDelta - offset,
             AnchoredPosition() + Vector2::Scale(offset, Vector2::One() - _pivot));
}

void RectTransform::SetOffsetMax(const Vector2& v) {
    const Vector2 offset = v - OffsetMax();
    Relayout(_anchorMin, _anchorMax, _pivot, _sizeDelta + offset, AnchoredPosition() + Vector2::Scale(offset, _pivot));
}

// Solves RectIn for the size delta: in a parent 200 wide with anchors 0.25 and 0.75, a size of 150
// needs a delta of 50.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Rect parent = ParentRect();
    Vector2 sizeDelta = _sizeDelta;
    if (axis == Axis::Horizontal) {
        sizeDelta.x = size - parent.width * (_anchorMax.x - _anchorMin.x);
    } else {
        sizeDelta.y = size - parent.height * (_anchorMax.y - _anchorMin.y);
    }
    Relayout(_anchorMin, _anchorMax, _pivot, sizeDelta, AnchoredPosition());
}

std::array<Vector3, 4> RectTransform::GetLocalCorners() const {
    const Rect r = GetRect();
    return {Vector3(r.xMin(), r.yMin(), 0), Vector3(r.xMin(), r.yMax(), 0), Vector3(r.xMax(), r.yMax(), 0),
            Vector3(r.xMax(), r.yMin(), 0)};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> corners = GetLocalCorners();
    for (Vector3& c : corners) c = TransformPoint(c);
    return corners;
}

void RectTransform::OnParentChanged() {
    GameObject* go = GetGameObject();
    ui::NotifyBehaviours(go, false, [](UIBehaviour& b) { b.OnTransformParentChanged(); });
    // The new parent's rectangle may differ: everything below may have changed with it.
    ui::NotifyBehaviours(go, true, [](UIBehaviour& b) { b.OnRectTransformDimensionsChange(); });
}

}  // namespace engine
