/*
 * Publishes the text types to the reflection registry: regular expressions, sprite fonts and their
 * labels, symbol tables, the HTML helpers and the rich label. One static method per group adds its
 * types, and Register runs the groups in turn. Stored values of the labels and sprite fonts appear
 * as hidden, serialized properties with an underscore, which touch the members directly; the
 * capitalised properties go through the accessors. Lambdas convert where C++ and scripts differ,
 * from UTF-8 to UTF-16 and from raw pointers to Ref.
 */
#include "ui/Core/FontScriptTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Regex.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Utf16.h"
#include "ui/Core/CArtFont.h"
#include "ui/Core/CArtLabel.h"
#include "ui/Core/CEmoji.h"
#include "ui/Core/CFont.h"
#include "ui/Core/CImageLabel.h"
#include "ui/Core/CRichLabel.h"
#include "ui/Core/CRichTextLink.h"
#include "ui/Core/HtmlUtil.h"

namespace reflect = engine::reflect;
using engine::Ref;

// Members a template or a clone sets are Serialized; scripts see the properties. Characters cross
// as their UTF-16 codes, texts as UTF-8.
struct FontScriptTypes {
    // Used where a font takes text beside a char16_t, and for the label's _text16. Lengths differ
    // between the two forms: "é" is two bytes in UTF-8 and one unit here, while a character above
    // U+FFFF takes two units.
    static std::u16string U16(const std::string& text) { return engine::utf16::FromUtf8(text); }

    // The Regex types go in ahead of HtmlUtil, whose properties return them, and CArtFont ahead of
    // CArtLabel, whose Font property refers to it. Within the groups, too, a base registered here
    // comes before the types derived from it.
    static void Register(reflect::Registry& r) {
        RegisterRegex(r);
        RegisterArtFont(r);
        RegisterArtLabel(r);
        RegisterSymbols(r);
        RegisterHtml(r);
        RegisterRichLabel(r);
    }

    static void RegisterRegex(reflect::Registry& r) {
        r.Class<engine::RegexGroup>("engine.RegexGroup")
            .Field("Success", &engine::RegexGroup::Success)
            .Field("Value", &engine::RegexGroup::Value)
            .Field("Index", &engine::RegexGroup::Index)
            .Field("Length", &engine::RegexGroup::Length);
        r.Class<engine::RegexMatch>("engine.RegexMatch")
            .Property("Success", &engine::RegexMatch::Success)
            .Property("Value", [](const engine::RegexMatch& m) { return m.Value(); })
            .Property("Index", &engine::RegexMatch::Index)
            .Property("Length", &engine::RegexMatch::Length)
            // Keyed from 0, the whole match, as the patterns number their groups.
            .Property("Groups",
                      [](const engine::RegexMatch& m) {
                          // Each read of Groups builds a new map and copies the groups into it, so
                          // a script that needs several groups does better to read the property
                          // once and keep the result. Matching (a)(b) against "ab" gives key 0
                          // with "ab", key 1 with "a" and key 2 with "b".
                          std::map<int32_t, engine::RegexGroup> groups;
                          for (size_t i = 0; i < m.Groups().size(); ++i) {
                              groups.emplace(static_cast<int32_t>(i), m.Groups()[i]);
                          }
                          return groups;
                      })
            .Method("NextMatch", &engine::RegexMatch::NextMatch);
        // Scripts can take ready-made Regex objects from HtmlUtil, such as allReg. The lambdas
        // settle which form of a call is offered: IsMatch with the input alone, and Replace with
        // the replacement given as text.
        r.Class<engine::Regex>("engine.Regex")
            .Abstract()
            .Method("IsMatch", [](const engine::Regex& re, const std::string& input) { return re.IsMatch(input); })
            .Method("Match", &engine::Regex::Match)
            .Method("Matches", &engine::Regex::Matches)
            .Method("Replace", [](const engine::Regex& re, const std::string& input,
                                  const std::string& replacement) { return re.Replace(input, replacement); })
            .Property("Pattern", [](const engine::Regex& re) { return re.Pattern(); });
    }

