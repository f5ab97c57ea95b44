#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/RichText.h"

namespace {

using engine::RectTransform;
using engine::RichText;
using engine::RichTextLinkInfo;
using engine::Vector2;
using engine::Vector3;
using uitest::UiTest;

struct Link {
    std::string id, text;
    int32_t first, length;
    friend bool operator==(const Link&, const Link&) = default;
};

std::vector<Link> LinksOf(const RichText& t) {
    std::vector<Link> links;
    for (const RichTextLinkInfo& l : t.LinkInfo()) {
        links.push_back({l.linkId, l.linkText, l.linkTextfirstCharacterIndex, l.linkTextLength});
    }
    return links;
}

using UiRichText = UiTest;

TEST_F(UiRichText, LinkTagsLeaveTheDisplayedTextAndNameTheirRanges) {
    struct Case {
        const char* markup;
        const char* displayed;
        std::vector<Link> links;
    };
    const Case cases[] = {
        {"plain", "plain", {}},
        {R"(go <link="shop">here</link>!)", "go here!", {{"shop", "here", 3, 4}}},
        {"<link='a'>x</link><link=b>y</link>", "xy", {{"a", "x", 0, 1}, {"b", "y", 1, 1}}},
        // Indices count UTF-16 units, and other tags are laid-out characters like any.
        {"中<link=w>😀<b>x</b></link>", "中😀<b>x</b>", {{"w", "😀<b>x</b>", 1, 10}}},
        {"<link=a>1<link=b>2</link>3", "123", {{"a", "1", 0, 1}, {"b", "2", 1, 1}}},
        {"<link=open>to the end", "to the end", {{"open", "to the end", 0, 10}}},
        {"stray</link>", "stray</link>", {}},
        {R"(<link="unclosed>x)", R"(<link="unclosed>x)", {}},
        {"<link=>empty id</link>", "empty id", {{"", "empty id", 0, 8}}},
    };
    auto* text = Add<RichText>(MakeRect("Label", RectOf(MakeCanvas())));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        text->SetText(c.markup);
        EXPECT_EQ(text->DisplayedText(), c.displayed);
        EXPECT_EQ(LinksOf(*text), c.links);
    }
    // Scripts and templates set the markup through the registry.
    const auto* type = text->GetTypeInfo();
    ASSERT_TRUE(type);
    type->Set(type->Cast(text), "text", engine::reflect::Value::From("<link=k>key</link>"));
    EXPECT_EQ(LinksOf(*text), (std::vector<Link>{{"k", "key", 0, 3}}));
}

// Font size 20 makes every narrow character 10 wide and every line 25 high. In a 100 x 100 rect
// (pivot centred, upper-left aligned) "aaaa bbbb cccc dd" wraps after "bbbb ":
//   line 1, y 25..50:  aaaa  x -50..-10, space -10..0, bbbb 0..40, space 40..50
//   line 2, y 0..25:   cccc  x -50..-10, space -10..0, dd 0..20
// Link 0 covers "bbbb cccc" on both lines, link 1 "dd".
TEST_F(UiRichText, TheLinkUnderAPointIsFoundOnEveryLineItReaches) {
    struct Case {
        Vector2 local;  // in the rect's units, from its pivot
        int32_t link;
    };
    const Case cases[] = {
        {{5, 40}, 0},    {{35, 30}, 0},    // its first line
        {{-45, 10}, 0},  {{-11, 24}, 0},   // its wrapped part
        {{5, 25}, 0},                      // a line's bottom edge is on that line
        {{-45, 40}, -1},                   // before the link
        {{-5, 10}, -1},                    // the space between the links
        {{0, 10}, 1},    {{19.5f, 1}, 1},  // left edges are inside
        {{20, 10}, -1},                    // right ones outside
        {{5, 50}, -1},                     // above the first line
        {{5, -1}, -1},                     // below the last
    };
    for (const float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        engine::Canvas* canvas = MakeCanvas();
        canvas->SetScaleFactor(scale);
        RectTransform* rect = MakeRect("Label", RectOf(canvas), {100, 100});
        auto* text = Add<RichText>(rect);
        text->SetFontSize(20);
        text->SetText(R"(aaaa <link="a">bbbb cccc</link> <link=b>dd</link>)");
        h.Step();
        ASSERT_EQ(text->GetLayout().LineCount(), 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.local.x << ", " << c.local.y);
            const Vector2 screen =
                engine::RectTransformUtility::WorldToScreenPoint(nullptr, rect->TransformPoint(Vector3(c.local, 0)));
            EXPECT_EQ(text->FindIntersectingLink(screen, nullptr), c.link);
        }
        engine::GameObject::DestroyImmediate(canvas->GetGameObject());
    }
}

TEST_F(UiRichText, ATextWithoutWordWrappingKeepsALinkOnOneLine) {
    RectTransform* rect = MakeRect("Label", RectOf(MakeCanvas()), {100, 100});
    auto* text = Add<RichText>(rect);
    text->SetFontSize(20);
    text->SetText(R"(aaaa <link="a">bbbb cccc</link>)");
    text->SetEnableWordWrapping(false);
    const auto at = [&](float x, float y) {
        return engine::RectTransformUtility::WorldToScreenPoint(nullptr, rect->TransformPoint(Vector3(x, y, 0)));
    };
    EXPECT_EQ(text->GetLayout().LineCount(), 1);
    EXPECT_EQ(text->FindIntersectingLink(at(85, 40), nullptr), 0);  // past the rect's right edge
    EXPECT_EQ(text->FindIntersectingLink(at(-45, 10), nullptr), -1);
    text->SetText("no links");
    EXPECT_EQ(text->FindIntersectingLink(at(-45, 40), nullptr), -1);
}

}  // namespace
