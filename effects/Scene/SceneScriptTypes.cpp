/*
 * Describes the scene components, their enums and the tween data to the reflection registry.
 * RegisterSceneScriptTypes is the way in and passes one registry to a helper for each group. Each
 * helper chains calls that pair a text name with a member pointer or an enumerator, so the text is
 * the name known to the registry and the pointer is the C++ side. For the components defined in
 * the material, reflection and small-component sources, values worked out at run time are left
 * unregistered.
 */
#include "effects/Scene/SceneScriptTypes.h"

#include "effects/Scene/AudioDataToLineRenderer.h"
#include "effects/Scene/AudioDataToTexture.h"
#include "effects/Scene/GlobalRenderControls.h"
#include "effects/Scene/MaterialDrivers.h"
#include "effects/Scene/PlanarReflection.h"
#include "effects/Scene/SceneComponents.h"
#include "effects/Scene/ShadowProjector.h"
#include "effects/Scene/TweenArguments.h"
#include "effects/Scene/TweenBehaviour.h"
#include "effects/Scene/TweenGenerate.h"
#include "engine/reflect/Registry.h"

namespace Qy {

namespace {

using engine::Component;
using engine::reflect::Registry;

// Renaming a C++ member only forces the pointer in its row to change. Changing the text as well
// changes the name under which the registry knows the field, so the two edits should be considered
// separately.
void RegisterGlobalControls(Registry& r) {
    // Each value comes from the enumerator itself, so renumbering the enum needs no edit here, but
    // a new enumerator stays unknown to the registry until it gets a row.
    r.Enum<FogFunctions>("FogFunctions")
        .ScriptVisible(false)
        .Value("Linear", FogFunctions::Linear)
        .Value("Exp", FogFunctions::Exp);
    r.Class<GlobalSceneStencilControl, Component>("GlobalSceneStencilControl")
        .ScriptVisible(false)
        .Field("SceneStencilRefNum", &GlobalSceneStencilControl::SceneStencilRefNum)
        .Field("SceneStencilComp", &GlobalSceneStencilControl::SceneStencilComp);
    r.Class<GodRayLightSource, Component>("GodRayLightSource")
        .ScriptVisible(false)
        .Field("isUpdateOnce", &GodRayLightSource::isUpdateOnce);
    // The registered name follows the member's spelling, eularAngles, letter for letter; anything
    // that looks the field up must use that spelling.
    r.Class<QYGlobalVirtualSpecularLight, Component>("QYGlobalVirtualSpecularLight")
        .ScriptVisible(false)
        .Field("eularAngles", &QYGlobalVirtualSpecularLight::eularAngles);
    r.Class<QYHeightFogControl, Component>("QYHeightFogControl")
        .ScriptVisible(false)
        .Field("TopColor", &QYHeightFogControl::TopColor)
        .Field("BottomColor", &QYHeightFogControl::BottomColor)
        .Field("FogStartAt", &QYHeightFogControl::FogStartAt)
        .Field("FogThickness", &QYHeightFogControl::FogThickness)
        .Field("FogFunction", &QYHeightFogControl::FogFunction);
    r.Class<QYShockwaveControl, Component>("QYShockwaveControl")
        .ScriptVisible(false)
        .Field("OriginA", &QYShockwaveControl::OriginA)
        .Field("ForceA", &QYShockwaveControl::ForceA)
        .Field("PhaseA", &QYShockwaveControl::PhaseA);
}

void RegisterMaterialDrivers(Registry& r) {
    // Distance has the value 1, not 0. A curType of 0 therefore matches no enumerator, and
    // DynamicBloomFactor's Update then leaves the material alone.
    r.Enum<DynamicType>("DynamicType").ScriptVisible(false).Value("Distance", DynamicType::Distance);
    // These are the authored settings. The material list, chosen material, starting value and
    // camera are gathered in OnEnable, so they have no rows.
    r.Class<DynamicBloomFactor, Component>("DynamicBloomFactor")
        .ScriptVisible(false)
        .Field("curType", &DynamicBloomFactor::curType)
        .Field("minFactor", &DynamicBloomFactor::minFactor)
        .Field("maxFactor", &DynamicBloomFactor::maxFactor)
        .Field("minDynamicValue", &DynamicBloomFactor::minDynamicValue)
        .Field("maxDynamicValue", &DynamicBloomFactor::maxDynamicValue);
    // It has no settings, but still needs this entry for the registry to know the type by name.
    r.Class<DepthTexture, Component>("DepthTexture").ScriptVisible(false);
    r.Class<ChangeSortingOrder, Component>("ChangeSortingOrder")
        .ScriptVisible(false)
        .Field("sortingOrder", &ChangeSortingOrder::sortingOrder);
    // The rows bind the lower-case fields, not the setters with capitalised names. A value stored
    // through a field does not pass through SetIfChanged, which is where these factors are written
    // to the material. The current distance and start time are recomputed at run time and left
    // out.
    r.Class<RippleEffectComponent, Component>("RippleEffectComponent")
        .ScriptVisible(false)
        .Field("rippleMaterial", &RippleEffectComponent::rippleMaterial)
        .Field("waveSpeed", &RippleEffectComponent::waveSpeed)
        .Field("distanceFactor", &RippleEffectComponent::distanceFactor)
        .Field("totalFactor", &RippleEffectComponent::totalFactor)
        .Field("timeFactor", &RippleEffectComponent::timeFactor)
        .Field("waveWidth", &RippleEffectComponent::waveWidth)
        .Field("reduceSpeed", &RippleEffectComponent::reduceSpeed);
    // One of the two classes here without ScriptVisible(false); the other is AudioDataToTexture,
    // and both also list methods. Since isOpen is a field, a dissolve can be authored as already
    // running: Start leaves the flag alone, and Update copes with having no callback at the end.
    r.Class<DissolveDir, Component>("DissolveDir")
        .Field("renderer", &DissolveDir::renderer)
        .Field("from", &DissolveDir::from)
        .Field("to", &DissolveDir::to)
        .Field("speed", &DissolveDir::speed)
        .Field("isOpen", &DissolveDir::isOpen)
        .Method("doDissolve", &DissolveDir::doDissolve);
    // The corners and the material list are left out because Scan rebuilds them from maskRectTr
    // and the objects below.
    r.Class<MaskParticle, Component>("MaskParticle")
        .ScriptVisible(false)
        .Field("maskRectTr", &MaskParticle::maskRectTr)
        .Field("isUpdate", &MaskParticle::isUpdate);
}

void RegisterRenderToTexture(Registry& r) {
    // The numbers behind these names are used directly as texture sizes in pixels, so a new entry
    // needs its size as its value. It should also be a power of two, because the reflection
    // texture is flagged as one.
    r.Enum<PlanarResolutions>("PlanarResolutions")
        .ScriptVisible(false)
        .Value("_128", PlanarResolutions::_128)
        .Value("_256", PlanarResolutions::_256)
        .Value("_512", PlanarResolutions::_512);
    // When a change takes effect depends on the field: offset, reflectionAlpha, blurLevel and
    // isPaused are read afresh for each reflection, while layersToReflect is copied when the
    // hidden camera is made.
    r.Class<PlanarReflection, Component>("PlanarReflection")
        .ScriptVisible(false)
        .Field("reflectionTexResolution", &PlanarReflection::reflectionTexResolution)
        .Field("offset", &PlanarReflection::offset)
        .Field("reflectionAlpha", &PlanarReflection::reflectionAlpha)
        .Field("layersToReflect", &PlanarReflection::layersToReflect)
        .Field("isSupersampling", &PlanarReflection::isSupersampling)
        .Field("blurLevel", &PlanarReflection::blurLevel)
        .Field("isPaused", &PlanarReflection::isPaused);
    using Plugins::Scripts::Scene::ShadowProjector;
    // The registered name carries the namespace with dots in place of the C++ colons. The using
    // line shortens only the C++ side, so the full text must stay even though the pointers look
    // unqualified.
    r.Class<ShadowProjector, Component>("Plugins.Scripts.Scene.ShadowProjector")
        .ScriptVisible(false)
        .Field("target", &ShadowProjector::target)
        .Field("light", &ShadowProjector::light)
        .Field("dis", &ShadowProjector::dis)
        .Field("rtSize", &ShadowProjector::rtSize)
        .Field("blurSize", &ShadowProjector::blurSize);
}

void RegisterVisualisers(Registry& r) {
    // Besides its settings, this class exposes OnFillTexData and OnFillDspData as methods. As
    // elsewhere, lerpFacotr is registered exactly as the member is spelled.
    r.Class<AudioDataToTexture, Component>("AudioDataToTexture")
        .Field("isListener", &AudioDataToTexture::isListener)
        .Field("dataCount", &AudioDataToTexture::dataCount)
        .Field("TexDataCount", &AudioDataToTexture::TexDataCount)
        .Field("dataScale", &AudioDataToTexture::dataScale)
        .Field("lerpFacotr", &AudioDataToTexture::lerpFacotr)
        .Field("clampDataMin", &AudioDataToTexture::clampDataMin)
        .Field("filterMode", &AudioDataToTexture::filterMode)
        .Field("fftType", &AudioDataToTexture::fftType)
        .Field("source", &AudioDataToTexture::source)
        .Hidden()
        .Method("OnFillTexData", &AudioDataToTexture::OnFillTexData)
        .Method("OnFillDspData", &AudioDataToTexture::OnFillDspData);
    r.Enum<DataSource>("DataSource")
        .ScriptVisible(false)
        .Value("OnAudioFilterRead", DataSource::OnAudioFilterRead)
        .Value("GetSpectrumData_Source", DataSource::GetSpectrumData_Source)
        .Value("GetSpectrumData_Listener", DataSource::GetSpectrumData_Listener);
    // The listing order carries no number: each name is tied to its own enumerator, so AccData_R
    // standing before RawData says nothing about their values.
    r.Enum<GUIData>("GUIData")
        .ScriptVisible(false)
        .Value("AccData_R", GUIData::AccData_R)
        .Value("RawData", GUIData::RawData)
        .Value("AccData_G", GUIData::AccData_G)
        .Value("AccData_B", GUIData::AccData_B);
    using L = AudioDataToLineRenderer;
    // L is a local shorthand for the long class name in the member pointers and never appears in a
    // registered name. MultplyCurve and MultplyCurve1 are separate fields, as are line2 and line3,
    // so a row copied for a new field needs both its text and its pointer changed.
    r.Class<L, Component>("AudioDataToLineRenderer")
        .ScriptVisible(false)
        .Field("dataSource", &L::dataSource)
        .Field("dataCount", &L::dataCount)
        .Field("clampDataMin", &L::clampDataMin)
        .Field("clampDataMax", &L::clampDataMax)
        .Field("clampFilterData", &L::clampFilterData)
        .Field("MultplyCurve", &L::MultplyCurve)
        .Field("MultplyCurveTilling", &L::MultplyCurveTilling)
        .Field("MultplyCurve1", &L::MultplyCurve1)
        .Field("curve", &L::curve)
        .Field("dataScale", &L::dataScale)
        .Field("lerpFacotr", &L::lerpFacotr)
        .Field("waveNormalize", &L::waveNormalize)
        .Field("wavePow", &L::wavePow)
        .Field("rotationSpeed", &L::rotationSpeed)
        .Field("RotateData", &L::RotateData)
        .Field("channelInclude", &L::channelInclude)
        .Field("readOffset", &L::readOffset)
        .Field("readGap", &L::readGap)
        .Field("fftType", &L::fftType)
        .Field("cubeNum", &L::cubeNum)
        .Field("Radius", &L::Radius)
        .Field("OneLine", &L::OneLine)
        .Field("line2", &L::line2)
        .Field("line3", &L::line3)
        .Field("offset", &L::offset)
        .Field("LineWidth", &L::LineWidth)
        .Field("ScreenPos", &L::ScreenPos)
        .Field("guiData", &L::guiData)
        .Field("guiScale", &L::guiScale)
        .Field("guiWidth", &L::guiWidth);
}

void RegisterSmallComponents(Registry& r) {
    // The steps are bound with Message because they are called by name, so a name such as
    // OnLoadSceneComplelted must keep its spelling. AfterBeginPlayLoading and OnLoadingPlayEnd are
    // also reached from C++ when the fade or the closing wait completes. The camera fields are
    // left out, as the steps fill them in.
    r.Class<LoadingPlay, Component>("LoadingPlay")
        .ScriptVisible(false)
        .Field("beginObj", &LoadingPlay::beginObj)
        .Field("mainObj", &LoadingPlay::mainObj)
        .Field("endObj", &LoadingPlay::endObj)
        .Field("interactObj", &LoadingPlay::interactObj)
        .Field("panel", &LoadingPlay::panel)
        .Field("easeType", &LoadingPlay::easeType)
        .Message("ResetPlayStatus", &LoadingPlay::ResetPlayStatus)
        .Message("BeginPlayLoading", &LoadingPlay::BeginPlayLoading)
        .Message("AfterBeginPlayLoading", &LoadingPlay::AfterBeginPlayLoading)
        .Message("OnLoadSceneComplelted", &LoadingPlay::OnLoadSceneComplelted)
        .Message("OnLoadingPlayEnd", &LoadingPlay::OnLoadingPlayEnd);
    // The resting position is not listed: OnEnable overwrites it with the object's local z, so an
    // authored value would be lost.
    r.Class<RepeatMove, Component>("RepeatMove")
        .ScriptVisible(false)
        .Field("start", &RepeatMove::start)
        .Field("end", &RepeatMove::end)
        .Field("speed", &RepeatMove::speed)
        .Field("delay", &RepeatMove::delay);
    using Plugins::Scripts::Util::RotateGO;
    // The authored vector is the starting orientation. Update advances only y, so x and z hold the
    // tilt given here.
    r.Class<RotateGO, Component>("Plugins.Scripts.Util.RotateGO")
        .ScriptVisible(false)
        .Field("rotateParam", &RotateGO::rotateParam);
    // speed defaults to 0, at which LateUpdate returns at once, so the images stay still until a
    // positive rate is set.
    r.Class<ImageAnimation, Component>("ImageAnimation")
        .ScriptVisible(false)
        .Field("startIndex", &ImageAnimation::startIndex)
        .Field("speed", &ImageAnimation::speed)
        .Field("texList", &ImageAnimation::texList)
        .Field("sourceName", &ImageAnimation::sourceName)
        .Field("endIndex", &ImageAnimation::endIndex);
}

// The authored tween trees, for templates and Instantiate; the labels are the inspector's.
void RegisterTweenTrees(Registry& r) {
    // No Component base is given: this is plain data, not something attached to an object. The
    // same type serves as the mark on the enums below, where the two arguments supply a label and
    // an order.
    r.Class<EnumLabelAttribute>("EnumLabelAttribute")
        .ScriptVisible(false)
        .Field("Label", &EnumLabelAttribute::Label)
        .Field("Order", &EnumLabelAttribute::Order);
    using F = TweenFunc;
    using Label = EnumLabelAttribute;
    // Each Mark directly follows the Value it labels, so a new function needs its pair inserted
    // together. The orders run from 0 to 19 down the list, which makes 20 the next free one. They
    // are written by hand and do not follow from the enumerators' values.
    r.Enum<TweenFunc>("TweenFunc")
        .ScriptVisible(false)
        .Value("DoScale", F::DoScale)
        .Mark<Label>("Scale", 0)
        .Value("DoMove", F::DoMove)
        .Mark<Label>("Move", 1)
        .Value("DoFade", F::DoFade)
        .Mark<Label>("Fade", 2)
        .Value("DoRotate", F::DoRotate)
        .Mark<Label>("Rotate", 3)
        .Value("DoAnchorPos", F::DoAnchorPos)
        .Mark<Label>("Anchored position", 4)
        .Value("DoWidth", F::DoWidth)
        .Mark<Label>("Width", 5)
        .Value("DoHeight", F::DoHeight)
        .Mark<Label>("Height", 6)
        .Value("DoScaleX", F::DoScaleX)
        .Mark<Label>("Scale x", 7)
        .Value("DoScaleY", F::DoScaleY)
        .Mark<Label>("Scale y", 8)
        .Value("DoMoveX", F::DoMoveX)
        .Mark<Label>("Move x", 9)
        .Value("DoMoveY", F::DoMoveY)
        .Mark<Label>("Move y", 10)
        .Value("DoAnchorPosX", F::DoAnchorPosX)
        .Mark<Label>("Anchored x", 11)
        .Value("DoAnchorPosY", F::DoAnchorPosY)
        .Mark<Label>("Anchored y", 12)
        .Value("DoColor", F::DoColor)
        .Mark<Label>("Colour", 13)
        .Value("DoSkeletonEffect", F::DoSkeletonEffect)
        .Mark<Label>("Skeleton effect", 14)
        .Value("DoEffect", F::DoEffect)
        .Mark<Label>("Effect", 15)
        .Value("DoAudioEffect", F::DoAudioEffect)
        .Mark<Label>("Audio effect", 16)
        .Value("DoSkeletonAnimation", F::DoSkeletonAnimation)
        .Mark<Label>("Skeleton animation", 17)
        .Value("DoSkeletonTimeScale", F::DoSkeletonTimeScale)
        .Mark<Label>("Skeleton time scale", 18)
        .Value("DoWorldMove", F::DoWorldMove)
        .Mark<Label>("World move", 19);
    // The label may differ from the enumerator's name, as Default does for TweenDefault. Rewording
    // a label leaves the registered name alone.
    r.Enum<TweenType>("TweenType")
        .ScriptVisible(false)
        .Value("TweenIn", TweenType::TweenIn)
        .Mark<Label>("Tween in", 0)
        .Value("TweenOut", TweenType::TweenOut)
        .Mark<Label>("Tween out", 1)
        .Value("TweenDefault", TweenType::TweenDefault)
        .Mark<Label>("Default", 2);
    // Offers a vector, a number, a colour and a string side by side, so one argument type can
    // serve tween functions that need different kinds of value.
    r.Class<TweenArguments>("TweenArguments")
        .ScriptVisible(false)
        .Field("Vec3", &TweenArguments::Vec3)
        .Field("Fval", &TweenArguments::Fval)
        .Field("Color", &TweenArguments::Color)
        .Field("Str", &TweenArguments::Str);
    // The TweenFunc row names a field that shares its name with the enum registered above; the
    // qualified pointer selects the member. Args and InitArgs are separate rows, with IsInitArgs
    // and IsRelative as fields of their own.
    r.Class<TweenNode>("TweenNode")
        .ScriptVisible(false)
        .Field("NodeName", &TweenNode::NodeName)
        .Field("LoopTimes", &TweenNode::LoopTimes)
        .Field("LoopType", &TweenNode::LoopType)
        .Field("EaseType", &TweenNode::EaseType)
        .Field("UseCurveEase", &TweenNode::UseCurveEase)
        .Field("EaseCurve", &TweenNode::EaseCurve)
        .Field("TweenFunc", &TweenNode::TweenFunc)
        .Field("Args", &TweenNode::Args)
        .Field("IsInitArgs", &TweenNode::IsInitArgs)
        .Field("IsRelative", &TweenNode::IsRelative)
        .Field("InitArgs", &TweenNode::InitArgs)
        .Field("Time", &TweenNode::Time)
        .Field("Delay", &TweenNode::Delay)
        .Field("CompleteBehaviours", &TweenNode::CompleteBehaviours);
    // The leading underscore in _timeScale is part of the registered name. TweenGenerate registers
    // timeScale without it, so the two names are not interchangeable.
    r.Class<TweenBehaviour, Component>("TweenBehaviour")
        .ScriptVisible(false)
        .Field("IsCallPlay", &TweenBehaviour::IsCallPlay)
        .Field("TweenNodes", &TweenBehaviour::TweenNodes)
        .Field("_timeScale", &TweenBehaviour::_timeScale);
    r.Class<TweenGenerate, Component>("TweenGenerate")
        .ScriptVisible(false)
        .Field("TweenType", &TweenGenerate::TweenType)
        .Field("timeScale", &TweenGenerate::timeScale)
        .Field("generateName", &TweenGenerate::generateName);
    r.Class<CurveTemplate, Component>("CurveTemplate").ScriptVisible(false).Field("curves", &CurveTemplate::curves);
}

}  // namespace

// The helpers have internal linkage, so this is the one function other sources can call. A new
// group has to be added to this list, or its types never reach the registry.
void RegisterSceneScriptTypes(Registry& registry) {
    RegisterGlobalControls(registry);
    RegisterMaterialDrivers(registry);
    RegisterRenderToTexture(registry);
    RegisterVisualisers(registry);
    RegisterSmallComponents(registry);
    RegisterTweenTrees(registry);
}

}  // namespace Qy
