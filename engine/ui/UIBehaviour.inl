#pragma once

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine::ui {

template <class F>
void NotifyBehaviours(GameObject* root, bool subtree, F&& notify) {
    if (!root) return;
    auto visit = [&](GameObject* go) {
        for (Component* c : go->AllComponents()) {
            auto* behaviour = dynamic_cast<UIBehaviour*>(c);
            if (!behaviour || !behaviour->IsActive()) continue;
            Ref<Component> alive(behaviour);
            Engine::Instance().SafeCall(behaviour, "UI notification", [&] {
                if (alive) notify(*behaviour);
            });
        }
    };
    if (subtree) {
        root->VisitHierarchy(visit, false);
    } else {
        visit(root);
    }
}

}  // namespace engine::ui
