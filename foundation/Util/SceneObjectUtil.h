#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Value.h"

namespace engine {
class ParticleSystem;
class RectTransform;
class SkinnedMeshRenderer;
namespace reflect {
struct TypeInfo;
}
}  // namespace engine

namespace Qy {

// Scene helpers for whole subtrees, children by name, components by type or type name, and
// values read through dotted member paths. A subtree is the object and all its descendants,
// depth first with the object first. Main thread only.
class SceneObjectUtil {
public:
    static engine::GameObject* CreateSceneObject(const std::string& name);
    // (x, y, width, height) of the transform's rectangle.
    static engine::Vector4 GetTransforRect(const engine::RectTransform* rectTransform);

    static void SetSceneObjLayer(engine::GameObject* obj, int32_t layer);
    // The object itself, then only the active objects of its subtree.
    static void SetSceneObjTag(engine::GameObject* obj, const std::string& tag);
    static void SetSceneObjTagAndLayer(engine::GameObject* obj, const std::string& tag, int32_t layer);
    static void SetSceneObjActiveAll(engine::GameObject* obj, bool active);

    static engine::Transform* GetChildByName(engine::Transform* transform, std::string_view name);
    static engine::GameObject* GetChildObjByName(engine::Transform* transform, std::string_view name);
    static engine::Component* GetChildComponent(engine::Transform* transform, std::string_view childName,
                                                std::string_view comName);
    static engine::Component* GetComponent(engine::GameObject* obj, std::string_view comName);
    static engine::SkinnedMeshRenderer* GetSkinnedMeshRenderer(engine::GameObject* obj);

    // By full type name; an unknown name throws Qy::ArgumentException and adds nothing.
    static engine::Component* AddComponent(engine::GameObject* obj, std::string_view componentName);
    // The object's component of that type when it has one, else a new one.
    static engine::Component* AddComponent(engine::GameObject* obj, const engine::reflect::TypeInfo* type);
    template <class T>
    static T* GetOrCreateComponent(engine::GameObject* obj) {
        if (T* existing = obj->GetComponent<T>()) return existing;
        return obj->AddComponent<T>();
    }
    // Destroys a live component at once; false when it is already gone.
    static bool RemoveComponent(const engine::Ref<engine::Component>& component);

    static std::vector<engine::Component*> GetAllComponents(engine::Transform* transform);
    // Appends the transform and its descendants (pre-order, inactive included) to the list.
    static std::vector<engine::Transform*>& GetAllChildren(engine::Transform* transform,
                                                           std::vector<engine::Transform*>& list);
    static std::vector<engine::Transform*> GetAllChildren(engine::Transform* transform);
    // Stores into list[0], list[1], ... the components of the active subtree whose type is comType
    // or derives from it; later entries of the list are left as they were. A component without
    // a registered type (a script that could not be loaded) is reported and skipped.
    static void GetAllChildComponents(const engine::Ref<engine::Transform>& tar,
                                      const engine::reflect::TypeInfo* comType, std::vector<engine::Component*>* list);

    static bool IsRectTransform(const engine::Object* obj);
    static bool IsTransform(const engine::Object* obj);
    static bool IsComponent(const engine::Object* obj);
    static bool IsNull(const engine::Ref<engine::GameObject>& obj);

    // Follows a dotted path of public fields and properties from the value; null when a step
    // finds nothing. Engine objects and registered records can be walked.
    static engine::reflect::Value GetObjectValue(const engine::reflect::Value& com, std::string_view name);
    static engine::reflect::Value GetObjectValue(engine::Object* com, std::string_view name);

    // Degrees per second, set as the constant z rotation over lifetime.
    static void SetParticleSystemAngularVelocity(engine::ParticleSystem* particleSystem, float velocity);

private:
    static std::vector<engine::Component*> _result;
};

}  // namespace Qy
