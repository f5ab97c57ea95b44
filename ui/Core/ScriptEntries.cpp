/*
 * Converts loosely typed script values to text, integers and booleans without raising errors. Each
 * function asks the value for one kind after another and falls back to a neutral result.
 */
#include "ui/Core/ScriptEntries.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace ScriptEntries {

std::optional<std::string> ToText(const engine::reflect::ScriptValue& value) {
    if (const std::string* text = value.String()) return *text;
    if (const std::optional<double> number = value.Number()) {
        // As Lua writes a number.
        char buffer[32];
        // Fourteen significant digits: 3.0 gives "3" and 0.1 gives "0.1". The longest result, with
        // sign and exponent, fits the buffer.
        std::snprintf(buffer, sizeof buffer, "%.14g", *number);
        return std::string(buffer);
    }
    if (const std::optional<bool> flag = value.Bool()) return std::string(*flag ? "true" : "false");
    return std::nullopt;
}

int32_t ToInt32(const engine::reflect::ScriptValue& value) {
    std::optional<double> number = value.Number();
    if (const std::string* text = value.String(); text && !text->empty()) {
        char* end = nullptr;
        const double parsed = std::strtod(text->c_str(), &end);
        // The text must be used up to its end: "12" counts, "12px" does not.
        if (end == text->c_str() + text->size()) number = parsed;
    }
    if (!number || std::isnan(*number)) return 0;
    // The default rounding mode rounds halves to even.
    const double rounded = std::nearbyint(*number);
    // Clamping comes before the cast, since casting a double outside the range is undefined.
    // Infinities end here too; 2.5 has become 2 and 3.5 has become 4.
    if (rounded >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (rounded <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

bool ToBool(const engine::reflect::ScriptValue& value) {
    if (const std::optional<bool> flag = value.Bool()) return *flag;
    if (const std::optional<double> number = value.Number()) return *number != 0;
    return false;
}

}  // namespace ScriptEntries
