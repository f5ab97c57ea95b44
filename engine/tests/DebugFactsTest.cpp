/*
 * Checks engine state that is read through static calls: screen facts, quality levels and garbage
 * collection hooks. A Harness is built at the top of each test, because those calls answer from
 * the engine it owns. The tests then change a value or trigger a collection and read the result
 * back at once, without stepping a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GC.h"
#include "engine/render/Graphics.h"
#include "engine/testing/Harness.h"

namespace {

TEST(DebugFacts, SafeAreaIsTheScreenUntilSet) {
    engine::testing::Harness h;
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0, 0, 1920, 1080));
    // Facts may be edited while the engine runs, and the next SafeArea call sees the new
    // rectangle.
    h.GetEngine().GetFacts().safeArea = std::array<float, 4>{0, 40, 1920, 1000};
    EXPECT_EQ(engine::Screen::SafeArea(), engine::Rect(0, 40, 1920, 1000));
    EXPECT_EQ(engine::SystemInfo::RenderPipelineName(), "") << "the built-in pipeline";
}

TEST(DebugFacts, QualityLevelStepsWithinItsNames) {
    engine::testing::Harness h;
    using engine::QualitySettings;
    ASSERT_EQ(QualitySettings::names().size(), 6u);
    QualitySettings::SetQualityLevel(0);
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    // Six names make 5 the highest index, so 99 is clamped to 5.
    QualitySettings::SetQualityLevel(99);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 5);
    QualitySettings::State().shadows = engine::ShadowQuality::HardOnly;
    QualitySettings::DecreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
    EXPECT_EQ(QualitySettings::State().shadows, engine::ShadowQuality::HardOnly) << "a level moves nothing else";
    // With no levels a step has nowhere to go.
    QualitySettings::State().names.clear();
    // The level must stay at 4 here; clamping to the last index of an empty list would give -1.
    QualitySettings::IncreaseLevel();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 4);
}

TEST(DebugFacts, CollectionRunsTheHooksInOrderAndCounts) {
    engine::testing::Harness h;
    std::vector<std::string> ran;
    // Captured by reference because the id exists only after AddCollectHook returns, which is
    // still before Collect runs the hook.
    int32_t second = 0;
    engine::GC::AddCollectHook([&] { ran.push_back("first"); });
    second = engine::GC::AddCollectHook([&] {
        ran.push_back("second");
        engine::GC::RemoveCollectHook(second);  // a hook may remove itself
    });
    engine::GC::Collect();
    engine::GC::Collect();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "first"}));
    EXPECT_EQ(engine::GC::CollectionCount(), 2);
}

}  // namespace
