#pragma once
// Template members of GameObject that walk the transform hierarchy.

#include "engine/core/Transform.h"

namespace engine {

template <class F>
void GameObject::VisitHierarchy(F&& visit, bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return;
    visit(const_cast<GameObject*>(this));
    for (Transform* child : _transform->Children()) {
        child->GetGameObject()->VisitHierarchy(visit, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    T* found = nullptr;
    // Children of an inactive object are inactive too, so the walk can stop at the first inactive one.
    std::vector<const GameObject*> stack{this};
    while (!stack.empty() && !found) {
        const GameObject* go = stack.back();
        stack.pop_back();
        if (!includeInactive && !go->_activeInHierarchy) continue;
        found = go->GetComponent<T>();
        const auto& kids = go->_transform->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->GetGameObject());
    }
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    VisitHierarchy(
        [&](GameObject* go) {
            for (T* c : go->GetComponents<T>()) out.push_back(c);
        },
        includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const GameObject* go = t->GetGameObject();
        if (!includeInactive && !go->_activeInHierarchy) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

}  // namespace engine
