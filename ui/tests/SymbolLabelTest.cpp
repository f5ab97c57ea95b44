/*
 * Checks the table that maps text to atlas sprites, the label that draws a row of them, and the
 * emoji table. The label walks its text, asks the font for a match at each position, and lays the
 * found sprites out with spacing and alignment, taking sprite components from a pool. The emoji
 * test stands apart, with its own harness, and follows how a lookup parses a value and caches the
 * result.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Texture2D.h"
#include "engine/ui/Sprite.h"
#include "ui/Core/CEmoji.h"
#include "ui/Core/CFont.h"
#include "ui/Core/CImageLabel.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::Vector2;

// A symbol table over an atlas made in code: "1" and "2" single symbols, "12" a pair listed after
// them, "x" with an empty key before it; a 200-wide label reads it.
class SymbolLabels : public uitest::UiWorld {
protected:
    SymbolLabels() {
        atlas = engine::GameObject::Create("icons")->AddComponent<CAtlas>();
        // The widths 10, 20 and 30 are what the row lengths and positions in the tests are worked
        // out from.
        for (const auto& [name, rect] : {std::pair<const char*, engine::Rect>{"one", {0, 0, 10, 20}},
                                         {"two", {10, 0, 20, 20}},
                                         {"pair", {30, 0, 30, 20}}}) {
            // The vector owns the sprites. It may move its shared_ptrs as it grows, but the
            // sprites stay where they are, so the pointers given to the atlas hold.
            sprites.push_back(engine::Sprite::Create(name, texture, rect));
            atlas->AddSprite(sprites.back().get());
        }
        font = engine::GameObject::Create("Font")->AddComponent<CFont>();
        font->atlas = atlas;
        // The order of these calls matters, since the table is searched in the order of its list.
        font->AddSymbol("1", "one");
        font->AddSymbol("2", "two");
        font->AddSymbol("12", "pair");
        font->AddSymbol("", "pair");
        label = uitest::MakeRect("Label", rootRect, {200, 40})->GetGameObject()->AddComponent<CImageLabel>();
        label->SetFont(font);
    }

    std::vector<std::string> Shown() const {
        std::vector<std::string> names;
        for (const auto& s : label->Sprites()) names.push_back(s->GetSprite() ? s->GetSprite()->Name() : "");
        return names;
    }
    // The values are the middles of the sprites: a first sprite 10 wide that starts at 0 gives 5.
    std::vector<float> Xs() const {
        std::vector<float> xs;
        for (const auto& s : label->Sprites()) xs.push_back(s->GetRectTransform()->AnchoredPosition().x);
        return xs;
    }

    // The initializer here runs before the constructor body, so the texture exists when the
    // sprites are cut from it.
    std::shared_ptr<engine::Texture2D> texture = engine::Texture2D::Create(64, 32);
    std::vector<std::shared_ptr<engine::Sprite>> sprites;
    CAtlas* atlas = nullptr;
    CFont* font = nullptr;
    CImageLabel* label = nullptr;
};

TEST_F(SymbolLabels, TheTableMatchesInListOrderAndEditsKnownKeysOnly) {
    EXPECT_EQ(font->MatchSymbol(u"12", 0, 2), "one") << "the first key in list order, not the longest";
    EXPECT_EQ(font->MatchSymbol(u"12", 1, 2), "two");
    EXPECT_EQ(font->MatchSymbol(u"12", 1, 1), std::nullopt) << "past the length";
    // The result is the key's place in the list, counted from 0.
    EXPECT_EQ(font->GetSymbol("12"), 2);
    font->AddSymbol("1", "other");
    EXPECT_EQ(font->valueList[0], "one") << "a known key is not added again";
    // Renaming a key that is not in the table adds nothing, as the key list checked below shows.
    font->RenameSymbol("nope", "z");
    font->ChangeSymbol("2", "pair");
    font->RemoveSymbol("1");
    EXPECT_EQ(font->keyList, (std::vector<std::string>{"2", "12", ""}));
    // With 1 gone, 2 does not match at position 0, so the search reaches 12 and gives the value
    // pair.
    EXPECT_EQ(font->MatchSymbol(u"12", 0, 2), "pair");
}

TEST_F(SymbolLabels, ARowDrawsOneSpritePerMatchingPositionWithItsSpace) {
    label->SetSpace(5);
    // Position 0 matches 1 before 12 is tried, so the pair is not drawn, and position 1 is then
    // looked up on its own.
    label->SetText("121");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two", "one"})) << "every position is tried";
    EXPECT_EQ(label->totalLength(), 10 + 5 + 20 + 5 + 10);
    // The sprites start at 0, 15 and 40, each start being the last one plus its width plus 5.
    // Adding half of the widths 10, 20 and 10 gives 5, 25 and 45.
    EXPECT_EQ(Xs(), (std::vector<float>{5, 25, 45}));
    EXPECT_EQ(label->Sprites()[0]->GetGameObject()->Name(), "Symbol");
    EXPECT_FALSE(label->Sprites()[0]->RaycastTarget());

    label->SetAlign(CImageLabel::AlignType::Center);
    // The row is 50 long in a label 200 wide, so it starts at 100 - 25 = 75, and the middles
    // follow at 80, 100 and 120.
    EXPECT_EQ(Xs(), (std::vector<float>{100 - 25 + 5, 100, 120}));
    label->SetText("2");
    label->SetAlign(CImageLabel::AlignType::Right);
    // One sprite 20 wide ends at the right edge, 200, so it starts at 180 and its middle is 190.
    EXPECT_EQ(Xs(), (std::vector<float>{200 - 20 + 10}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two"}));
}

TEST_F(SymbolLabels, ControlCharactersDrawNothingAndAnEmptyTextHidesEverySprite) {
    label->SetText("1\n2");
    EXPECT_EQ(Shown(), (std::vector<std::string>{"one", "two"}));
    // Plain pointers are kept to tell later whether the same components are used again.
    const CSprite* first = label->Sprites()[0].Get();
    const CSprite* second = label->Sprites()[1].Get();
    label->SetText("2\n1");
    ASSERT_EQ(label->Sprites().size(), 2u);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"two", "one"}));
    EXPECT_EQ(label->Sprites()[1].Get(), second) << "reused";

    label->SetText("");
    EXPECT_TRUE(label->Sprites().empty());
    EXPECT_EQ(label->totalLength(), 0);
    // The sprites have left the label's list but still exist, only disabled, so the old pointers
    // can be read.
    EXPECT_FALSE(first->Enabled());
    EXPECT_FALSE(second->Enabled());
    // Pooled last first, taken from the end: the first sprite comes back first.
    label->SetText("1");
    EXPECT_EQ(label->Sprites()[0].Get(), first);
    EXPECT_TRUE(first->Enabled());
}

TEST(EmojiTables, LookupsAreCachedAndEditsLeaveTheCacheBe) {
    engine::testing::Harness h;
    auto* table = engine::GameObject::Create("Emoji")->AddComponent<CEmoji>();
    // This lookup comes before the key is added, to show that a miss is not remembered.
    EXPECT_EQ(table->GetEmoji("&1;"), nullptr);
    table->AddEmoji("&1;", "smile_", 12);
    // A value is stored as the prefix, a # and the rate, and GetEmoji splits it again into prefix
    // and fps.
    EXPECT_EQ(table->valueList, (std::vector<std::string>{"smile_#12"}));
    const std::shared_ptr<Emoji> smile = table->GetEmoji("&1;");
    ASSERT_TRUE(smile) << "found after a miss";
    EXPECT_EQ(smile->prefix, "smile_");
    EXPECT_EQ(smile->fps, 12);
    table->ChangeEmoji("&1;", "grin_", 6);
    EXPECT_EQ(table->GetEmoji("&1;"), smile) << "the first record stays";

    // Both lists are filled by hand, in step, because a key and its value share an index. This
    // brings in values that AddEmoji would not write.
    table->keyList.push_back("&2;");
    table->valueList.push_back("no rate");
    table->keyList.push_back("&3;");
    table->valueList.push_back("wink_#fast");
    EXPECT_EQ(table->GetEmoji("&2;"), nullptr);
    // The part after the # must be a number; fast is not, so the lookup gives null and logs an
    // error with the key and the value.
    EXPECT_EQ(table->GetEmoji("&3;"), nullptr);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "the emoji &3; has the value \"wink_#fast\""));
    table->RemoveEmoji("&2;");
    EXPECT_EQ(table->keyList, (std::vector<std::string>{"&1;", "&3;"}));
}

}  // namespace
