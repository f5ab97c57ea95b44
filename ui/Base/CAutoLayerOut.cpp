/*
 * Sizes this component's rect on one axis from a reference rect plus an extra amount. The setters
 * and the per-frame Update all end in Check, which measures the reference and applies the result.
 * Measuring relies on the reference's text and fitter, cached by CacheReference, so that has to
 * run again whenever the reference changes. The last applied reference sizes are remembered per
 * axis, with -1 for none yet.
 */
#include "ui/Base/CAutoLayerOut.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "ui/Util/RectSize.h"

namespace Assets::Plugins::VeskUI::Base {

using engine::RectTransform;
using engine::Vector2;
using FitMode = engine::ContentSizeFitter::FitMode;

// Switching the axis sizes the new one at once; the axis left behind keeps the size it last had.
void CAutoLayerOut::SetLayoutType(CAutoType value) {
    _layoutType = value;
    Check();
}

void CAutoLayerOut::SetExtra(float value) {
    _extra = value;
    Check();
}

void CAutoLayerOut::SetReferenceTrans(RectTransform* value) {
    _referenceTrans = value;
    // Has to come before Check, which would otherwise measure the new rect with the old
    // reference's text and fitter.
    CacheReference();
    Check();
}

// A null reference clears both cached components. Either may also be null for a reference that has
// no such component, and the getters then use the plain rect.
void CAutoLayerOut::CacheReference() {
    RectTransform* reference = _referenceTrans.Get();
    _referenceText = reference ? reference->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    _referenceFitter = reference ? reference->GetGameObject()->GetComponent<engine::ContentSizeFitter>() : nullptr;
}

Vector2 CAutoLayerOut::ReferenceSize() const {
    const RectTransform* reference = _referenceTrans.Get();
    return reference ? ::VeskUI::RectSize(*reference) : Vector2();
}

// Changes the reference only. This component's own rect follows at the next Check, normally in
// Update.
void CAutoLayerOut::SetReferenceSize(const Vector2& value) {
    if (RectTransform* reference = _referenceTrans.Get()) ::VeskUI::SetRectSize(*reference, value);
}

float CAutoLayerOut::GetReferenceWidth() const {
    const engine::ContentSizeFitter* fitter = _referenceFitter.Get();
    const engine::Text* text = _referenceText.Get();
    // All three conditions are needed: a text whose fitter leaves this axis alone is as wide as
    // its rect. For a text that prefers 120 while its rect is still 80, this gives 120, so the
    // size is right before layout has run.
    if (fitter && text && fitter->HorizontalFit() == FitMode::PreferredSize) return text->PreferredWidth();
    return ReferenceSize().x;
}

float CAutoLayerOut::GetReferenceHeight() const {
    const engine::ContentSizeFitter* fitter = _referenceFitter.Get();
    const engine::Text* text = _referenceText.Get();
    if (fitter && text && fitter->VerticalFit() == FitMode::PreferredSize) return text->PreferredHeight();
    return ReferenceSize().y;
}

void CAutoLayerOut::Awake() {
    // Looked up once, so a fitter added to this object after waking is not noticed by Check.
    _selfFitter = GetGameObject()->GetComponent<engine::ContentSizeFitter>();
    // A template sets the reference without the setter.
    CacheReference();
}

void CAutoLayerOut::Check() {
    // With a fitter on this object two owners would set the same size, so the fitter is left to
    // it.
    if (!_referenceTrans || _selfFitter) return;
    // The other axis's remembered value stays -1, so this resizes on every check; the size
    // setter's guard makes an unchanged size free.
    if (_layoutType == CAutoType::Width) {
        const float reference = GetReferenceWidth();
        const bool changed = _referenceWidth > -1 && _referenceWidth != reference;
        // With a reference width of 100 and an extra of 20, the first check sets 120 and remembers
        // 100, without the extra. If the reference grows to 150, the next check sets 170 and
        // remembers 150.
        if (_referenceHeight <= -1 || _referenceWidth <= -1 || changed) {
            SetWidth(reference + _extra);
            _referenceWidth = reference;
        }
    } else {
        // Every value other than Width is handled as Height, including one outside the enum that a
        // template might write.
        const float reference = GetReferenceHeight();
        const bool changed = _referenceHeight > -1 && _referenceHeight != reference;
        if (_referenceHeight <= -1 || _referenceWidth <= -1 || changed) {
            SetHeight(reference + _extra);
            _referenceHeight = reference;
        }
    }
}

void CAutoLayerOut::Register(engine::reflect::Registry& registry) {
    registry.Enum<CAutoType>("Assets.Plugins.VeskUI.Base.CAutoLayerOut.CAutoType")
        .Value("Height", CAutoType::Height)
        .Value("Width", CAutoType::Width);
    // The registered base is engine::Component, not RectSizedComponent, so the inherited Width,
    // Height, Size and SelfTransform are listed here for scripts to reach them.
    registry
        .Class<CAutoLayerOut, engine::Component>("Assets.Plugins.VeskUI.Base.CAutoLayerOut")
        // What a template sets, written as it stands; the scripts' setters below also check.
        .Property(
            "_layoutType", [](const CAutoLayerOut& c) { return c._layoutType; },
            [](CAutoLayerOut& c, CAutoType value) { c._layoutType = value; })
        .Serialized()
        .Hidden()
        .Property(
            "_referenceTrans", [](const CAutoLayerOut& c) { return c._referenceTrans; },
            [](CAutoLayerOut& c, engine::Ref<RectTransform> value) { c._referenceTrans = value; })
        .Serialized()
        .Hidden()
        .Property(
            "_extra", [](const CAutoLayerOut& c) { return c._extra; },
            [](CAutoLayerOut& c, float value) { c._extra = value; })
        .Serialized()
        .Hidden()
        .Property("LayoutType", &CAutoLayerOut::LayoutType, &CAutoLayerOut::SetLayoutType)
        .Property("Extra", &CAutoLayerOut::Extra, &CAutoLayerOut::SetExtra)
        .Property(
            "ReferenceTrans", [](const CAutoLayerOut& c) { return engine::Ref<RectTransform>(c.ReferenceTrans()); },
            [](CAutoLayerOut& c, engine::Ref<RectTransform> value) { c.SetReferenceTrans(value.Get()); })
        .Property("Width", &CAutoLayerOut::Width, &CAutoLayerOut::SetWidth)
        .Property("Height", &CAutoLayerOut::Height, &CAutoLayerOut::SetHeight)
        .Property("Size", &CAutoLayerOut::Size, &CAutoLayerOut::SetSize)
        .Property("ReferenceSize", &CAutoLayerOut::ReferenceSize, &CAutoLayerOut::SetReferenceSize)
        .Property("ReferenceHeight", &CAutoLayerOut::ReferenceHeight)
        .Property("ReferenceWidth", &CAutoLayerOut::ReferenceWidth)
        .Property("SelfTransform", [](CAutoLayerOut& c) { return engine::Ref<RectTransform>(c.SelfTransform()); })
        .Method("GetReferenceWidth", &CAutoLayerOut::GetReferenceWidth)
        .Method("GetReferenceHeight", &CAutoLayerOut::GetReferenceHeight)
        .Method("Check", &CAutoLayerOut::Check);
}

}  // namespace Assets::Plugins::VeskUI::Base
