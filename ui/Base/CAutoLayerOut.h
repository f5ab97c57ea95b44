#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "ui/Base/RectSizedComponent.h"
#include "engine/core/Math.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::reflect {
class Registry;
}

namespace Assets::Plugins::VeskUI::Base {

// Keeps its own height (or width) equal to a reference rect's plus an extra amount. A reference
// text sized by its content-size fitter counts with its preferred size, which is ahead of the rect
// until the layout pass has run.
class CAutoLayerOut : public RectSizedComponent {
public:
    enum class CAutoType : int32_t { Height = 1, Width = 2 };

    CAutoType LayoutType() const { return _layoutType; }
    void SetLayoutType(CAutoType value);
    float Extra() const { return _extra; }
    void SetExtra(float value);
    engine::RectTransform* ReferenceTrans() const { return _referenceTrans.Get(); }
    void SetReferenceTrans(engine::RectTransform* value);

    // The reference rect's size; zero without a reference.
    engine::Vector2 ReferenceSize() const;
    void SetReferenceSize(const engine::Vector2& value);
    // The reference sizes applied last (-1 before the first).
    float ReferenceHeight() const { return _referenceHeight; }
    float ReferenceWidth() const { return _referenceWidth; }

    float GetReferenceWidth() const;
    float GetReferenceHeight() const;
    void Check();

    void Awake() override;
    void Update() override { Check(); }

    static void Register(engine::reflect::Registry& registry);

private:
    void CacheReference();

    CAutoType _layoutType = CAutoType::Height;
    engine::Ref<engine::RectTransform> _referenceTrans;
    engine::Ref<engine::Text> _referenceText;
    engine::Ref<engine::ContentSizeFitter> _referenceFitter;
    float _referenceHeight = -1;
    float _referenceWidth = -1;
    float _extra = 0;
    engine::Ref<engine::ContentSizeFitter> _selfFitter;
};

}  // namespace Assets::Plugins::VeskUI::Base
