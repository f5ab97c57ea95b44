// Cloning of game objects through the type registry.
#include <stdexcept>
#include <unordered_map>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SerializationCallback.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

using reflect::Kind;
using reflect::Value;

// Clones one tree in two passes: CloneTree builds every object and component and records the
// pairs, then Clone copies members. A reference to an object built later in the walk can therefore
// still be mapped. One Cloner serves one clone, as the maps are not reset.
class Cloner {
public:
    GameObject* Clone(const GameObject* original, Transform* parent) {
        GameObject* root = CloneTree(original, nullptr, original->Name() + "(Clone)");
        for (const auto& [from, to] : _components) {
            detail::CallBeforeSerialize(const_cast<Component*>(from));
            CopyMembers(from, to);
        }
        // Runs after all copying, so a callback that follows a reference to another clone finds
        // its members set.
        for (const auto& [from, to] : _components) detail::CallAfterDeserialize(to);
        Transform* t = root->GetTransform();
        const Transform* source = original->GetTransform();
        if (parent) {
            t->SetParent(parent, false);
        } else {
            // CloneTree set local placement, which would be wrong for a root taken from under a
            // parent. Only position and rotation are replaced; the scale stays the original's
            // local one.
            t->SetPosition(source->Position());
            t->SetRotation(source->Rotation());
        }
        // The step that lets the clone wake, so it has to come last.
        root->SetActive(original->ActiveSelf());
        return root;
    }

    Object* CloneOf(const Object* original) const {
        const auto it = _objects.find(original);
        return it == _objects.end() ? nullptr : it->second;
    }

private:
    GameObject* CloneTree(const GameObject* source, Transform* parent, std::string name) {
        GameObject* go = GameObject::Create(std::move(name));
        // Nothing in the clone wakes before every member is copied: the root stays inactive until then.
        go->SetActive(parent ? source->ActiveSelf() : false);
        // Parenting precedes adding components, so they are added beneath the inactive root.
        if (parent) go->GetTransform()->SetParent(parent, false);
        go->SetLayer(source->Layer());
        go->SetTag(source->Tag());
        _objects[source] = go;

        const Transform* from = source->GetTransform();
        // A type derived from Transform replaces the default one, so `to` must be fetched after
        // this line.
        if (typeid(*from) != typeid(Transform)) AddLike(from, *go);
        Transform* to = go->GetTransform();
        to->SetLocalPosition(from->LocalPosition());
        to->SetLocalRotation(from->LocalRotation());
        to->SetLocalScale(from->LocalScale());
        _objects[from] = to;
        // Members are copied only when the replacement really has the source's type; otherwise
        // just the placement set above carries over.
        if (typeid(*from) != typeid(Transform) && typeid(*to) == typeid(*from)) _components.emplace_back(from, to);

        for (Component* c : source->AllComponents()) {
            if (c == from) continue;
            // A component that could not be added gets no map entry, so references to it keep
            // pointing at the original.
            if (Component* copy = AddLike(c, *go)) {
                copy->SetEnabled(c->Enabled());
                _objects[c] = copy;
                _components.emplace_back(c, copy);
            }
        }
        for (const Transform* child : from->Children()) {
            const GameObject* childObject = child->GetGameObject();
            CloneTree(childObject, to, childObject->Name());
        }
        return go;
    }

    // Adds a component of the original's registered type, or warns and returns null when the type
    // cannot be added.
    static Component* AddLike(const Component* original, GameObject& go) {
        const reflect::TypeInfo* type = original->GetTypeInfo();
        if (!type || !type->addComponent) {
            Console::Warning("Instantiate: a component of " + original->Name() +
                             " has no registered type and is not cloned");
            return nullptr;
        }
        return type->addComponent(go);
    }

    void CopyMembers(const Component* from, Component* to) {
        const reflect::TypeInfo* type = from->GetTypeInfo();
        if (!type) return;
        const void* source = type->Cast(from);
        void* target = type->Cast(to);
        type->ForEachMember([&](const reflect::MemberInfo& m) {
            if (!m.serialized || m.readOnly) return;
            // Caught per member, so one that fails is reported and the rest are still copied.
            try {
                type->Set(target, m, Remap(type->Get(source, m)));
            } catch (const std::exception& e) {
                Console::Warning("Instantiate: " + type->fullName + "." + m.name + " not copied: " + e.what());
            }
        });
    }

    // References into the original tree point into the clone; others stay as they are.
    Value Remap(const Value& value) const {
        switch (value.kind()) {
            case Kind::Object: {
                const Ref<Object>* ref = value.TryGet<Ref<Object>>();
                if (!ref || !*ref) return value;
                const auto it = _objects.find(ref->Get());
                return it == _objects.end() ? value : Value::From(Ref<Object>(it->second));
            }
            case Kind::List: {
                // Containers are rebuilt item by item, so a list of records holding references is
                // mapped at every depth.
                std::vector<Value> items;
                for (const Value& item : *value.TryGet<std::vector<Value>>()) items.push_back(Remap(item));
                return Value::List(std::move(items));
            }
            case Kind::Record: {
                const auto& record = *value.TryGet<std::shared_ptr<const reflect::RecordValue>>();
                if (!record) return value;
                // The record is shared and const, so the mapping is done on a copy and the
                // original's value stays untouched.
                auto copy = std::make_shared<reflect::RecordValue>(*record);
                for (Value& member : copy->values) member = Remap(member);
                return Value::Record(std::move(copy));
            }
            default:
                return value;
        }
    }

    std::unordered_map<const Object*, Object*> _objects;
    // Filled parent before children, which is the order in which members are copied and callbacks
    // run.
    std::vector<std::pair<const Component*, Component*>> _components;
};

}  // namespace

GameObject* GameObject::Instantiate(const GameObject* original, Transform* parent) {
    if (!original) throw std::invalid_argument("Instantiate: the object to clone is null");
    return Cloner().Clone(original, parent);
}

// Clones the whole object with its subtree, not the component alone. The result is null when the
// component's type could not be added to the clone.
Component* GameObject::InstantiateComponent(const Component* original, Transform* parent) {
    if (!original) throw std::invalid_argument("Instantiate: the component to clone is null");
    Cloner cloner;
    cloner.Clone(original->GetGameObject(), parent);
    return dynamic_cast<Component*>(cloner.CloneOf(original));
}

}  // namespace engine
