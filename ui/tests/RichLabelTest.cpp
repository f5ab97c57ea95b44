#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CRichLabel.h"
#include "ui/Core/HtmlUtil.h"
#include "ui/tests/AtlasBundles.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using engine::Vector2;
using Json = nlohmann::ordered_json;

// A rich label of font size 24 on an overlay canvas, with the atlas "bag" (sprite "sword", 30 x 12)
// and the emoji table "UI/EMoji/Templates/CEmoji" ("&7;" plays "face7_" at 8 frames a second) as
// bundles behind the real loader; the agent's log hook writes down what it gets.
class RichLabels : public uitest::UiLoaderWorld {
protected:
    // The base goes first because the bundles are written into the world it prepares. Types and
    // bundles are in place before the label exists, so its first markup can already load.
    void SetUp() override {
        UiLoaderWorld::SetUp();
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        Write(uitest::AtlasBundle("bag", {{"sword", {0, 0, 30, 12}}}));
        // keyList and valueList pair up by position. The value "face7_#8" holds the frame name
        // prefix before the # and the frames per second after it.
        const Json table = Json::array(
            {{{"type", "CEmoji"},
              {"fields", {{"atlas", {{"object", ""}}}, {"keyList", {"&7;"}}, {"valueList", {"face7_#8"}}}}}});
        Write(uitest::AtlasBundle("ui/emoji/templates/cemoji.ab", "CEmoji",
                                  {{"face7_1", {0, 0, 20, 20}}, {"face7_2", {20, 0, 20, 20}}}, table));
        // The hook is static and captures this fixture, so it must not stay installed past the
        // test; TearDown removes it.
        VeskUIAgent::SetLogInfo([this](const std::string& message, bool) { agentLog.push_back(message); });
        engine::RectTransform* canvas = uitest::MakeRect("Canvas");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        // Clicks find the label through this raycaster; the link test depends on it.
        canvas->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        rect = uitest::MakeRect("Label", canvas, {400, 100});
        label = rect->GetGameObject()->AddComponent<CRichLabel>();
        label->SetFontSize(24);
    }
    void TearDown() override {
        // Cleared before the base tears down, so nothing logged during teardown reaches this
        // fixture's vector.
        VeskUIAgent::SetLogInfo(nullptr);
        UiLoaderWorld::TearDown();
    }

    // The label laid out and its symbols placed.
    void Layout() { engine::Canvas::ForceUpdateCanvases(); }
    // Takes a point in the label's local space, the space of the link rectangles, to the screen
    // position a click needs. The null camera is the one for an overlay canvas.
    Vector2 ScreenOf(const Vector2& local) const {
        return engine::RectTransformUtility::WorldToScreenPoint(
            nullptr, rect->TransformPoint(engine::Vector3(local.x, local.y, 0)));
    }

    // Both are owned by the scene, so they dangle once a test destroys the label's object.
    engine::RectTransform* rect = nullptr;
    CRichLabel* label = nullptr;
    std::vector<std::string> agentLog;
};

// One markup string with the text and symbols it must give. startIndex counts UTF-16 units in the
// displayed text, tags included.
struct MarkupCase {
    const char* what;
    std::string markup;
    std::string displayed;
    struct Symbol {
        HtmlType type;
        int32_t startIndex;
        std::string detail;  // image: "click" or "no click"; link: its content; emoji: its name
    };
    std::vector<Symbol> symbols;
};

