/*
 * Describes the atlas, the sprite, texture and label graphics, the sprite animation, the buttons
 * and the cell render to the reflection registry. Many settings appear twice: an underscored
 * entry, marked Serialized, carries the stored value for templates and clones, and a public
 * property runs the class's setter for scripts. Most underscored entries write the member
 * directly, so loading a template does not set off the work a setter does. Marks such as
 * Serialized and Hidden apply to the entry just before them, so the position of every call in a
 * chain matters.
 */
#include "ui/Core/SpriteScriptTypes.h"

#include <cstdint>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/Core/CSpriteAnimation.h"
#include "ui/Core/CTexture.h"

namespace reflect = engine::reflect;
using engine::Ref;

// Members a template or a clone sets are Serialized, after the engine graphic's own (its material
// among them), in the order a clone sets them.
struct SpriteScriptTypes {
    // What the three graphics share.
    template <class T>
    static reflect::TypeBuilder<T>& Graphic(reflect::TypeBuilder<T>& b) {
        // Adds the shared members to a builder the caller already holds and returns that builder,
        // so the caller can go on chaining. T is deduced from the builder, and each class that
        // comes through here has to offer every member named below, or the template does not
        // compile. Properties are not serialized unless marked, while Fields are unless told
        // otherwise, so raycastConsiderAlpha needs no mark and _gray does.
        return b
            .Field("raycastConsiderAlpha", &T::raycastConsiderAlpha)
            // A gray clone makes a gray material of its own; false leaves the template's material be.
            .Property(
                "_gray", [](const T& g) { return g.Gray(); },
                [](T& g, bool value) {
                    // Unlike most underscored entries this one goes through the setter, because
                    // there is work to do besides storing the flag. The public Gray property below
                    // passes both values on, so a script can still turn gray off.
                    if (value) g.SetGray(true);
                })
            .Serialized()
            .Hidden()
            .Property("Width", &T::Width, &T::SetWidth)
            .Property("Height", &T::Height, &T::SetHeight)
            .Property("Size", &T::Size, &T::SetSize)
            .Property("Alpha", &T::Alpha, &T::SetAlpha)
            .Property("Gray", &T::Gray, [](T& g, bool value) { g.SetGray(value); })
            .Method("IsRaycastLocationValid",
                    [](const T& g, const engine::Vector2& screenPoint, Ref<engine::Camera> eventCamera) {
                        // The camera arrives as a Ref handle and the class takes a raw pointer,
                        // hence the lambda in place of a plain member pointer.
                        return g.IsRaycastLocationValid(screenPoint, eventCamera.Get());
                    })
            .Method("GetModifiedMaterial", [](T& g, Ref<engine::Material> baseMaterial) {
                // Unwraps the material on the way in and wraps the result on the way out, so
                // scripts handle Ref values on both sides.
                return Ref<engine::Material>(g.GetModifiedMaterial(baseMaterial.Get()));
            });
    }

