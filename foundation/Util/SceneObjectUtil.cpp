/*
 * Works on scene objects by walking their hierarchy, and on components and values through the
 * engine's reflection data. The name lookups build on GetChildByName, and adding a component by
 * name resolves the type first and then shares the path of adding by type. GetObjectValue steps
 * through a dotted path, one member at a time. The component search gathers into a static scratch
 * list, so it must not run on two threads at once.
 */
#include "foundation/Util/SceneObjectUtil.h"

#include "engine/core/Console.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/AssemblyLoader.h"

namespace Qy {

using engine::Component;
using engine::GameObject;
using engine::Transform;
namespace reflect = engine::reflect;

// Scratch list of GetAllChildComponents, kept between calls so its storage is reused. Its pointers
// are not owned and may dangle after a search, so read them only within the call that filled it.
std::vector<Component*> SceneObjectUtil::_result = [] {
    std::vector<Component*> v;
    v.reserve(64);
    return v;
}();

GameObject* SceneObjectUtil::CreateSceneObject(const std::string& name) { return GameObject::Create(name); }

engine::Vector4 SceneObjectUtil::GetTransforRect(const engine::RectTransform* rectTransform) {
    const engine::Rect r = rectTransform->GetRect();
    return {r.x, r.y, r.width, r.height};
}

void SceneObjectUtil::SetSceneObjLayer(GameObject* obj, int32_t layer) {
    obj->VisitHierarchy([layer](GameObject* go) { go->SetLayer(layer); });
}

void SceneObjectUtil::SetSceneObjTag(GameObject* obj, const std::string& tag) {
    // The root is tagged separately because the walk below is limited to active objects and might
    // not reach an inactive root.
    obj->SetTag(tag);
    obj->VisitHierarchy([&](GameObject* go) { go->SetTag(tag); }, false);
}

void SceneObjectUtil::SetSceneObjTagAndLayer(GameObject* obj, const std::string& tag, int32_t layer) {
    obj->VisitHierarchy([&](GameObject* go) {
        go->SetTag(tag);
        go->SetLayer(layer);
    });
}

void SceneObjectUtil::SetSceneObjActiveAll(GameObject* obj, bool active) {
    // Collected before anything is switched, because SetActive can run component callbacks that
    // change the hierarchy or destroy objects. The references let the loop skip an object that has
    // died meanwhile.
    std::vector<engine::Ref<GameObject>> tree;
    obj->VisitHierarchy([&](GameObject* go) { tree.emplace_back(go); });
    for (const auto& go : tree) {
        if (go && go->ActiveSelf() != active) go->SetActive(active);
    }
}

// The first match in visiting order wins, and the starting transform can itself match. With
// children A and B, where A holds a "Gun" and B is named "Gun", the one under A is returned. The
// walk continues after a match, and the found test keeps later ones from replacing it.
Transform* SceneObjectUtil::GetChildByName(Transform* transform, std::string_view name) {
    Transform* found = nullptr;
    transform->GetGameObject()->VisitHierarchy([&](GameObject* go) {
        if (!found && go->Name() == name) found = go->GetTransform();
    });
    return found;
}

GameObject* SceneObjectUtil::GetChildObjByName(Transform* transform, std::string_view name) {
    Transform* t = GetChildByName(transform, name);
    return t ? t->GetGameObject() : nullptr;
}

// Null means either that no such child exists or that the child lacks the component.
Component* SceneObjectUtil::GetChildComponent(Transform* transform, std::string_view childName,
                                              std::string_view comName) {
    Transform* child = GetChildByName(transform, childName);
    return child ? child->GetGameObject()->GetComponent(comName) : nullptr;
}

Component* SceneObjectUtil::GetComponent(GameObject* obj, std::string_view comName) {
    return obj->GetComponent(comName);
}

engine::SkinnedMeshRenderer* SceneObjectUtil::GetSkinnedMeshRenderer(GameObject* obj) {
    return obj->GetComponentInChildren<engine::SkinnedMeshRenderer>(false);
}

Component* SceneObjectUtil::AddComponent(GameObject* obj, std::string_view componentName) {
    const reflect::TypeInfo* type = AssemblyLoader::GetDefType(componentName);
    if (!type) throw ArgumentException("no component type named " + std::string(componentName), "componentName");
    return AddComponent(obj, type);
}

Component* SceneObjectUtil::AddComponent(GameObject* obj, const reflect::TypeInfo* type) {
    if (!type || !type->isComponent || !type->addComponent) {
        throw ArgumentException("not a component type that can be added", "type");
    }
    // An existing component of a derived type satisfies a request for its base, so nothing is
    // added then. Components without type data cannot be compared and are passed over.
    for (Component* c : obj->AllComponents()) {
        const reflect::TypeInfo* own = c->GetTypeInfo();
        if (own && own->IsSubclassOf(type)) return c;
    }
    return type->addComponent(*obj);
}

bool SceneObjectUtil::RemoveComponent(const engine::Ref<Component>& component) {
    if (!component) return false;
    engine::Object::DestroyImmediate(component.Get());
    return true;
}

std::vector<Component*> SceneObjectUtil::GetAllComponents(Transform* transform) {
    return transform->GetGameObject()->AllComponents();
}

// Appends without clearing, so entries already in the list stay in front. For A with children B
// and C, and D under B, the order is A, B, D, C.
std::vector<Transform*>& SceneObjectUtil::GetAllChildren(Transform* transform, std::vector<Transform*>& list) {
    list.push_back(transform);
    for (Transform* child : transform->Children()) GetAllChildren(child, list);
    return list;
}

std::vector<Transform*> SceneObjectUtil::GetAllChildren(Transform* transform) {
    std::vector<Transform*> list;
    GetAllChildren(transform, list);
    return list;
}

void SceneObjectUtil::GetAllChildComponents(const engine::Ref<Transform>& tar, const reflect::TypeInfo* comType,
                                            std::vector<Component*>* list) {
    const std::string where = "SceneObjectUtil.GetAllChildComponents";
    // The arguments are checked before any work, so a throw leaves both the scratch list and the
    // caller's list untouched.
    if (!tar) throw ArgumentNullException("tar", where + "参数错误：tar == null");
    if (!comType) throw ArgumentNullException("comType", where + "参数错误：comType == null");
    if (!list) throw ArgumentNullException("list", where + "参数错误：list == null");
    _result.clear();
    tar->GetGameObject()->VisitHierarchy(
        [](GameObject* go) {
            for (Component* c : go->AllComponents()) _result.push_back(c);
        },
        false);
    // Next slot to write, advanced only on a match. With five entries in the list and three
    // matches, slots 0 to 2 are overwritten and 3 and 4 keep their old content; with one entry,
    // the second and third matches are appended.
    size_t key = 0;
    for (Component* c : _result) {
        const reflect::TypeInfo* type = c->GetTypeInfo();
        if (!type) {
            engine::Console::Error(tar->GetGameObject()->Name() + "存在丢失的脚本");
            continue;
        }
        if (!type->IsSubclassOf(comType)) continue;
        if (key < list->size()) {
            (*list)[key] = c;
        } else {
            list->push_back(c);
        }
        ++key;
    }
}

// A null pointer gives false, as in the two checks below, since dynamic_cast of null is null.
bool SceneObjectUtil::IsRectTransform(const engine::Object* obj) {
    return dynamic_cast<const engine::RectTransform*>(obj) != nullptr;
}

bool SceneObjectUtil::IsTransform(const engine::Object* obj) { return dynamic_cast<const Transform*>(obj) != nullptr; }

bool SceneObjectUtil::IsComponent(const engine::Object* obj) { return dynamic_cast<const Component*>(obj) != nullptr; }

bool SceneObjectUtil::IsNull(const engine::Ref<GameObject>& obj) { return !obj; }

// Each pass cuts one segment and replaces current with that member's value. For "pos.x" the first
// dot is at 3, giving "pos" and a new start of 4; no further dot is found, so "x" is the last
// segment and its value is returned.
reflect::Value SceneObjectUtil::GetObjectValue(const reflect::Value& com, std::string_view name) {
    // An empty path gives null, not the starting value.
    if (name.empty()) return {};
    reflect::Value current = com;
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find('.', start);
        const std::string_view segment = name.substr(start, dot == std::string_view::npos ? dot : dot - start);
        if (current.IsNull()) return {};
        if (const auto* ref = current.TryGet<engine::Ref<engine::Object>>()) {
            engine::Object* object = ref->Get();
            const reflect::TypeInfo* type = object->GetTypeInfo();
            const reflect::MemberInfo* member = type ? type->FindMember(segment) : nullptr;
            if (!member) return {};
            current = type->Get(type->Cast(object), *member);
        } else if (const auto* held = current.TryGet<std::shared_ptr<const reflect::RecordValue>>()) {
            // Keep the record alive while one of its members replaces the value holding it.
            const std::shared_ptr<const reflect::RecordValue> record = *held;
            const reflect::Value* member = record ? record->Find(segment) : nullptr;
            if (!member) return {};
            current = *member;
        } else {
            // Neither an object reference nor a record, such as a plain number, so the remaining
            // segment has nothing to look in.
            return {};
        }
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

reflect::Value SceneObjectUtil::GetObjectValue(engine::Object* com, std::string_view name) {
    return GetObjectValue(reflect::Value::From(engine::Ref<engine::Object>(com)), name);
}

void SceneObjectUtil::SetParticleSystemAngularVelocity(engine::ParticleSystem* particleSystem, float velocity) {
    // Degrees to radians, the factor being pi / 180: 90 becomes about 1.5708.
    const float radians = velocity * 0.017453292f;
    auto& module = particleSystem->rotationOverLifetime();
    if (module.zMultiplier() == radians) return;
    module.z = engine::MinMaxCurve::Constant(radians);
}

}  // namespace Qy
