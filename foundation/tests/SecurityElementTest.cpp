#include <gtest/gtest.h>

#include <string>

#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/SecurityElement.h"

namespace {

using Qy::SecurityElement;

TEST(SecurityElement, WritesNestedTreeWithAttributesAndEscapedText) {
    SecurityElement root("root");
    root.AddAttribute("version", "1 \"beta\"");
    SecurityElement data("data");
    data.AddChild(SecurityElement("Name", "Tom & <Jerry>"));
    data.AddChild(SecurityElement("Quote", "it's"));
    data.AddChild(SecurityElement("Empty"));
    root.AddChild(std::move(data));

    EXPECT_EQ(root.ToString(),
              "<root version=\"1 &quot;beta&quot;\">\n"
              "<data>\n"
              "<Name>Tom &amp; &lt;Jerry&gt;</Name>\n"
              "<Quote>it&apos;s</Quote>\n"
              "<Empty/>\n"
              "</data>\n"
              "</root>\n");
    // Held unescaped: what was put in comes back out.
    EXPECT_EQ(root.Children()[0].Children()[0].Text(), "Tom & <Jerry>");
    EXPECT_EQ(*root.Attribute("version"), "1 \"beta\"");
    EXPECT_EQ(root.Attribute("missing"), nullptr);
}

TEST(SecurityElement, FindsChildrenByTagInOrder) {
    SecurityElement root("root");
    root.AddChild(SecurityElement("a", "1"));
    root.AddChild(SecurityElement("b", "2"));
    root.AddChild(SecurityElement("a", "3"));
    ASSERT_EQ(root.Children().size(), 3u);
    ASSERT_NE(root.SearchForChildByTag("a"), nullptr);
    EXPECT_EQ(root.SearchForChildByTag("a")->Text(), "1");
    EXPECT_EQ(root.SearchForChildByTag("c"), nullptr);

    SecurityElement& added = root.AddChild(SecurityElement("d"));
    added.SetText("4");
    EXPECT_EQ(root.Children().back().Text(), "4");
}

TEST(SecurityElement, RefusesNamesThatWouldBreakTheMarkup) {
    for (const char* bad : {"", "a b", "a<b", "a>b", "a&b", "a\"b", "a'b", "a/b", "a=b"}) {
        EXPECT_THROW(SecurityElement{bad}, Qy::ArgumentException) << bad;
        SecurityElement e("ok");
        EXPECT_THROW(e.AddAttribute(bad, "v"), Qy::ArgumentException) << bad;
    }
    SecurityElement e("ok");
    e.AddAttribute("k", "1");
    EXPECT_THROW(e.AddAttribute("k", "2"), Qy::ArgumentException);
    EXPECT_EQ(*e.Attribute("k"), "1");
}

}  // namespace
