/*
 * Maps characters to atlas sprites and computes the layout a label needs to draw them.
 * GetLayoutData first resolves a character and its place in the text to a sprite name, then looks
 * that name up in the layout cache, filling it from the glyph item and the atlas on a miss.
 * CMagicFont hooks into this path by overriding GetSpriteName and GetItem, so position-dependent
 * variants use the same cache. For serialization the maps are flattened into lists and rebuilt
 * from them afterwards.
 */
#include "ui/Core/CArtFont.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Utf16.h"

namespace {

std::string CharacterText(char16_t character) {
    std::string text;
    engine::utf16::AppendUtf8(text, character);
    return text;
}

}  // namespace

CArtFont::CArtFont() {
    _characterSpriteMap.reserve(16);
    _spriteLayoutMap.reserve(16);
}

// Drops only the cached layouts; the glyphs stay, and the next GetLayoutData computes each entry
// anew from item and atlas.
void CArtFont::Refresh() { _spriteLayoutMap.clear(); }

void CArtFont::Add(char16_t character, const std::string& spriteName) {
    if (const auto it = _characterSpriteMap.find(character);
        it != _characterSpriteMap.end() && it->second->SpriteName != spriteName) {
        _spriteLayoutMap.erase(spriteName);
    }
    CAtlas* atlas = Atlas.Get();
    // A missing atlas is treated like a missing sprite: logged, and the glyph map stays as it was.
    engine::Sprite* sprite = atlas ? atlas->GetSprite(spriteName) : nullptr;
    if (!sprite) {
        engine::Console::Error((atlas ? atlas->GetGameObject()->Name() : std::string()) + "图集不存在 " + spriteName +
                               " 图元");
        return;
    }
    // A fresh item replaces the old one, so an Offset set on the earlier glyph is not carried
    // over.
    auto item = std::make_shared<ArtFontItem>();
    item->Character = character;
    item->SpriteName = spriteName;
    // The advance and line height start out as the sprite's own size.
    item->Size = sprite->GetRect().size();
    _characterSpriteMap[character] = std::move(item);
}

void CArtFont::Remove(char16_t character) {
    const auto it = _characterSpriteMap.find(character);
    if (it == _characterSpriteMap.end()) return;
    // The layout goes first, as its key is read from the item erased next. Another character
    // sharing the sprite loses the cached entry too and gets it back at its next GetLayoutData.
    _spriteLayoutMap.erase(it->second->SpriteName);
    _characterSpriteMap.erase(it);
}

// Looks only at the plain glyph, without regard to position variants.
engine::Sprite* CArtFont::GetSprite(char16_t character) const {
    const auto it = _characterSpriteMap.find(character);
    if (it == _characterSpriteMap.end()) return nullptr;
    CAtlas* atlas = Atlas.Get();
    return atlas ? atlas->GetSprite(it->second->SpriteName) : nullptr;
}

std::shared_ptr<ArtFontItem> CArtFont::GetItem(char16_t character, const std::string&) const {
    const auto it = _characterSpriteMap.find(character);
    return it == _characterSpriteMap.end() ? nullptr : it->second;
}

// The plain font ignores the position; CMagicFont overrides this overload to choose by it.
std::string CArtFont::GetSpriteName(char16_t character, int32_t, std::u16string_view) const {
    return GetSpriteName(character);
}

std::string CArtFont::GetSpriteName(char16_t character) const {
    const auto it = _characterSpriteMap.find(character);
    return it == _characterSpriteMap.end() ? std::string() : it->second->SpriteName;
}

bool CArtFont::ContainCharacter(char16_t character) const { return _characterSpriteMap.count(character) != 0; }

CArtLabelLayoutData CArtFont::GetLayoutData(char16_t character, int32_t index, std::u16string_view text) {
    if (!ContainCharacter(character)) {
        engine::Console::Error(Name() + "#当前美术字体不支持的字符：" + CharacterText(character));
        return {};
    }
    return GetLayoutData(character, GetSpriteName(character, index, text));
}

// On a miss, the character asking first supplies the Size and Offset that the cache then returns
// for this sprite name, whichever character asks next.
CArtLabelLayoutData CArtFont::GetLayoutData(char16_t character, const std::string& spriteName) {
    if (const auto it = _spriteLayoutMap.find(spriteName); it != _spriteLayoutMap.end()) return it->second;
    CArtLabelLayoutData data;
    // GetItem is virtual: in a CMagicFont a variant with this sprite name supplies its own Size
    // and Offset.
    if (const std::shared_ptr<ArtFontItem> item = GetItem(character, spriteName)) {
        data.Size = item->Size;
        data.Offset = item->Offset;
    }
    CAtlas* atlas = Atlas.Get();
    if (const engine::Sprite* sprite = atlas ? atlas->GetSprite(spriteName) : nullptr) {
        data.SpriteSize = sprite->GetRect().size();
        data.UV = CalcTexCoords(sprite);
    }
    // Stored even when the atlas had no such sprite, so changing the atlas or its sprites calls
    // for a Refresh.
    _spriteLayoutMap.emplace(spriteName, data);
    return data;
}

