#pragma once

#include <string>

namespace engine {

// Shortest text that reads back to the same value: "0.8", "1", "24", "-0.5", "1e+20", "1e-05".
// Logs, saved text and script-facing strings all use this form, never std::to_string.
std::string FormatFloat(float value);
std::string FormatDouble(double value);

}  // namespace engine
