/*
 * Describes the engine's basic types to a registry, so that scripts can reach them by name, then
 * has the other engine areas add theirs to the same registry. Base classes go in ahead of the
 * classes here that derive from them: Object before GameObject and Component, Component before
 * Transform. Most entries bind C++ accessors directly; small lambdas step in where a result must
 * become a Ref or a component is named by a string. Those string lookups use the global registry,
 * whichever registry is being filled.
 */
#include "engine/reflect/CoreTypes.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/anim/AnimTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Gradient.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace engine::reflect {

namespace {

// Scripts name component types as the engine's string lookups do, through the global registry; a
// name that is no component type is the script's mistake, so it raises rather than giving nil.
const TypeInfo& ComponentType(std::string_view typeName) {
    // A component type registered only in some other registry is not found here, even if that
    // registry was the one passed to RegisterEngineCoreTypes.
    const TypeInfo* type = Registry::Global().Find(typeName);
    if (!type) throw std::invalid_argument("no type named '" + std::string(typeName) + "'");
    if (!type->isComponent) throw std::invalid_argument(type->fullName + " is not a component type");
    // Both failures have thrown by now, so callers get a reference and need no null check.
    return *type;
}

Component* GetComponentNamed(const GameObject& go, std::string_view typeName) {
    // Passes on the registered full name rather than the script's own text, so GetComponent
    // searches by the name the type was registered under.
    return go.GetComponent(ComponentType(typeName).fullName);
}

Component* AddComponentNamed(GameObject& go, std::string_view typeName) {
    const TypeInfo& type = ComponentType(typeName);
    // A type can be a valid component type and still have no way to be added, so this is tested
    // before addComponent is called.
    if (!type.addComponent) throw std::invalid_argument(type.fullName + " is abstract and cannot be added");
    return type.addComponent(go);
}

}  // namespace

void RegisterEngineCoreTypes(Registry& registry) {
    registry.Enum<HideFlags>("engine.HideFlags")
        .Value("None", HideFlags::None)
        .Value("HideInHierarchy", HideFlags::HideInHierarchy)
        .Value("HideInInspector", HideFlags::HideInInspector)
        .Value("DontSaveInEditor", HideFlags::DontSaveInEditor)
        .Value("NotEditable", HideFlags::NotEditable)
        .Value("DontSaveInBuild", HideFlags::DontSaveInBuild)
        .Value("DontUnloadUnusedAsset", HideFlags::DontUnloadUnusedAsset)
        .Value("DontSave", HideFlags::DontSave)
        .Value("HideAndDontSave", HideFlags::HideAndDontSave);
    // The name getter spells out its reference return type; without it the lambda would return a
    // copy of the string. The setter takes its string by value so that it can move it on.
    registry.Class<Object>("engine.Object")
        .Property(
            "name", [](const Object& o) -> const std::string& { return o.Name(); },
            [](Object& o, std::string name) { o.SetName(std::move(name)); })
        .Property(
            "hideFlags", [](const Object& o) { return o.hideFlags; },
            [](Object& o, HideFlags flags) { o.hideFlags = flags; })
        .Hidden();
    // The three properties have getters only, so scripts change the active state through
    // SetActive. The transform is wrapped in a Ref because KindOf maps a Ref to Kind::Object and
    // has no kind for a bare pointer. GetComponent and AddComponent go through the helpers above,
    // so a bad type name raises an error there.
    registry.Class<GameObject, Object>("engine.GameObject")
        .Property("activeSelf", &GameObject::ActiveSelf)
        .Property("activeInHierarchy", &GameObject::ActiveInHierarchy)
        .Property("transform", [](const GameObject& go) { return Ref<Transform>(go.GetTransform()); })
        .Method("SetActive", &GameObject::SetActive)
        .Method("GetComponent",
                [](const GameObject& go, std::string_view typeName) { return GetComponentNamed(go, typeName); })
        .Method("AddComponent",
                [](GameObject& go, std::string_view typeName) { return AddComponentNamed(go, typeName); });
    // Scripts never add a bare component, though C++ could make one.
    registry.Class<Component, Object>("engine.Component").Abstract().Property("gameObject", [](const Component& c) {
        // With no setter beside it, this property does not let a script move a component to
        // another object.
        return Ref<GameObject>(c.GetGameObject());
    });
    // Local position, rotation and scale can be written, while parent and childCount have no
    // setter, so nothing registered here reparents a transform. GetChild and Find are bound
    // directly, which leaves a bad index or name to Transform itself.
    registry.Class<Transform, Component>("engine.Transform")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale)
        .Property("parent", [](const Transform& t) { return Ref<Transform>(t.Parent()); })
        .Property("childCount", &Transform::ChildCount)
        .Method("GetChild", &Transform::GetChild)
        .Method("Find", &Transform::Find);
    // Services make their operations; scripts read them and wait on them in routines.
    registry.Class<AsyncOperation>("engine.AsyncOperation")
        .Abstract()
        .Property("isDone", &AsyncOperation::IsDone)
        .Property("progress", &AsyncOperation::Progress)
        .Field("priority", &AsyncOperation::priority)
        .Field("allowSceneActivation", &AsyncOperation::allowSceneActivation);
    // What game scripts ask of the running application and its clocks.
    registry.Class<Application>("engine.Application")
        .StaticMethod("Quit", &Application::Quit)
        .StaticProperty("isEditor", &Application::IsEditor)
        .StaticProperty("version", &Application::Version)
        .StaticProperty("persistentDataPath", &Application::PersistentDataPath);
    // These are getters only, so scripts can read the clocks but not set them. The script name
    // time is bound to ScaledTime, not to a C++ member of the same name.
    registry.Class<Time>("engine.Time")
        .StaticProperty("frameCount", &Time::FrameCount)
        .StaticProperty("time", &Time::ScaledTime)
        .StaticProperty("deltaTime", &Time::DeltaTime)
        .StaticProperty("unscaledTime", &Time::UnscaledTime)
        .StaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup);
    // These calls come after the core classes, so Object, Component and Transform are already
    // described when the other areas register. Their order also shows in ListApi, which lists
    // types in registration order.
    RegisterGradientTypes(registry);
    RegisterAssetTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAudioTypes(registry);
    RegisterInputTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimTypes(registry);
    RegisterUITypes(registry);
    // A separate step from RegisterAnimTypes, run once the render, physics and UI types are in.
    RegisterAnimComponentTypes(registry);
}

}  // namespace engine::reflect
