/*
 * Marks the neighbouring graphic's vertices dirty when an effect is switched on or off, and does
 * nothing where there is no graphic.
 */
#include "engine/ui/BaseMeshEffect.h"

#include "engine/core/GameObject.h"

namespace engine {

Graphic* BaseMeshEffect::GetGraphic() const { return GetGameObject()->GetComponent<Graphic>(); }

void BaseMeshEffect::SetGraphicVerticesDirty() const {
    if (Graphic* graphic = GetGraphic()) graphic->SetVerticesDirty();
}

void BaseMeshEffect::OnEnable() { SetGraphicVerticesDirty(); }

void BaseMeshEffect::OnDisable() { SetGraphicVerticesDirty(); }

}  // namespace engine
