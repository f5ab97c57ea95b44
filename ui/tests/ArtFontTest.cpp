#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Sprite.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CArtFont.h"
#include "ui/Core/CArtLabel.h"
#include "ui/tests/AtlasBundles.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using Json = nlohmann::ordered_json;

// The atlas "digits" over a 64 x 32 picture, made in code, and an art font over it.
class ArtFonts : public uitest::UiWorld {
protected:
    ArtFonts() {
        atlas = engine::GameObject::Create("digits")->AddComponent<CAtlas>();
        atlas->mainTexture = texture.get();
        const std::pair<const char*, engine::Rect> cuts[] = {
            {"d0", {0, 0, 10, 20}},  {"d1", {10, 0, 12, 16}}, {"d2", {22, 0, 8, 24}},   {"first", {30, 0, 6, 6}},
            {"last", {36, 0, 6, 6}}, {"mid", {42, 0, 6, 6}},  {"begin", {48, 0, 6, 6}}, {"end", {54, 0, 6, 6}},
            {"ns", {0, 20, 5, 5}},   {"ns2", {5, 20, 5, 5}},
        };
        for (const auto& [name, rect] : cuts) {
            sprites.push_back(engine::Sprite::Create(name, texture, rect));
            atlas->AddSprite(sprites.back().get());
        }
        font = engine::GameObject::Create("Font")->AddComponent<CArtFont>();
        font->Atlas = atlas;
        label = uitest::Child(rootRect->GetGameObject(), "Label")->AddComponent<CArtLabel>();
    }

    const engine::UIMesh& Mesh() {
        label->SetVerticesDirty();
        label->Rebuild();
        return label->GetMesh();
    }

    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(64, 32);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    CAtlas* atlas = nullptr;
    CArtFont* font = nullptr;
    CArtLabel* label = nullptr;
};

TEST_F(ArtFonts, GlyphsAreAddedFromTheAtlasAndLaidOutPerSpriteName) {
    font->Add(u'0', "nope");
    EXPECT_TRUE(Logged(engine::LogType::Error, "digits图集不存在 nope 图元"));
    EXPECT_FALSE(font->ContainCharacter(u'0'));

    font->Add(u'0', "d0");
    font->Add(u'o', "d0");
    font->Add(u'1', "d1");
    EXPECT_EQ(font->Characters(), (std::vector<char16_t>{u'0', u'1', u'o'}));
    EXPECT_EQ(font->GetItem(u'1', "")->Size, (Vector2{12, 16})) << "the sprite's rectangle";
    EXPECT_EQ(font->GetSprite(u'1'), sprites[1].get());
    EXPECT_EQ(font->GetSprite(u'x'), nullptr);
    EXPECT_EQ(font->GetSpriteName(u'x'), "");
    const CArtLabelLayoutData one = font->GetLayoutData(u'1', 0, u"1");
    EXPECT_EQ(one.SpriteSize, (Vector2{12, 16}));
    EXPECT_EQ(one.UV, (Vector4{10.0f / 64, 0, 22.0f / 64, 16.0f / 32}));
    EXPECT_EQ(font->CalcTexCoords(sprites[1].get()), one.UV);

    // Cached by sprite name: "0" and "o" share an entry; edits in place show after a refresh.
    font->GetLayoutData(u'0', 0, u"0");
    font->GetItem(u'0', "")->Size = {50, 50};
    font->GetItem(u'1', "")->Size = {99, 99};
    EXPECT_EQ(font->GetLayoutData(u'o', 0, u"o").Size, (Vector2{10, 20}));
    // Re-mapping "o" to d1 drops the entry of d1 alone.
    font->Add(u'o', "d1");
    EXPECT_EQ(font->GetLayoutData(u'1', 0, u"1").Size, (Vector2{99, 99}));
    EXPECT_EQ(font->GetLayoutData(u'0', 0, u"0").Size, (Vector2{10, 20}));
    font->Refresh();
    EXPECT_EQ(font->GetLayoutData(u'0', 0, u"0").Size, (Vector2{50, 50}));

    // An unknown character: logged, and a zero layout that is not kept.
    const CArtLabelLayoutData none = font->GetLayoutData(u'x', 0, u"x");
    EXPECT_EQ(none.Size, Vector2());
    EXPECT_EQ(none.SpriteSize, Vector2());
    EXPECT_TRUE(Logged(engine::LogType::Error, "Font#当前美术字体不支持的字符：x"));
    font->Add(u'x', "d2");
    EXPECT_EQ(font->GetLayoutData(u'x', 0, u"x").SpriteSize, (Vector2{8, 24}));

    font->Remove(u'1');
    EXPECT_FALSE(font->ContainCharacter(u'1'));
    font->Clear();
    EXPECT_TRUE(font->Characters().empty());
    EXPECT_FALSE(font->Atlas);
}

