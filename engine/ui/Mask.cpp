/*
 * Answers pointer-hit queries from the mask's rect and empties the mesh of a hidden mask graphic.
 * Whatever changes the outcome of ModifyMesh here, the flag or the enabled state, also marks the
 * graphic's vertices dirty, since a mesh already built would otherwise stay as it was.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Graphic* Mask::GetGraphic() const { return GetGameObject()->GetComponent<Graphic>(); }

void Mask::SetGraphicVerticesDirty() const {
    if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void Mask::SetShowMaskGraphic(bool value) {
    if (value == _showMaskGraphic) return;
    _showMaskGraphic = value;
    SetGraphicVerticesDirty();
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
    if (!MaskEnabled()) return true;
    const RectTransform* rect = GetRectTransform();
    // Without a rect there is nothing to test against, so the point passes.
    return !rect || RectTransformUtility::RectangleContainsScreenPoint(*rect, screenPoint, eventCamera);
}

void Mask::ModifyMesh(VertexHelper& vh) {
    if (IsActive() && !_showMaskGraphic) vh.Clear();
}

// The mask's own graphic draws or not by it.
void Mask::OnEnable() { SetGraphicVerticesDirty(); }

void Mask::OnDisable() { SetGraphicVerticesDirty(); }

}  // namespace engine
