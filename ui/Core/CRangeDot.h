#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIBehaviour.h"

struct MeshEffectScriptTypes;

// A halftone-dot look for a widget: the graphics of the listed types on its object (and, with
// `includeChildren`, below it) draw with one material of the shader "UI/RangeDot", whose
// parameters the properties write at once and whose "_DotRect" follows the rect every frame.
// Without the shader the component stays inert, with a warning.
class CRangeDot : public engine::UIBehaviour {
public:
    static constexpr const char* SHADER = "UI/RangeDot";

    // A graphic type the material goes to.
    struct GraphicType {
        const char* name;
        bool (*matches)(const engine::Graphic& graphic);
    };

    engine::Ref<engine::RectTransform> drawRect;
    std::shared_ptr<engine::Material> randotMat;
    bool includeChildren = false;
    // Set when IncludeChildren differs from what the last draw used; the next frame draws again.
    bool isChange = true;
    std::vector<GraphicType> typeList;
    std::array<engine::Vector3, 4> m_WorldCorners{};
    engine::Vector4 dotRect;
    bool isInit = false;

    float Density() const { return _density; }
    void SetDensity(float value);
    float Num() const { return _num; }
    void SetNum(float value);
    float Ratio() const { return _ratio; }
    void SetRatio(float value);
    float Zoom() const { return _zoom; }
    void SetZoom(float value);
    float Left() const { return _left; }
    void SetLeft(float value);
    float Right() const { return _right; }
    void SetRight(float value);
    bool IsTop() const { return _isTop; }
    void SetIsTop(bool value);
    const engine::Color& ColorOne() const { return _color1; }
    void SetColorOne(const engine::Color& value);
    const engine::Color& ColorTwo() const { return _color2; }
    void SetColorTwo(const engine::Color& value);
    // Written as "_Color" by Draw.
    const engine::Color& TexColor() const { return _texColor; }
    void SetTexColor(const engine::Color& value) { _texColor = value; }
    bool IncludeChildren() const { return includeChildren; }
    void SetIncludeChildren(bool value);

    // Takes the rect, makes the material and writes every parameter, then draws.
    void Init();
    // Hands the material to the graphics: with includeChildren every listed graphic at or below the
    // object takes it, without it those below go back to their default material; the object's own
    // graphic keeps it either way.
    void Draw();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct MeshEffectScriptTypes;

    void WriteAll();
    void UpdateRect();
    void SetFloat(const char* name, float value);

    float _density = 0.1f;
    float _num = 100;
    float _ratio = 0.55f;
    float _zoom = 0.1f;
    float _left = 0;
    float _right = 1;
    bool _isTop = false;
    engine::Color _color1{0.94f, 0.45f, 0.88f, 1};
    engine::Color _color2{0.47f, 0.92f, 0.92f, 1};
    engine::Color _texColor = engine::Color::White();
    bool _drawnIncludeChildren = false;
};