TEST_F(ArtFonts, AFontWithoutAnAtlasRaisesAndItsLabelDrawsWithoutATexture) {
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<CArtFont>();
    EXPECT_THROW(
        {
            try {
                bare->MainTexture();
            } catch (const MissingFieldError& e) {
                EXPECT_STREQ(e.what(), "Atlas字段没有关联图集实例");
                throw;
            }
        },
        MissingFieldError);
    h.Step();
    EXPECT_TRUE(Logged(engine::LogType::Error, "Exception in Start of Bare (CArtFont): Atlas字段没有关联图集实例"));
    label->SetFont(bare);
    EXPECT_EQ(label->MainTexture(), nullptr);
    EXPECT_TRUE(Logged(engine::LogType::Error, "Label: Atlas字段没有关联图集实例"));
    label->SetFont(font);
    EXPECT_EQ(label->MainTexture(), texture.get());
}

struct MagicCase {
    const char* what;
    std::u16string text;
    int32_t index;
    std::string sprite;
};

TEST_F(ArtFonts, AMagicFontPicksVariantsByPosition) {
    auto* magic = engine::GameObject::Create("Magic")->AddComponent<CMagicFont>();
    magic->Atlas = atlas;
    magic->MagicBeginNum = 2;
    magic->MagicEndNum = 2;
    magic->SpecialCharacters = "!";
    magic->Add(u'a', "d0");
    magic->AddMagic(u'a', "first", MagicFlag::First);
    magic->AddMagic(u'a', "begin", MagicFlag::Begin);
    magic->AddMagic(u'a', "mid", MagicFlag::Middle);
    magic->AddMagic(u'a', "end", MagicFlag::End);
    magic->AddMagic(u'a', "last", MagicFlag::Last);
    magic->Add(u'b', "d1");
    magic->AddMagic(u'b', "begin", MagicFlag::Begin);
    magic->AddMagic(u'b', "mid", MagicFlag::Middle);
    // A next-special variant that is no exact NextSpecial one.
    magic->AddMagic(
        u'b', "ns",
        static_cast<MagicFlag>(static_cast<int32_t>(MagicFlag::End) | static_cast<int32_t>(MagicFlag::NextSpecial)));
    const MagicCase cases[] = {
        {"First wins at 0", u"aaaaa", 0, "first"},
        {"Begin covers 1", u"aaaaa", 1, "begin"},
        {"Middle at 2", u"aaaaa", 2, "mid"},
        {"End before Middle at 3", u"aaaaa", 3, "end"},
        {"the first Last candidate outright at 4", u"aaaaa", 4, "last"},
        {"no First variant: Begin at 0", u"bbbbb", 0, "begin"},
        {"next special, no exact NextSpecial variant: the plain glyph", u"bb!bb", 1, "d1"},
        {"not before a special", u"bbbxb", 2, "mid"},
        {"a character with no variants", u"xb", 0, ""},
    };
    for (const MagicCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(magic->GetSpriteName(c.text[static_cast<size_t>(c.index)], c.index, c.text), c.sprite);
    }
    magic->AddMagic(u'b', "ns2", MagicFlag::NextSpecial);
    EXPECT_EQ(magic->GetSpriteName(u'b', 1, u"bb!bb"), "ns2") << "the exact NextSpecial variant";

    EXPECT_TRUE(magic->IsMagic(u'a'));
    EXPECT_TRUE(magic->IsSpecial(u'!'));
    EXPECT_EQ(magic->GetMagicItem(u'a', "mid")->Flag, MagicFlag::Middle);
    EXPECT_EQ(magic->GetMagicItem(u'a', "mid")->Size, (Vector2{6, 6}));
    EXPECT_EQ(magic->GetMagicsList().size(), 9u);
    magic->RemoveMagic(u'a', "mid");
    EXPECT_EQ(magic->GetMagicItem(u'a', "mid"), nullptr);
    EXPECT_EQ(magic->GetLayoutData(u'a', 2, u"aaaaa").SpriteSize, (Vector2{10, 20})) << "back to the plain glyph";
}

