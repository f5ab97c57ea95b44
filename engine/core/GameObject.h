#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

// A named object of the scene. It owns its components; the first is always its transform.
class GameObject final : public Object {
public:
    // Creates a root object in the current engine's scene.
    static GameObject* Create(std::string name = "New Game Object");
    // Creates a root outside the scene, as templates keep their prototypes: it is not among the scene's roots (Find,
    // ClearScene and the unused-asset scan pass it by) and never active in the hierarchy, whatever its own flag
    // says, so nothing in its tree wakes. Its objects stay in its tree; Instantiate copies it into the scene.
    static GameObject* CreateOutsideScene(std::string name);
    // First active object with that name, or the object at a "a/b/c" path of names.
    static GameObject* Find(std::string_view nameOrPath);

    // Deep clone of `original` and its subtree through the type registry: every serialized member
    // of every registered component is copied, and references into the cloned subtree point at
    // the clone's counterparts. The clone wakes only after all its members are set. With a parent
    // the clone keeps the original's local placement; without one, its world placement.
    static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
    template <class T>
    static T* Instantiate(const T* original, Transform* parent = nullptr) {
        static_assert(std::is_base_of_v<Component, T>, "Instantiate clones game objects or components");
        return static_cast<T*>(InstantiateComponent(original, parent));
    }

    ~GameObject() override;

    Transform* GetTransform() const { return _transform; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    // False for every object of a tree made outside the scene.
    bool InScene() const;

    int32_t Layer() const { return _layer; }
    void SetLayer(int32_t layer) { _layer = layer; }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    // Objects marked to survive scene changes are kept when the scene is cleared.
    bool KeepAcrossScenes() const { return _keepAcrossScenes; }
    void SetKeepAcrossScenes(bool keep);

    template <class T>
    T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a component type");
        if constexpr (std::is_base_of_v<Transform, T>) {
            return static_cast<T*>(ReplaceTransform(std::make_unique<T>()));
        } else {
            return static_cast<T*>(Attach(std::make_unique<T>(), detail::FrameHooksOf<T>()));
        }
    }
    // Adds a component of a registered type name; null when the name is unknown or not a component.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : _components) {
            if (auto* typed = dynamic_cast<T*>(c.get())) out.push_back(typed);
        }
        return out;
    }
    // By registered type name (full or short), matching derived types too.
    Component* GetComponent(std::string_view typeName) const;
    std::vector<Component*> GetComponents(std::string_view typeName) const;

    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    Component* GetComponentInChildren(std::string_view typeName, bool includeInactive = false) const;
    std::vector<Component*> GetComponentsInChildren(std::string_view typeName, bool includeInactive = false) const;
    Component* GetComponentInParent(std::string_view typeName, bool includeInactive = false) const;

    // All components in order of addition, the transform first.
    std::vector<Component*> AllComponents() const;
    size_t ComponentCount() const { return _components.size(); }
    // One of them by its place in that order, for walks that must not build the list.
    Component* ComponentAt(size_t index) const { return _components[index].get(); }

    // Calls, now, the handler named `method` (a message the component's registered type declares)
    // of every component on the object, enabled or not, in order of addition; one that throws is
    // reported on the console and the rest still run. Returns how many handlers were called.
    int32_t SendMessage(std::string_view method, const std::string& text = {});

    // Visits this object and its descendants depth first, parent before children.
    template <class F>
    void VisitHierarchy(F&& visit, bool includeInactive = true) const;

protected:
    void DestroyNow() override;

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, bool outsideScene = false);
    // Clones the component's object; returns the clone's counterpart of the component.
    static Component* InstantiateComponent(const Component* original, Transform* parent);

    Component* Attach(std::unique_ptr<Component> component, uint8_t frameHooks);
    Component* ReplaceTransform(std::unique_ptr<Transform> transform);
    void RemoveComponentNow(Component* component);
    // Recomputes activity from the parent and runs enable or disable hooks where it changed.
    void RefreshHierarchyActive();

    std::vector<std::unique_ptr<Component>> _components;
    Transform* _transform = nullptr;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    bool _keepAcrossScenes = false;
    bool _outsideScene = false;  // on the root of a tree made outside the scene
    bool _destroyQueued = false;
    bool _dying = false;
    int32_t _layer = 0;
    std::string _tag = "Untagged";
};

}  // namespace engine

#include "engine/core/GameObject.inl"
