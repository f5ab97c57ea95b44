/*
 * Checks the StringUtil text helpers and the MathUtil clock and anchor arithmetic against tables
 * of inputs and expected results. The string cases call the helpers directly, the time cases give
 * a harness engine a made-up wall clock, and the anchor cases use a live rect under a UI root.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/testing/Harness.h"
#include "ui/Util/MathUtil.h"
#include "ui/Util/StringUtil.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::Vector2;

TEST(StringUtilText, LengthsAndLimitsCountUtf16UnitsAndNeverSplitAPair) {
    const std::string smile = "\xF0\x9F\x98\x80";  // U+1F600, two units
    EXPECT_EQ(StringUtil::GetStrLength("abc"), 3);
    EXPECT_EQ(StringUtil::GetStrLength("你好"), 2);
    EXPECT_EQ(StringUtil::GetStrLength("a" + smile), 3);

    // The suffix comes on top of the limit and appears when something was cut: "abcdef" at 5 gives
    // five letters and three dots, while at 6 it comes back whole. An empty text at limit 0 has
    // nothing to cut, so it gets no suffix.
    const struct {
        std::string text;
        int32_t limit;
        std::string expected;
    } cases[] = {
        {"abcdef", 6, "abcdef"},
        {"abcdef", 5, "abcde..."},
        {"abcdef", 0, "..."},
        {"", 0, ""},
        {"你好世界", 2, "你好..."},
        {"ab" + smile + "cd", 3, "ab..."},  // the limit falls inside the pair: cut before it
        {"ab" + smile + "cd", 4, "ab" + smile + "..."},
        {"ab" + smile, 4, "ab" + smile},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringUtil::ChangeToLimitStr(c.text, c.limit, "..."), c.expected) << c.text << " / " << c.limit;
    }
}

TEST(StringUtilText, BackslashNBecomesALineFeed) {
    // These literals are escaped for C++ too, so "a\\nb" holds a backslash and an n. In the fourth
    // case a backslash does not protect the next one: the first stays and the second joins the n
    // to form the line feed.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a\\nb", "a\nb"}, {"\\n\\n", "\n\n"}, {"a\\", "a\\"}, {"\\\\n", "\\\n"}, {"n\\x", "n\\x"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::BR(c.text), c.expected) << c.text;
}

TEST(MathUtilTime, WholeSecondsOfTheEnginesClockRoundHalvesToEven) {
    engine::testing::Harness h;
    // 600.5 s and 601.5 s differ in their even neighbour: the first goes down to 600, the second
    // up to 602. The same holds below zero, where -1.5 gives -2 and -0.5 gives 0.
    const struct {
        int64_t ms;
        int64_t seconds;
    } cases[] = {
        {1'767'225'600'499, 1'767'225'600},
        {1'767'225'600'500, 1'767'225'600},
        {1'767'225'601'500, 1'767'225'602},
        {1'767'225'600'501, 1'767'225'601},
        {1'767'225'600'000, 1'767'225'600},
        {-1'500, -2},
        {-500, 0},
    };
    for (const auto& c : cases) {
        h.GetEngine().SetWallClock([ms = c.ms] { return ms; });
        EXPECT_EQ(MathUtil::GetTime(), c.seconds) << c.ms;
    }
}

struct Anchors : uitest::UiWorld {};

TEST_F(Anchors, AnchorsArePointsOfTheRectInItsOwnAndTheWorldsSpace) {
    engine::RectTransform* rect = uitest::MakeRect("Box", rootRect, {200, 100});
    // With the pivot at the top left, local x runs from 0 to 200 and y from 0 down to -100. A
    // local point is (anchor - pivot) * size, so (0.25, 0) gives (50, -100). Anchors outside 0 to
    // 1 are not clamped: (1.5, -1) gives (300, -200).
    rect->SetPivot({0, 1});
    const struct {
        Vector2 anchor;
        Vector2 local;
    } cases[] = {
        {{0, 0}, {0, -100}},      {{1, 1}, {200, 0}},        {{0.5f, 0.5f}, {100, -50}},
        {{0.25f, 0}, {50, -100}}, {{1.5f, -1}, {300, -200}},
    };
    for (const auto& c : cases) {
        const Vector2 local = MathUtil::GetLocalByAnchor(rect, c.anchor);
        EXPECT_FLOAT_EQ(local.x, c.local.x) << c.anchor.x << "," << c.anchor.y;
        EXPECT_FLOAT_EQ(local.y, c.local.y) << c.anchor.x << "," << c.anchor.y;
    }
    rect->SetLocalPosition({10, 20, 0});
    rect->SetLocalScale({2, 2, 1});
    const engine::Vector3 world = MathUtil::GetWorldByAnchor(rect, {1, 1});
    // Anchor (1, 1) is the local point (200, 0). The scale of 2 makes it 400 and the position adds
    // (10, 20), which gives (410, 20) in the root's space.
    const engine::Vector3 expected = rootRect->TransformPoint({10 + 400, 20, 0});
    EXPECT_NEAR(world.x, expected.x, 1e-3f);
    EXPECT_NEAR(world.y, expected.y, 1e-3f);
}

}  // namespace