TEST_F(ArtFonts, ALabelDrawsOneQuadPerCharacterWithAStaggerThatDoesNotBuildUp) {
    EXPECT_EQ(label->CalcTextLayoutSize(), Vector2());
    EXPECT_TRUE(Mesh().vertices.empty()) << "no font, nothing drawn";
    EXPECT_EQ(label->MainTexture(), engine::Graphic::WhiteTexture());

    font->Add(u'0', "d0");
    font->Add(u'1', "d1");
    font->GetItem(u'1', "")->Offset = {1, 2};
    label->SetFont(font);
    label->SetGradient({2, 3});
    label->SetSpace(4);
    label->SetText("101");
    // (12 + 6) + (10 + 6) + (12 + 6) - 6 wide; heights 16, 20, 16 with a rise of 3 each.
    EXPECT_EQ(label->Size(), (Vector2{46, 23}));
    const engine::UIMesh& mesh = Mesh();
    ASSERT_EQ(mesh.vertices.size(), 12u);
    // Middle-centre in a 46 x 23 rect pivoted at its centre: the block starts at (-23, -11.5); the
    // pen moves 12 + 4 and 10 + 4, the stagger adds (2, 3) x i once.
    const Vector3 corners[] = {{-22, -9.5f, 0}, {-5, -8.5f, 0}, {12, -3.5f, 0}};
    const Vector2 sizes[] = {{12, 16}, {10, 20}, {12, 16}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Vector3 c = corners[i];
        const Vector2 s = sizes[i];
        EXPECT_EQ(mesh.vertices[4 * i].position, c);
        EXPECT_EQ(mesh.vertices[4 * i + 1].position, (Vector3{c.x, c.y + s.y, 0}));
        EXPECT_EQ(mesh.vertices[4 * i + 2].position, (Vector3{c.x + s.x, c.y + s.y, 0}));
        EXPECT_EQ(mesh.vertices[4 * i + 3].position, (Vector3{c.x + s.x, c.y, 0}));
    }
    const Vector4 uv = font->CalcTexCoords(sprites[1].get());
    EXPECT_EQ(mesh.vertices[1].uv0, (Vector4{uv.x, uv.w, 0, 0})) << "upper left";
    EXPECT_EQ(mesh.vertices[3].uv0, (Vector4{uv.z, uv.y, 0, 0})) << "lower right";
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 2, 1, 2, 3, 0, 4, 6, 5, 6, 7, 4, 8, 10, 9, 10, 11, 8}));

    // Upper-left alignment is only stored; the next rebuild uses it.
    const int32_t marks = label->DirtyCounters().verticesDirty;
    label->SetAlign(engine::TextAnchor::UpperLeft);
    EXPECT_EQ(label->DirtyCounters().verticesDirty, marks);
    label->SetSpace(4.005f);
    EXPECT_EQ(label->DirtyCounters().verticesDirty, marks) << "under 0.01";
}

TEST_F(ArtFonts, ANewTextResizesWhateverAutoResizeSaysTheSameTextNever) {
    font->Add(u'0', "d0");
    label->SetFont(font);
    label->SetAutoResize(false);
    label->SetText("00");
    EXPECT_EQ(label->Size(), (Vector2{20, 20}));
    label->SetSize({200, 50});
    label->SetText("00");
    EXPECT_EQ(label->Size(), (Vector2{200, 50})) << "the same text";
    label->SetText("0");
    EXPECT_EQ(label->Size(), (Vector2{10, 20}));
    label->SetSize({200, 50});
    label->SetAutoResize(true);
    EXPECT_EQ(label->Size(), (Vector2{10, 20})) << "turned on";
    label->SetSpace(4);
    label->SetGradient({2, 3});
    label->SetText("");
    EXPECT_EQ(label->Size(), (Vector2{-6, -3})) << "an empty text measures minus one step";
}

// A font and a label in a template, read through the real loader: the font's item list becomes its
// map in the prototype and again in each instance.
class ArtFontTemplates : public uitest::UiLoaderWorld {
protected:
    void SetUp() override {
        UiLoaderWorld::SetUp();
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
    }
};

TEST_F(ArtFontTemplates, AFontsItemsSurviveTheTemplateAndTheClone) {
    const Json font = {
        {"type", "CArtFont"},
        {"fields",
         {{"Atlas", {{"object", ""}}},
          {"_artFontItemList",
           Json::array({{{"Character", 48}, {"SpriteName", "d0"}, {"Size", {10, 20}}},
                        {{"Character", 49}, {"SpriteName", "d1"}, {"Offset", {1, 2}}, {"Size", {12, 16}}}})}}}};
    engine::testing::BundleFixture bundle =
        uitest::AtlasBundle("ui/fonts/templates/digits.ab", "digits", {{"d0", {0, 0, 10, 20}}, {"d1", {10, 0, 12, 16}}},
                            Json::array({font}));
    Write(bundle);
    std::shared_ptr<ItemVo> item;
    VeskUIAgent::LoadUITemplate("UI/fonts/Templates/digits", [&item](const std::shared_ptr<ItemVo>& vo) { item = vo; });
    RunUntilIdle();
    ASSERT_TRUE(item);
    auto* prototype = dynamic_cast<engine::GameObject*>(item->getObject())->GetComponent<CArtFont>();
    ASSERT_TRUE(prototype);
    EXPECT_EQ(prototype->Characters(), (std::vector<char16_t>{u'0', u'1'}));
    engine::GameObject* instance = item->getInstance();
    auto* copy = instance->GetComponent<CArtFont>();
    ASSERT_TRUE(copy && copy != prototype);
    EXPECT_EQ(copy->Characters(), (std::vector<char16_t>{u'0', u'1'}));
    EXPECT_EQ(copy->GetItem(u'1', "")->Offset, (Vector2{1, 2}));
    EXPECT_EQ(copy->Atlas.Get(), instance->GetComponent<CAtlas>());
    EXPECT_EQ(copy->GetLayoutData(u'1', 0, u"1").SpriteSize, (Vector2{12, 16}));
    item->onRelease();
    item->onRelease();
}

}  // namespace
