#pragma once

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

class Collider;
class Collider2D;
struct Collision;

// Physics messages without a simulation: each raises one message on an object as the engine would
// when a contact begins or a collider leaves a trigger. Every component of the object that handles
// the kind hears it, enabled or not, in order of addition, while the object is active; one that
// throws is reported and the rest still hear. Tests and tools raise them; the 3D contact pass
// (PhysicsWorld) delivers its own the same way.
class PhysicsMessages {
public:
    // `other` is the collider on the far side; a null one sends nothing.
    static void CollisionEnter(GameObject* go, Collider* other);
    static void TriggerExit(GameObject* go, Collider* other);
    // `other` is the far side's collider, `own` the object's own (may be null).
    static void CollisionEnter2D(GameObject* go, Collider2D* other, Collider2D* own = nullptr);
    static void TriggerExit2D(GameObject* go, Collider2D* other);

    // The handlers of one object, taken before any runs: a handler may add or remove components.
    template <class Handler>
    static std::vector<Ref<Component>> HandlersOf(GameObject* go) {
        std::vector<Ref<Component>> handlers;
        if (!go || !go->ActiveInHierarchy()) return handlers;
        for (size_t i = 0; i < go->ComponentCount(); ++i) {
            Component* c = go->ComponentAt(i);
            if (dynamic_cast<Handler*>(c)) handlers.emplace_back(c);
        }
        return handlers;
    }

    // Each live handler of the object runs `call(handler)` through the engine's safe call, while
    // `alive()` holds (the message's other side may die under a handler).
    template <class Handler, class Alive, class Call>
    static void Send(GameObject* go, const char* hook, const Alive& alive, const Call& call) {
        Engine& engine = Engine::Instance();
        for (const Ref<Component>& c : HandlersOf<Handler>(go)) {
            if (!c || !alive()) continue;
            auto* handler = dynamic_cast<Handler*>(c.Get());
            engine.SafeCall(c.Get(), hook, [&] { call(*handler); });
        }
    }
};

}  // namespace engine