TEST_F(RichLabels, MarkupBecomesTheDisplayedTextAndItsSymbols) {
    const std::string link = HtmlUtil::Link("Boss", "npc:7");
    // Forty nines are about 1e40, past the largest float of about 3.4e38, so the scale cannot be
    // represented.
    const std::string hugeScale = "<emo name=&7; scale=" + std::string(40, '9') + " size=24 />";
    // Worked indices: with a size tag, "ab" takes 2 units and "<size=30>" 9, so the image sits at
    // 11. Two Chinese characters count as 2, not as their 6 UTF-8 bytes. 4294967296 is 2^32, one
    // past the unsigned 32-bit range. Rows without symbols must come back as plain text,
    // unchanged.
    const MarkupCase cases[] = {
        {"an image of the font's size",
         "ab" + HtmlUtil::Img("bag.sword") + "cd",
         "ab　cd",
         {{HtmlType::Image, 2, "no click"}}},
        {"an image of another size",
         "ab" + HtmlUtil::Img("bag.sword", 1, 30) + "cd",
         "ab<size=30>　</size>cd",
         {{HtmlType::Image, 11, "no click"}}},
        {"a clickable image", HtmlUtil::Img("bag.sword", 0.5f, 24, "bag:1"), "　", {{HtmlType::Image, 0, "click"}}},
        {"an image whose click group is empty",
         "ab<img src=bag.sword scale=1 size=24 click= />cd",
         "ab<img src=bag.sword scale=1 size=24 click= />cd",
         {}},
        {"a link",
         "x" + link + "y",
         "x<color=#00ff00ff>[Boss]</color>y",
         {{HtmlType::Link, 1, "<color=#00ff00ff>[Boss]</color>"}}},
        {"an emoji token", HtmlUtil::ReplaceEmo("x&7;", 1, 24), "x　", {{HtmlType::Emoji, 1, "&7;"}}},
        {"after Chinese text, in UTF-16 units",
         "你好" + HtmlUtil::Img("bag.sword"),
         "你好　",
         {{HtmlType::Image, 2, "no click"}}},
        {"an image path with folders", "a" + HtmlUtil::Img("../a.b") + "b", "a" + HtmlUtil::Img("../a.b") + "b", {}},
        {"an image path naming a folder", HtmlUtil::Img("ui/bag.sword"), HtmlUtil::Img("ui/bag.sword"), {}},
        {"a size past 32 bits",
         "<img src=bag.sword scale=1 size=4294967296 click=  />",
         "<img src=bag.sword scale=1 size=4294967296 click=  />",
         {}},
        {"a scale past the float range", hugeScale, hugeScale, {}},
    };
    for (const MarkupCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each row, so that the check for no loads sees this row's requests alone.
        templateLoads.clear();
        ASSERT_NO_THROW(label->SetHtmlText(c.markup));
        EXPECT_EQ(label->GetText(), c.displayed);
        // The label keeps the markup as given, apart from the displayed text, even when nothing in
        // it was recognised.
        EXPECT_EQ(label->HtmlText(), c.markup);
        // Fatal on a mismatch, because the loop below indexes both lists with one counter.
        ASSERT_EQ(label->Symbols().size(), c.symbols.size());
        for (size_t i = 0; i < c.symbols.size(); ++i) {
            const HtmlSymbol& got = *label->Symbols()[i];
            EXPECT_EQ(got.type, c.symbols[i].type);
            EXPECT_EQ(got.startIndex, c.symbols[i].startIndex);
            // Branches on the type the symbol reports, not the one the row expects, so the casts
            // fit the object even after a failed type check.
            if (got.type == HtmlType::Image) {
                const auto& image = static_cast<const ImageSymbol&>(got);
                // An image without a click value must not catch raycasts, so the raycast target
                // tells the two kinds apart.
                EXPECT_EQ(image.sprite->RaycastTarget() ? "click" : "no click", c.symbols[i].detail);
            } else if (got.type == HtmlType::Link) {
                EXPECT_EQ(static_cast<const LinkSymbol&>(got).content, c.symbols[i].detail);
                EXPECT_EQ(static_cast<const LinkSymbol&>(got).linkStr, "npc:7");
            } else {
                EXPECT_EQ(static_cast<const EmojiSymbol&>(got).name, c.symbols[i].detail);
            }
        }
        if (c.symbols.empty()) {
            EXPECT_TRUE(templateLoads.empty()) << "nothing is loaded for text that stays text";
        }
        // Lets this row's loads finish before the next row clears the list and replaces the
        // markup.
        RunUntilIdle();
    }
    EXPECT_TRUE(Logged(engine::LogType::Warning, "an image path outside the UI atlases, left as text"));
}

