#include "engine/ui/Shadow.h"

namespace engine {

namespace {

// The graphic's mesh as a triangle stream, with room for `copies` more of it. The buffer is shared
// by every effect (edits run one at a time, on the main thread) so that a rebuild allocates nothing
// once it has grown.
std::vector<UIVertex>& StreamOf(const VertexHelper& vh, size_t copies) {
    static std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    stream.reserve(stream.size() * (copies + 1));
    return stream;
}

}  // namespace

void Shadow::SetEffectColor(const Color& color) {
    if (color == _effectColor) return;
    _effectColor = color;
    SetGraphicVerticesDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
    if (distance.x == _effectDistance.x && distance.y == _effectDistance.y) return;
    _effectDistance = distance;
    SetGraphicVerticesDirty();
}

void Shadow::SetUseGraphicAlpha(bool value) {
    if (value == _useGraphicAlpha) return;
    _useGraphicAlpha = value;
    SetGraphicVerticesDirty();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x,
                         float y) const {
    for (int32_t i = start; i < end; ++i) {
        verts.push_back(verts[static_cast<size_t>(i)]);
        UIVertex& v = verts[static_cast<size_t>(i)];
        v.position.x += x;
        v.position.y += y;
        Color32 painted = color;
        if (_useGraphicAlpha) painted.a = static_cast<uint8_t>(color.a * v.color.a / 255);
        v.color = painted;
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex>& stream = StreamOf(vh, 1);
    ApplyShadow(stream, ToColor32(_effectColor), 0, static_cast<int32_t>(stream.size()), _effectDistance.x,
                _effectDistance.y);
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex>& stream = StreamOf(vh, 4);
    const Color32 color = ToColor32(EffectColor());
    const float dx = EffectDistance().x, dy = EffectDistance().y;
    int32_t start = 0;
    for (const Vector2 offset : {Vector2(dx, dy), Vector2(dx, -dy), Vector2(-dx, dy), Vector2(-dx, -dy)}) {
        const auto end = static_cast<int32_t>(stream.size());
        ApplyShadow(stream, color, start, end, offset.x, offset.y);
        start = end;
    }
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace engine
