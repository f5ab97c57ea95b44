#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Gradient.h"
#include "engine/core/Math.h"
#include "engine/ui/BaseMeshEffect.h"

struct MeshEffectScriptTypes;

// Recolours the graphic's mesh from a bottom colour to a top colour over the whole mesh's height
// (not per glyph). The mesh becomes a triangle stream; each colour is replaced, not multiplied.
class CGradient : public engine::BaseMeshEffect {
public:
    // Each channel byte / 255; setting converts to bytes and marks the graphic's vertices.
    engine::Color TopColor() const;
    void SetTopColor(const engine::Color& value);
    engine::Color BottomColor() const;
    void SetBottomColor(const engine::Color& value);

    void ModifyMesh(engine::VertexHelper& vh) override;

private:
    friend struct MeshEffectScriptTypes;

    engine::Color32 _topColor{255, 255, 255, 255};
    engine::Color32 _bottomColor{0, 0, 0, 255};
};

enum class GradientMode : int32_t { Simple = 0, Mega = 1 };
enum class GradientDir : int32_t { Vertical = 0, Horizontal = 1 };
enum class ColorFixMode : int32_t { ToGamma = 0, ToLinear = 1 };

// Maps a point of the rect to gradient coordinates (u across, v along the gradient).
struct Matrix2x3 {
    float m00 = 0, m01 = 0, m02 = 0, m10 = 0, m11 = 0, m12 = 0;

    Matrix2x3() = default;
    // For the rect and a direction (c, s): v runs 0..1 along the direction across the rect.
    Matrix2x3(const engine::Rect& rect, float c, float s);

    engine::Vector2 operator*(const engine::Vector2& p) const {
        return {m00 * p.x - m01 * p.y + m02, m10 * p.x + m11 * p.y + m12};
    }
};

// Two gradients in one effect. Simple: `_color2` to `_color1` along x or y, optionally through the
// sRGB transfer on the way in and out. Mega: a multi-key gradient at any angle, which can first cut
// the quads at the inner keys so that each key gets its own row of vertices. Runs only while active,
// with vertices, over a rect of non-zero width and height.
class CGradientMega : public engine::BaseMeshEffect {
public:
    // The multi-key gradient starts as opaque black at 0 to opaque white at 1.
    CGradientMega();

    GradientMode UseMode() const { return _useMode; }
    void SetUseMode(GradientMode value);
    // The top (Vertical) or right (Horizontal) colour.
    const engine::Color& Color1() const { return _color1; }
    void SetColor1(const engine::Color& value);
    const engine::Color& Color2() const { return _color2; }
    void SetColor2(const engine::Color& value);
    GradientDir CurGradientDir() const { return _gradientDir; }
    void SetCurGradientDir(GradientDir value);
    const engine::Gradient& EffectGradient() const { return _effectGradient; }
    void SetEffectGradient(const engine::Gradient& value);
    // Degrees; 0 runs bottom to top, 90 left to right.
    float Angle() const { return _angle; }
    void SetAngle(float value);
    // Off: the direction is corrected for the rect's aspect.
    bool IgnoreRatio() const { return _ignoreRatio; }
    void SetIgnoreRatio(bool value);
    bool AddVertexs() const { return _addVertexs; }
    void SetAddVertexs(bool value);
    bool IsFixSourceColor() const { return _isFixSourceColor; }
    void SetIsFixSourceColor(bool value);
    bool IsFixResultColor() const { return _isFixResultColor; }
    void SetIsFixResultColor(bool value);
    ColorFixMode FixColorMode() const { return _fixColorMode; }
    // Marks the vertices only while a fix is on: otherwise the mode changes nothing drawn.
    void SetFixColorMode(ColorFixMode value);

    // Mega mode's direction over `rect`: (cos, sin) of the angle, aspect-corrected unless the ratio
    // is ignored (a length of 1e-5 or less gives zero).
    engine::Vector2 Direction(const engine::Rect& rect) const;

    void ModifyMesh(engine::VertexHelper& vh) override;

private:
    friend struct MeshEffectScriptTypes;

    // What every setter but FixColorMode does.
    template <class T>
    void Store(T& field, const T& value) {
        field = value;
        SetGraphicVerticesDirty();
    }
    engine::Color FixColor(const engine::Color& color, bool on) const;
    void ModifySimple(std::vector<engine::UIVertex>& stream) const;
    void ModifyMega(std::vector<engine::UIVertex>& stream, const engine::Rect& rect);
    // Cuts the quads of `stream` at every inner key, when the angle is a multiple of 90 and the
    // stream holds whole quads; sets `_ignoreRatio` when it cuts.
    void CutQuads(std::vector<engine::UIVertex>& stream);

    GradientMode _useMode = GradientMode::Simple;
    engine::Color _color1 = engine::Color::White();
    engine::Color _color2 = engine::Color::Black();
    GradientDir _gradientDir = GradientDir::Vertical;
    engine::Gradient _effectGradient;
    float _angle = 0;
    bool _ignoreRatio = true;
    bool _addVertexs = false;
    bool _isFixSourceColor = false;
    bool _isFixResultColor = false;
    ColorFixMode _fixColorMode = ColorFixMode::ToGamma;
};
