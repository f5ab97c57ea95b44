#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/Graphic.h"

struct MeshEffectScriptTypes;

// A regular polygon or radar chart drawn as a mesh around the rect's pivot: corner i at
// (step x i + rotation) degrees from straight up, at `radius` times its factor. Filled, a fan of
// triangles from the centre; else a ring `thickness` wide.
class CPolygonGraphic : public engine::MaskableGraphic {
public:
    // The texture coordinates the mesh uses: (0, 0), (0, 1), (1, 1), (1, 0).
    static const std::array<engine::Vector2, 4> UVS;

    int32_t sides = 3;
    float radius = 50;
    float rotation = 0;
    bool fill = true;
    float thickness = 5;
    // One radius factor per corner; a list of another length is replaced by factors of 1.
    std::vector<float> VerticesDistances{1, 1, 1};

    // The forms only store: the mesh follows at the next redraw.
    void DrawPolygon(int32_t sides);
    void DrawPolygon(int32_t sides, const std::vector<float>& factors);
    void DrawPolygon(int32_t sides, const std::vector<float>& factors, float rotation);
    // Ignored for an index outside the factors.
    void SetVerticeDistance(int32_t i, float distance);

    engine::Texture* texture() const { return m_Texture.Get(); }
    // Another texture marks the vertices and the material.
    void SetTexture(engine::Texture* value);
    // The texture, else the white texture.
    engine::Texture* MainTexture() const override;

protected:
    // Draws nothing for fewer than one side.
    void OnPopulateMesh(engine::VertexHelper& vh) override;

private:
    friend struct MeshEffectScriptTypes;

    engine::Ref<engine::Texture> m_Texture;
};
