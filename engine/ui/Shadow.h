#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/BaseMeshEffect.h"

namespace engine {

// Draws the graphic a second time under itself, moved by `effectDistance` and painted in
// `effectColor`. The mesh becomes a triangle stream: the shadow's copy first, the graphic's own
// vertices after it (later vertices draw on top).
class Shadow : public BaseMeshEffect {
public:
    const Color& EffectColor() const { return _effectColor; }
    void SetEffectColor(const Color& color);
    const Vector2& EffectDistance() const { return _effectDistance; }
    void SetEffectDistance(const Vector2& distance);
    // On: the copy's alpha is the effect colour's times the vertex's own.
    bool UseGraphicAlpha() const { return _useGraphicAlpha; }
    void SetUseGraphicAlpha(bool value);

    void ModifyMesh(VertexHelper& vh) override;

protected:
    // The shadow step: appends a copy of each vertex in [start, end), then moves the vertex in the
    // range by (x, y) and paints it `color`; with use-graphic-alpha the alpha byte is
    // color.a x the vertex's alpha / 255, truncated.
    void ApplyShadow(std::vector<UIVertex>& verts, Color32 color, int32_t start, int32_t end, float x, float y) const;

private:
    Color _effectColor{0, 0, 0, 0.5f};
    Vector2 _effectDistance{1, -1};
    bool _useGraphicAlpha = true;
};

// The shadow's step four times, each on the copy the step before appended: moved by (dx, dy),
// (dx, -dy), (-dx, dy) and (-dx, -dy), so four copies lie around the graphic, which draws last.
class Outline : public Shadow {
public:
    void ModifyMesh(VertexHelper& vh) override;
};

}  // namespace engine
