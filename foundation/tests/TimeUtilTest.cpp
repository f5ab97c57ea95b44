/*
 * Checks TimeUtil's number texts, its local timestamp and its reading of Unix seconds from text.
 * The time cases run under an engine Harness that sets the clock and the UTC offset, so every
 * expected value is an exact number. The harness has to be created before the TimeUtil call and
 * stay alive through it.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/TimeUtil.h"

namespace {

using Qy::TimeUtil;

TEST(TimeUtil, InternedNumberTexts) {
    const std::vector<std::tuple<int32_t, std::string, std::string>> cases = {
        // n, GetTimeIntern, GetNumIntern
        {0, "00", "0"},   {7, "07", "7"},      {9, "09", "9"},      {10, "10", "10"},
        {99, "99", "99"}, {100, "100", "100"}, {123, "123", "123"}, {-1, "-1", "-1"},
    };
    // In these cases the time form pads 0 to 9 to two digits, as 7 gives "07"; -1 and numbers from
    // 10 up read the same in both forms.
    for (const auto& [n, time, num] : cases) {
        EXPECT_EQ(TimeUtil::GetTimeIntern(n), time) << n;
        EXPECT_EQ(TimeUtil::GetNumIntern(n), num) << n;
    }
}

TEST(TimeUtil, DictionariesAreMadeOnceForAllThreads) {
    std::vector<const void*> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i) {
        // Each thread writes only its own slot, so the vector needs no lock, and the joins below
        // make the writes visible to this thread.
        threads.emplace_back([&seen, i] { seen[i] = &TimeUtil::secDict()[42]; });
    }
    for (std::thread& t : threads) t.join();
    // Equal addresses show one shared table; a copy per thread would put entry 42 elsewhere.
    for (const void* p : seen) EXPECT_EQ(p, &TimeUtil::secDict()[42]);
    EXPECT_EQ(TimeUtil::secDict()[42], "42");
    EXPECT_EQ(TimeUtil::tenDict()[3], "3");
}

// The harness clock starts at 2026-01-01 00:00:00 UTC = Unix 1767225600.
TEST(TimeUtil, TimeStampIsLocalSecondsMinusEightHours) {
    struct Case {
        int32_t utcOffsetMinutes;
        float stepSeconds;
        int64_t expected;
    };
    const std::vector<Case> cases = {
        {480, 0, 1767225600},        // at UTC+8 the stamp is the Unix time
        {480, 1.5f, 1767225601},     // whole seconds, truncated
        {0, 0, 1767225600 - 28800},  // at UTC the eight hours show
        {-300, 61, 1767225600 - 28800 - 18000 + 61},
    };
    for (const Case& c : cases) {
        engine::testing::HarnessOptions options;
        options.utcOffsetMinutes = c.utcOffsetMinutes;
        // A fresh harness for each case restarts the clock. The last case gives 1767225600 - 46800
        // + 61 = 1767178861.
        engine::testing::Harness h(options);
        if (c.stepSeconds > 0) h.Step(c.stepSeconds);
        EXPECT_EQ(TimeUtil::TimeStampInt(), c.expected) << c.utcOffsetMinutes;
        EXPECT_EQ(TimeUtil::TimeStamp(), std::to_string(c.expected));
    }
}

TEST(TimeUtil, ConvertToDateTimeGivesLocalTimeOfUnixSeconds) {
    engine::testing::Harness h;  // UTC+8
    struct Case {
        std::string text;
        int32_t year, month, day, hour, minute, second;
    };
    const std::vector<Case> cases = {
        {"0", 1970, 1, 1, 8, 0, 0},     {"1767225600", 2026, 1, 1, 8, 0, 0},  {" 61 ", 1970, 1, 1, 8, 1, 1},
        {"+3600", 1970, 1, 1, 9, 0, 0}, {"-28801", 1969, 12, 31, 23, 59, 59},
    };
    for (const Case& c : cases) {
        // Outer spaces and a sign are accepted. "-28801" plus the 28800 seconds of UTC+8 is -1,
        // one second before 1970.
        const engine::LocalDateTime t = TimeUtil::ConvertToDateTime(c.text);
        EXPECT_EQ((std::vector<int32_t>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::vector<int32_t>{c.year, c.month, c.day, c.hour, c.minute, c.second, 0}))
            << c.text;
    }
    for (const char* bad : {"", "abc", "1.5", "12a", "- 1", "99999999999999999999"}) {
        EXPECT_THROW(TimeUtil::ConvertToDateTime(bad), Qy::FormatException) << bad;
    }
    // Fifteen digits still parse as a 64-bit number, so the failure is the date range; the twenty
    // digits above overflow and count as bad format.
    EXPECT_THROW(TimeUtil::ConvertToDateTime("999999999999999"), Qy::ArgumentOutOfRangeException);
}

}  // namespace
