#include "engine/reflect/CoreTypes.h"

#include "engine/assets/AssetTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Application.h"
#include "engine/core/AsyncOperation.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/input/InputTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Camera.h"
#include "engine/ui/UITypes.h"

namespace engine::reflect {

void RegisterEngineCoreTypes(Registry& registry) {
    registry.Class<Object>("engine.Object")
        .Property(
            "name", [](const Object& o) -> const std::string& { return o.Name(); },
            [](Object& o, std::string name) { o.SetName(std::move(name)); });
    // Scripts never add a bare component, though C++ could make one.
    registry.Class<Component, Object>("engine.Component").Abstract();
    registry.Class<Transform, Component>("engine.Transform")
        .Property("localPosition", &Transform::LocalPosition, &Transform::SetLocalPosition)
        .Property("localRotation", &Transform::LocalRotation, &Transform::SetLocalRotation)
        .Property("localScale", &Transform::LocalScale, &Transform::SetLocalScale);
    registry.Class<Renderer, Component>("engine.Renderer");
    registry.Class<SkinnedMeshRenderer, Renderer>("engine.SkinnedMeshRenderer");
    registry.Class<ParticleSystem, Component>("engine.ParticleSystem");
    registry.Class<Camera, Component>("engine.Camera")
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("depth", &Camera::depth);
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
    RegisterAudioTypes(registry);
    RegisterInputTypes(registry);
    RegisterUITypes(registry);
}

}  // namespace engine::reflect
