/*
 * Checks the conversion of Unix milliseconds to calendar fields under an offset in minutes, and
 * that the engine's clock advances with the harness's steps.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/core/Clock.h"
#include "engine/testing/Harness.h"

namespace {

TEST(Clock, BreaksUnixTimeDownInAZone) {
    struct Case {
        int64_t unixMs;
        int32_t offset;
        engine::LocalDateTime expected;
    };
    // Weekdays count from Sunday as 0, so Thursday 1970-01-01 gives 4. The -1 row needs rounding
    // down: it is the last millisecond of 1969, not a negative field.
    const Case cases[] = {
        {0, 0, {1970, 1, 1, 0, 0, 0, 0, 4}},
        {1'767'225'600'000, 480, {2026, 1, 1, 8, 0, 0, 0, 4}},
        {1'767'225'599'999, 0, {2025, 12, 31, 23, 59, 59, 999, 3}},
        {951'782'400'000 + 3'723'007, 0, {2000, 2, 29, 1, 2, 3, 7, 2}},  // leap day
        {-1, 0, {1969, 12, 31, 23, 59, 59, 999, 3}},
        {1'767'225'600'000, -300, {2025, 12, 31, 19, 0, 0, 0, 3}},
    };
    for (const Case& c : cases) {
        const engine::LocalDateTime t = engine::ToLocal(c.unixMs, c.offset);
        EXPECT_EQ((std::array{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond, t.dayOfWeek}),
                  (std::array{c.expected.year, c.expected.month, c.expected.day, c.expected.hour, c.expected.minute,
                              c.expected.second, c.expected.millisecond, c.expected.dayOfWeek}))
            << c.unixMs << " " << c.offset;
    }
}

TEST(Clock, FollowsTheRunningEngine) {
    engine::testing::Harness h;  // starts 2026-01-01 00:00 UTC, UTC+8
    // 1.5 seconds add 1500 to 1767225600000; the local hour stays 8 and the millisecond becomes
    // 500.
    h.Step(1.5f);
    EXPECT_EQ(engine::NowUnixMs(), 1'767'225'601'500);
    EXPECT_EQ(engine::LocalNow().hour, 8);
    EXPECT_EQ(engine::LocalNow().millisecond, 500);
}

}  // namespace
