// The UI layer's tween shortcuts (Tweens, TweenManager.h), one per tweened value.

#include <cmath>

#include "engine/anim/TweenManager.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"

namespace engine {

namespace {

std::shared_ptr<ValueTween<float>> Size(RectTransform& rect, RectTransform::Axis axis, float end, float duration) {
    const bool horizontal = axis == RectTransform::Axis::Horizontal;
    return Tweens::Targeted(
        rect, end, duration,
        [horizontal](const RectTransform& r) {
            const Rect area = r.GetRect();
            return horizontal ? area.width : area.height;
        },
        [axis](RectTransform& r, float value) { r.SetSizeWithCurrentAnchors(axis, std::nearbyint(value)); });
}

}  // namespace

std::shared_ptr<ValueTween<float>> Tweens::GroupAlpha(CanvasGroup& group, float end, float duration) {
    return Tweens::Targeted(
        group, end, duration, [](const CanvasGroup& g) { return g.Alpha(); },
        [](CanvasGroup& g, float value) { g.SetAlpha(value); });
}

std::shared_ptr<ValueTween<Color>> Tweens::GraphicColor(Graphic& graphic, Color end, float duration) {
    return Tweens::Targeted(
        graphic, end, duration, [](const Graphic& g) { return g.GetColor(); },
        [](Graphic& g, Color value) { g.SetColor(value); });
}

std::shared_ptr<ValueTween<float>> Tweens::GraphicAlpha(Graphic& graphic, float end, float duration) {
    return Tweens::Targeted(
        graphic, end, duration, [](const Graphic& g) { return g.GetColor().a; },
        [](Graphic& g, float value) {
            Color color = g.GetColor();
            color.a = value;
            g.SetColor(color);
        });
}

std::shared_ptr<ValueTween<Vector3>> Tweens::LocalScale(Transform& transform, Vector3 end, float duration) {
    return Tweens::Targeted(
        transform, end, duration, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, Vector3 value) { t.SetLocalScale(value); });
}

std::shared_ptr<ValueTween<float>> Tweens::LocalScaleY(Transform& transform, float end, float duration) {
    return Tweens::Targeted(
        transform, end, duration, [](const Transform& t) { return t.LocalScale().y; },
        [](Transform& t, float value) {
            Vector3 scale = t.LocalScale();
            scale.y = value;
            t.SetLocalScale(scale);
        });
}

std::shared_ptr<ValueTween<Vector2>> Tweens::AnchoredPosition(RectTransform& rect, Vector2 end, float duration) {
    return Tweens::Targeted(
        rect, end, duration, [](const RectTransform& r) { return r.AnchoredPosition(); },
        [](RectTransform& r, Vector2 value) { r.SetAnchoredPosition(value); });
}

std::shared_ptr<ValueTween<float>> Tweens::SliderValue(Slider& slider, float end, float duration) {
    return Tweens::Targeted(
        slider, end, duration, [](const Slider& s) { return s.Value(); },
        [](Slider& s, float value) { s.SetValue(value); });
}

std::shared_ptr<ValueTween<float>> Tweens::Width(RectTransform& rect, float end, float duration) {
    return Size(rect, RectTransform::Axis::Horizontal, end, duration);
}

std::shared_ptr<ValueTween<float>> Tweens::Height(RectTransform& rect, float end, float duration) {
    return Size(rect, RectTransform::Axis::Vertical, end, duration);
}

std::shared_ptr<ValueTween<Vector2>> Tweens::NormalizedPosition(ScrollRect& scroll, Vector2 end, float duration) {
    return Tweens::Targeted(
        scroll, end, duration, [](const ScrollRect& s) { return s.NormalizedPosition(); },
        [](ScrollRect& s, Vector2 value) { s.SetNormalizedPosition(value); });
}

}  // namespace engine
