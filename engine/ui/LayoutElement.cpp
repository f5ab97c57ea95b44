/*
 * Stores hand-set layout sizes and fits a rect to its content, queuing a layout rebuild when a
 * setting really changes. The setters only record and mark; the layout pass later reads the stored
 * sizes or calls Fit.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/Engine.h"

namespace engine {

// Shared by the size setters; writing the value already held queues nothing.
void LayoutElement::Set(float& field, float value) {
    if (field == value) return;
    field = value;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (value == _ignoreLayout) return;
    _ignoreLayout = value;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int32_t value) {
    if (value == _layoutPriority) return;
    _layoutPriority = value;
    SetDirty();
}

void LayoutElement::SetDirty() {
    // Sizes read from a disabled element change too, so this runs while disabling as well.
    if (Engine::Current() && GetGameObject()->ActiveInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (mode == _horizontalFit) return;
    _horizontalFit = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (mode == _verticalFit) return;
    _verticalFit = mode;
    SetDirty();
}

void ContentSizeFitter::Fit(RectTransform::Axis axis) {
    const FitMode mode = axis == RectTransform::Axis::Horizontal ? _horizontalFit : _verticalFit;
    RectTransform* rect = GetRectTransform();
    // An unconstrained axis keeps whatever size it has.
    if (mode == FitMode::Unconstrained || !rect) return;
    const float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis)
                                                : LayoutUtility::GetPreferredSize(*rect, axis);
    const Rect current = rect->GetRect();
    // A size change marks the layout again through OnRectTransformDimensionsChange, so a rect that
    // already matches is left alone and the rebuilds can settle.
    if ((axis == RectTransform::Axis::Horizontal ? current.width : current.height) == size) return;
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::SetDirty() {
    if (Engine::Current() && GetGameObject()->ActiveInHierarchy()) LayoutRebuilder::MarkLayoutForRebuild(GetRectTransform());
}

}  // namespace engine
