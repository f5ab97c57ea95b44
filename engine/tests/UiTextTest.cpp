/*
 * Pins down text layout to exact numbers, first on the TextGenerator alone and then through a Text
 * component on a canvas. The generator tests need no engine: they populate from a string and
 * settings, then read characters, lines and glyphs. Indices count UTF-16 units, so an emoji takes
 * two. Coordinates have their origin in the middle of the extents with y upwards. The component
 * tests step a frame before reading meshes or fitted rects.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/Utf16.h"

namespace {

using engine::HorizontalWrapMode;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::TextGenerationSettings;
using engine::TextGenerator;
using engine::Vector2;
using uitest::UiTest;

TextGenerationSettings Settings(float width, float height, float size = 20) {
    TextGenerationSettings s;
    s.fontSize = size;
    s.generationExtents = {width, height};
    return s;
}

// Reduces a layout to the index where each line begins, which is enough to compare wrapping.
std::vector<int32_t> LineStarts(const TextGenerator& g) {
    std::vector<int32_t> starts;
    for (const auto& line : g.Lines()) starts.push_back(line.startCharIdx);
    return starts;
}

// "Ab 中😀\nxy": A b space 中 (wide) 😀 (wide, two UTF-16 units) line-break x y.
TEST(TextLayoutTest, FixedStringGivesExactCharactersAndLines) {
    TextGenerator g;
    g.Populate("Ab 中😀\nxy", Settings(200, 100));
    ASSERT_EQ(g.CharacterCount(), 9);
    // The 200-wide box starts at x = -100 and each entry adds the width before it. The emoji's
    // second unit has no width and shares the first one's position; the line break sits at -30,
    // where the line ends. Baselines lie 20 below each line's top: 50 - 20 = 30, then 25 - 20 = 5.
    const float x[] = {-100, -90, -80, -70, -50, -50, -30, -100, -90};
    const float w[] = {10, 10, 10, 20, 20, 0, 0, 10, 10};
    const float baseline[] = {30, 30, 30, 30, 30, 30, 30, 5, 5};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(g.Characters()[i].cursorPos.x, x[i]);
        EXPECT_FLOAT_EQ(g.Characters()[i].cursorPos.y, baseline[i]);
        EXPECT_FLOAT_EQ(g.Characters()[i].charWidth, w[i]);
    }
    ASSERT_EQ(g.LineCount(), 2);
    EXPECT_EQ(g.Lines()[0].startCharIdx, 0);
    EXPECT_FLOAT_EQ(g.Lines()[0].height, 25);
    EXPECT_FLOAT_EQ(g.Lines()[0].topY, 50);
    EXPECT_EQ(g.Lines()[1].startCharIdx, 7);
    EXPECT_FLOAT_EQ(g.Lines()[1].topY, 25);
    // One box per character but the line break and the emoji's second unit; the space draws nothing.
    ASSERT_EQ(g.Glyphs().size(), 7u);
    EXPECT_EQ(g.Glyphs()[2].charIndex, 2);
    EXPECT_FLOAT_EQ(g.Glyphs()[2].rect.width, 0);
    EXPECT_EQ(g.Glyphs()[4].charIndex, 4);
    EXPECT_EQ(g.Glyphs()[4].rect, engine::Rect(-50, 25, 20, 25));
    // The longer line decides the width: three narrow and two wide characters give 30 + 40 = 70.
    // Two lines of 25 give the height.
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredWidth("Ab 中😀\nxy", Settings(200, 100)), 70);
    EXPECT_FLOAT_EQ(TextGenerator::GetPreferredHeight("Ab 中😀\nxy", Settings(200, 100)), 50);
}

TEST(TextLayoutTest, WrapsAtSpacesAroundWideCharactersAndInsideLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<int32_t> starts;
    };
    // With narrow characters 10 wide and wide ones 20, "ab中" takes 40 of 45 and "c" would make 50,
    // so the line breaks at index 3. In "a😀b" the emoji is wider than the 15 available but still
    // gets a line of its own, and "b" then starts at 3 because the pair used 1 and 2.
    const Case cases[] = {
        {"aaaa bbbb", 60, {0, 5}},          // the space stays on the first line
        {"abcdefgh", 30, {0, 3, 6}},        // no space: breaks between characters
        {"中文字符", 50, {0, 2}},           // wide characters break anywhere
        {"ab中cd", 45, {0, 3}},             // after the wide character, not inside "cd"
        {"a😀b", 15, {0, 1, 3}},            // the pair moves whole
        {"one\ntwo", 1000, {0, 4}},
        {"aaaa bbbb", 1000, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextGenerator g;
        g.Populate(c.text, Settings(c.width, 1000));
        EXPECT_EQ(LineStarts(g), c.starts);
        // Wrapping only chooses where lines start; it drops no characters, not even the space at a
        // break.
        EXPECT_EQ(g.CharacterCount(), engine::utf16::Length(c.text));
    }
    TextGenerator g;
    TextGenerationSettings s = Settings(30, 1000);
    // The text needs 80 and has 30, yet stays on one line because overflow turns wrapping off.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    g.Populate("abcdefgh", s);
    EXPECT_EQ(LineStarts(g), std::vector<int32_t>{0});
}

TEST(TextLayoutTest, AlignsLinesAndTruncatesWhatDoesNotFit) {
    struct Case {
        TextAnchor anchor;
        float left, top;
    };
    // "ab" is a 20 x 25 block in a 100 x 100 box. Centred, its left is -10 and its top 12.5; at
    // the lower right they are 50 - 20 = 30 and -50 + 25 = -25.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -50, 50},      {TextAnchor::MiddleCenter, -10, 12.5f},
        {TextAnchor::LowerRight, 30, -25},     {TextAnchor::UpperRight, 30, 50},
        {TextAnchor::MiddleLeft, -50, 12.5f},  {TextAnchor::LowerCenter, -10, -25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextGenerationSettings s = Settings(100, 100);
        s.textAnchor = c.anchor;
        TextGenerator g;
        g.Populate("ab", s);
        EXPECT_FLOAT_EQ(g.Characters()[0].cursorPos.x, c.left);
        EXPECT_FLOAT_EQ(g.Lines()[0].topY, c.top);
    }

    TextGenerator g;
    g.Populate("a\nb\nc", Settings(100, 60));  // lines of 25: two fit
    EXPECT_EQ(g.LineCount(), 2);
    // Truncation drops the third line's "c" but keeps the break before it: a, break, b, break.
    EXPECT_EQ(g.CharacterCount(), 4);
    TextGenerationSettings spaced = Settings(100, 1000);
    spaced.lineSpacing = 2;
    g.Populate("a\nb", spaced);
    EXPECT_FLOAT_EQ(g.Lines()[1].topY, 500 - 50);
    // The generator still holds the previous layout, so this also checks that an empty string
    // clears it.
    g.Populate("", Settings(100, 100));
    EXPECT_EQ(g.LineCount(), 0);
    EXPECT_EQ(g.CharacterCount(), 0);
}

TEST(TextLayoutTest, RichTextTagsTakeIndicesButNoRoom) {
    const std::string text = "<color=#ff0000>ab</color><size=40>c</size><x>";
    TextGenerator g;
    g.Populate(text, Settings(1000, 1000));
    ASSERT_EQ(g.CharacterCount(), engine::utf16::Length(text));
    // The colour tag is 15 characters long, so "a" has index 15. Past "ab" (2), the closing tag
    // (8) and the size tag (9), "c" has index 34.
    const int32_t a = 15, c = 15 + 2 + 8 + 9;
    EXPECT_FLOAT_EQ(g.Characters()[0].charWidth, 0);
    EXPECT_FLOAT_EQ(g.Characters()[a].cursorPos.x, -500);
    EXPECT_FLOAT_EQ(g.Characters()[c].cursorPos.x, -480);
    EXPECT_FLOAT_EQ(g.Characters()[c].charWidth, 20);
    EXPECT_FLOAT_EQ(g.Lines()[0].height, 50);  // the big character sets the line
    ASSERT_EQ(g.Glyphs().size(), 3u + 3u);    // a, b, c and the unknown tag "<x>" as text
    EXPECT_EQ(g.Glyphs()[0].color, engine::Color::Red());
    EXPECT_EQ(g.Glyphs()[2].color, engine::Color::White());
    EXPECT_FLOAT_EQ(g.Characters()[c + 7 + 1].charWidth, 10);  // "<x>" keeps its width

    TextGenerationSettings plain = Settings(1000, 1000);
    plain.richText = false;
    // With rich text off, the three characters of the opening tag, the "a" and the four of the
    // closing tag are drawn: 8 glyphs.
    g.Populate("<b>a</b>", plain);
    EXPECT_EQ(g.Glyphs().size(), 8u);
    g.Populate("<b>a</i>", Settings(1000, 1000));  // a closing tag of another kind is text
    EXPECT_FLOAT_EQ(g.Characters()[4].charWidth, 10);
}

// In "a😀中" the pair holds units 1 and 2. A range that ends or starts between them leaves the emoji
// out altogether, and one that reaches past the end is cut short.
TEST(Utf16Test, CountsUnitsAndNeverSplitsAPair) {
    EXPECT_EQ(engine::utf16::Length("a😀中"), 4);
    EXPECT_EQ(engine::utf16::Substring("a😀中", 0, 2), "a");
    EXPECT_EQ(engine::utf16::Substring("a😀中", 0, 3), "a😀");
    EXPECT_EQ(engine::utf16::Substring("a😀中", 2, 5), "中");
    EXPECT_EQ(engine::utf16::ToUtf8(engine::utf16::FromUtf8("a😀中")), "a😀中");
    EXPECT_EQ(engine::utf16::Length("\xFF"), 1);  // a bad byte is one replacement character
}

struct TextTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Label", RectOf(canvas), {200, 100});
    Text* text = Add<Text>(rect);
};

TEST_F(TextTest, LaysOutAtTheCanvasResolutionAndMeshesInRectUnits) {
    text->SetFontSize(20);
    text->SetText("Ab 中😀\nxy");
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 70);
    EXPECT_FLOAT_EQ(text->PreferredHeight(), 50);
    h.Step();
    const engine::UIMesh& mesh = text->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 7u * 4);
    EXPECT_EQ(mesh.vertices[0].position, engine::Vector3(-100, 50, 0));  // "A": upper-left first
    EXPECT_EQ(mesh.vertices[1].position, engine::Vector3(-90, 50, 0));

    // Layout now runs in pixels: a 400-wide box with size 40 text puts the second character at
    // -200 + 20 = -180. Preferred sizes and mesh vertices are divided back into units, so they
    // don't change.
    canvas->SetScaleFactor(2);
    EXPECT_FLOAT_EQ(text->PixelsPerUnit(), 2);
    EXPECT_FLOAT_EQ(text->GetLayout().Characters()[1].cursorPos.x, -180);  // pixels
    EXPECT_FLOAT_EQ(text->PreferredWidth(), 70);                            // units
    h.Step();
    EXPECT_EQ(text->GetMesh().vertices[0].position, engine::Vector3(-100, 50, 0));
}

// Four characters of 10 make 40 and six make 60, each on one 25-high line. The element states only
// a width, so the height keeps coming from the text, and at priority -1 it loses the width to the
// text as well.
TEST_F(TextTest, ContentSizeFitterAndLayoutElementSizeTheRect) {
    text->SetFontSize(20);
    text->SetText("abcd");
    auto* fitter = Add<engine::ContentSizeFitter>(rect);
    fitter->SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    fitter->SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    h.Step();
    EXPECT_EQ(rect->GetRect().size(), Vector2(40, 25));
    text->SetText("abcdef");
    h.Step();
    EXPECT_EQ(rect->GetRect().size(), Vector2(60, 25));

    auto* element = Add<engine::LayoutElement>(rect);
    element->SetPreferredWidth(90);  // priority 1 beats the text's 0
    h.Step();
    EXPECT_EQ(rect->GetRect().size(), Vector2(90, 25));
    element->SetLayoutPriority(-1);
    h.Step();
    EXPECT_EQ(rect->GetRect().size(), Vector2(60, 25));
}

}  // namespace
