#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Qy {

// Time stamps and the interned number texts that keep the log's time text cheap.
class TimeUtil {
public:
    // Whole seconds from 1970-01-01 00:00 to the local wall-clock time, minus eight hours. This equals
    // Unix time only on a UTC+8 device, and the servers sign requests with exactly this value.
    static std::string TimeStamp();
    static int32_t TimeStampInt();

    // The local time of 1970-01-01 00:00 UTC plus `text` seconds (a whole number, optionally signed and
    // padded with white space). Raises FormatException for other text and ArgumentOutOfRangeException
    // for a date outside the years 1 to 9999.
    static engine::LocalDateTime ConvertToDateTime(std::string_view text);

    // 0 ... 99 as two digits; any other number as its decimal text.
    static std::string GetTimeIntern(int32_t n);
    // 0 ... 9 as one digit, 10 ... 99 as two; any other number as its decimal text.
    static std::string GetNumIntern(int32_t n);

    // "00" ... "99" and "0" ... "9", made once on first use from any thread.
    static const std::array<std::string, 100>& secDict();
    static const std::array<std::string, 10>& tenDict();
};

}  // namespace Qy
