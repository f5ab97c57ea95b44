/*
 * Declares two components on opposite sides of the layout: one supplies sizes, the other applies
 * them to its own rect. LayoutElement answers from stored fields, while ContentSizeFitter asks
 * LayoutUtility for the winning size when the pass calls it for an axis. Both mark the layout for
 * rebuild when enabled, disabled or changed.
 */
#pragma once

#include "engine/ui/Layout.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

// Sizes set by hand for the layout: each -1 (no opinion) unless set. Its priority (1) is above
// the graphics' (0), so its values win where it has them.
class LayoutElement : public UIBehaviour, public ILayoutElement, public ILayoutIgnorer {
public:
    // The size search in LayoutUtility does not look at this flag; it is meant for the groups that
    // place children.
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool value);
    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float value) { Set(_minWidth, value); }
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float value) { Set(_minHeight, value); }
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float value) { Set(_preferredWidth, value); }
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float value) { Set(_preferredHeight, value); }
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float value) { Set(_flexibleWidth, value); }
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float value) { Set(_flexibleHeight, value); }
    int32_t LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int32_t value);

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // The layout root is found by climbing the parents the rect has at the time of this call.
    void OnTransformParentChanged() override { SetDirty(); }

private:
    void Set(float& field, float value);
    void SetDirty();

    bool _ignoreLayout = false;
    float _minWidth = -1, _minHeight = -1;
    // With _minWidth at 80 and _preferredWidth still -1, the preferred-size search reads 80 from
    // this element, as it takes the larger of the two.
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    int32_t _layoutPriority = 1;
};

// Resizes its own rect to the layout's minimum or preferred size on each axis it fits.
class ContentSizeFitter : public UIBehaviour, public ILayoutSelfController {
public:
    enum class FitMode : int32_t { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(RectTransform::Axis::Horizontal); }
    void SetLayoutVertical() override { Fit(RectTransform::Axis::Vertical); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    // Also reached by resizes from elsewhere, so the fitted size is worked out again after them.
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(RectTransform::Axis axis);
    void SetDirty();

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace engine