    // Runs all the registrations. CAtlas comes first, ahead of the sprite that refers to it, and
    // RegisterSprite runs well before RegisterBaseRender, whose class names CSprite as its base.
    // Keep a class after its base when adding to this list.
    static void Register(reflect::Registry& r) {
        // _release and IsRelease concern the same setting by two routes: the stored entry assigns
        // the member, the public one calls SetIsRelease. mainTexture and spriteList are Fields, so
        // assigning them does not call MarkAsChanged; that is registered as a method of its own.
        r.Class<CAtlas, engine::Component>("CAtlas")
            .Field("mainTexture", &CAtlas::mainTexture)
            .Field("spriteList", &CAtlas::spriteList)
            .Property(
                "_release", [](const CAtlas& a) { return a._release; }, [](CAtlas& a, bool v) { a._release = v; })
            .Serialized()
            .Hidden()
            .Property("IsRelease", &CAtlas::IsRelease, &CAtlas::SetIsRelease)
            .Method("GetSprite", [](const CAtlas& a,
                                    const std::string& theName) { return Ref<engine::Sprite>(a.GetSprite(theName)); })
            .Method("AddSprite", [](CAtlas& a, Ref<engine::Sprite> sprite) { a.AddSprite(sprite.Get()); })
            .Method("MarkAsChanged", &CAtlas::MarkAsChanged);

        // The three graphics are registered together, and each of them passes its builder through
        // Graphic.
        RegisterSprite(r);
        RegisterTexture(r);
        RegisterLabel(r);

        // The frame rate, name prefix and loop flag each have a stored entry that assigns the
        // member and a public property that calls the setter. IsPlaying has the public form alone,
        // so whether an animation is playing is not part of what a template stores.
        r.Class<CSpriteAnimation, engine::Component>("CSpriteAnimation")
            .Property(
                "_mFps", [](const CSpriteAnimation& a) { return a._mFps; },
                [](CSpriteAnimation& a, int32_t v) { a._mFps = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_mPrefix", [](const CSpriteAnimation& a) { return a._mPrefix; },
                [](CSpriteAnimation& a, const std::string& v) { a._mPrefix = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_mLoop", [](const CSpriteAnimation& a) { return a._mLoop; },
                [](CSpriteAnimation& a, bool v) { a._mLoop = v; })
            .Serialized()
            .Hidden()
            .Property("FramesPerSecond", &CSpriteAnimation::FramesPerSecond, &CSpriteAnimation::SetFramesPerSecond)
            .Property("NamePrefix", &CSpriteAnimation::NamePrefix,
                      [](CSpriteAnimation& a, const std::string& v) { a.SetNamePrefix(v); })
            .Property("Loop", &CSpriteAnimation::Loop, &CSpriteAnimation::SetLoop)
            .Property("IsPlaying", &CSpriteAnimation::IsPlaying, &CSpriteAnimation::SetIsPlaying);

        // The effect and the button are separate classes with no base link between them here; the
        // button carries a flag of its own for the effect, _openButtonEffect.
        RegisterButtonEffect(r);
        RegisterButton(r);
        RegisterBaseRender(r);
    }

    // Registers the atlas sprite in two steps: first what is its own and stored, then what it
    // shares with the other graphics, followed by its script interface.
    static void RegisterSprite(reflect::Registry& r) {
        // The builder is given a name because Graphic takes it by reference. The chain below
        // changes the builder in place, and its result can be dropped.
        auto b = r.Class<CSprite, engine::Image>("CSprite");
        // Atlas, path and sprite name are stored as three separate values and assigned directly. A
        // clone can therefore receive them one at a time without SetPath, SetAtlas or
        // SetSpriteName running on a half-filled sprite.
        b.Field("autoSnap", &CSprite::autoSnap)
            .Field("showWhiteSource", &CSprite::showWhiteSource)
            .Property(
                "_atlas", [](const CSprite& s) { return s._atlas; }, [](CSprite& s, Ref<CAtlas> v) { s._atlas = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_path", [](const CSprite& s) { return s._path; },
                [](CSprite& s, const std::string& v) { s._path = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_spriteName", [](const CSprite& s) { return s._spriteName; },
                [](CSprite& s, const std::string& v) { s._spriteName = v; })
            .Serialized()
            .Hidden();
        // Called after the stored entries above, so a clone sets atlas, path and sprite name
        // before _gray. Moving this call up would change that order. The public Path, Atlas and
        // SpriteName go through their setters, unlike their underscored counterparts.
        Graphic(b)
            .Property("Path", &CSprite::Path, [](CSprite& s, const std::string& v) { s.SetPath(v); })
            .Property(
                "Atlas", [](const CSprite& s) { return Ref<CAtlas>(s.Atlas()); },
                [](CSprite& s, Ref<CAtlas> v) { s.SetAtlas(v.Get()); })
            .Property("SpriteName", &CSprite::SpriteName, [](CSprite& s, const std::string& v) { s.SetSpriteName(v); })
            .Method("SetAtlasAndSprite", &CSprite::SetAtlasAndSprite)
            .Method("AddNativeSize", &CSprite::AddNativeSize)
            .Method("RemoveNativeSize", &CSprite::RemoveNativeSize)
            .Method("CheckAtlasSprite", &CSprite::CheckAtlasSprite)
            .Method("RefreshSprite", &CSprite::RefreshSprite);
    }

    // Registers the texture graphic, which has a path but no atlas or sprite name.
    static void RegisterTexture(reflect::Registry& r) {
        auto b = r.Class<CTexture, engine::RawImage>("CTexture");
        // autoSnap and showWhiteSource are plain Fields as on CSprite, and are serialized without
        // a mark.
        b.Field("autoSnap", &CTexture::autoSnap)
            .Field("showWhiteSource", &CTexture::showWhiteSource)
            // Written as it stands: enabling the texture loads it.
            .Property(
                "_path", [](const CTexture& t) { return t._path; },
                [](CTexture& t, const std::string& v) { t._path = v; })
            .Serialized()
            .Hidden();
        // Path goes through SetPath, whereas _path above assigns the member. As with the sprite,
        // the shared entries follow the stored path, so a clone has its path before _gray is
        // applied.
        Graphic(b)
            .Property("Path", &CTexture::Path, [](CTexture& t, const std::string& v) { t.SetPath(v); })
            .Method("SetLoadCompleteBack", &CTexture::SetLoadCompleteBack);
    }

    // Registers the text graphic. Its one stored setting of its own is isChangeSpaceLine;
    // raycastConsiderAlpha and _gray come from Graphic, and the text itself belongs to the
    // engine's Text base.
    static void RegisterLabel(reflect::Registry& r) {
        auto b = r.Class<CLabel, engine::Text>("CLabel");
        b.Field("isChangeSpaceLine", &CLabel::isChangeSpaceLine);
        // AddSizeChange and RemoveSizeChange are registered as a pair, so a script that adds a
        // listener also has the means to take it away.
        Graphic(b)
            .Method("ValidSize", &CLabel::ValidSize)
            .Method("AddSizeChange", &CLabel::AddSizeChange)
            .Method("RemoveSizeChange", &CLabel::RemoveSizeChange);
    }

    // Registers the press effect's settings: time, scale and ease for pressing down, and the same
    // three for letting go. Both eases are properties because the enum has to be cast to and from
    // a number, and so they need the Serialized mark that the Fields around them do without.
    // Templates store that number, so renumbering engine::Ease would change the meaning of
    // existing data. A caller has to pass the number of an existing ease, as the cast does no
    // lookup.
    static void RegisterButtonEffect(reflect::Registry& r) {
        // Eases cross as their numbers.
        r.Class<CButtonEffect, engine::UIBehaviour>("CButtonEffect")
            .Field("orginScale", &CButtonEffect::orginScale)
            .Field("pressDownTime", &CButtonEffect::pressDownTime)
            .Field("pressDownScale", &CButtonEffect::pressDownScale)
            .Property(
                "pressDownEase", [](const CButtonEffect& e) { return static_cast<int32_t>(e.pressDownEase); },
                [](CButtonEffect& e, int32_t v) { e.pressDownEase = static_cast<engine::Ease>(v); })
            .Serialized()
            .Field("pressUpTime", &CButtonEffect::pressUpTime)
            .Field("pressUpScale", &CButtonEffect::pressUpScale)
            .Property(
                "pressUpEase", [](const CButtonEffect& e) { return static_cast<int32_t>(e.pressUpEase); },
                [](CButtonEffect& e, int32_t v) { e.pressUpEase = static_cast<engine::Ease>(v); })
            .Serialized();
    }

    // Registers the button: stored settings first, then the properties scripts use, then callbacks
    // and pointer events.
    static void RegisterButton(reflect::Registry& r) {
        // _openButtonEffect and _isEnabled assign their members, while OpenButtonEffect and
        // IsEnabled call the setters; use the public names where the button has to react to the
        // change. _sound has no public counterpart in this list. Each Add method has its Remove,
        // eight pairs in all, so a new callback kind should bring both. The OnPointer handlers are
        // registered as well, which lets a script call them directly with an event.
        r.Class<CButton, engine::Button>("CButton")
            .Field("label", &CButton::label)
            .Field("icon", &CButton::icon)
            .Field("redTip", &CButton::redTip)
            .Field("isCanSetGray", &CButton::isCanSetGray)
            .Field("clickTimeProtect", &CButton::clickTimeProtect)
            .Field("longClickThreshold", &CButton::longClickThreshold)
            .Field("disableTxtColor", &CButton::disableTxtColor)
            .Property(
                "_openButtonEffect", [](const CButton& b) { return b._openButtonEffect; },
                [](CButton& b, bool v) { b._openButtonEffect = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_isEnabled", [](const CButton& b) { return b._isEnabled; },
                [](CButton& b, bool v) { b._isEnabled = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_sound", [](const CButton& b) { return b._sound; },
                [](CButton& b, const std::string& v) { b._sound = v; })
            .Serialized()
            .Hidden()
            .Property("IsEnabled", &CButton::IsEnabled, &CButton::SetIsEnabled)
            .Property("OpenButtonEffect", &CButton::OpenButtonEffect, &CButton::SetOpenButtonEffect)
            .Property("Text", &CButton::Text, [](CButton& b, const std::string& v) { b.SetText(v); })
            .Property("Width", &CButton::Width, &CButton::SetWidth)
            .Property("Height", &CButton::Height, &CButton::SetHeight)
            .Property("Size", &CButton::Size, &CButton::SetSize)
            .Method("AddClick", &CButton::AddClick)
            .Method("RemoveClick", &CButton::RemoveClick)
            .Method("AddDoubleClick", &CButton::AddDoubleClick)
            .Method("RemoveDoubleClick", &CButton::RemoveDoubleClick)
            .Method("AddLongClick", &CButton::AddLongClick)
            .Method("RemoveLongClick", &CButton::RemoveLongClick)
            .Method("AddFirstLongClick", &CButton::AddFirstLongClick)
            .Method("RemoveFirstLongClick", &CButton::RemoveFirstLongClick)
            .Method("AddMouseDown", &CButton::AddMouseDown)
            .Method("RemoveMouseDown", &CButton::RemoveMouseDown)
            .Method("AddMouseUp", &CButton::AddMouseUp)
            .Method("RemoveMouseUp", &CButton::RemoveMouseUp)
            .Method("AddPointExitCallBack", &CButton::AddPointExitCallBack)
            .Method("RemovePointExitCallBack", &CButton::RemovePointExitCallBack)
            .Method("AddTimeProtectCallBack", &CButton::AddTimeProtectCallBack)
            .Method("RemoveTimeProtectCallBack", &CButton::RemoveTimeProtectCallBack)
            .Method("ShowRedTip", &CButton::ShowRedTip)
            .Method("ClearCD", &CButton::ClearCD)
            .Method("OnPointerDown", &CButton::OnPointerDown)
            .Method("OnPointerUp", &CButton::OnPointerUp)
            .Method("OnPointerClick", &CButton::OnPointerClick)
            .Method("OnPointerExit", &CButton::OnPointerExit);
    }

    // Registers the cell that item renders are attached to; BaseRender reaches it through its
    // Render property.
    static void RegisterBaseRender(reflect::Registry& r) {
        // With CSprite as its base, the cell has the sprite's and the shared graphic members
        // already, so Graphic is not called again. IsChange and Index are Fields that would be
        // serialized by default, and Serialized(false) keeps them out of templates and clones: a
        // cloned cell does not take over the index of the cell it was copied from. The DefultLabel
        // property takes text, while the SetDefultLabel method hands on the script value as it
        // came, so a script can pass something other than a string there.
        r.Class<CBaseRender, CSprite>("CBaseRender")
            .Field("selectHide", &CBaseRender::selectHide)
            .Field("sourceBg", &CBaseRender::sourceBg)
            .Field("selectBg", &CBaseRender::selectBg)
            .Field("defaultLabel", &CBaseRender::defaultLabel)
            .Field("longClickThreshold", &CBaseRender::longClickThreshold)
            .Property(
                "_sound", [](const CBaseRender& c) { return c._sound; },
                [](CBaseRender& c, const std::string& v) { c._sound = v; })
            .Serialized()
            .Hidden()
            .Field("IsChange", &CBaseRender::IsChange)
            .Serialized(false)
            .Field("Index", &CBaseRender::Index)
            .Serialized(false)
            .Property("Select", &CBaseRender::Select, &CBaseRender::SetSelect)
            .Property("DefultLabel", &CBaseRender::DefultLabel,
                      [](CBaseRender& c, const std::string& v) { c.SetDefultLabel(v); })
            .Method("SetDefultLabel", [](CBaseRender& c, const reflect::ScriptValue& data) { c.SetDefultLabel(data); })
            .Method("SetCurrentLogicClickIsValid", &CBaseRender::SetCurrentLogicClickIsValid)
            .Method("AddSelect", &CBaseRender::AddSelect)
            .Method("RemoveSelect", &CBaseRender::RemoveSelect)
            .Method("AddClick", &CBaseRender::AddClick)
            .Method("RemoveClick", &CBaseRender::RemoveClick)
            .Method("AddLogicClick", &CBaseRender::AddLogicClick)
            .Method("RemoveLogicClick", &CBaseRender::RemoveLogicClick)
            .Method("AddFirstLongClick", &CBaseRender::AddFirstLongClick)
            .Method("RemoveFirstLongClick", &CBaseRender::RemoveFirstLongClick)
            .Method("OnPointerDown", &CBaseRender::OnPointerDown)
            .Method("OnPointerUp", &CBaseRender::OnPointerUp)
            .Method("OnPointerClick", &CBaseRender::OnPointerClick);
    }
};

namespace Qy {

// The entry point for callers in Qy. It only forwards, since the struct that does the work stands
// outside the namespace.
void RegisterSpriteScriptTypes(reflect::Registry& registry) { SpriteScriptTypes::Register(registry); }

}  // namespace Qy
