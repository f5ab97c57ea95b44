/*
 * Sorts tween kinds into value families and reads an object's current state into the member that a
 * kind uses. The family checks search fixed tables, while SetVal switches on the kind itself. The
 * two cover different sets: a colour or skeleton kind can belong to a family and still have
 * nothing SetVal can read.
 */
#include "effects/Scene/TweenArguments.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ui/RectTransform.h"

namespace {

template <size_t N>
bool In(const std::array<TweenFunc, N>& family, TweenFunc func) {
    // A linear search, so an entry listed twice in a table does not change the answer.
    return std::find(family.begin(), family.end(), func) != family.end();
}

}  // namespace

const char* TypeKey(TweenType type) {
    switch (type) {
        case TweenType::TweenIn:
            return "tweenIn";
        case TweenType::TweenOut:
            return "tweenOut";
        default:
            return "defalut";
    }
}

// Kinds 14, 15 and 16 are in none of the four tables, so all four checks return false for them.
bool TweenArguments::IsVec3Func(TweenFunc func) { return In(Vec3Funcs, func); }
bool TweenArguments::IsFvalFunc(TweenFunc func) { return In(FvalFuncs, func); }
bool TweenArguments::IsColorFunc(TweenFunc func) { return In(ColorFuncs, func); }
bool TweenArguments::IsStrFunc(TweenFunc func) { return In(StrFuncs, func); }

void TweenArguments::SetVal(const engine::Transform& transform, TweenFunc func) {
    // Null for a plain transform. The rect kinds then return without writing, and the member keeps
    // its earlier value.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&transform);
    switch (func) {
        case TweenFunc::DoScale:
            Vec3 = transform.LocalScale();
            return;
        case TweenFunc::DoMove:
            Vec3 = transform.LocalPosition();
            return;
        case TweenFunc::DoFade:
            // A constant, since the transform holds no opacity to read.
            Fval = 1;
            return;
        case TweenFunc::DoRotate:
            Vec3 = transform.LocalEulerAngles();
            return;
        case TweenFunc::DoAnchorPos:
            // The anchored position has two axes, so z is written as 0.
            if (rect) Vec3 = engine::Vector3(rect->AnchoredPosition().x, rect->AnchoredPosition().y, 0);
            return;
        case TweenFunc::DoWidth:
            if (rect) Fval = rect->GetRect().width;
            return;
        case TweenFunc::DoHeight:
            if (rect) Fval = rect->GetRect().height;
            return;
        case TweenFunc::DoScaleX:
            Fval = transform.LocalScale().x;
            return;
        case TweenFunc::DoScaleY:
            Fval = transform.LocalScale().y;
            return;
        case TweenFunc::DoMoveX:
            Fval = transform.LocalPosition().x;
            return;
        case TweenFunc::DoMoveY:
            Fval = transform.LocalPosition().y;
            return;
        case TweenFunc::DoAnchorPosX:
            if (rect) Fval = rect->AnchoredPosition().x;
            return;
        case TweenFunc::DoAnchorPosY:
            if (rect) Fval = rect->AnchoredPosition().y;
            return;
        case TweenFunc::DoWorldMove:
            Vec3 = transform.Position();
            return;
        default:
            // Kinds 13 to 18 end up here. That includes DoColor, whose value sits on a graphic and
            // not on the transform.
            throw std::out_of_range("func: tween kind " + std::to_string(static_cast<int32_t>(func)) +
                                    " has no value to read");
    }
}
