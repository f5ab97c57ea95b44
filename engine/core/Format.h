#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Number text as the client's original runtime writes it: the shortest digits that read back to
// the same value ("0.8", "1", "24", "-0.5"), in fixed form unless the decimal exponent is below
// -4 or reaches the type's precision (7 for float, 15 for double), where it becomes "1E-05" or
// "1.2345679E+08"; "NaN", "Infinity", "-Infinity". Logs, saved text and script-facing strings
// all use it, never std::to_string.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

// Fixed-decimal text as the original runtime's "{0:0.0}"-style patterns write it: the value is
// first cut to 15 significant digits, then rounded half away from zero at `decimals` places
// ("1.25" -> "1.3" where printf gives "1.2"). At least one integer digit; a result that rounds to
// zero carries no minus sign. NaN and infinities read as FormatDouble writes them.
std::string FormatFixed(double value, int decimals);

// A whole decimal number as authored text writes it: blanks around it and a leading '+' allowed;
// none for anything else (empty, other characters, out of range).
std::optional<int32_t> ParseInt32(std::string_view text);

}  // namespace engine
