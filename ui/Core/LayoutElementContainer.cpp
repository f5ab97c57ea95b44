/*
 * Reads and writes the slot's size through its own RectTransform and reports the rect's current
 * width and height as its preferred size, with zero as the answer when there is no transform.
 */
#include "ui/Core/LayoutElementContainer.h"

#include "ui/Util/RectSize.h"

engine::RectTransform* LayoutElementContainer::SelfTransform() {
    if (!_selfTransform) _selfTransform = GetRectTransform();
    return _selfTransform.Get();
}

engine::Vector2 LayoutElementContainer::Size() {
    const engine::RectTransform* rect = SelfTransform();
    return rect ? VeskUI::RectSize(*rect) : engine::Vector2();
}

void LayoutElementContainer::SetSize(const engine::Vector2& value) {
    if (engine::RectTransform* rect = SelfTransform()) VeskUI::SetRectSize(*rect, value);
}

// Asks for the transform afresh, since a const method cannot fill the reference that SelfTransform
// keeps.
float LayoutElementContainer::PreferredWidth() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect().width : 0;
}

float LayoutElementContainer::PreferredHeight() const {
    const engine::RectTransform* rect = GetRectTransform();
    return rect ? rect->GetRect().height : 0;
}
