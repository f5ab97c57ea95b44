/*
 * Reads and writes an object's size through its rect transform. All sizes pass through Size and
 * SetSize, which rely on the lookup in SelfTransform.
 */
#include "ui/Base/RectSizedComponent.h"

#include "ui/Util/RectSize.h"

namespace Assets::Plugins::VeskUI::Base {

using engine::RectTransform;
using engine::Vector2;

RectTransform* RectSizedComponent::SelfTransform() {
    // The cast gives null for a plain transform, and the lookup is then tried again on the next
    // call.
    if (!_selfTransform) _selfTransform = dynamic_cast<RectTransform*>(GetTransform());
    return _selfTransform.Get();
}

Vector2 RectSizedComponent::Size() {
    RectTransform* self = SelfTransform();
    return self ? ::VeskUI::RectSize(*self) : Vector2();
}

void RectSizedComponent::SetSize(const Vector2& value) {
    if (RectTransform* self = SelfTransform()) ::VeskUI::SetRectSize(*self, value);
}

float RectSizedComponent::Width() { return Size().x; }

// Passes the current height along: on a 100 by 50 rect, SetWidth(200) sets 200 by 50.
void RectSizedComponent::SetWidth(float value) { SetSize({value, Height()}); }

float RectSizedComponent::Height() { return Size().y; }

void RectSizedComponent::SetHeight(float value) { SetSize({Width(), value}); }

}  // namespace Assets::Plugins::VeskUI::Base
