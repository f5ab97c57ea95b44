#pragma once

#include <cstdint>

namespace engine {

// A wall-clock instant broken down in some time zone.
struct LocalDateTime {
    int32_t year = 1970, month = 1, day = 1;
    int32_t hour = 0, minute = 0, second = 0, millisecond = 0;
    int32_t dayOfWeek = 4;  // 0 = Sunday
};

// Unix milliseconds from the running engine's wall clock (injectable in tests), or the system's
// when no engine runs. Safe from any thread.
int64_t NowUnixMs();
// The running engine's time-zone offset, or the system's local offset when no engine runs.
int32_t LocalUtcOffsetMinutes();
// The local wall-clock time now, by the two above.
LocalDateTime LocalNow();
LocalDateTime ToLocal(int64_t unixMs, int32_t utcOffsetMinutes);

}  // namespace engine