void CArtFont::OnBeforeSerialize() {
    _artFontItemList.clear();
    for (const auto& [character, item] : _characterSpriteMap) _artFontItemList.push_back(*item);
    // A map's order is no order: the list reads the same for the same font.
    std::sort(_artFontItemList.begin(), _artFontItemList.end(),
              [](const ArtFontItem& a, const ArtFontItem& b) { return a.Character < b.Character; });
}

// Each glyph gets a new item, so pointers handed out earlier no longer refer to the font's glyphs.
// If the list names a character twice, the later entry wins.
void CArtFont::OnAfterDeserialize() {
    _characterSpriteMap.clear();
    for (const ArtFontItem& item : _artFontItemList) {
        _characterSpriteMap[item.Character] = std::make_shared<ArtFontItem>(item);
    }
    _artFontItemList.clear();
}

// Drops the atlas reference as well, so MainTexture throws until Atlas is set again.
void CArtFont::Clear() {
    Atlas = nullptr;
    _artFontItemList.clear();
    _characterSpriteMap.clear();
    _spriteLayoutMap.clear();
}

engine::Vector4 CArtFont::CalcTexCoords(const engine::Sprite* sprite) const {
    const CAtlas* atlas = Atlas.Get();
    const engine::Texture2D* texture = atlas ? atlas->mainTexture.Get() : nullptr;
    // The atlas texture takes precedence; the sprite's own is used only when the atlas has none.
    if (!texture && sprite) texture = sprite->GetTexture();
    // The size check also keeps the divisions below from dividing by zero.
    if (!sprite || !texture || texture->Width() <= 0 || texture->Height() <= 0) return {};
    const engine::Rect& r = sprite->GetRect();
    const auto width = static_cast<float>(texture->Width());
    const auto height = static_cast<float>(texture->Height());
    // For a 256 by 128 texture and a 32 by 32 rectangle at (64, 32) this gives (0.25, 0.25, 0.375,
    // 0.5).
    return {r.x / width, r.y / height, (r.x + r.width) / width, (r.y + r.height) / height};
}

