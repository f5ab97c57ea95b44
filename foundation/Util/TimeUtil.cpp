/*
 * Computes time stamps from the local wall clock, parses second counts into local dates, and
 * serves short number texts from two tables. The stamps share LocalSecondsSinceEpoch and then take
 * off eight hours, so on a device at UTC+8 the offset of 480 minutes cancels out. The number
 * methods look up small values in the tables and format the others afresh.
 */
#include "foundation/Util/TimeUtil.h"

#include <cctype>
#include <charconv>

#include "foundation/Comlib/Exceptions.h"

namespace Qy {

namespace {

constexpr int64_t kEightHoursSeconds = 28800;
// 0001-01-01 and 9999-12-31 23:59:59, in seconds from the Unix epoch: the range of the platform's dates.
constexpr int64_t kMinDateSeconds = -62'135'596'800;
constexpr int64_t kMaxDateSeconds = 253'402'300'799;

// Rounds toward negative infinity, where plain division rounds toward zero: -1500 / 1000 gives -1,
// and the differing signs with a remainder make it -2. b must not be zero.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

int64_t LocalSecondsSinceEpoch() {
    const int64_t localMs = engine::NowUnixMs() + static_cast<int64_t>(engine::LocalUtcOffsetMinutes()) * 60'000;
    return FloorDiv(localMs, 1000);
}

// The cast matters because std::isspace is undefined for a negative char value.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

std::string TimeUtil::TimeStamp() { return std::to_string(LocalSecondsSinceEpoch() - kEightHoursSeconds); }

int32_t TimeUtil::TimeStampInt() { return static_cast<int32_t>(LocalSecondsSinceEpoch() - kEightHoursSeconds); }

engine::LocalDateTime TimeUtil::ConvertToDateTime(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    // std::from_chars accepts a leading minus but no plus, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    // The end check refuses trailing characters such as "12a"; a number too large for 64 bits sets
    // the error and also ends in FormatException.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        throw FormatException("Input string was not in a correct format.");
    }
    const int32_t offset = engine::LocalUtcOffsetMinutes();
    const int64_t local = seconds + static_cast<int64_t>(offset) * 60;
    // The limits apply to the local date, so the offset can decide a value near an edge. Checking
    // first also keeps the multiplication by 1000 below within 64 bits.
    if (local < kMinDateSeconds || local > kMaxDateSeconds) {
        throw ArgumentOutOfRangeException("value", "Value to add was out of range.");
    }
    return engine::ToLocal(seconds * 1000, offset);
}

std::string TimeUtil::GetTimeIntern(int32_t n) {
    if (n >= 0 && n <= 99) return secDict()[static_cast<size_t>(n)];
    return std::to_string(n);
}

std::string TimeUtil::GetNumIntern(int32_t n) {
    if (n >= 0 && n <= 9) return tenDict()[static_cast<size_t>(n)];
    if (n >= 10 && n <= 99) return secDict()[static_cast<size_t>(n)];
    return std::to_string(n);
}

const std::array<std::string, 100>& TimeUtil::secDict() {
    static const std::array<std::string, 100> dict = [] {
        std::array<std::string, 100> texts;
        for (size_t i = 0; i < texts.size(); ++i) {
            // Tens digit first, then units: 7 gives "07" and 42 gives "42".
            texts[i] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10)};
        }
        return texts;
    }();
    return dict;
}

const std::array<std::string, 10>& TimeUtil::tenDict() {
    static const std::array<std::string, 10> dict = [] {
        std::array<std::string, 10> texts;
        for (size_t i = 0; i < texts.size(); ++i) texts[i] = std::string(1, static_cast<char>('0' + i));
        return texts;
    }();
    return dict;
}

}  // namespace Qy
