#include "engine/reflect/CoreTypes.h"

#include "engine/anim/AnimationTypes.h"
#include "engine/assets/AssetTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UITypes.h"

namespace engine::reflect {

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
    registry.Class<Object>("engine.Object")
        .Property(
            "name", [](const Object& o) -> const std::string& { return o.Name(); },
            [](Object& o, std::string name) { o.SetName(std::move(name)); })
        .Property(
            "hideFlags", [](const Object& o) { return o.hideFlags; },
            [](Object& o, HideFlags flags) { o.hideFlags = flags; })
        .Hidden();
    // Scripts never add a bare component, though C++ could make one.
    registry.Class<Component, Object>("engine.Component").Abstract();
    registry.Class<Transform, Component>("engine.Transform")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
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
    registry.Class<Time>("engine.Time")
        .StaticProperty("frameCount", &Time::FrameCount)
        .StaticProperty("time", &Time::ScaledTime)
        .StaticProperty("deltaTime", &Time::DeltaTime)
        .StaticProperty("unscaledTime", &Time::UnscaledTime)
        .StaticProperty("realtimeSinceStartup", &Time::RealtimeSinceStartup);
    RegisterAssetTypes(registry);
    RegisterRenderTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterAudioTypes(registry);
    RegisterUITypes(registry);
}

}  // namespace engine::reflect