    static void RegisterArtFont(reflect::Registry& r) {
        r.Class<ArtFontItem>("ArtFontItem")
            .Field("Character", &ArtFontItem::Character)
            .Field("SpriteName", &ArtFontItem::SpriteName)
            .Field("Offset", &ArtFontItem::Offset)
            .Field("Size", &ArtFontItem::Size);
        r.Enum<MagicFlag>("MagicFlag")
            .Value("None", MagicFlag::None)
            .Value("Middle", MagicFlag::Middle)
            .Value("End", MagicFlag::End)
            .Value("Begin", MagicFlag::Begin)
            .Value("Last", MagicFlag::Last)
            .Value("First", MagicFlag::First)
            .Value("NextSpecial", MagicFlag::NextSpecial);
        // Character, SpriteName, Offset and Size come from the base registered above, so Flag
        // alone is added.
        r.Class<MagicFontItem, ArtFontItem>("MagicFontItem").Field("Flag", &MagicFontItem::Flag);
        r.Class<CArtLabelLayoutData>("CArtLabelLayoutData")
            .Field("SpriteSize", &CArtLabelLayoutData::SpriteSize)
            .Field("Size", &CArtLabelLayoutData::Size)
            .Field("Offset", &CArtLabelLayoutData::Offset)
            .Field("UV", &CArtLabelLayoutData::UV);

        // The _artFontItemList getter returns a copy and the setter replaces the whole list and
        // does nothing else, so changing a list that was read has no effect on the font until it
        // is written back. GetSpriteName and GetLayoutData each have a short form and one with an
        // index and a text, which is converted to UTF-16 before the call.
        r.Class<CArtFont, engine::Component>("CArtFont")
            .Field("Atlas", &CArtFont::Atlas)
            .Property(
                "_artFontItemList", [](const CArtFont& f) { return f._artFontItemList; },
                [](CArtFont& f, const std::vector<ArtFontItem>& v) { f._artFontItemList = v; })
            .Serialized()
            .Hidden()
            .Method("Add", &CArtFont::Add)
            .Method("Remove", &CArtFont::Remove)
            .Method("GetSprite", [](const CArtFont& f, char16_t c) { return Ref<engine::Sprite>(f.GetSprite(c)); })
            .Method("GetItem", &CArtFont::GetItem)
            .Method("GetSpriteName", [](const CArtFont& f, char16_t c) { return f.GetSpriteName(c); })
            .Method("GetSpriteName", [](const CArtFont& f, char16_t c, int32_t index,
                                        const std::string& text) { return f.GetSpriteName(c, index, U16(text)); })
            .Method("ContainCharacter", &CArtFont::ContainCharacter)
            .Method("GetLayoutData", [](CArtFont& f, char16_t c,
                                        const std::string& spriteName) { return f.GetLayoutData(c, spriteName); })
            .Method("GetLayoutData", [](CArtFont& f, char16_t c, int32_t index,
                                        const std::string& text) { return f.GetLayoutData(c, index, U16(text)); })
            .Method("CalcTexCoords",
                    [](const CArtFont& f, Ref<engine::Sprite> sprite) { return f.CalcTexCoords(sprite.Get()); })
            .Method("Refresh", &CArtFont::Refresh)
            .Method("Clear", &CArtFont::Clear)
            .Property("Characters", &CArtFont::Characters)
            .Property("MainTexture", [](const CArtFont& f) { return Ref<engine::Texture2D>(f.MainTexture()); });

        // _magicList follows the rule of _artFontItemList: reading copies, and writing replaces
        // the whole list without running any other code of the font.
        r.Class<CMagicFont, CArtFont>("CMagicFont")
            .Field("SpecialCharacters", &CMagicFont::SpecialCharacters)
            .Field("MagicBeginNum", &CMagicFont::MagicBeginNum)
            .Field("MagicEndNum", &CMagicFont::MagicEndNum)
            .Property(
                "_magicList", [](const CMagicFont& f) { return f._magicList; },
                [](CMagicFont& f, const std::vector<MagicFontItem>& v) { f._magicList = v; })
            .Serialized()
            .Hidden()
            .Method("AddMagic", &CMagicFont::AddMagic)
            .Method("RemoveMagic", &CMagicFont::RemoveMagic)
            .Method("GetMagicItem", &CMagicFont::GetMagicItem)
            .Method("GetMagicsList", &CMagicFont::GetMagicsList)
            .Method("IsMagic", &CMagicFont::IsMagic)
            .Method("IsSpecial", &CMagicFont::IsSpecial);
    }

