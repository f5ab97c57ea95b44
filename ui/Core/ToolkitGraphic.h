#pragma once

#include <memory>

#include "engine/assets/Material.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"
#include "ui/Base/IGray.h"

namespace VeskUI {

// What the toolkit's graphics (CSprite, CTexture, CLabel) add to the engine graphic each derives
// from: sizes through the toolkit's size guard, an alpha written only when it changes, a gray
// mode with its own material, and the canvas-group alpha the alpha-aware raycast test reads.
template <class Base>
class ToolkitGraphic : public Base, public IGray, public engine::IMaterialModifier {
public:
    static constexpr const char* GRAY_SHADER = "UI/Gray";
    static constexpr const char* GRAY_SWITCH = "_GraySwitch";

    // Refuse rays while the colour or the canvas groups above make the graphic invisible.
    bool raycastConsiderAlpha = false;

    // Zero without a rect transform; the setters keep the other dimension.
    float Width() const;
    void SetWidth(float value);
    float Height() const;
    void SetHeight(float value);
    engine::Vector2 Size() const;
    void SetSize(const engine::Vector2& value);

    float Alpha() const { return this->GetColor().a; }
    void SetAlpha(float value);

    bool Gray() const override { return _gray; }
    // On: the graphic draws with a material of the shader "UI/Gray"; off: with the default material.
    void SetGray(bool value) override;
    // Writes "_GraySwitch" (1 in gray mode, else 0) on the material being rendered, when it has one.
    engine::Material* GetModifiedMaterial(engine::Material* baseMaterial) override;

    void OnCanvasGroupChanged() override;
    void OnDestroy() override;

protected:
    // False while raycastConsiderAlpha is set and the colour or the groups above have no alpha.
    bool AlphaAllowsRay() const;

    bool _gray = false;
    // The product of the canvas-group alphas above, kept only while raycastConsiderAlpha is set.
    float _groupAlpha = 1;

private:
    // Made on the first gray-on and kept for the next: it is flagged to survive the unused-asset
    // sweep, so a new one each time would never be freed. Destroyed with the graphic.
    std::shared_ptr<engine::Material> _grayMaterial;
};

}  // namespace VeskUI
