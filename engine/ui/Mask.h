#pragma once

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Limits what lies below it to its rect, for pointer hits: a ray outside the rect reaches none of
// the graphics under the mask (nested masks all apply, up to a canvas that sorts on its own). The
// headless engine clips no drawing. With `showMaskGraphic` off, the graphic on the mask's object
// builds an empty mesh, so it draws nothing, yet its rect still takes rays and bounds the mask.
class Mask : public UIBehaviour, public ICanvasRaycastFilter, public IMeshModifier {
public:
    bool ShowMaskGraphic() const { return _showMaskGraphic; }
    void SetShowMaskGraphic(bool value);
    // The graphic on the same object; null without one.
    Graphic* GetGraphic() const;
    // Whether it masks anything: enabled and active, with a graphic to mask with.
    bool MaskEnabled() const { return IsActive() && GetGraphic(); }

    bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;
    void ModifyMesh(VertexHelper& vh) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    void SetGraphicVerticesDirty() const;

    bool _showMaskGraphic = true;
};

}  // namespace engine
