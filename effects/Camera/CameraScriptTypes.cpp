/*
 * Publishes the camera components and the shake asset to the reflection registry, which is how
 * scripts and templates reach them. One entry point runs three local helpers, grouped by image
 * effects, rigs, and shake with trigger. Each registration names the class and its base, then
 * chains its members. The quoted names are what content refers to, so changing one breaks its
 * users, while a C++ member can be renamed freely as long as its string stays.
 */
#include "effects/Camera/CameraScriptTypes.h"

#include <string>

#include "effects/Camera/BaseCameraEffect.h"
#include "effects/Camera/CameraFollow.h"
#include "effects/Camera/CameraRts.h"
#include "effects/Camera/CameraShakeTools.h"
#include "effects/Camera/EffectTrigger.h"
#include "effects/Camera/MapBgFollow.h"
#include "effects/Camera/ShakeRes.h"
#include "engine/reflect/Registry.h"

namespace Qy {

namespace {

namespace reflect = engine::reflect;

// The effect name and the shader path are each registered twice, as a property through the
// accessors and as a hidden field on the same storage, so a write by one route is seen by the
// other. `IsPlaying` is given a getter only.
void RegisterImageEffects(reflect::Registry& registry) {
    registry.Class<BaseCameraEffect, engine::Component>("Qy.BaseCameraEffect")
        .Field("shaderEffect", &BaseCameraEffect::shaderEffect)
        .Field("materialEffect", &BaseCameraEffect::materialEffect)
        .Property("EffectName", &BaseCameraEffect::EffectName, &BaseCameraEffect::SetEffectName)
        .Property("ShaderPath", &BaseCameraEffect::ShaderPath, &BaseCameraEffect::SetShaderPath)
        .Property("IsPlaying", &BaseCameraEffect::IsPlaying)
        .Field("effectName", &BaseCameraEffect::effectName)
        .Hidden()
        .Field("abResName", &BaseCameraEffect::abResName)
        .Hidden()
        .Field("shaderPath", &BaseCameraEffect::shaderPath)
        .Hidden()
        .Method("Init", &BaseCameraEffect::Init)
        .Method("PlayEffect", [](BaseCameraEffect& e) { e.PlayEffect(); })
        .Method("AppendCallBack", &BaseCameraEffect::AppendCallBack);
    // Names `BaseCameraEffect` as its base, so only the type constant is added here. The constant
    // is a C string and is handed out as a new std::string on each read.
    registry.Class<CameraGrayEffect, BaseCameraEffect>("Qy.CameraGrayEffect").StaticProperty("EFFECT_TYPE", [] {
        return std::string(CameraGrayEffect::EFFECT_TYPE);
    });
}

// Only settings and entry points are listed; working state such as `curPos`, `slow` or the follow
// rig's `pos` is left out, so scripts learn of strategy rig movement through the `SetOnPosChange`
// callback.
void RegisterRigs(reflect::Registry& registry) {
    registry.Class<CameraFollow, engine::Component>("Qy.CameraFollow")
        .Field("mapWidth", &CameraFollow::mapWidth)
        .Field("mapHeight", &CameraFollow::mapHeight)
        .Field("screenW", &CameraFollow::screenW)
        .Field("screenH", &CameraFollow::screenH)
        .Field("hAngle", &CameraFollow::hAngle)
        .Field("vAngle", &CameraFollow::vAngle)
        .Field("distance", &CameraFollow::distance)
        .Field("target", &CameraFollow::target)
        .Field("map2d", &CameraFollow::map2d)
        .Field("smooth", &CameraFollow::smooth)
        .Field("offset", &CameraFollow::offset)
        .Method("UpdateImmediately", &CameraFollow::UpdateImmediately);
    registry.Class<CameraRts, engine::Component>("Qy.CameraRts")
        .Field("zoomSpeed", &CameraRts::zoomSpeed)
        .Field("zoomScale", &CameraRts::zoomScale)
        .Field("smoothSpeed", &CameraRts::smoothSpeed)
        .Field("smoothDis", &CameraRts::smoothDis)
        .Field("zoomLimit", &CameraRts::zoomLimit)
        .Field("smooth", &CameraRts::smooth)
        .Field("moveLimitX", &CameraRts::moveLimitX)
        .Hidden()
        .Field("moveLimitZ", &CameraRts::moveLimitZ)
        .Hidden()
        .Method("SetCameraPos", &CameraRts::SetCameraPos)
        .Method("SetOnPosChange", &CameraRts::SetOnPosChange);
    // `Init` is wrapped because it takes a raw pointer while the registered call takes a Ref. An
    // empty Ref arrives as null, which `Init` stores before returning without moving the plane.
    registry.Class<MapBgFollow, engine::Component>("Qy.MapBgFollow")
        .Field("target", &MapBgFollow::target)
        .Method("Init", [](MapBgFollow& bg, engine::Ref<engine::Transform> followed) { bg.Init(followed.Get()); });
}

void RegisterShakeAndTrigger(reflect::Registry& registry) {
    // Placed in scenes and templates; started by ResetTime from native code.
    registry.Class<CameraShakeTools, engine::Component>("Qy.CameraShakeTools")
        .ScriptVisible(false)
        .Field("shakeId", &CameraShakeTools::shakeId)
        .Field("priority", &CameraShakeTools::priority)
        .Field("delayTime", &CameraShakeTools::delayTime)
        .Field("durationTime", &CameraShakeTools::durationTime)
        .Field("directionStrength", &CameraShakeTools::directionStrength)
        .Field("targetTran", &CameraShakeTools::targetTran)
        .Field("curveX", &CameraShakeTools::curveX)
        .Field("curveY", &CameraShakeTools::curveY)
        .Field("curveZ", &CameraShakeTools::curveZ)
        .Field("isPhoneShake", &CameraShakeTools::isPhoneShake)
        .Field("phoneShakeDelay", &CameraShakeTools::phoneShakeDelay)
        .Field("phoneShakeDuration", &CameraShakeTools::phoneShakeDuration)
        .Method("ResetTime", &CameraShakeTools::ResetTime);
    // The callback slots themselves are not registered, so the setters are the scripts' way in,
    // and each call replaces the callback set before.
    registry.Class<EffectTrigger, engine::Component>("Qy.EffectTrigger")
        .Method("SetOnTriggerEnterLuaCall", &EffectTrigger::SetOnTriggerEnterLuaCall)
        .Method("SetOnTriggerEnterStayCall", &EffectTrigger::SetOnTriggerEnterStayCall)
        .Method("SetOnTriggerExitLuaCall", &EffectTrigger::SetOnTriggerExitLuaCall);
    // The shared pointer ends with the lambda that returns the Ref, so the new asset lives on
    // through the engine's asset store and not through the caller.
    registry.Class<ShakeRes, engine::Asset>("Qy.ShakeRes")
        .Field("list", &ShakeRes::list)
        .StaticMethod("CreateInstance", [] { return engine::Ref<ShakeRes>(ShakeRes::CreateInstance().get()); });
}

}  // namespace

// The helpers are local to this file, so a new type has to be added to one of them or called from
// here.
void RegisterCameraScriptTypes(reflect::Registry& registry) {
    RegisterImageEffects(registry);
    RegisterRigs(registry);
    RegisterShakeAndTrigger(registry);
}

}  // namespace Qy
