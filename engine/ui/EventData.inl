#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace engine {

template <class H>
bool ExecuteEvents::CanHandle(const GameObject* go) {
    if (!go) return false;
    for (Component* c : go->AllComponents()) {
        if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) return true;
    }
    return false;
}

template <class H>
GameObject* ExecuteEvents::GetEventHandler(GameObject* root) {
    for (Transform* t = root ? root->GetTransform() : nullptr; t; t = t->Parent()) {
        if (CanHandle<H>(t->GetGameObject())) return t->GetGameObject();
    }
    return nullptr;
}

template <class H, class D, class A>
bool ExecuteEvents::Execute(GameObject* target, D& data, void (H::*fn)(A&)) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;
    for (Component* c : target->AllComponents()) {
        if (dynamic_cast<H*>(c) && c->IsActiveAndEnabled()) handlers.emplace_back(c);
    }
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        H* handler = dynamic_cast<H*>(c);
        Engine::Instance().SafeCall(c, "UI event", [&] { (handler->*fn)(data); });
    }
    return !handlers.empty();
}

}  // namespace engine
