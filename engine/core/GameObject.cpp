/*
 * Builds, searches, activates and tears down game objects. The engine owns each object, and the
 * object owns its components in `_components`, whose first entry is the transform. A change of
 * activity flows from an object to its components and then down to its children. Component hooks
 * can destroy almost anything while such a walk runs, so the walks hold Ref handles taken
 * beforehand and test them again before use. Teardown marks objects as dying first, then runs
 * hooks, and frees memory last.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

const reflect::TypeInfo* FindComponentType(std::string_view typeName) {
    const reflect::TypeInfo* type = reflect::Registry::Global().Find(typeName);
    return type && type->isComponent ? type : nullptr;
}

// A component without type information matches no type.
bool IsOfType(const Component* c, const reflect::TypeInfo* type) {
    const reflect::TypeInfo* own = c->GetTypeInfo();
    return own && own->IsSubclassOf(type);
}

// Raw pointers become handles before a walk, so an entry destroyed on the way tests as null
// instead of dangling.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<T*>& items) {
    return std::vector<Ref<T>>(items.begin(), items.end());
}

}  // namespace

// The activity flags are set before Attach, which already refreshes the transform's own active
// state.
GameObject::GameObject(std::string name, bool outsideScene)
    : _activeInHierarchy(!outsideScene), _outsideScene(outsideScene) {
    Object::SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    Attach(std::move(transform), 0);
}

// Popped one by one because a vector's own destructor does not promise an order. The transform, at
// the front, goes last.
GameObject::~GameObject() {
    // Components die last-added first, so a component outlives those added after it.
    while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name) {
    Engine& engine = Engine::Instance();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    engine.AdoptObject(std::move(go));
    engine.RegisterRoot(raw);
    return raw;
}

// The engine owns the object but does not list it as a root, so Find does not start from it.
GameObject* GameObject::CreateOutsideScene(std::string name) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name), true));
    GameObject* raw = go.get();
    Engine::Instance().AdoptObject(std::move(go));
    return raw;
}

// The root decides: a child under an outside-scene root is outside too, whatever its own flag
// says.
bool GameObject::InScene() const { return !_transform->Root()->GetGameObject()->_outsideScene; }

GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& engine = Engine::Instance();
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const size_t slash = path.find('/');
        // "/A/B/C" loses its leading slash, then splits into the root name "A" and "B/C", which
        // the root's transform looks up. "/A" alone means the root itself.
        const std::string_view rootName = path.substr(0, slash);
        // Roots may share a name, so a failed or inactive match moves on to the next root.
        for (GameObject* root : engine.Roots()) {
            if (root->Name() != rootName) continue;
            Transform* t = slash == std::string_view::npos ? root->GetTransform()
                                                           : root->GetTransform()->Find(path.substr(slash + 1));
            if (t && t->GetGameObject()->ActiveInHierarchy()) return t->GetGameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    for (GameObject* root : engine.Roots()) {
        // The visit is not cut short after a hit; the `!found` test keeps the first one.
        root->VisitHierarchy(
            [&](GameObject* go) {
                if (!found && go->Name() == nameOrPath) found = go;
            },
            false);
        if (found) break;
    }
    return found;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshHierarchyActive();
}

void GameObject::RefreshHierarchyActive() {
    if (_dying) return;
    const Transform* parent = _transform->Parent();
    // An object is active only if its own flag and all its ancestors allow it. A root has no
    // parent to ask, so one outside the scene stays inactive even after SetActive(true).
    const bool should = _activeSelf && (parent ? parent->GetGameObject()->_activeInHierarchy : !_outsideScene);
    // Children depend only on this value, so when it stays the same the whole subtree can be
    // skipped.
    if (should == _activeInHierarchy) return;
    _activeInHierarchy = should;
    Engine& engine = Engine::Instance();
    Ref<GameObject> self(this);
    for (const Ref<Component>& c : Snapshot(AllComponents())) {
        if (!c) continue;
        if (!should) engine.Routines().StopAllFor(c.Get());
        c->RefreshActive();
        // Once this object is gone, `_transform` and the other members must not be touched.
        if (!self) return;
    }
    for (const Ref<Transform>& child : Snapshot(_transform->Children())) {
        if (child) child->GetGameObject()->RefreshHierarchyActive();
        if (!self) return;
    }
}

void GameObject::SetKeepAcrossScenes(bool keep) {
    // Only a root object can survive a scene change, as the whole tree goes with it.
    if (keep && _transform->Parent()) {
        Console::Warning("KeepAcrossScenes only works for root objects: " + Name());
        return;
    }
    // Clearing the flag is accepted on a child as well; only setting it needs a root.
    _keepAcrossScenes = keep;
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const reflect::TypeInfo* type = FindComponentType(typeName);
    // A type can be known as a component and still have no `addComponent`, in which case it cannot
    // be added by name.
    if (!type || !type->addComponent) {
        Console::Error("AddComponent: no component type named " + std::string(typeName));
        return nullptr;
    }
    return type->addComponent(*this);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const reflect::TypeInfo* type = FindComponentType(typeName);
    if (!type) return nullptr;
    // Walks in list order, so the earliest added match wins.
    for (const auto& c : _components) {
        if (IsOfType(c.get(), type)) return c.get();
    }
    return nullptr;
}

std::vector<Component*> GameObject::GetComponents(std::string_view typeName) const {
    std::vector<Component*> out;
    const reflect::TypeInfo* type = FindComponentType(typeName);
    if (!type) return out;
    for (const auto& c : _components) {
        if (IsOfType(c.get(), type)) out.push_back(c.get());
    }
    return out;
}

Component* GameObject::GetComponentInChildren(std::string_view typeName, bool includeInactive) const {
    const reflect::TypeInfo* type = FindComponentType(typeName);
    if (!type) return nullptr;
    Component* found = nullptr;
    VisitHierarchy(
        [&](GameObject* go) {
            for (const auto& c : go->_components) {
                if (!found && IsOfType(c.get(), type)) found = c.get();
            }
        },
        includeInactive);
    return found;
}

std::vector<Component*> GameObject::GetComponentsInChildren(std::string_view typeName, bool includeInactive) const {
    std::vector<Component*> out;
    const reflect::TypeInfo* type = FindComponentType(typeName);
    if (!type) return out;
    VisitHierarchy(
        [&](GameObject* go) {
            for (const auto& c : go->_components) {
                if (IsOfType(c.get(), type)) out.push_back(c.get());
            }
        },
        includeInactive);
    return out;
}

Component* GameObject::GetComponentInParent(std::string_view typeName, bool includeInactive) const {
    const reflect::TypeInfo* type = FindComponentType(typeName);
    if (!type) return nullptr;
    for (const Transform* t = _transform; t; t = t->Parent()) {
        const GameObject* go = t->GetGameObject();
        // Skips only this level: an active ancestor further up can still supply the component.
        if (!includeInactive && !go->_activeInHierarchy) continue;
        for (const auto& c : go->_components) {
            if (IsOfType(c.get(), type)) return c.get();
        }
    }
    return nullptr;
}

int32_t GameObject::SendMessage(std::string_view method, const std::string& text) {
    // SafeCall takes a C string, and a string_view need not end in a terminator.
    const std::string hook(method);
    int32_t handled = 0;
    // A handler may add or destroy components: walk handles taken before the first call.
    const std::vector<Component*> components = AllComponents();
    for (const Ref<Component>& c : std::vector<Ref<Component>>(components.begin(), components.end())) {
        if (!c) continue;
        const reflect::TypeInfo* type = c->GetTypeInfo();
        const reflect::MessageInfo* handler = type ? type->FindMessage(method) : nullptr;
        if (!handler) continue;
        // Counted before the call, so a handler that throws still counts as handled.
        ++handled;
        void* instance = type->Cast(c.Get());
        Engine::Instance().SafeCall(c.Get(), hook.c_str(), [&] { type->Invoke(instance, *handler, text); });
    }
    return handled;
}

std::vector<Component*> GameObject::AllComponents() const {
    std::vector<Component*> out;
    out.reserve(_components.size());
    for (const auto& c : _components) out.push_back(c.get());
    return out;
}

Component* GameObject::Attach(std::unique_ptr<Component> component, uint8_t frameHooks) {
    Component* raw = component.get();
    raw->_gameObject = this;
    // Transforms, derived ones included, take no frame calls, so their hook mask is cleared too.
    raw->_frameCalls = dynamic_cast<Transform*>(raw) == nullptr;
    raw->_frameHooks = raw->_frameCalls ? frameHooks : 0;
    _components.push_back(std::move(component));
    // A component added to a dying object is stored, and so freed with it, but is neither
    // registered nor activated.
    if (_dying) return raw;
    // Outside the scene nothing starts or takes frame calls, and the tree never enters the scene: not listed, it
    // costs the frame nothing.
    if (raw->_frameCalls && InScene()) Engine::Instance().RegisterBehaviour(raw);
    raw->RefreshActive();
    return raw;
}

Component* GameObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
    Transform* old = _transform;
    const Transform& incoming = *transform;
    // Asking for the exact type already in place returns the current transform, and the passed one
    // is discarded. Otherwise only a plain Transform can be replaced.
    if (typeid(*old) == typeid(incoming)) return old;
    if (typeid(*old) != typeid(Transform)) {
        Console::Error("GameObject " + Name() + " already has a replaced transform");
        return nullptr;
    }
    Transform* raw = transform.get();
    raw->_gameObject = this;
    raw->_frameCalls = false;
    // Must come before the assignment to the front slot, which destroys `old`.
    old->HandOverTo(*raw);
    _transform = raw;
    _components.front() = std::move(transform);
    raw->RefreshActive();
    return raw;
}

void GameObject::RemoveComponentNow(Component* component) {
    // Stops a second removal when the component's own OnDisable or OnDestroy asks for it again.
    if (component->_dying) return;
    component->_dying = true;
    Engine& engine = Engine::Instance();
    engine.Routines().StopAllFor(component);
    Ref<Component> alive(component);
    if (component->_activeAndEnabled) {
        // Cleared before the hook runs, so nothing that OnDisable triggers finds the component
        // still enabled.
        component->_activeAndEnabled = false;
        component->_hookable = false;
        engine.SafeCall(component, "OnDisable", [component] { component->OnDisable(); });
    }
    // A component that never awoke gets no OnDestroy. The handle is tested first because OnDisable
    // may have freed the component.
    if (alive && component->_awoken) {
        engine.SafeCall(component, "OnDestroy", [component] { component->OnDestroy(); });
    }
    if (!alive) return;
    engine.UnregisterBehaviour(component);
    // Searched only now, since the hooks may have changed the list. Erasing the entry frees the
    // component.
    auto it = std::find_if(_components.begin(), _components.end(),
                           [component](const auto& c) { return c.get() == component; });
    if (it != _components.end()) _components.erase(it);
}

void GameObject::DestroyNow() {
    if (_dying) return;
    Engine& engine = Engine::Instance();
    std::vector<Ref<GameObject>> tree;
    VisitHierarchy([&](GameObject* go) { tree.emplace_back(go); });
    for (const Ref<GameObject>& go : tree) {
        // The whole tree is marked before any hook runs, so a nested DestroyNow or activity
        // refresh on one of its objects returns at once.
        go->_dying = true;
        for (Component* c : go->AllComponents()) engine.Routines().StopAllFor(c);
    }
    // Every component hears OnDisable before any hears OnDestroy, parents before children.
    for (const Ref<GameObject>& go : tree) {
        if (!go) continue;
        go->_activeInHierarchy = false;
        for (const Ref<Component>& c : Snapshot(go->AllComponents())) {
            if (!c || !c->_activeAndEnabled) continue;
            c->_activeAndEnabled = false;
            c->_hookable = false;
            engine.SafeCall(c.Get(), "OnDisable", [&c] { c->OnDisable(); });
        }
    }
    for (const Ref<GameObject>& go : tree) {
        if (!go) continue;
        for (const Ref<Component>& c : Snapshot(go->AllComponents())) {
            // Skips components whose removal has already begun through RemoveComponentNow, so
            // OnDestroy does not run twice.
            if (!c || !c->_awoken || c->_dying) continue;
            c->_dying = true;
            engine.SafeCall(c.Get(), "OnDestroy", [&c] { c->OnDestroy(); });
        }
    }
    // A hook may have freed the root itself, and then there is nothing left here to detach.
    if (!tree.front()) return;
    tree.front()->_transform->DetachFromParent();
    // Children go first so no parent pointer dangles while a child dies.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        if (!*it) continue;
        GameObject* go = it->Get();
        // The list is read afresh and routines are stopped again, because the hooks may have added
        // components or started routines since the first pass.
        for (Component* c : go->AllComponents()) {
            engine.Routines().StopAllFor(c);
            engine.UnregisterBehaviour(c);
        }
        engine.ReleaseObject(go);
    }
}

}  // namespace engine
