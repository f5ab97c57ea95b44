/*
 * Builds a polygon or radar mesh in OnPopulateMesh from the stored sides, radius, rotation and
 * corner factors, as a fan around the centre when filled and as a ring of quads otherwise. The
 * shorter DrawPolygon forms end in the one with three arguments, which fills those fields.
 */
#include "ui/Core/CPolygonGraphic.h"

#include <cmath>

const std::array<engine::Vector2, 4> CPolygonGraphic::UVS{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

void CPolygonGraphic::DrawPolygon(int32_t value) {
    // A negative count converted to a vector size would be huge, so it gives an empty list
    // instead.
    DrawPolygon(value, std::vector<float>(value > 0 ? value : 0, 1.0f));
}

void CPolygonGraphic::DrawPolygon(int32_t value, const std::vector<float>& factors) { DrawPolygon(value, factors, 0); }

void CPolygonGraphic::DrawPolygon(int32_t value, const std::vector<float>& factors, float angle) {
    sides = value;
    VerticesDistances = factors;
    rotation = angle;
}

void CPolygonGraphic::SetVerticeDistance(int32_t i, float distance) {
    if (i < 0 || static_cast<size_t>(i) >= VerticesDistances.size()) return;
    VerticesDistances[static_cast<size_t>(i)] = distance;
}

void CPolygonGraphic::SetTexture(engine::Texture* value) {
    if (m_Texture.Get() == value) return;
    m_Texture = value;
    SetVerticesDirty();
    SetMaterialDirty();
}

engine::Texture* CPolygonGraphic::MainTexture() const {
    engine::Texture* texture = m_Texture.Get();
    return texture ? texture : WhiteTexture();
}

void CPolygonGraphic::OnPopulateMesh(engine::VertexHelper& vh) {
    vh.Clear();
    if (sides <= 0) return;
    const auto count = static_cast<size_t>(sides);
    if (VerticesDistances.size() != count) VerticesDistances.assign(count, 1.0f);
    const engine::Color32 color = engine::ToColor32(GetColor());
    const float step = 360.0f / static_cast<float>(sides);
    const auto direction = [&](size_t i) {
        // Sine for x and cosine for y measure the angle clockwise from straight up: with 4 sides
        // and no rotation, corner 1 at 90 degrees points to (1, 0). The modulo brings index
        // `count` back to corner 0.
        const float a = (step * static_cast<float>(i % count) + rotation) * engine::Mathf::Deg2Rad;
        return engine::Vector2{std::sin(a), std::cos(a)};
    };
    const auto uv = [](size_t i) { return engine::Vector4(UVS[i].x, UVS[i].y, 0, 0); };
    if (fill) {
        vh.AddVert({0, 0, 0}, color, uv(0));
        for (size_t i = 0; i < count; ++i) {
            const engine::Vector2 p = direction(i) * (radius * VerticesDistances[i]);
            vh.AddVert({p.x, p.y, 0}, color, uv(1));
        }
        // Vertex 0 is the centre and corner i is vertex i + 1; with 4 sides the last triangle is
        // (4, 0, 1), which closes the fan.
        for (int32_t i = 0; i < sides; ++i) vh.AddTriangle(i + 1, 0, i + 1 < sides ? i + 2 : 1);
        return;
    }
    engine::Vector2 outerBefore, innerBefore;
    // One step more than there are corners: step 0 only stores its points, and the last returns to
    // corner 0, so 4 sides give 4 quads.
    for (size_t i = 0; i <= count; ++i) {
        const engine::Vector2 dir = direction(i);
        const float distance = radius * VerticesDistances[i % count];
        const engine::Vector2 outer = dir * distance;
        const engine::Vector2 inner = dir * (distance - thickness);
        if (i > 0) {
            engine::UIVertex quad[4];
            const engine::Vector2 corners[4] = {outerBefore, innerBefore, inner, outer};
            for (size_t c = 0; c < 4; ++c) {
                quad[c].position = {corners[c].x, corners[c].y, 0};
                quad[c].color = color;
                quad[c].uv0 = uv(c);
            }
            vh.AddUIVertexQuad(quad);
        }
        outerBefore = outer;
        innerBefore = inner;
    }
}
