#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

namespace Assets::Plugins::VeskUI::Base {

// A component sized through its object's rect, with the toolkit's size guard: setting a size that
// differs by less than 1e-10 (squared) writes nothing; otherwise width, then height, with the current
// anchors. Without a rect transform the sizes read zero and setting them does nothing.
class RectSizedComponent : public engine::Component {
public:
    float Width();
    void SetWidth(float value);
    float Height();
    void SetHeight(float value);
    engine::Vector2 Size();
    void SetSize(const engine::Vector2& value);
    // Cached on first use.
    engine::RectTransform* SelfTransform();

private:
    engine::Ref<engine::RectTransform> _selfTransform;
};

}  // namespace Assets::Plugins::VeskUI::Base
