#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Qy {

// Colour texts ("FF8000") and integers (0xFF8000) to colours: the low three bytes are red, green
// and blue, alpha is 1.
class ColorTranslater {
public:
    ColorTranslater() = delete;

    // "" gives transparent black. Anything but one to eight hexadecimal digits, without prefix,
    // throws Qy::FormatException.
    static engine::Color StringToColor(std::string_view text);
    static engine::Color IntToColor(int32_t value);
};

}  // namespace Qy
