#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SerializationCallback.h"
#include "engine/ui/Sprite.h"
#include "ui/Core/CAtlas.h"

struct FontScriptTypes;

// A member a component cannot work without was left unset in its template.
class MissingFieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One glyph of an art font: the sprite drawn for a character, where its quad sits relative to the
// pen (`Offset`) and how far it moves the pen and how tall its line is (`Size`).
struct ArtFontItem {
    virtual ~ArtFontItem() = default;

    char16_t Character = 0;
    std::string SpriteName;
    engine::Vector2 Offset;
    engine::Vector2 Size;
};

// Where in a string a magic glyph variant applies; bits.
enum class MagicFlag : int32_t { None = 0, Middle = 1, End = 2, Begin = 4, Last = 8, First = 16, NextSpecial = 32 };

inline bool HasAllBits(MagicFlag flag, MagicFlag bits) {
    return (static_cast<int32_t>(flag) & static_cast<int32_t>(bits)) == static_cast<int32_t>(bits);
}

struct MagicFontItem : ArtFontItem {
    MagicFlag Flag = MagicFlag::None;
};

// The cached layout of one sprite: its rectangle's size in texels, the item's advance and offset,
// and its texture coordinates (left, bottom, right, top).
struct CArtLabelLayoutData {
    engine::Vector2 SpriteSize;
    engine::Vector2 Size;
    engine::Vector2 Offset;
    engine::Vector4 UV;
};

// A bitmap font whose glyphs are sprites of one atlas. Layouts are cached by sprite name, so
// characters that share a sprite share an entry; editing an item in place needs a Refresh.
class CArtFont : public engine::Component, public engine::ISerializationCallbackReceiver {
public:
    static constexpr const char* MISSING_ATLAS = "Atlas字段没有关联图集实例";

    CArtFont();

    engine::Ref<CAtlas> Atlas;

    virtual void Refresh();
    // Registers or replaces the glyph of a character; a sprite the atlas lacks is logged and changes nothing.
    virtual void Add(char16_t character, const std::string& spriteName);
    void Remove(char16_t character);
    engine::Sprite* GetSprite(char16_t character) const;
    // The base ignores the sprite name.
    virtual std::shared_ptr<ArtFontItem> GetItem(char16_t character, const std::string& spriteName) const;
    virtual std::string GetSpriteName(char16_t character, int32_t index, std::u16string_view text) const;
    virtual std::string GetSpriteName(char16_t character) const;
    virtual bool ContainCharacter(char16_t character) const;
    // An unknown character is logged and gets a zero layout, not cached.
    virtual CArtLabelLayoutData GetLayoutData(char16_t character, int32_t index, std::u16string_view text);
    virtual CArtLabelLayoutData GetLayoutData(char16_t character, const std::string& spriteName);
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    virtual void Clear();

    // The sprite's rectangle over the atlas texture's size: (left, bottom, right, top).
    engine::Vector4 CalcTexCoords(const engine::Sprite* sprite) const;
    std::vector<char16_t> Characters() const;
    // The atlas's texture; throws MissingFieldError without an atlas.
    engine::Texture2D* MainTexture() const;

    void Start() override;

protected:
    void CheckAtlas() const;

    std::unordered_map<char16_t, std::shared_ptr<ArtFontItem>> _characterSpriteMap;
    std::unordered_map<std::string, CArtLabelLayoutData> _spriteLayoutMap;
    // Only while a template or clone carries the items.
    std::vector<ArtFontItem> _artFontItemList;

private:
    friend struct FontScriptTypes;
};

// An art font whose glyph for a character may change with its place in the string: first, last,
// near the start (`MagicBeginNum` places), near the end (`MagicEndNum`), in the middle, or before
// one of `SpecialCharacters`.
class CMagicFont : public CArtFont {
public:
    CMagicFont();

    std::string SpecialCharacters;
    int32_t MagicBeginNum = 0;
    int32_t MagicEndNum = 0;

    // Appends a variant; duplicates are allowed.
    void AddMagic(char16_t character, const std::string& spriteName, MagicFlag flag);
    // The first variant of that sprite name.
    void RemoveMagic(char16_t character, const std::string& spriteName);
    std::shared_ptr<MagicFontItem> GetMagicItem(char16_t character, const std::string& spriteName) const;
    std::vector<std::shared_ptr<MagicFontItem>> GetMagicsList() const;
    bool IsMagic(char16_t character) const;
    bool IsSpecial(char16_t character) const;

    std::shared_ptr<ArtFontItem> GetItem(char16_t character, const std::string& spriteName) const override;
    std::string GetSpriteName(char16_t character, int32_t index, std::u16string_view text) const override;
    using CArtFont::GetSpriteName;
    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;
    void Clear() override;

private:
    friend struct FontScriptTypes;

    // Null when no variant applies.
    const MagicFontItem* ChooseMagic(char16_t character, int32_t index, std::u16string_view text) const;

    std::unordered_map<char16_t, std::vector<std::shared_ptr<MagicFontItem>>> _magicSpiritsMap;
    std::vector<MagicFontItem> _magicList;
    // SpecialCharacters in UTF-16, made again when the field changed.
    mutable std::string _specialSource;
    mutable std::u16string _special;
};
