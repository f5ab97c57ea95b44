/*
 * Answers raycasts and finds which colliders touch. Colliders add and remove themselves; after
 * each fixed step the contact pass takes a snapshot of their shapes, finds overlapping pairs and
 * compares them with the contacts kept from the pass before. The results are queued as enter, stay
 * and exit events and delivered only when both the search and the clean-up are done, through the
 * same Send that PhysicsMessages uses.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMessages.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

struct Entry {
    Collider* collider;
    Rigidbody* body;
    WorldShape shape;
};

// Ends count as meeting, so boxes that just touch go on to the exact shape test. The x axis is
// left to the sweep.
bool BoundsOverlapYZ(const Bounds& a, const Bounds& b) {
    return a.min().y <= b.max().y && b.min().y <= a.max().y && a.min().z <= b.max().z && b.min().z <= a.max().z;
}

// The first id fills the high half: ids 4 and 9 give (4 << 32) | 9. The order matters, since (9,
// 4) would be another key, and the cast to 32 bits first keeps a negative id from spreading its
// sign over the other half.
uint64_t PairKey(const Collider* a, const Collider* b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a->GetInstanceID())) << 32) |
           static_cast<uint32_t>(b->GetInstanceID());
}

// By event: enter, stay, exit.
constexpr const char* kTriggerHooks[] = {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"};
constexpr void (ITriggerHandler::*kTriggerCalls[])(Collider*) = {
    &ITriggerHandler::OnTriggerEnter, &ITriggerHandler::OnTriggerStay, &ITriggerHandler::OnTriggerExit};
constexpr const char* kCollisionHooks[] = {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"};
constexpr void (ICollisionHandler::*kCollisionCalls[])(const Collision&) = {
    &ICollisionHandler::OnCollisionEnter, &ICollisionHandler::OnCollisionStay, &ICollisionHandler::OnCollisionExit};

// Each handler of the object hears the other collider while both live.
template <class Handler, class Call>
void Hear(GameObject* go, const Ref<Collider>& other, const char* hook, const Call& call) {
    PhysicsMessages::Send<Handler>(
        go, hook, [&] { return static_cast<bool>(other); }, [&](Handler& h) { call(h, other.Get()); });
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : _engine(engine) {
    _hook = engine.AddFrameHook(FramePhase::FixedStep, [this] { ContactPass(); });
}

// The hook captures this, so it must not outlive the world.
PhysicsWorld::~PhysicsWorld() { _engine.RemoveFrameHook(_hook); }

PhysicsWorld& PhysicsWorld::Current() { return Engine::Instance().Service<PhysicsWorld>(); }

void PhysicsWorld::Add(Collider* collider) {
    if (std::find(_colliders.begin(), _colliders.end(), collider) == _colliders.end()) _colliders.push_back(collider);
}

void PhysicsWorld::Remove(Collider* collider) { std::erase(_colliders, collider); }

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) const {
    const Vector3 direction = ray.direction.Normalized();
    // Written as a negation so that a NaN distance is refused too. Infinity, the default reach,
    // passes.
    if (direction.SqrMagnitude() == 0 || !(maxDistance >= 0)) return false;
    const Ray unit{ray.origin, direction};
    bool found = false;
    float nearest = maxDistance;
    for (Collider* c : _colliders) {
        const auto layer = static_cast<uint32_t>(c->GetGameObject()->Layer()) & 31u;
        if (((static_cast<uint32_t>(layerMask) >> layer) & 1u) == 0) continue;
        float distance = 0;
        Vector3 normal;
        if (!RaycastShape(c->Shape(), unit, nearest, distance, normal)) continue;
        // hit.distance is read only once found is set, as the caller's record may hold an old
        // value. On a tie the collider added earlier wins, and a miss leaves hit untouched.
        if (found && distance >= hit.distance) continue;
        found = true;
        nearest = distance;
        hit = {unit.GetPoint(distance), normal, distance, Ref<Collider>(c)};
    }
    return found;
}

void PhysicsWorld::ContactPass() {
    ++_pass;
    std::vector<Entry> entries;
    entries.reserve(_colliders.size());
    for (Collider* c : _colliders) entries.push_back({c, c->AttachedRigidbody(), c->Shape()});
    // Sweep along x: only pairs whose boxes meet on x are looked at further.
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.shape.bounds.min().x < b.shape.bounds.min().x; });

    std::vector<Heard> heard;
    for (size_t i = 0; i < entries.size(); ++i) {
        const float reach = entries[i].shape.bounds.max().x;
        // Entries are sorted by their lower x, so the first one starting past reach ends the row:
        // with a box over 0 to 2, one starting at 1 is tested and one at 3 stops the loop.
        for (size_t j = i + 1; j < entries.size() && entries[j].shape.bounds.min().x <= reach; ++j) {
            const Entry* a = &entries[i];
            const Entry* b = &entries[j];
            if (!a->body && !b->body) continue;
            // Colliders of one body do not meet each other; two static ones were dropped above, so
            // equal pointers here mean a shared body.
            if (a->body == b->body) continue;
            if (!BoundsOverlapYZ(a->shape.bounds, b->shape.bounds) || !ShapesOverlap(a->shape, b->shape)) continue;
            // The x order of a pair can flip as objects move; ordering by id keeps the same key,
            // so it stays one contact.
            if (a->collider->GetInstanceID() > b->collider->GetInstanceID()) std::swap(a, b);
            const bool trigger = a->collider->isTrigger || b->collider->isTrigger;
            auto [it, fresh] = _contacts.try_emplace(PairKey(a->collider, b->collider));
            Contact& contact = it->second;
            if (!fresh && contact.trigger != trigger) {
                // Turned into the other kind: the old contact ends, the new one begins.
                heard.push_back({Event::Exit, contact.trigger, contact.a, contact.b});
                fresh = true;
            }
            if (fresh) contact = {Ref<Collider>(a->collider), Ref<Collider>(b->collider), trigger, 0};
            contact.seen = _pass;
            heard.push_back({fresh ? Event::Enter : Event::Stay, trigger, contact.a, contact.b});
        }
    }
    for (auto it = _contacts.begin(); it != _contacts.end();) {
        // A contact not stamped in this pass has come apart or lost a collider from the world.
        if (it->second.seen == _pass) {
            ++it;
            continue;
        }
        const Contact& ended = it->second;
        if (ended.a && ended.b) heard.push_back({Event::Exit, ended.trigger, ended.a, ended.b});
        it = _contacts.erase(it);
    }
    // Handlers may disable or destroy colliders, which changes _colliders; by now no loop walks it
    // or the raw pointers in entries.
    for (const Heard& h : heard) Deliver(h);
}

void PhysicsWorld::Deliver(const Heard& heard) {
    const auto event = static_cast<size_t>(heard.event);
    const std::pair<const Ref<Collider>*, const Ref<Collider>*> sides[] = {{&heard.a, &heard.b}, {&heard.b, &heard.a}};
    for (const auto& [self, other] : sides) {
        // Tested again for each side, since the first side's handlers may have destroyed either
        // collider.
        if (!*self || !*other) return;
        GameObject* go = (*self)->GetGameObject();
        if (heard.trigger) {
            Hear<ITriggerHandler>(
                go, *other, kTriggerHooks[event],
                [call = kTriggerCalls[event]](ITriggerHandler& h, Collider* with) { (h.*call)(with); });
        } else {
            Hear<ICollisionHandler>(go, *other, kCollisionHooks[event],
                                    [call = kCollisionCalls[event]](ICollisionHandler& h, Collider* with) {
                                        (h.*call)(Collision::With(with));
                                    });
        }
    }
}

Collision Collision::With(Collider* other) {
    GameObject* go = other->GetGameObject();
    return {Ref<Collider>(other), Ref<Rigidbody>(other->AttachedRigidbody()), Ref<GameObject>(go),
            Ref<Transform>(go ? go->GetTransform() : nullptr)};
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask) {
    return PhysicsWorld::Current().Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace engine
