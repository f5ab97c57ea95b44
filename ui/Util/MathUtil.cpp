/*
 * Converts fractions of a rect into local or world points, and reads the wall clock in whole
 * seconds.
 */
#include "ui/Util/MathUtil.h"

#include "engine/core/Clock.h"
#include "foundation/Comlib/Exceptions.h"

engine::Vector2 MathUtil::GetLocalByAnchor(const engine::RectTransform* trans, const engine::Vector2& anchor) {
    if (!trans) throw Qy::ArgumentNullException("trans");
    const engine::Rect r = trans->GetRect();
    // A rect 200 wide starting at x = -100 puts anchor 0.75 at 50. Anchors outside 0 to 1 give
    // points beyond the rect.
    return {r.x + anchor.x * r.width, r.y + anchor.y * r.height};
}

engine::Vector3 MathUtil::GetWorldByAnchor(const engine::RectTransform* trans, const engine::Vector2& anchor) {
    const engine::Vector2 local = GetLocalByAnchor(trans, anchor);
    return trans->TransformPoint({local.x, local.y, 0});
}

int64_t MathUtil::GetTime() {
    const int64_t ms = engine::NowUnixMs();
    // Floor division, so that instants before 1970 round the same way.
    int64_t seconds = ms / 1000;
    int64_t rest = ms % 1000;
    // C++ remainders take the dividend's sign: -1500 ms gives -1 and -500, corrected to -2 and
    // 500.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    if (rest > 500 || (rest == 500 && seconds % 2 != 0)) ++seconds;
    return seconds;
}
