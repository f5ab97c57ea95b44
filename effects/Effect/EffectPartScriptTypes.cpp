/*
 * Describes the effect components to the reflection registry: enums first, then the shared base,
 * then the classes that derive from it and use those enums as field types. Each chain ties a C++
 * member to the string it is known by, and a Hidden() call applies to the Field just before it.
 * Templates and Instantiate work from these entries, so a new authored field needs one here.
 */
#include "effects/Effect/EffectPartScriptTypes.h"

#include <memory>
#include <utility>

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"
#include "effects/Effect/Base/QYCurveAnimation.h"
#include "effects/Effect/Base/QYCurveInfo.h"
#include "effects/Effect/QYBillboard.h"
#include "effects/Effect/QYDelayActive.h"
#include "effects/Effect/QYDontActive.h"
#include "effects/Effect/QYEffect.h"
#include "effects/Effect/QYRotation.h"
#include "effects/Effect/QYTrailRenderer.h"
#include "effects/Effect/QYUVAnimation.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptCall.h"

namespace {

namespace reflect = engine::reflect;
using ScriptFunctionPtr = std::shared_ptr<reflect::ScriptFunction>;
using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;

// An enumerator added to one of these C++ enums stays unknown to the registry until it gets a
// Value line here.
void RegisterEnums(reflect::Registry& r) {
    r.Enum<APPLY_TYPE>("QYCurveInfo.APPLY_TYPE")
        .Value("NONE", APPLY_TYPE::NONE)
        .Value("POSITION", APPLY_TYPE::POSITION)
        .Value("ROTATION", APPLY_TYPE::ROTATION)
        .Value("SCALE", APPLY_TYPE::SCALE)
        .Value("MATERIAL_COLOR", APPLY_TYPE::MATERIAL_COLOR)
        .Value("TEXTUREUV", APPLY_TYPE::TEXTUREUV)
        .Value("MESH_COLOR", APPLY_TYPE::MESH_COLOR)
        .Value("MAT_PROPERTY", APPLY_TYPE::MAT_PROPERTY)
        .Value("MAT_TILING", APPLY_TYPE::MAT_TILING);
    r.Enum<QYBillboard::AXIS_TYPE>("QYBillboard.AXIS_TYPE")
        .Value("FORWARD", QYBillboard::AXIS_TYPE::FORWARD)
        .Value("BACK", QYBillboard::AXIS_TYPE::BACK)
        .Value("RIGHT", QYBillboard::AXIS_TYPE::RIGHT)
        .Value("LEFT", QYBillboard::AXIS_TYPE::LEFT)
        .Value("UP", QYBillboard::AXIS_TYPE::UP)
        .Value("DOWN", QYBillboard::AXIS_TYPE::DOWN);
    r.Enum<QYBillboard::ROTATION>("QYBillboard.ROTATION")
        .Value("NONE", QYBillboard::ROTATION::NONE)
        .Value("RND", QYBillboard::ROTATION::RND)
        .Value("ROTATE", QYBillboard::ROTATION::ROTATE);
    r.Enum<QYBillboard::AXIS>("QYBillboard.AXIS")
        .Value("X", QYBillboard::AXIS::X)
        .Value("Y", QYBillboard::AXIS::Y)
        .Value("Z", QYBillboard::AXIS::Z);
}

// What the scripts reach: the base's clock and restarts, and the root's lifetime, time scale and
// callback. Every other authored field is hidden from them; templates and Instantiate still use it.
void RegisterBase(reflect::Registry& r) {
    // GetEngineTime is static, so a lambda that ignores its instance lets scripts call it like the
    // other methods. Writing m_timeScale through this entry changes one component only;
    // QYEffect::SetTimeScale spreads a scale over the whole effect.
    r.Class<QYBaseEffectBehaviour, engine::Component>("QYBaseEffectBehaviour")
        .Abstract()
        .Field("m_timeScale", &QYBaseEffectBehaviour::m_timeScale)
        .Method("GetEngineTime", [](const QYBaseEffectBehaviour&) { return QYBaseEffectBehaviour::GetEngineTime(); })
        .Method("ToAwake", &QYBaseEffectBehaviour::ToAwake)
        .Method("ToReset", &QYBaseEffectBehaviour::ToReset)
        .Method("ReInit", &QYBaseEffectBehaviour::ReInit);
}

void RegisterCurveAnimation(reflect::Registry& r) {
    // A plain value type with no component base. Its fields carry no Hidden mark, but the
    // m_curveInfos list that holds them in a curve animation does. originalValue and beforeValue
    // are registered as well, although GetClone does not carry them over.
    r.Class<QYCurveInfo>("QYCurveInfo")
        .Field("applyOption", &QYCurveInfo::applyOption)
        .Field("enabled", &QYCurveInfo::enabled)
        .Field("curveName", &QYCurveInfo::curveName)
        .Field("applyType", &QYCurveInfo::applyType)
        .Field("aniCurve", &QYCurveInfo::aniCurve)
        .Field("valueScale", &QYCurveInfo::valueScale)
        .Field("fromColor", &QYCurveInfo::fromColor)
        .Field("toColor", &QYCurveInfo::toColor)
        .Field("matPropertyName", &QYCurveInfo::matPropertyName)
        .Field("originalValue", &QYCurveInfo::originalValue)
        .Field("beforeValue", &QYCurveInfo::beforeValue)
        .Field("isEditorHide", &QYCurveInfo::isEditorHide);
    r.Class<QYUVAnimation, QYBaseEffectBehaviour>("QYUVAnimation")
        .Field("matTiling", &QYUVAnimation::matTiling)
        .Hidden()
        .Field("matOffset", &QYUVAnimation::matOffset)
        .Hidden()
        .Field("speed", &QYUVAnimation::speed)
        .Hidden()
        .Field("durationTime", &QYUVAnimation::durationTime)
        .Hidden()
        .Field("autoDestruct", &QYUVAnimation::autoDestruct)
        .Hidden();
    // The start time, property block and cached renderer references are left unregistered, as they
    // are runtime state that belongs to one instance.
    r.Class<QYCurveAnimation, QYBaseEffectBehaviour>("QYCurveAnimation")
        .Field("durationTime", &QYCurveAnimation::durationTime)
        .Hidden()
        .Field("delayTime", &QYCurveAnimation::delayTime)
        .Hidden()
        .Field("autoDestruct", &QYCurveAnimation::autoDestruct)
        .Hidden()
        .Field("isLoop", &QYCurveAnimation::isLoop)
        .Hidden()
        .Field("m_curveInfos", &QYCurveAnimation::m_curveInfos)
        .Hidden()
        .Field("uvAnimation", &QYCurveAnimation::uvAnimation)
        .Hidden();
}

void RegisterParts(reflect::Registry& r) {
    r.Class<QYDelayActive, QYBaseEffectBehaviour>("QYDelayActive")
        .Field("delayTime", &QYDelayActive::delayTime)
        .Hidden();
    // Registered without fields so that templates can attach the marker.
    r.Class<QYDontActive, QYBaseEffectBehaviour>("QYDontActive");
    // lifeTime and autoDestory stay visible to scripts. QYEffect::Update reads both on each call,
    // so a change made while the effect runs counts from the next update.
    r.Class<QYEffect, QYBaseEffectBehaviour>("QYEffect")
        .Field("lifeTime", &QYEffect::lifeTime)
        .Field("autoDestory", &QYEffect::autoDestory)
        .Method("SetTimeScale", &QYEffect::SetTimeScale)
        // A failing script function is reported by its runtime; the effect goes on.
        .Method("SetDestoryCallBack", [](QYEffect& effect, ScriptFunctionPtr callBack) {
            // A null script function clears the slot. Wrapping it instead would store a callback
            // that dereferences null when the effect ends.
            if (!callBack) {
                effect.SetDestoryCallBack(nullptr);
                return;
            }
            // The closure shares ownership of the script function, which keeps it alive for as
            // long as the effect, or a copy of the callback being run, holds it.
            effect.SetDestoryCallBack(
                [callBack = std::move(callBack)] { callBack->Invoke([](reflect::ResultWriter&) {}); });
        });
    // The strings repeat the members' own spelling, ratationMode and ratationAxis included, and
    // changing one changes the name the registry knows. m_rdValue is not registered, so a copied
    // billboard draws its own angle in Awake.
    r.Class<QYBillboard, QYBaseEffectBehaviour>("QYBillboard")
        .Field("lookAtCamera", &QYBillboard::lookAtCamera)
        .Hidden()
        .Field("fixedObjectUp", &QYBillboard::fixedObjectUp)
        .Hidden()
        .Field("fixedStand", &QYBillboard::fixedStand)
        .Hidden()
        .Field("frontAxis", &QYBillboard::frontAxis)
        .Hidden()
        .Field("ratationMode", &QYBillboard::ratationMode)
        .Hidden()
        .Field("ratationAxis", &QYBillboard::ratationAxis)
        .Hidden()
        .Field("rotationValue", &QYBillboard::rotationValue)
        .Hidden();
    r.Class<QYRotation, QYBaseEffectBehaviour>("QYRotation")
        .Field("worldSpace", &QYRotation::worldSpace)
        .Hidden()
        .Field("rotationValue", &QYRotation::rotationValue)
        .Hidden();
    // Nothing of its own is registered, so scripts get just what the base entry offers.
    r.Class<QYTrailRenderer, QYBaseEffectBehaviour>("QYTrailRenderer");
}

}  // namespace

void RegisterEffectPartScriptTypes(reflect::Registry& registry) {
    RegisterEnums(registry);
    RegisterBase(registry);
    RegisterCurveAnimation(registry);
    RegisterParts(registry);
}
