/*
 * Thickens a UI outline by running a four-way shadow step several times over a mesh. ModifyMesh
 * takes its pass count from Passes, and each pass reads the mesh back from the helper, grows it in
 * a pooled list and writes it out again, so the next pass outlines the outline.
 */
#include "ui/Core/COutline.h"

#include <string>

#include "engine/core/GameObject.h"

int32_t COutline::Passes() {
    if (pxNum <= MAX_PASSES) return std::max(pxNum, 0);
    if (_warnedPxNum != pxNum) {
        _warnedPxNum = pxNum;
        engine::Console::Warning(GetGameObject()->Name() + ": COutline.pxNum " + std::to_string(pxNum) +
                                 " is more than " + std::to_string(MAX_PASSES) + " passes; drawing " +
                                 std::to_string(MAX_PASSES));
    }
    return MAX_PASSES;
}

void COutline::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive()) return;
    const int32_t passes = Passes();
    const engine::Color32 color = engine::ToColor32(EffectColor());
    const float dx = EffectDistance().x, dy = EffectDistance().y;
    for (int32_t pass = 0; pass < passes; ++pass) {
        std::vector<engine::UIVertex>* list = LPool<engine::UIVertex>::Get();
        vh.GetUIVertexStream(*list);
        const auto n = static_cast<int32_t>(list->size());
        // Four shadow blocks join the original: 6 vertices become 30 after one pass and 150 after
        // two.
        list->reserve(static_cast<size_t>(n) * 5);
        // Each step works on the block the step before appended.
        ApplyShadow(*list, color, 0, n, dx, dy);
        ApplyShadow(*list, color, n, 2 * n, dx, -dy);
        ApplyShadow(*list, color, 2 * n, 3 * n, -dx, dy);
        ApplyShadow(*list, color, 3 * n, 4 * n, -dx, -dy);
        vh.Clear();
        vh.AddUIVertexTriangleStream(*list);
        // Release empties the list, so it must follow the copy into the helper.
        LPool<engine::UIVertex>::Release(list);
    }
}
