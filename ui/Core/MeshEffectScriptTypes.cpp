/*
 * Describes the UI's mesh effects, custom graphics, model preview and particle helpers to the
 * registry. The entry function in Qy hands the registry to MeshEffectScriptTypes::Register, which
 * passes it to one helper per family; no state is kept in between. Each helper declares a class
 * with its engine base and then its members, as raw fields where no setter is involved and as
 * properties where a value has to be converted or go through a method. Engine objects that C++
 * handles as raw pointers are wrapped in Ref on the way out and unwrapped with Get on the way in.
 */
#include "ui/Core/MeshEffectScriptTypes.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "ui/Core/CGradient.h"
#include "ui/Core/CModelUI.h"
#include "ui/Core/COutline.h"
#include "ui/Core/CParticleGraphic.h"
#include "ui/Core/CPolygonGraphic.h"
#include "ui/Core/CRangeDot.h"
#include "ui/Core/CRenderTexture.h"
#include "ui/Core/TextSpacing.h"

namespace reflect = engine::reflect;
using engine::Ref;

// mainTexture comes from the engine's graphic, which reads each graphic's own. Template-only types are registered
// hidden from scripts; their fields are what templates set.
struct MeshEffectScriptTypes {
    // Turns byte channels into the 0 to 1 floats of engine::Color: 255 gives 1, 0 gives 0 and 51
    // gives 0.2. The divisor has to be a float, because integer division would turn each value
    // below 255 into 0. Alpha is scaled like the other channels.
    static engine::Color FromBytes(engine::Color32 c) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }

    // The one list of families. A helper that is not called from here registers nothing.
    static void Register(reflect::Registry& r) {
        RegisterGradients(r);
        RegisterTextEffects(r);
        RegisterShapes(r);
        RegisterPreviews(r);
        RegisterParticles(r);
    }

    // Covers both gradient components and the enums that go with them, all of them kept out of
    // scripts.
    static void RegisterGradients(reflect::Registry& r) {
        // The colours are held as Color32 but exposed as Color, so both directions convert, and a
        // value read back may differ slightly from the one set because it was rounded to a byte.
        // The underscored pair assigns the fields directly and is the pair marked Serialized;
        // TopColor and BottomColor go through their setters and are not marked, so each colour is
        // stored under one name.
        r.Class<CGradient, engine::BaseMeshEffect>("CGradient")
            .ScriptVisible(false)
            .Property(
                "_topColor", [](const CGradient& g) { return FromBytes(g._topColor); },
                [](CGradient& g, const engine::Color& c) { g._topColor = engine::ToColor32(c); })
            .Serialized()
            .Property(
                "_bottomColor", [](const CGradient& g) { return FromBytes(g._bottomColor); },
                [](CGradient& g, const engine::Color& c) { g._bottomColor = engine::ToColor32(c); })
            .Serialized()
            .Property("TopColor", &CGradient::TopColor, &CGradient::SetTopColor)
            .Property("BottomColor", &CGradient::BottomColor, &CGradient::SetBottomColor);
        // Each enum carries its own ScriptVisible(false); hiding a class does not stand in for
        // hiding the enums registered beside it.
        r.Enum<GradientMode>("GradientMode")
            .ScriptVisible(false)
            .Value("Simple", GradientMode::Simple)
            .Value("Mega", GradientMode::Mega);
        r.Enum<GradientDir>("GradientDir")
            .ScriptVisible(false)
            .Value("Vertical", GradientDir::Vertical)
            .Value("Horizontal", GradientDir::Horizontal);
        r.Enum<ColorFixMode>("ColorFixMode")
            .ScriptVisible(false)
            .Value("ToGamma", ColorFixMode::ToGamma)
            .Value("ToLinear", ColorFixMode::ToLinear);
        // Bound as raw fields throughout, so a template writes straight into the component and no
        // setter reacts to the change.
        r.Class<CGradientMega, engine::BaseMeshEffect>("CGradientMega")
            .ScriptVisible(false)
            .Field("_useMode", &CGradientMega::_useMode)
            .Field("_color1", &CGradientMega::_color1)
            .Field("_color2", &CGradientMega::_color2)
            .Field("_gradientDir", &CGradientMega::_gradientDir)
            .Field("_effectGradient", &CGradientMega::_effectGradient)
            .Field("_angle", &CGradientMega::_angle)
            .Field("_ignoreRatio", &CGradientMega::_ignoreRatio)
            .Field("_addVertexs", &CGradientMega::_addVertexs)
            .Field("_isFixSourceColor", &CGradientMega::_isFixSourceColor)
            .Field("_isFixResultColor", &CGradientMega::_isFixResultColor)
            .Field("_fixColorMode", &CGradientMega::_fixColorMode);
    }

    static void RegisterTextEffects(reflect::Registry& r) {
        // Unlike TextSpacing below, COutline stays visible to scripts, which can set pxNum and
        // also call ModifyMesh themselves.
        r.Class<COutline, engine::Outline>("COutline")
            .Field("pxNum", &COutline::pxNum)
            .Method("ModifyMesh", &COutline::ModifyMesh);
        r.Class<TextSpacing, engine::BaseMeshEffect>("TextSpacing")
            .ScriptVisible(false)
            .Field("textSpacing", &TextSpacing::textSpacing);
    }

    static void RegisterShapes(reflect::Registry& r) {
        // Hidden applies to m_Texture, the entry just before it; the public route is the texture
        // property, which goes through texture() and SetTexture. UVS has a getter only and builds
        // a new vector on each read, so changing the result leaves the class's own values alone.
        // DrawPolygon is registered once per argument count, and each form passes on just what it
        // was given: 6 alone calls DrawPolygon(6), with no factors or rotation made up here.
        r.Class<CPolygonGraphic, engine::MaskableGraphic>("CPolygonGraphic")
            .Field("m_Texture", &CPolygonGraphic::m_Texture)
            .Hidden()
            .Field("sides", &CPolygonGraphic::sides)
            .Field("radius", &CPolygonGraphic::radius)
            .Field("rotation", &CPolygonGraphic::rotation)
            .Field("fill", &CPolygonGraphic::fill)
            .Field("thickness", &CPolygonGraphic::thickness)
            .Field("VerticesDistances", &CPolygonGraphic::VerticesDistances)
            .StaticProperty(
                "UVS",
                [] { return std::vector<engine::Vector2>(CPolygonGraphic::UVS.begin(), CPolygonGraphic::UVS.end()); })
            .Method("DrawPolygon", [](CPolygonGraphic& p, int32_t sides) { p.DrawPolygon(sides); })
            .Method("DrawPolygon", [](CPolygonGraphic& p, int32_t sides,
                                      const std::vector<float>& factors) { p.DrawPolygon(sides, factors); })
            .Method("DrawPolygon", [](CPolygonGraphic& p, int32_t sides, const std::vector<float>& factors,
                                      float rotation) { p.DrawPolygon(sides, factors, rotation); })
            .Method("SetVerticeDistance", &CPolygonGraphic::SetVerticeDistance)
            .Property(
                "texture", [](const CPolygonGraphic& p) { return Ref<engine::Texture>(p.texture()); },
                [](CPolygonGraphic& p, Ref<engine::Texture> t) { p.SetTexture(t.Get()); });

        // Each setting is a property with a setter, not a raw field, so templates and scripts both
        // go through CRangeDot's own Set methods. Serialized has to be repeated after each one, as
        // it marks a single member; a new setting without it would not be marked. isInit is getter
        // only and carries no such mark.
        r.Class<CRangeDot, engine::UIBehaviour>("CRangeDot")
            .Property("Density", &CRangeDot::Density, &CRangeDot::SetDensity)
            .Serialized()
            .Property("Num", &CRangeDot::Num, &CRangeDot::SetNum)
            .Serialized()
            .Property("Ratio", &CRangeDot::Ratio, &CRangeDot::SetRatio)
            .Serialized()
            .Property("Zoom", &CRangeDot::Zoom, &CRangeDot::SetZoom)
            .Serialized()
            .Property("Left", &CRangeDot::Left, &CRangeDot::SetLeft)
            .Serialized()
            .Property("Right", &CRangeDot::Right, &CRangeDot::SetRight)
            .Serialized()
            .Property("IsTop", &CRangeDot::IsTop, &CRangeDot::SetIsTop)
            .Serialized()
            .Property("ColorOne", &CRangeDot::ColorOne, &CRangeDot::SetColorOne)
            .Serialized()
            .Property("ColorTwo", &CRangeDot::ColorTwo, &CRangeDot::SetColorTwo)
            .Serialized()
            .Property("TexColor", &CRangeDot::TexColor, &CRangeDot::SetTexColor)
            .Serialized()
            .Property("IncludeChildren", &CRangeDot::IncludeChildren, &CRangeDot::SetIncludeChildren)
            .Serialized()
            .Property("isInit", [](const CRangeDot& d) { return d.isInit; })
            .Method("Init", &CRangeDot::Init)
            .Method("Draw", &CRangeDot::Draw);
    }

    // Holds the model preview, which scripts can drive, and the render texture image, which they
    // cannot see.
    static void RegisterPreviews(reflect::Registry& r) {
        // Path and RenderTextureSize are the properties marked Serialized; Template and Size are
        // not. RenderCamera and UIModelContainer are static, so they are read from the class and
        // not from one preview. The RenderTexture getter takes a non-const CModelUI, unlike the
        // Template getter, so do not assume that reading it leaves the object unchanged.
        r.Class<CModelUI, engine::MaskableGraphic>("CModelUI")
            .Field("AutoDestroyPathTemplate", &CModelUI::AutoDestroyPathTemplate)
            .Field("Distance", &CModelUI::Distance)
            .Field("Offset", &CModelUI::Offset)
            .Field("Angle", &CModelUI::Angle)
            .Field("RotateSpeed", &CModelUI::RotateSpeed)
            .Field("LoadedAnimationName", &CModelUI::LoadedAnimationName)
            .Property("Path", &CModelUI::Path, &CModelUI::SetPath)
            .Serialized()
            .Property(
                "Template", [](const CModelUI& m) { return Ref<engine::GameObject>(m.Template()); },
                [](CModelUI& m, Ref<engine::GameObject> go) { m.SetTemplate(go.Get()); })
            .Property("RenderTextureSize", &CModelUI::RenderTextureSize, &CModelUI::SetRenderTextureSize)
            .Serialized()
            .Property("Size", &CModelUI::Size, &CModelUI::SetSize)
            .StaticProperty("RenderCamera", [] { return Ref<engine::Camera>(CModelUI::RenderCamera()); })
            .StaticProperty("UIModelContainer", [] { return Ref<engine::GameObject>(CModelUI::UIModelContainer()); })
            .Property("RenderTexture", [](CModelUI& m) { return Ref<engine::RenderTexture>(m.RenderTexture()); })
            .Method("Play", &CModelUI::Play)
            .Method("OnDrag", [](CModelUI& m, engine::PointerEventData& eventData) { m.OnDrag(eventData); })
            .Method("ClearTemplate", &CModelUI::ClearTemplate);
        // Both members are raw fields, so assigning target or interactable runs no code of the
        // component.
        r.Class<CRenderTexture, engine::RawImage>("CRenderTexture")
            .ScriptVisible(false)
            .Field("interactable", &CRenderTexture::interactable)
            .Field("target", &CRenderTexture::target);
    }

    // All three types are hidden from scripts and expose fields only. Their bases differ: CEffect
    // is a Graphic, CParticleGraphic a MaskableGraphic and CParticleScale a plain Component.
    static void RegisterParticles(reflect::Registry& r) {
        r.Class<CEffect, engine::Graphic>("CEffect")
            .ScriptVisible(false)
            .Field("_asParticleGraphic", &CEffect::_asParticleGraphic)
            .Field("_sortingOrder", &CEffect::_sortingOrder);
        r.Class<CParticleGraphic, engine::MaskableGraphic>("CParticleGraphic")
            .ScriptVisible(false)
            .Field("particleTexture", &CParticleGraphic::particleTexture)
            .Field("particleSprite", &CParticleGraphic::particleSprite);
        r.Class<CParticleScale, engine::Component>("CParticleScale")
            .ScriptVisible(false)
            .Field("_particleSystem", &CParticleScale::_particleSystem)
            .Field("trail", &CParticleScale::trail);
    }
};

namespace Qy {

// The struct sits outside Qy, so this function is what gives callers the same Qy::Register form as
// the other script type registrations.
void RegisterMeshEffectScriptTypes(reflect::Registry& registry) { MeshEffectScriptTypes::Register(registry); }

}  // namespace Qy
