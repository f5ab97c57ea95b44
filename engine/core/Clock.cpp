/*
 * Supplies the current time and UTC offset, from the running engine if there is one and from the
 * system otherwise, and splits Unix milliseconds into local calendar fields. LocalNow chains the
 * three steps; ToLocal uses only its arguments.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>

#include "engine/core/Engine.h"

namespace engine {

namespace {

int32_t SystemUtcOffsetMinutes() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC, daylight saving included: 7200 becomes 120.
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
    // Day 0 becomes 0000-03-01; with years starting in March, the leap day falls at the end.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

}  // namespace

int64_t NowUnixMs() {
    if (Engine* engine = Engine::Current()) return engine->WallClockMs();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int32_t LocalUtcOffsetMinutes() {
    if (Engine* engine = Engine::Current()) return engine->UtcOffsetMinutes();
    return SystemUtcOffsetMinutes();
}

LocalDateTime LocalNow() { return ToLocal(NowUnixMs(), LocalUtcOffsetMinutes()); }

LocalDateTime ToLocal(int64_t unixMs, int32_t utcOffsetMinutes) {
    const int64_t localMs = unixMs + static_cast<int64_t>(utcOffsetMinutes) * 60'000;
    int64_t days = localMs / 86'400'000;
    int64_t msOfDay = localMs % 86'400'000;
    // Division truncates toward zero, so earlier times borrow a day: -1 ms at offset 0 becomes day
    // -1, 23:59:59.999.
    if (msOfDay < 0) {
        msOfDay += 86'400'000;
        --days;
    }
    LocalDateTime t;
    CivilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int32_t>(msOfDay / 3'600'000);
    t.minute = static_cast<int32_t>(msOfDay / 60'000 % 60);
    t.second = static_cast<int32_t>(msOfDay / 1000 % 60);
    t.millisecond = static_cast<int32_t>(msOfDay % 1000);
    // Sunday is 0. Adding 11 keeps negative days in range: day 0 gives 4, day -1 gives 3.
    t.dayOfWeek = static_cast<int32_t>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    return t;
}

}  // namespace engine