    static void RegisterArtLabel(reflect::Registry& r) {
        // Stored values come under two names. _space writes the member alone, while Space calls
        // SetSpace, and the same holds for the gradient, font, text and resize flag. Code that
        // wants the setter's own work has to use the capitalised name, because a write to the
        // underscored one never calls it.
        r.Class<CArtLabel, engine::MaskableGraphic>("CArtLabel")
            .Property(
                "_gradient", [](const CArtLabel& l) { return l._gradient; },
                [](CArtLabel& l, const engine::Vector2& v) { l._gradient = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_font", [](const CArtLabel& l) { return l._font; }, [](CArtLabel& l, Ref<CArtFont> v) { l._font = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_space", [](const CArtLabel& l) { return l._space; }, [](CArtLabel& l, float v) { l._space = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_textAnchor", [](const CArtLabel& l) { return l._textAnchor; },
                [](CArtLabel& l, engine::TextAnchor v) { l._textAnchor = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_text", [](const CArtLabel& l) { return l._text; },
                [](CArtLabel& l, const std::string& v) {
                    l._text = v;
                    // The label holds its text in two forms, and this write goes past SetText, so
                    // both are updated here. Without this line _text16 would keep the former text.
                    // Setting "né" stores three bytes in _text and two units in _text16.
                    l._text16 = U16(v);
                })
            .Serialized()
            .Hidden()
            .Property(
                "_autoResize", [](const CArtLabel& l) { return l._autoResize; },
                [](CArtLabel& l, bool v) { l._autoResize = v; })
            .Serialized()
            .Hidden()
            .Property(
                "Font", [](const CArtLabel& l) { return Ref<CArtFont>(l.Font()); },
                [](CArtLabel& l, Ref<CArtFont> v) { l.SetFont(v.Get()); })
            .Property("Gradient", &CArtLabel::Gradient, &CArtLabel::SetGradient)
            .Property(
                "Color", [](const CArtLabel& l) { return l.GetColor(); },
                [](CArtLabel& l, const engine::Color& c) { l.SetColor(c); })
            .Property("Align", &CArtLabel::Align, &CArtLabel::SetAlign)
            .Property("AutoResize", &CArtLabel::AutoResize, &CArtLabel::SetAutoResize)
            .Property("Text", &CArtLabel::Text, &CArtLabel::SetText)
            .Property("Space", &CArtLabel::Space, &CArtLabel::SetSpace)
            .Property("Width", &CArtLabel::Width, &CArtLabel::SetWidth)
            .Property("Height", &CArtLabel::Height, &CArtLabel::SetHeight)
            .Property("Size", &CArtLabel::Size, &CArtLabel::SetSize);
    }

    static void RegisterSymbols(reflect::Registry& r) {
        // Tables only: scripts read symbols through the label.
        r.Class<CFont, engine::Component>("CFont")
            .Field("atlas", &CFont::atlas)
            .Field("keyList", &CFont::keyList)
            .Field("valueList", &CFont::valueList)
            .ScriptVisible(false);
        r.Class<Emoji>("Emoji").Field("name", &Emoji::name).Field("prefix", &Emoji::prefix).Field("fps", &Emoji::fps);
        // CEmoji, unlike CFont, is not hidden from scripts. Writing keyList or valueList directly
        // runs no code of the component; MarkAsChanged is a separate call.
        r.Class<CEmoji, engine::Component>("CEmoji")
            .Field("atlas", &CEmoji::atlas)
            .Field("keyList", &CEmoji::keyList)
            .Field("valueList", &CEmoji::valueList)
            .Method("AddEmoji", &CEmoji::AddEmoji)
            .Method("RemoveEmoji", &CEmoji::RemoveEmoji)
            .Method("ChangeEmoji", &CEmoji::ChangeEmoji)
            .Method("GetEmoji", &CEmoji::GetEmoji)
            .Method("MarkAsChanged", &CEmoji::MarkAsChanged)
            .Method("OnDestroy", &CEmoji::OnDestroy);
        // The dot in the name mirrors the nested C++ enum. CRichLabel.AlignType is a different
        // enum: this one chooses between left and right, that one between bottom and top.
        r.Enum<CImageLabel::AlignType>("CImageLabel.AlignType")
            .Value("Left", CImageLabel::AlignType::Left)
            .Value("Center", CImageLabel::AlignType::Center)
            .Value("Right", CImageLabel::AlignType::Right);
        // As in CArtLabel, the underscored properties store their value without calling the
        // setters. Of the four, _text alone also raises _dataChanged; _font, _space and _align
        // leave the flag as it was.
        r.Class<CImageLabel, engine::Component>("CImageLabel")
            .Property(
                "_font", [](const CImageLabel& l) { return l._font; },
                [](CImageLabel& l, Ref<CFont> v) { l._font = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_space", [](const CImageLabel& l) { return l._space; }, [](CImageLabel& l, float v) { l._space = v; })
            .Serialized()
            .Hidden()
            .Property(
                "_align", [](const CImageLabel& l) { return l._align; },
                [](CImageLabel& l, CImageLabel::AlignType v) { l._align = v; })
            .Serialized()
            .Hidden()
            // A template's text draws on the first frame.
            .Property(
                "_text", [](const CImageLabel& l) { return l._text; },
                [](CImageLabel& l, const std::string& v) {
                    l._text = v;
                    // SetText is bypassed, so the flag has to be raised by hand; otherwise this
                    // write would leave it as it was.
                    l._dataChanged = true;
                })
            .Serialized()
            .Hidden()
            .Property(
                "Font", [](const CImageLabel& l) { return Ref<CFont>(l.Font()); },
                [](CImageLabel& l, Ref<CFont> v) { l.SetFont(v.Get()); })
            .Property("Space", &CImageLabel::Space, &CImageLabel::SetSpace)
            .Property("Align", &CImageLabel::Align, &CImageLabel::SetAlign)
            .Property("Text", &CImageLabel::Text, &CImageLabel::SetText)
            .Property("SelfTransform", [](CImageLabel& l) { return Ref<engine::RectTransform>(l.SelfTransform()); })
            .Property("totalLength", &CImageLabel::totalLength)
            .Method("RefreshLabel", &CImageLabel::RefreshLabel);
    }

    static void RegisterHtml(reflect::Registry& r) {
        using Re = std::shared_ptr<engine::Regex>;
        // Makes a getter for a string constant: text(HtmlUtil::IMG) returns a lambda that holds
        // the pointer and builds a new std::string at each read. The characters are not copied at
        // registration, so they have to stay valid as long as the getter is in use.
        const auto text = [](const char* value) { return [value] { return std::string(value); }; };
        // Img, Link and Emo are registered by address and again through lambdas with fewer
        // parameters. A function pointer carries no C++ default arguments, so each shorter form
        // needs its own lambda, where the compiler picks the call from the arguments given. The
        // expression getters return a shared_ptr, so whoever keeps the result shares ownership of
        // the Regex.
        r.Class<HtmlUtil>("HtmlUtil")
            .Abstract()
            .StaticProperty("IMG", text(HtmlUtil::IMG))
            .StaticProperty("A", text(HtmlUtil::A))
            .StaticProperty("EMO", text(HtmlUtil::EMO))
            .StaticProperty("EMO_INSTANCE", text(HtmlUtil::EMO_INSTANCE))
            .StaticProperty("SIZE_BRACKET", text(HtmlUtil::SIZE_BRACKET))
            .StaticProperty("COLOR_BRACKET", text(HtmlUtil::COLOR_BRACKET))
            .StaticProperty("BLANK", text(HtmlUtil::BLANK))
            .StaticProperty("EMPTY_CLICK", text(HtmlUtil::EMPTY_CLICK))
            .StaticProperty("DEFAULT_FONT_SIZE", [] { return HtmlUtil::DEFAULT_FONT_SIZE; })
            .StaticProperty("allReg", []() -> Re { return HtmlUtil::allReg(); })
            .StaticProperty("imgReg", []() -> Re { return HtmlUtil::imgReg(); })
            .StaticProperty("aReg", []() -> Re { return HtmlUtil::aReg(); })
            .StaticProperty("emoReg", []() -> Re { return HtmlUtil::emoReg(); })
            .StaticProperty("sizeBracketReg", []() -> Re { return HtmlUtil::sizeBracketReg(); })
            .StaticMethod("Color", &HtmlUtil::Color)
            // A size given as a number or as text.
            .StaticMethod("Size",
                          [](const std::string& str, const reflect::Value& size) {
                              // Text is tried first, and a null result means the value holds no
                              // string. A size of "24" therefore reaches the text overload
                              // unchanged, without being parsed here.
                              if (const std::string* written = size.TryGet<std::string>()) {
                                  return HtmlUtil::Size(str, *written);
                              }
                              // Other values are read as a 64-bit integer and narrowed, so the
                              // number 24 arrives as the int32_t 24; a size has to fit 32 bits to
                              // arrive unchanged.
                              return HtmlUtil::Size(str, static_cast<int32_t>(size.ToInt64()));
                          })
            .StaticMethod("Bold", &HtmlUtil::Bold)
            .StaticMethod("Italic", &HtmlUtil::Italic)
            .StaticMethod("Img", [](const std::string& path) { return HtmlUtil::Img(path); })
            .StaticMethod("Img", [](const std::string& path, float scale,
                                    int32_t size) { return HtmlUtil::Img(path, scale, size); })
            .StaticMethod("Img", &HtmlUtil::Img)
            .StaticMethod(
                "Link", [](const std::string& str, const std::string& linkStr) { return HtmlUtil::Link(str, linkStr); })
            .StaticMethod("Link", &HtmlUtil::Link)
            .StaticMethod("Emo", [](const std::string& name) { return HtmlUtil::Emo(name); })
            .StaticMethod("Emo", &HtmlUtil::Emo)
            .StaticMethod("ReplaceEmo", &HtmlUtil::ReplaceEmo)
            .StaticMethod("ReplaceSize", &HtmlUtil::ReplaceSize)
            .StaticMethod("ReplaceColor", &HtmlUtil::ReplaceColor)
            .StaticMethod("SetBroastColorTag", &HtmlUtil::SetBroastColorTag);
    }

    static void RegisterRichLabel(reflect::Registry& r) {
        // The C++ enum is RichAlignType, but its registered name is CRichLabel.AlignType, so a
        // change to it means searching for both names.
        r.Enum<RichAlignType>("CRichLabel.AlignType")
            .Value("Bottom", RichAlignType::Bottom)
            .Value("Center", RichAlignType::Center)
            .Value("Top", RichAlignType::Top);
        // Alignment is registered here only as the hidden _align, stored without a setter call,
        // whereas HtmlText goes through SetHtmlText. The three pointer handlers are ordinary
        // methods too, which lets a script pass an event on to the label.
        r.Class<CRichLabel, CLabel>("CRichLabel")
            .Property(
                "_align", [](const CRichLabel& l) { return l._align; },
                [](CRichLabel& l, RichAlignType v) { l._align = v; })
            .Serialized()
            .Hidden()
            .Property("HtmlText", &CRichLabel::HtmlText, &CRichLabel::SetHtmlText)
            .Method("AddLink", &CRichLabel::AddLink)
            .Method("RemoveLink", &CRichLabel::RemoveLink)
            .Method("AddImageClick", &CRichLabel::AddImageClick)
            .Method("RemoveImageClick", &CRichLabel::RemoveImageClick)
            .Method("OnPointerClick", &CRichLabel::OnPointerClick)
            .Method("OnPointerDown", &CRichLabel::OnPointerDown)
            .Method("OnPointerUp", &CRichLabel::OnPointerUp);
        // Text is a plain field, so writing it runs no code of the link.
        r.Class<CRichTextLink, engine::UIBehaviour>("CRichTextLink")
            .Field("Text", &CRichTextLink::Text)
            .Method("AddClickEvent", &CRichTextLink::AddClickEvent)
            .Method("OnPointerClick", &CRichTextLink::OnPointerClick);
    }
};

namespace Qy {

// The struct and the types it registers are at global scope; only this entry point sits in Qy,
// like the other Register functions.
void RegisterFontScriptTypes(reflect::Registry& registry) { FontScriptTypes::Register(registry); }

}  // namespace Qy
