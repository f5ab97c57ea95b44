#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

namespace engine {

Rect RectTransform::ParentRect() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) return parent->GetRect();
    return {};
}

Rect RectTransform::GetRect() const {
    const Rect parent = ParentRect();
    const float width = parent.width * (_anchorMax.x - _anchorMin.x) + _sizeDelta.x;
    const float height = parent.height * (_anchorMax.y - _anchorMin.y) + _sizeDelta.y;
    return Rect(-_pivot.x * width, -_pivot.y * height, width, height);
}

Vector2 RectTransform::AnchorReference() const {
    const Rect parent = ParentRect();
    return {parent.x + parent.width * Mathf::LerpUnclamped(_anchorMin.x, _anchorMax.x, _pivot.x),
            parent.y + parent.height * Mathf::LerpUnclamped(_anchorMin.y, _anchorMax.y, _pivot.y)};
}

Vector2 RectTransform::AnchoredPosition() const {
    const Vector3& local = LocalPosition();
    const Vector2 ref = AnchorReference();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    const Vector2 ref = AnchorReference();
    SetLocalPosition({ref.x + v.x, ref.y + v.y, LocalPosition().z});
}

namespace {

void CollectRects(Transform* t, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    for (Transform* child : t->Children()) {
        if (auto* rect = dynamic_cast<RectTransform*>(child)) out.emplace_back(rect, rect->AnchoredPosition());
        CollectRects(child, out);
    }
}

}  // namespace

template <class F>
void RectTransform::KeepingAnchoredPositions(F&& change) {
    // Parents come before their children, so each child is placed in its parent's final rect.
    std::vector<std::pair<RectTransform*, Vector2>> subtree{{this, AnchoredPosition()}};
    CollectRects(this, subtree);
    change();
    for (auto& [rect, anchored] : subtree) rect->SetAnchoredPosition(anchored);
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    KeepingAnchoredPositions([&] { _anchorMin = v; });
}

void RectTransform::SetAnchorMax(const Vector2& v) {
    KeepingAnchoredPositions([&] { _anchorMax = v; });
}

void RectTransform::SetPivot(const Vector2& v) {
    KeepingAnchoredPositions([&] { _pivot = v; });
}

void RectTransform::SetSizeDelta(const Vector2& v) {
    KeepingAnchoredPositions([&] { _sizeDelta = v; });
}

}  // namespace engine
