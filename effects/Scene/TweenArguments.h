#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

// The kinds of step an authored tween tree takes, stored as these numbers in the config.
enum class TweenFunc : int32_t {
    DoScale = 0,
    DoMove = 1,
    DoFade = 2,
    DoRotate = 3,
    DoAnchorPos = 4,
    DoWidth = 5,
    DoHeight = 6,
    DoScaleX = 7,
    DoScaleY = 8,
    DoMoveX = 9,
    DoMoveY = 10,
    DoAnchorPosX = 11,
    DoAnchorPosY = 12,
    DoColor = 13,
    DoSkeletonEffect = 14,
    DoEffect = 15,
    DoAudioEffect = 16,
    DoSkeletonAnimation = 17,
    DoSkeletonTimeScale = 18,
    DoWorldMove = 19,
};

enum class TweenType : int32_t { TweenIn = 1, TweenOut = 2, TweenDefault = 3 };

// The config key of a tween type: "tweenIn", "tweenOut", and "defalut" (so spelt in the config files)
// for every other value.
const char* TypeKey(TweenType type);

// The authoring inspector's label and place of an enum member; attached to the members in the
// type registry.
class EnumLabelAttribute {
public:
    EnumLabelAttribute() = default;
    explicit EnumLabelAttribute(std::string label, int32_t order = 0) : Label(std::move(label)), Order(order) {}

    std::string Label;
    int32_t Order = 0;
};

// The value a step tweens to, or sets at initialisation; which member is read depends on the kind's
// family.
class TweenArguments {
public:
    engine::Vector3 Vec3;
    float Fval = 0;
    engine::Color Color = engine::Color(1, 1, 1, 1);
    std::string Str;

    // The families, as authored. The float table names 7 and 8 twice.
    static constexpr std::array<TweenFunc, 5> Vec3Funcs = {TweenFunc::DoScale, TweenFunc::DoMove, TweenFunc::DoRotate,
                                                           TweenFunc::DoAnchorPos, TweenFunc::DoWorldMove};
    static constexpr std::array<TweenFunc, 12> FvalFuncs = {
        TweenFunc::DoFade,       TweenFunc::DoWidth,  TweenFunc::DoHeight, TweenFunc::DoMoveX,
        TweenFunc::DoMoveY,      TweenFunc::DoScaleX, TweenFunc::DoScaleY, TweenFunc::DoAnchorPosX,
        TweenFunc::DoAnchorPosY, TweenFunc::DoScaleX, TweenFunc::DoScaleY, TweenFunc::DoSkeletonTimeScale};
    static constexpr std::array<TweenFunc, 1> ColorFuncs = {TweenFunc::DoColor};
    static constexpr std::array<TweenFunc, 1> StrFuncs = {TweenFunc::DoSkeletonAnimation};

    static bool IsVec3Func(TweenFunc func);
    static bool IsFvalFunc(TweenFunc func);
    static bool IsColorFunc(TweenFunc func);
    static bool IsStrFunc(TweenFunc func);

    // Fills the kind's member from the object's current state (a fade reads 1); std::out_of_range
    // for a kind outside 0-12 and 19. The anchored, width and height kinds read nothing without a
    // rect transform.
    void SetVal(const engine::Transform& transform, TweenFunc func);
};

// Authored curves kept for the designers; nothing reads them.
class CurveTemplate : public engine::Component {
public:
    std::vector<engine::AnimationCurve> curves;
};
