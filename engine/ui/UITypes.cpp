/*
 * Describes the UI layer to the reflection registry: the names scripts use for its enums and
 * classes, their bases, and their members with getters and setters. RegisterUITypes is the way in
 * and runs one long Register, which lists the enums first, then the classes from base to derived,
 * and ends by passing the same registry on for the controls and list views. Each chain of calls
 * builds one type, and Serialized() applies to the property just before it. Object references
 * cross as Ref and are unwrapped to raw pointers for the C++ setters.
 */
#include "engine/ui/UITypes.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace engine {

// Members a template or a clone sets are Serialized; which order they are registered in is the
// order a clone sets them, so values that others clamp or place against come first.
struct UITypes {
    // A new type belongs after its base and after any enum its properties use, as the entries
    // below are arranged, and before the two calls at the end, whose types build on these.
    static void Register(reflect::Registry& r) {
        // Used by Canvas's renderMode, the first property a cloned canvas receives.
        r.Enum<RenderMode>("engine.RenderMode")
            .Value("ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay)
            .Value("ScreenSpaceCamera", RenderMode::ScreenSpaceCamera)
            .Value("WorldSpace", RenderMode::WorldSpace);
        // Enums nested in a C++ class keep the owner's name in the registered one, so this is
        // engine.CanvasScaler.ScaleMode, while RenderMode above sits directly under engine.
        r.Enum<CanvasScaler::ScaleMode>("engine.CanvasScaler.ScaleMode")
            .Value("ConstantPixelSize", CanvasScaler::ScaleMode::ConstantPixelSize)
            .Value("ScaleWithScreenSize", CanvasScaler::ScaleMode::ScaleWithScreenSize)
            .Value("ConstantPhysicalSize", CanvasScaler::ScaleMode::ConstantPhysicalSize);
        // Used by the scaler's screenMatchMode. Its first value shares its name with the
        // matchWidthOrHeight property, which is a separate setting.
        r.Enum<CanvasScaler::ScreenMatchMode>("engine.CanvasScaler.ScreenMatchMode")
            .Value("MatchWidthOrHeight", CanvasScaler::ScreenMatchMode::MatchWidthOrHeight)
            .Value("Expand", CanvasScaler::ScreenMatchMode::Expand)
            .Value("Shrink", CanvasScaler::ScreenMatchMode::Shrink);
        // Nine values from three rows and three columns, with the row named first. Text exposes
        // this type as its alignment property, whereas the layout settings call the same value
        // textAnchor.
        r.Enum<TextAnchor>("engine.TextAnchor")
            .Value("UpperLeft", TextAnchor::UpperLeft)
            .Value("UpperCenter", TextAnchor::UpperCenter)
            .Value("UpperRight", TextAnchor::UpperRight)
            .Value("MiddleLeft", TextAnchor::MiddleLeft)
            .Value("MiddleCenter", TextAnchor::MiddleCenter)
            .Value("MiddleRight", TextAnchor::MiddleRight)
            .Value("LowerLeft", TextAnchor::LowerLeft)
            .Value("LowerCenter", TextAnchor::LowerCenter)
            .Value("LowerRight", TextAnchor::LowerRight);
        // Both wrap enums have an Overflow value, but they are distinct types: this one decides
        // whether a line may run past the rectangle's width.
        r.Enum<HorizontalWrapMode>("engine.HorizontalWrapMode")
            .Value("Wrap", HorizontalWrapMode::Wrap)
            .Value("Overflow", HorizontalWrapMode::Overflow);
        // Governs lines that do not fit the height. With Truncate their characters are left out of
        // the generator's results altogether, so character counts can be smaller than the text.
        r.Enum<VerticalWrapMode>("engine.VerticalWrapMode")
            .Value("Truncate", VerticalWrapMode::Truncate)
            .Value("Overflow", VerticalWrapMode::Overflow);
        // Used once per axis by ContentSizeFitter at the end of this function.
        r.Enum<ContentSizeFitter::FitMode>("engine.ContentSizeFitter.FitMode")
            .Value("Unconstrained", ContentSizeFitter::FitMode::Unconstrained)
            .Value("MinSize", ContentSizeFitter::FitMode::MinSize)
            .Value("PreferredSize", ContentSizeFitter::FitMode::PreferredSize);
        // Getters only, and nothing serialized: scripts can inspect a sprite but not alter it.
        // Components such as Image refer to it through a Ref.
        r.Class<Sprite, Asset>("engine.Sprite")
            .Property("rect", &Sprite::GetRect)
            .Property("pivot", &Sprite::Pivot)
            .Property("border", &Sprite::Border)
            .Property("pixelsPerUnit", &Sprite::PixelsPerUnit)
            .Property("texture", [](const Sprite& s) { return Ref<Texture2D>(s.GetTexture()); });

        // A clone rebuilds the rectangle from the five serialized values. The offsets and
        // anchoredPosition3D can be set as well but are left unserialized; marking them too would
        // have a clone set the rectangle again after anchoredPosition has already placed it. The
        // rect property has no setter, so a script resizes through the other members.
        r.Class<RectTransform, Transform>("engine.RectTransform")
            .Property("anchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
            .Serialized()
            .Property("anchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
            .Serialized()
            .Property("pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
            .Serialized()
            .Property("sizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
            .Serialized()
            // Last: anchors, pivot and size keep the anchored position, so it lands where it was.
            .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
            .Serialized()
            .Property("anchoredPosition3D", &RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D)
            .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin)
            .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax)
            .Property("rect", &RectTransform::GetRect);

        // Has no members to offer; it is here so that the components below can name it as their
        // base, and Abstract marks it as a type that is not created by itself.
        r.Class<UIBehaviour, Component>("engine.UIBehaviour").Abstract();

        // Derives from Component directly, so it is not a UIBehaviour and lacks that class's
        // callbacks. The sorting layer can be set by ID or by name, but only the ID is serialized,
        // so a clone sets it once. The scaleFactor property is settable yet not serialized, unlike
        // the scaler's property of the same name below.
        r.Class<Canvas, Component>("engine.Canvas")
            .Property("renderMode", &Canvas::GetRenderMode, &Canvas::SetRenderMode)
            .Serialized()
            .Property(
                "worldCamera", [](const Canvas& c) { return Ref<Camera>(c.WorldCamera()); },
                [](Canvas& c, Ref<Camera> camera) { c.SetWorldCamera(camera.Get()); })
            .Serialized()
            .Property("planeDistance", &Canvas::PlaneDistance, &Canvas::SetPlaneDistance)
            .Serialized()
            .Property("overrideSorting", &Canvas::OverrideSorting, &Canvas::SetOverrideSorting)
            .Serialized()
            .Property("sortingOrder", &Canvas::SortingOrder, &Canvas::SetSortingOrder)
            .Serialized()
            .Property("sortingLayerID", &Canvas::SortingLayerID, &Canvas::SetSortingLayerID)
            .Serialized()
            .Property("sortingLayerName", &Canvas::SortingLayerName, &Canvas::SetSortingLayerName)
            .Property("referencePixelsPerUnit", &Canvas::ReferencePixelsPerUnit, &Canvas::SetReferencePixelsPerUnit)
            .Serialized()
            .Property("scaleFactor", &Canvas::ScaleFactor, &Canvas::SetScaleFactor)
            .Property("isRootCanvas", &Canvas::IsRootCanvas);

        // All six settings are serialized. Two of them, scaleFactor and referencePixelsPerUnit,
        // share their names with Canvas properties but go through the scaler's own getters and
        // setters, so a script has to pick the component it means to change.
        r.Class<CanvasScaler, UIBehaviour>("engine.CanvasScaler")
            .Property("uiScaleMode", &CanvasScaler::UiScaleMode, &CanvasScaler::SetUiScaleMode)
            .Serialized()
            .Property("scaleFactor", &CanvasScaler::ScaleFactor, &CanvasScaler::SetScaleFactor)
            .Serialized()
            .Property("referenceResolution", &CanvasScaler::ReferenceResolution, &CanvasScaler::SetReferenceResolution)
            .Serialized()
            .Property("screenMatchMode", &CanvasScaler::GetScreenMatchMode, &CanvasScaler::SetScreenMatchMode)
            .Serialized()
            .Property("matchWidthOrHeight", &CanvasScaler::MatchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight)
            .Serialized()
            .Property("referencePixelsPerUnit", &CanvasScaler::ReferencePixelsPerUnit,
                      &CanvasScaler::SetReferencePixelsPerUnit)
            .Serialized();

        // A plain Component like Canvas. The components it affects are the UIBehaviours, which
        // hear of a change through OnCanvasGroupChanged.
        r.Class<CanvasGroup, Component>("engine.CanvasGroup")
            .Property("alpha", &CanvasGroup::Alpha, &CanvasGroup::SetAlpha)
            .Serialized()
            .Property("interactable", &CanvasGroup::Interactable, &CanvasGroup::SetInteractable)
            .Serialized()
            .Property("blocksRaycasts", &CanvasGroup::BlocksRaycasts, &CanvasGroup::SetBlocksRaycasts)
            .Serialized()
            .Property("ignoreParentGroups", &CanvasGroup::IgnoreParentGroups, &CanvasGroup::SetIgnoreParentGroups)
            .Serialized();

        // Registered as a UIBehaviour, so it counts as active only while it is enabled on an
        // active object.
        r.Class<GraphicRaycaster, UIBehaviour>("engine.GraphicRaycaster")
            .Property("ignoreReversedGraphics", &GraphicRaycaster::IgnoreReversedGraphics,
                      &GraphicRaycaster::SetIgnoreReversedGraphics)
            .Serialized();

        // Abstract: scripts meet it as the common type of images and texts, which inherit its
        // members, the tween methods included. The material getter returns the stored _material
        // reference itself, while the setter goes through SetMaterial so the graphic can respond
        // to the change. The mainTexture property is read-only here; Image and RawImage have their
        // own members for choosing what is drawn.
        r.Class<Graphic, UIBehaviour>("engine.Graphic")
            .Abstract()
            .Property("color", &Graphic::GetColor, &Graphic::SetColor)
            .Serialized()
            .Property("raycastTarget", &Graphic::RaycastTarget, &Graphic::SetRaycastTarget)
            .Serialized()
            .Property(
                "material", [](const Graphic& g) { return g._material; },
                [](Graphic& g, Ref<Material> m) { g.SetMaterial(m.Get()); })
            .Serialized()
            .Property("mainTexture", [](const Graphic& g) { return Ref<Texture>(g.MainTexture()); })
            .Method("DOColor",
                    [](Graphic& g, const Color& end, float duration) -> std::shared_ptr<Tween> {
                        // The end value is a whole Color, alpha included, whereas DOFade below
                        // takes a single float. The shared pointer lets the caller keep hold of
                        // the tween after this returns.
                        return Tweens::GraphicColor(g, end, duration);
                    })
            .Method("DOFade", [](Graphic& g, float end, float duration) -> std::shared_ptr<Tween> {
                return Tweens::GraphicAlpha(g, end, duration);
            });
        // Sits between Graphic and the drawn components so that Image, RawImage and Text share one
        // maskable property.
        r.Class<MaskableGraphic, Graphic>("engine.MaskableGraphic")
            .Abstract()
            .Property("maskable", &MaskableGraphic::Maskable, &MaskableGraphic::SetMaskable)
            .Serialized();

        // The sprite is serialized but overrideSprite is not, so a clone made while an override is
        // set receives the underlying sprite and not the override. SetNativeSize is a command with
        // no value to store, hence a method.
        r.Class<Image, MaskableGraphic>("engine.Image")
            .Property(
                "sprite", [](const Image& i) { return Ref<Sprite>(i.GetSprite()); },
                [](Image& i, Ref<Sprite> s) { i.SetSprite(s.Get()); })
            .Serialized()
            .Property(
                "overrideSprite", [](const Image& i) { return Ref<Sprite>(i.OverrideSprite()); },
                [](Image& i, Ref<Sprite> s) { i.SetOverrideSprite(s.Get()); })
            .Property("alphaHitTestMinimumThreshold", &Image::AlphaHitTestMinimumThreshold,
                      &Image::SetAlphaHitTestMinimumThreshold)
            .Serialized()
            .Method("SetNativeSize", [](Image& i) { i.SetNativeSize(); });

        // Takes any Texture, where Image takes a Sprite. The uvRect property is serialized beside
        // it, so a clone shows the same part of the texture.
        r.Class<RawImage, MaskableGraphic>("engine.RawImage")
            .Property(
                "texture", [](const RawImage& i) { return Ref<Texture>(i.GetTexture()); },
                [](RawImage& i, Ref<Texture> t) { i.SetTexture(t.Get()); })
            .Serialized()
            .Property("uvRect", &RawImage::UvRect, &RawImage::SetUvRect)
            .Serialized()
            .Method("SetNativeSize", [](RawImage& i) { i.SetNativeSize(); });

        // The text is copied after the font size, spacing, alignment and overflow settings that
        // its layout depends on. Its setter is a lambda taking a std::string, which fixes the
        // argument type the registry sees. The preferred sizes have getters only and are not
        // serialized: a clone obtains its own from the text and settings it was given.
        r.Class<Text, MaskableGraphic>("engine.Text")
            .Property("fontSize", &Text::FontSize, &Text::SetFontSize)
            .Serialized()
            .Property("lineSpacing", &Text::LineSpacing, &Text::SetLineSpacing)
            .Serialized()
            .Property("alignment", &Text::Alignment, &Text::SetAlignment)
            .Serialized()
            .Property("supportRichText", &Text::SupportRichText, &Text::SetSupportRichText)
            .Serialized()
            .Property("horizontalOverflow", &Text::HorizontalOverflow, &Text::SetHorizontalOverflow)
            .Serialized()
            .Property("verticalOverflow", &Text::VerticalOverflow, &Text::SetVerticalOverflow)
            .Serialized()
            .Property("text", &Text::GetText, [](Text& t, const std::string& s) { t.SetText(s); })
            .Serialized()
            .Property("preferredWidth", [](const Text& t) { return t.PreferredWidth(); })
            .Property("preferredHeight", [](const Text& t) { return t.PreferredHeight(); });

        // The showMaskGraphic setting is copied to clones, while MaskEnabled is a method that
        // scripts call to ask for the present state.
        r.Class<Mask, UIBehaviour>("engine.Mask")
            .Property("showMaskGraphic", &Mask::ShowMaskGraphic, &Mask::SetShowMaskGraphic)
            .Serialized()
            .Method("MaskEnabled", &Mask::MaskEnabled);

        // A mesh as mesh effects see it, so scripts can hand one to an effect and read it back.
        r.Class<UIVertex>("engine.UIVertex")
            .Field("position", &UIVertex::position)
            .Property(
                "color",
                [](const UIVertex& v) {
                    // Channels are stored as 0 to 255 and handed out as 0 to 1: 255 reads as 1 and
                    // 128 as about 0.502. The float divisor matters, since whole-number division
                    // would turn every channel below 255 into 0. Writing goes back to whole steps,
                    // so 0.5, which falls between 127 and 128, does not read back exactly.
                    return Color(v.color.r / 255.0f, v.color.g / 255.0f, v.color.b / 255.0f, v.color.a / 255.0f);
                },
                [](UIVertex& v, const Color& c) { v.color = ToColor32(c); })
            .Field("uv0", &UIVertex::uv0);
        // Comes after UIVertex, which its vertex methods exchange with scripts. The counts are
        // read-only and follow from the vertices and triangles held. AddVert is wrapped in a
        // lambda to pick the form that takes a whole UIVertex.
        r.Class<VertexHelper>("engine.VertexHelper")
            .Property("currentVertCount", &VertexHelper::currentVertCount)
            .Property("currentIndexCount", &VertexHelper::currentIndexCount)
            .Method("Clear", &VertexHelper::Clear)
            .Method("AddVert", [](VertexHelper& vh, const UIVertex& v) { vh.AddVert(v); })
            .Method("AddTriangle", &VertexHelper::AddTriangle)
            .Method("PopulateUIVertex", &VertexHelper::PopulateUIVertex)
            .Method("SetUIVertex", &VertexHelper::SetUIVertex);
        // Abstract and without members, the common base that lets Shadow and Outline be handled as
        // mesh effects.
        r.Class<BaseMeshEffect, UIBehaviour>("engine.BaseMeshEffect").Abstract();
        // These three settings also serve Outline, which derives from this entry, so a property
        // added here appears on both.
        r.Class<Shadow, BaseMeshEffect>("engine.Shadow")
            .Property("effectColor", &Shadow::EffectColor, &Shadow::SetEffectColor)
            .Serialized()
            .Property("effectDistance", &Shadow::EffectDistance, &Shadow::SetEffectDistance)
            .Serialized()
            .Property("useGraphicAlpha", &Shadow::UseGraphicAlpha, &Shadow::SetUseGraphicAlpha)
            .Serialized();
        // Adds nothing to Shadow's members; only the type name differs for scripts, and a clone
        // copies the same three inherited settings.
        r.Class<Outline, Shadow>("engine.Outline");

        // Text's members, its text the markup; word wrapping is the horizontal overflow.
        r.Class<RichText, Text>("engine.RichText")
            .Property("enableWordWrapping", &RichText::EnableWordWrapping, &RichText::SetEnableWordWrapping);

        // Here preferredWidth and preferredHeight are settings a script can write and a clone
        // copies, unlike Text's read-only properties of the same names. The minimum, preferred and
        // flexible sizes come in pairs, one for each axis, and can be set independently.
        r.Class<LayoutElement, UIBehaviour>("engine.LayoutElement")
            .Property("ignoreLayout", &LayoutElement::IgnoreLayout, &LayoutElement::SetIgnoreLayout)
            .Serialized()
            .Property("minWidth", &LayoutElement::MinWidth, &LayoutElement::SetMinWidth)
            .Serialized()
            .Property("minHeight", &LayoutElement::MinHeight, &LayoutElement::SetMinHeight)
            .Serialized()
            .Property("preferredWidth", &LayoutElement::PreferredWidth, &LayoutElement::SetPreferredWidth)
            .Serialized()
            .Property("preferredHeight", &LayoutElement::PreferredHeight, &LayoutElement::SetPreferredHeight)
            .Serialized()
            .Property("flexibleWidth", &LayoutElement::FlexibleWidth, &LayoutElement::SetFlexibleWidth)
            .Serialized()
            .Property("flexibleHeight", &LayoutElement::FlexibleHeight, &LayoutElement::SetFlexibleHeight)
            .Serialized()
            .Property("layoutPriority", &LayoutElement::LayoutPriority, &LayoutElement::SetLayoutPriority)
            .Serialized();

        // Each axis has its own FitMode, so a text box can keep a fixed width with Unconstrained
        // while its height follows PreferredSize.
        r.Class<ContentSizeFitter, UIBehaviour>("engine.ContentSizeFitter")
            .Property("horizontalFit", &ContentSizeFitter::HorizontalFit, &ContentSizeFitter::SetHorizontalFit)
            .Serialized()
            .Property("verticalFit", &ContentSizeFitter::VerticalFit, &ContentSizeFitter::SetVerticalFit)
            .Serialized();

        // Has to follow the entries above: the controls derive from UIBehaviour, and their
        // properties refer to Graphic, RectTransform and Text.
        RegisterUIControlTypes(r);
        RegisterListViewTypes(r);
    }
};

// Forwards to the struct's static member, so callers need only this function and a registry.
void RegisterUITypes(reflect::Registry& registry) { UITypes::Register(registry); }

}  // namespace engine