TEST_F(RichLabels, ImagesAndEmojiShowTheirSpritesOverTheirPlaces) {
    label->SetHtmlText("ab" + HtmlUtil::Img("bag.sword", 2, 24) + HtmlUtil::ReplaceEmo("&7;", 1, 24));
    RunUntilIdle();
    Layout();
    // Symbols come in text order: the image first, then the emoji.
    const auto& image = static_cast<const ImageSymbol&>(*label->Symbols()[0]);
    const auto& emoji = static_cast<const EmojiSymbol&>(*label->Symbols()[1]);
    ASSERT_TRUE(image.sprite && emoji.sprite);
    EXPECT_EQ(image.sprite->GetSprite()->Name(), "sword");
    EXPECT_EQ(image.sprite->GetGameObject()->Name(), "CSprite");
    EXPECT_EQ(image.sprite->GetTransform()->LocalScale(), (engine::Vector3{2, 2, 2}));
    // The sprite's own height from the 30 x 12 atlas entry; the scale of 2 is not multiplied in.
    EXPECT_EQ(image.selfHeight, 12);
    ASSERT_TRUE(emoji._spriteAnimation);
    EXPECT_EQ(emoji._spriteAnimation->NamePrefix(), "face7_");
    EXPECT_EQ(emoji._spriteAnimation->FramesPerSecond(), 8);
    EXPECT_TRUE(emoji.sprite->GetGameObject()->ActiveSelf());
    // One request for each template, in text order.
    EXPECT_EQ(templateLoads, (std::vector<std::string>{"UI/bag/Templates/bag", "UI/EMoji/Templates/CEmoji"}));

    // Upper-left text: character 2 starts 24 px in (two half-width letters), 24 px wide; the first
    // line's bottom is 30 px (1.25 x 24) below the top.
    const float top = rect->GetRect().yMax();
    // The 24 is where the image's place starts; the 12 is half of its 24 px width, so the symbol
    // is centred in its place.
    EXPECT_FLOAT_EQ(image.localPosition.x, rect->GetRect().xMin() + 24 + 12);
    EXPECT_FLOAT_EQ(image.localPosition.y, top - 30);
    EXPECT_FLOAT_EQ(image.lineHeight, 30);
    EXPECT_EQ(image.sprite->GetTransform()->LocalPosition(), image.localPosition) << "bottom-aligned";

    // The same markup again changes nothing and asks for nothing.
    const std::vector<std::shared_ptr<HtmlSymbol>> before = label->Symbols();
    // Setting equal markup must keep the very same symbol objects, not build equal ones, hence the
    // comparison of pointers.
    label->SetHtmlText(label->HtmlText());
    EXPECT_EQ(label->Symbols(), before);
    EXPECT_EQ(templateLoads.size(), 2u);

    // New markup reuses the pooled symbols, their sprites hidden until shown again.
    label->SetHtmlText("plain");
    EXPECT_TRUE(label->Symbols().empty());
    // These references still point at live objects, since `before` shares ownership of the symbols
    // the label has let go.
    EXPECT_FALSE(image.sprite->GetGameObject()->ActiveSelf());
    EXPECT_EQ(image.src, "");
    EXPECT_EQ(emoji.name, "");
    label->SetHtmlText(HtmlUtil::Img("bag.sword"));
    // The image comes back as the same object, and its sprite is active again without another run
    // of the loader.
    EXPECT_EQ(label->Symbols()[0], before[0]);
    EXPECT_TRUE(image.sprite->GetGameObject()->ActiveSelf());
}

// The token is well formed but its key is not in the table. It still becomes a symbol with a
// sprite component, which gets no image and no animation.
TEST_F(RichLabels, AnUnknownEmojiIsLoggedAndStaysHidden) {
    label->SetHtmlText(HtmlUtil::ReplaceEmo("&99;", 1, 24));
    RunUntilIdle();
    EXPECT_EQ(agentLog, (std::vector<std::string>{"找不到表情：&99;"}));
    const auto& emoji = static_cast<const EmojiSymbol&>(*label->Symbols()[0]);
    EXPECT_FALSE(emoji._spriteAnimation);
    EXPECT_EQ(emoji.sprite->GetSprite(), nullptr);
}

