#include "ui/Core/TextSpacing.h"

#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

void TextSpacing::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.currentVertCount() == 0) return;
    const auto* text = GetGameObject()->GetComponent<engine::Text>();
    if (!text) {
        engine::Console::Error("Missing Text component");
        return;
    }
    static std::vector<engine::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const auto size = static_cast<int32_t>(stream.size());
    const auto x = [](const engine::UIVertex& v) { return v.position.x; };
    // A quad has width when its first two corners (upper-left, upper-right) are over a unit apart.
    const auto hasWidth = [&](int32_t k) { return std::fabs(x(stream[k + 1]) - x(stream[k])) > 1; };

    std::vector<Line> lines(1);
    if (size > 1 && hasWidth(0)) lines.back().AddIndex(0, 6);
    // The pen jumping left by more than a third of the font size starts a line.
    const int32_t jump = text->FontSize() / 3;
    for (int32_t k = 6; k + 1 < size; k += 6) {
        if (x(stream[k - 1]) - x(stream[k]) > static_cast<float>(jump)) lines.emplace_back();
        if (hasWidth(k)) lines.back().AddIndex(k, 6);
    }
    for (const Line& line : lines) {
        for (size_t i = 0; i < line.IndexList.size(); ++i) {
            const float offset = textSpacing * static_cast<float>(i);
            const VertexIndex& run = line.IndexList[i];
            for (int32_t e = run.begIndex; e <= run.endIndex && e < size; ++e) stream[e].position.x += offset;
        }
    }
    // Entries 0, 1, 2 and 4 of a quad are its four corners.
    const int32_t vertices = vh.currentVertCount();
    for (int32_t q = 0; 6 * q + 4 < size && 4 * q + 3 < vertices; ++q) {
        vh.SetUIVertex(stream[6 * q], 4 * q);
        vh.SetUIVertex(stream[6 * q + 1], 4 * q + 1);
        vh.SetUIVertex(stream[6 * q + 2], 4 * q + 2);
        vh.SetUIVertex(stream[6 * q + 4], 4 * q + 3);
    }
}
