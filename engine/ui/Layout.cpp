/*
 * Picks the size an object's layout elements ask for and finds the rect from which a layout change
 * must be rebuilt. The size getters share one search over the object's components and differ in
 * the value they read. Rebuild requests climb through enabled layout groups and are queued with
 * CanvasUpdateRegistry, while an immediate rebuild runs on the given rect itself.
 */
#include "engine/ui/Layout.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

namespace {

// Negative values are passed over before priorities are compared, so a high-priority element
// without an opinion does not hide a lower one. Equal priorities take the larger value: 40 and 60
// at priority 0 give 60, but 30 at priority 1 beats both.
template <class Get>
float LayoutProperty(const RectTransform& rect, Get get, float fallback) {
    float value = fallback;
    int32_t priority = INT32_MIN;
    for (Component* c : rect.GetGameObject()->AllComponents()) {
        auto* element = dynamic_cast<ILayoutElement*>(c);
        if (!element || !c->IsActiveAndEnabled()) continue;
        const float v = get(*element);
        if (v < 0) continue;
        const int32_t p = element->LayoutPriority();
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

bool IsHorizontal(RectTransform::Axis axis) { return axis == RectTransform::Axis::Horizontal; }

bool HasGroup(const GameObject* go) {
    for (Component* c : go->AllComponents()) {
        if (dynamic_cast<ILayoutGroup*>(c) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, RectTransform::Axis axis) {
    return IsHorizontal(axis) ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0)
                              : LayoutProperty(rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, RectTransform::Axis axis) {
    if (IsHorizontal(axis)) {
        // Both values come from the same element, so a minimum of 50 with a preferred width of -1
        // counts as an opinion of 50.
        return LayoutProperty(
            rect, [](const ILayoutElement& e) { return std::max(e.MinWidth(), e.PreferredWidth()); }, 0);
    }
    return LayoutProperty(rect, [](const ILayoutElement& e) { return std::max(e.MinHeight(), e.PreferredHeight()); },
                          0);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, RectTransform::Axis axis) {
    return IsHorizontal(axis) ? LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0)
                              : LayoutProperty(rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rect) {
    if (!rect || !Engine::Current()) return;
    RectTransform* root = rect;
    // The climb ends at the first parent without an enabled group, so a group above such a gap is
    // not reached.
    for (auto* parent = dynamic_cast<RectTransform*>(root->Parent()); parent && HasGroup(parent->GetGameObject());
         parent = dynamic_cast<RectTransform*>(parent->Parent())) {
        root = parent;
    }
    CanvasUpdateRegistry::Instance().QueueLayout(root);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rect) {
    if (rect) CanvasUpdateRegistry::Instance().RebuildLayout(rect);
}

}  // namespace engine
