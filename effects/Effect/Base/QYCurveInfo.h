#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Math.h"

// One channel of a curve animation: what the curve drives and how, as the effect template authors
// it, plus the values the animation captures and last wrote.
struct QYCurveInfo {
    enum class APPLY_TYPE : int32_t {
        NONE = 0,
        POSITION = 1,
        ROTATION = 2,
        SCALE = 3,
        MATERIAL_COLOR = 4,
        TEXTUREUV = 5,
        MESH_COLOR = 6,
        MAT_PROPERTY = 7,
        MAT_TILING = 8,
    };

    // Per-axis or per-channel switches; for position and rotation the fourth picks world space.
    std::vector<bool> applyOption = std::vector<bool>(4, false);
    bool enabled = false;
    std::string curveName;
    APPLY_TYPE applyType = APPLY_TYPE::POSITION;
    engine::AnimationCurve aniCurve;
    float valueScale = 1;
    engine::Color fromColor = engine::Color::White();
    engine::Color toColor = engine::Color::White();
    std::string matPropertyName;
    engine::Vector4 originalValue;
    engine::Vector4 beforeValue;
    bool isEditorHide = true;

    // A missing switch reads as off, so a template that stores fewer than four stays valid.
    bool Option(int32_t index) const {
        return index >= 0 && static_cast<size_t>(index) < applyOption.size() && applyOption[static_cast<size_t>(index)];
    }

    // How many switches the type uses, and their labels.
    int32_t GetValueCount() const;
    std::span<const std::string_view> GetValueName() const;

    // The usual scale of the type (1, 360 for rotation, 10 for UV speed), applied only while the
    // scale is still one of those defaults or 0, so an authored scale is kept.
    void SetDefaultValueScale();

    // The authored fields, with a curve of its own; the captured values start at zero.
    QYCurveInfo GetClone() const;
};
