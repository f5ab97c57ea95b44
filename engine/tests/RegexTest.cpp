/*
 * Pins down the matching rules of the engine's Regex: leftmost matches, lazy quantifiers, numbered
 * groups, UTF-16 positions and replacement patterns. Successive matches are reached through
 * NextMatch or collected by Matches, and failure is reported by Success rather than by a null
 * match.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Regex.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Regex;

TEST(Regex, LazySingleLineLeftmostInOrder) {
    const Regex lazy("<b>(.+?)</b>", Regex::Singleline);
    const auto m = lazy.Match("<b>a\nb</b><b>c</b>");
    ASSERT_TRUE(m->Success());
    EXPECT_EQ(m->Groups()[1].Value, "a\nb") << "the dot takes a line break, lazily";
    EXPECT_EQ(m->NextMatch()->Groups()[1].Value, "c");
    EXPECT_FALSE(m->NextMatch()->NextMatch()->Success());
    EXPECT_FALSE(Regex("<b>(.+?)</b>").IsMatch("<b>a\nb</b>")) << "without single-line";

    // The first alternative that matches at the leftmost place wins, not the longest.
    const auto alt = Regex("a|ab").Match("xab");
    EXPECT_EQ(alt->Value(), "a");
    EXPECT_EQ(alt->Index(), 1);
    EXPECT_FALSE(Regex("\\d").IsMatch("\xd9\xa3")) << "an Arabic-Indic digit is not \\d";
    EXPECT_THROW(Regex("(unclosed"), std::invalid_argument);
}

TEST(Regex, IndicesCountUtf16Units) {
    const auto m = Regex("(b+)").Match("你😀bb");
    ASSERT_TRUE(m->Success());
    EXPECT_EQ(m->Index(), 3) << "one unit for 你, two for the emoji";
    EXPECT_EQ(m->Length(), 2);
    const auto all = Regex("\\d+").Matches("1 你 22 333");
    ASSERT_EQ(all.size(), 3u);
    // Counting units: "1", a space, 你 and a space fill 0 to 3, "22" fills 4 and 5, and a space
    // fills 6.
    EXPECT_EQ(all[2]->Index(), 7);
    EXPECT_EQ(all[2]->Value(), "333");
}

TEST(Regex, ReplaceTakesGroupsByNumber) {
    const Regex re("\\[size=(\\d+)\\](.*?)\\[size\\]", Regex::Singleline);
    EXPECT_EQ(re.Replace("x[size=30]big[size]y[size=2]s[size]", "<size=$1>$2</size>"),
              "x<size=30>big</size>y<size=2>s</size>");
    // The braces end the group number, so ${1}0 gives 3 followed by 0. A reference to the missing
    // group 9 stays as written.
    EXPECT_EQ(re.Replace("[size=3]a[size]", "${1}0 $$ $9 $&"), "30 $ $9 [size=3]a[size]");
    EXPECT_EQ(Regex("x*").Replace("ab", "-"), "-a-b-") << "empty matches between characters";
}

TEST(Regex, AMatchPastTheComplexityLimitEndsTheScanWithOneWarning) {
    engine::testing::Harness h;
    // The nested repeats can split forty letters in a huge number of ways, and without a final b
    // each of them fails.
    const Regex re("(a+)+b");
    const std::string input(40, 'a');
    EXPECT_FALSE(re.IsMatch(input));
    EXPECT_TRUE(re.Matches(input).empty());
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Warning, "the rest of the text is left unmatched"));
}

}  // namespace
