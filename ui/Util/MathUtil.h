#pragma once

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/ui/RectTransform.h"

class MathUtil {
public:
    // The point at `anchor` (fractions of the rect) in the rect's local space.
    static engine::Vector2 GetLocalByAnchor(const engine::RectTransform* trans, const engine::Vector2& anchor);
    static engine::Vector3 GetWorldByAnchor(const engine::RectTransform* trans, const engine::Vector2& anchor);
    // Whole seconds since 1970-01-01 00:00 UTC by the engine's wall clock, a half second rounded
    // to the even second.
    static int64_t GetTime();
};
