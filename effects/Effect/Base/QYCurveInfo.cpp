/*
 * Answers questions about one curve channel from its applyType and makes copies of the channel.
 * The three lookups switch over the enum without a default label, so a new type has to be placed
 * in each of them by hand. A value outside the enum falls through to a count of 0, blank labels or
 * an unchanged scale.
 */
#include "effects/Effect/Base/QYCurveInfo.h"

#include <array>

namespace {

using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;

// These arrays have static storage because GetValueName hands out spans over them that outlive the
// call.
constexpr std::array<std::string_view, 3> kNoNames{"", "", ""};
constexpr std::array<std::string_view, 4> kAxisNames{"X", "Y", "Z", "World"};
constexpr std::array<std::string_view, 3> kScaleNames{"X", "Y", "Z"};
constexpr std::array<std::string_view, 4> kColorNames{"R", "G", "B", "A"};
constexpr std::array<std::string_view, 3> kUvNames{"X", "Y", ""};
constexpr std::array<std::string_view, 4> kTilingNames{"TX", "TY", "OX", "OY"};

}  // namespace

int32_t QYCurveInfo::GetValueCount() const {
    switch (applyType) {
        case APPLY_TYPE::POSITION:
        case APPLY_TYPE::ROTATION:
        case APPLY_TYPE::MATERIAL_COLOR:
        case APPLY_TYPE::MESH_COLOR:
        case APPLY_TYPE::MAT_TILING:
            return 4;
        case APPLY_TYPE::SCALE:
            return 3;
        case APPLY_TYPE::TEXTUREUV:
            return 2;
        case APPLY_TYPE::NONE:
        case APPLY_TYPE::MAT_PROPERTY:
            break;
    }
    return 0;
}

// The labels can outnumber the switches: TEXTUREUV has a count of 2 but returns 3 labels, the last
// one blank. Take the number of switches from GetValueCount.
std::span<const std::string_view> QYCurveInfo::GetValueName() const {
    switch (applyType) {
        case APPLY_TYPE::POSITION:
        case APPLY_TYPE::ROTATION:
        case APPLY_TYPE::MESH_COLOR:
            return kAxisNames;
        case APPLY_TYPE::SCALE:
            return kScaleNames;
        case APPLY_TYPE::MATERIAL_COLOR:
            return kColorNames;
        case APPLY_TYPE::TEXTUREUV:
            return kUvNames;
        case APPLY_TYPE::MAT_TILING:
            return kTilingNames;
        case APPLY_TYPE::NONE:
        case APPLY_TYPE::MAT_PROPERTY:
            break;
    }
    return kNoNames;
}

void QYCurveInfo::SetDefaultValueScale() {
    // These values count as defaults whichever type they came from: 360 left from ROTATION becomes
    // 10 under TEXTUREUV, 2.5 stays, and 10 on a POSITION channel becomes 1.
    if (valueScale != 10 && valueScale != 360 && valueScale != 0 && valueScale != 1) return;
    switch (applyType) {
        case APPLY_TYPE::POSITION:
        case APPLY_TYPE::SCALE:
        case APPLY_TYPE::MAT_PROPERTY:
        case APPLY_TYPE::MAT_TILING:
            valueScale = 1;
            break;
        case APPLY_TYPE::ROTATION:
            valueScale = 360;
            break;
        case APPLY_TYPE::TEXTUREUV:
            valueScale = 10;
            break;
        case APPLY_TYPE::NONE:
        case APPLY_TYPE::MATERIAL_COLOR:
        case APPLY_TYPE::MESH_COLOR:
            break;
    }
}

// An authored field added to the struct must be added here too, because the copy goes field by
// field to leave originalValue and beforeValue as constructed.
QYCurveInfo QYCurveInfo::GetClone() const {
    QYCurveInfo clone;
    clone.applyOption = applyOption;
    clone.enabled = enabled;
    clone.curveName = curveName;
    clone.applyType = applyType;
    clone.aniCurve = aniCurve;  // a value: the clone owns its keys
    clone.valueScale = valueScale;
    clone.fromColor = fromColor;
    clone.toColor = toColor;
    clone.matPropertyName = matPropertyName;
    clone.isEditorHide = isEditorHide;
    return clone;
}
