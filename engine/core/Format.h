#pragma once

#include <string>

namespace engine {

// Number text as the client's original runtime writes it: the shortest digits that read back to
// the same value ("0.8", "1", "24", "-0.5"), in fixed form unless the decimal exponent is below
// -4 or reaches the type's precision (7 for float, 15 for double), where it becomes "1E-05" or
// "1.2345679E+08"; "NaN", "Infinity", "-Infinity". Logs, saved text and script-facing strings
// all use it, never std::to_string.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace engine
