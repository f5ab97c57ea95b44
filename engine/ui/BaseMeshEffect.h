#pragma once

#include "engine/ui/Graphic.h"

namespace engine {

// Base of the mesh effects: a component beside a graphic that edits the graphic's mesh each time
// the graphic rebuilds. The graphic rebuilds when the effect is enabled, disabled or changed, so
// its mesh always shows the effects that are on. An effect edits only while enabled and active,
// whoever calls ModifyMesh.
class BaseMeshEffect : public UIBehaviour, public IMeshModifier {
public:
    // The graphic on the same object; null without one.
    Graphic* GetGraphic() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // What a setter calls after a real change.
    void SetGraphicVerticesDirty() const;
};

}  // namespace engine