TEST_F(RichLabels, AWrappedLinkHasARectanglePerLineAndEitherCallsBackOnce) {
    rect->SetSizeDelta({120, 100});  // ten half-width letters a line
    // The text is 13 characters, too long for ten a line, so it breaks at the space: four letters
    // above, eight below. The eight give the second rectangle its width of 96.
    label->SetHtmlText(HtmlUtil::Link("yyyy zzzzzzzz", "boss", "00ff00", false));
    std::vector<std::string> heard;
    label->AddLink([&heard](const std::string& linkStr) { heard.push_back(linkStr); });
    // The rectangles are read after a layout, because they depend on where the lines break.
    Layout();
    const auto& link = static_cast<const LinkSymbol&>(*label->Symbols()[0]);
    ASSERT_EQ(link.linkRects.size(), 2u);
    const engine::Rect& first = link.linkRects[0];
    const engine::Rect& second = link.linkRects[1];
    EXPECT_FLOAT_EQ(first.height, 30);
    // Local y grows upwards, so the lower line's top edge equals the upper line's bottom edge.
    EXPECT_FLOAT_EQ(second.yMax(), first.yMin()) << "the second line right below the first";
    EXPECT_FLOAT_EQ(second.width, 8 * 12);

    engine::testing::UiDriver driver(h);
    driver.Click(ScreenOf(first.center()));
    EXPECT_EQ(heard, (std::vector<std::string>{"boss"}));
    driver.Click(ScreenOf(second.center()));
    EXPECT_EQ(heard, (std::vector<std::string>{"boss", "boss"}));
    // Two lines fill 60 of the label's 100 px, so a point 5 px lower is still on the label. The
    // link's rectangles, not the label's bounds, must reject it.
    driver.Click(ScreenOf({second.center().x, second.yMin() - 5}));
    EXPECT_EQ(heard.size(), 2u) << "below the link";
    // The right edge is outside.
    driver.Click(ScreenOf({second.xMax(), second.center().y}));
    // The text is 96 px wide in a 120 px label, so this point also lies on the label; the
    // rectangle leaves out its own right edge.
    EXPECT_EQ(heard.size(), 2u);
    EXPECT_TRUE(Logged(engine::LogType::Log, "boss"));
}

TEST_F(RichLabels, ASymbolPastTheLaidOutCharactersEndsThePlacement) {
    rect->SetSizeDelta({120, 30});  // one line fits; the rest is cut
    // The image and the space take 36 px, which leaves no room for the 120 px word beside them. It
    // wraps to a second line, and the 30 px height cuts that off.
    label->SetHtmlText(HtmlUtil::Img("bag.sword") + " xxxxxxxxxx xxxx " + HtmlUtil::Img("bag.sword"));
    Layout();
    // A precondition, hence fatal: the second image has index 18 (one place plus 17 characters)
    // and has to lie beyond the characters laid out.
    ASSERT_LT(label->GetLayout().CharacterCount(), label->Symbols()[1]->startIndex);
    EXPECT_FLOAT_EQ(label->Symbols()[0]->lineHeight, 30);
    EXPECT_EQ(label->Symbols()[1]->lineHeight, 0) << "never placed";
}

TEST_F(RichLabels, DestroyingTheLabelDisposesItsSymbols) {
    label->SetHtmlText(HtmlUtil::Img("bag.sword"));
    // Shares ownership so the symbol can be inspected after its label is gone. The loader has not
    // been run to idle, so the label is destroyed without waiting for the sprite.
    const std::shared_ptr<HtmlSymbol> image = label->Symbols()[0];
    label->AddImageClick([](const std::string&) {});
    label->AddLink([](const std::string&) {});
    // Immediate, so the effect can be checked on the next line; `label` must not be used from here
    // on.
    engine::Object::DestroyImmediate(label->GetGameObject());
    EXPECT_FALSE(static_cast<const ImageSymbol&>(*image).sprite);
}

}  // namespace