std::vector<char16_t> CArtFont::Characters() const {
    std::vector<char16_t> out;
    out.reserve(_characterSpriteMap.size());
    for (const auto& [character, item] : _characterSpriteMap) out.push_back(character);
    // The map has no defined order; sorting by code unit makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

engine::Texture2D* CArtFont::MainTexture() const {
    // Must precede the dereference below. The texture itself may still be null.
    CheckAtlas();
    return Atlas->mainTexture.Get();
}

// Makes a font without an atlas fail at start rather than at its first MainTexture call.
void CArtFont::Start() { CheckAtlas(); }

void CArtFont::CheckAtlas() const {
    if (!Atlas) throw MissingFieldError(MISSING_ATLAS);
}

// ---- CMagicFont

CMagicFont::CMagicFont() { _magicList.reserve(4); }

void CMagicFont::AddMagic(char16_t character, const std::string& spriteName, MagicFlag flag) {
    std::vector<std::shared_ptr<MagicFontItem>>& variants = _magicSpiritsMap[character];
    auto item = std::make_shared<MagicFontItem>();
    item->Character = character;
    item->SpriteName = spriteName;
    item->Flag = flag;
    CAtlas* atlas = Atlas.Get();
    // Unlike Add, a sprite the atlas lacks is no error here: the variant is kept, without a size
    // taken from it.
    if (const engine::Sprite* sprite = atlas ? atlas->GetSprite(spriteName) : nullptr) {
        item->Size = sprite->GetRect().size();
    }
    variants.push_back(std::move(item));
}

void CMagicFont::RemoveMagic(char16_t character, const std::string& spriteName) {
    const auto it = _magicSpiritsMap.find(character);
    if (it == _magicSpiritsMap.end()) return;
    auto& variants = it->second;
    const auto found = std::find_if(variants.begin(), variants.end(), [&](const std::shared_ptr<MagicFontItem>& v) {
        return v->SpriteName == spriteName;
    });
    if (found != variants.end()) variants.erase(found);
}

// Of several variants with the same sprite name, the one added first is returned.
std::shared_ptr<MagicFontItem> CMagicFont::GetMagicItem(char16_t character, const std::string& spriteName) const {
    const auto it = _magicSpiritsMap.find(character);
    if (it == _magicSpiritsMap.end()) return nullptr;
    for (const std::shared_ptr<MagicFontItem>& v : it->second) {
        if (v->SpriteName == spriteName) return v;
    }
    return nullptr;
}

// Characters come in ascending order, but the variants of one character keep the order they were
// added in. That order matters: ChooseMagic returns the first match, and OnAfterDeserialize
// rebuilds the variants from this sequence.
std::vector<std::shared_ptr<MagicFontItem>> CMagicFont::GetMagicsList() const {
    std::vector<char16_t> characters;
    for (const auto& [character, variants] : _magicSpiritsMap) characters.push_back(character);
    std::sort(characters.begin(), characters.end());
    std::vector<std::shared_ptr<MagicFontItem>> out;
    for (char16_t character : characters) {
        const auto& variants = _magicSpiritsMap.at(character);
        out.insert(out.end(), variants.begin(), variants.end());
    }
    return out;
}

bool CMagicFont::IsMagic(char16_t character) const { return _magicSpiritsMap.count(character) != 0; }

bool CMagicFont::IsSpecial(char16_t character) const {
    // The conversion is repeated only when the field differs from the text it was last made from,
    // so asking for each character of a string stays cheap.
    if (_specialSource != SpecialCharacters) {
        _specialSource = SpecialCharacters;
        _special = engine::utf16::FromUtf8(SpecialCharacters);
    }
    return _special.find(character) != std::u16string::npos;
}

// Variants come first, so that a name chosen by GetSpriteName leads back to the variant's own
// metrics; the plain glyph is the fallback.
std::shared_ptr<ArtFontItem> CMagicFont::GetItem(char16_t character, const std::string& spriteName) const {
    if (std::shared_ptr<MagicFontItem> magic = GetMagicItem(character, spriteName)) return magic;
    return CArtFont::GetItem(character, spriteName);
}

std::string CMagicFont::GetSpriteName(char16_t character, int32_t index, std::u16string_view text) const {
    const MagicFontItem* chosen = ChooseMagic(character, index, text);
    // With no fitting variant, or one without a sprite name, the character's plain glyph is used.
    if (chosen && !chosen->SpriteName.empty()) return chosen->SpriteName;
    return GetSpriteName(character);
}

// Picks in two stages: the first position rule that covers the index and has variants supplies the
// candidates, then the following character decides between them. A variant flagged None is never
// chosen, as it satisfies no rule.
const MagicFontItem* CMagicFont::ChooseMagic(char16_t character, int32_t index, std::u16string_view text) const {
    const auto it = _magicSpiritsMap.find(character);
    if (it == _magicSpiritsMap.end()) return nullptr;
    const auto& variants = it->second;
    const auto n = static_cast<int32_t>(text.size());
    const int32_t last = n - 1;
    const bool anyNextSpecial = std::any_of(variants.begin(), variants.end(),
                                            [](const auto& v) { return HasAllBits(v->Flag, MagicFlag::NextSpecial); });
    // True only if some variant carries NextSpecial. Otherwise a special neighbour would rule out
    // the ordinary candidates in the comparison below.
    const bool nextSpecial =
        index < last && index + 1 >= 0 && IsSpecial(text[static_cast<size_t>(index + 1)]) && anyNextSpecial;

    struct Rule {
        MagicFlag flag;
        int32_t first, last;
    };
    // Ordered from most to least specific, with inclusive ranges that may overlap. With 5
    // characters and both counts 2, Begin covers 0 to 1, End 3 to 4 and Middle 1 to 3, so index 1
    // takes a Begin variant if there is one and a Middle variant otherwise.
    const Rule rules[] = {
        {MagicFlag::First, 0, 0},
        {MagicFlag::Last, last, last},
        {MagicFlag::Begin, 0, MagicBeginNum - 1},
        {MagicFlag::End, n - MagicEndNum, last},
        {MagicFlag::Middle, MagicBeginNum - 1, n - MagicEndNum},
    };
    std::vector<const MagicFontItem*> candidates;
    for (const Rule& rule : rules) {
        if (!candidates.empty()) break;
        if (index < rule.first || index > rule.last) continue;
        for (const auto& v : variants) {
            if (HasAllBits(v->Flag, rule.flag)) candidates.push_back(v.get());
        }
    }
    for (const MagicFontItem* c : candidates) {
        // Nothing follows the last character, so its first candidate wins whatever its NextSpecial
        // bit says.
        if (index == last) return c;
        // Before a special character, a variant flagged 36 (Begin and NextSpecial) is taken over
        // one flagged 4 (Begin); before any other character it is the reverse.
        if (HasAllBits(c->Flag, MagicFlag::NextSpecial) == nextSpecial) return c;
    }
    if (!nextSpecial) return nullptr;
    for (const auto& v : variants) {
        // An exact comparison: only a variant without position bits serves as the fallback for any
        // place, so one flagged 36 does not match here.
        if (v->Flag == MagicFlag::NextSpecial) return v.get();
    }
    return nullptr;
}

void CMagicFont::OnBeforeSerialize() {
    CArtFont::OnBeforeSerialize();
    _magicList.clear();
    for (const std::shared_ptr<MagicFontItem>& v : GetMagicsList()) _magicList.push_back(*v);
}

void CMagicFont::OnAfterDeserialize() {
    CArtFont::OnAfterDeserialize();
    _magicSpiritsMap.clear();
    for (const MagicFontItem& item : _magicList) {
        // Appending in list order restores the order of each character's variants.
        _magicSpiritsMap[item.Character].push_back(std::make_shared<MagicFontItem>(item));
    }
}

// SpecialCharacters and the two place counts are settings and survive.
void CMagicFont::Clear() {
    CArtFont::Clear();
    _magicSpiritsMap.clear();
}
