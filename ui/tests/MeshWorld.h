#pragma once
// The UI world with graphics made under the root and rebuilt on demand, for the mesh effects' tests.

#include <string>

#include "engine/ui/Graphic.h"
#include "ui/tests/UiWorld.h"

namespace uitest {

class MeshWorld : public UiWorld {
protected:
    // A graphic of type G on a new child of the root, its rect `size`.
    template <class G>
    G* MakeGraphic(const std::string& name, engine::Vector2 size = {100, 50}) {
        engine::GameObject* go = Child(rootRect->GetGameObject(), name);
        dynamic_cast<engine::RectTransform*>(go->GetTransform())->SetSizeDelta(size);
        return go->AddComponent<G>();
    }
    // The graphic's mesh rebuilt now, its effects applied.
    static const engine::UIMesh& Rebuilt(engine::Graphic* graphic) {
        graphic->SetVerticesDirty();
        graphic->Rebuild();
        return graphic->GetMesh();
    }
};

}  // namespace uitest
