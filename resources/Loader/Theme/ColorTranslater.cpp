#include "resources/Loader/Theme/ColorTranslater.h"

#include <charconv>
#include <string>

#include "foundation/Comlib/Exceptions.h"

namespace Qy {

engine::Color ColorTranslater::StringToColor(std::string_view text) {
    if (text.empty()) return engine::Color::Clear();
    uint32_t value = 0;
    // Eight digits at most: the value is a 32-bit integer, of which the colour uses three bytes.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (text.size() > 8 || ec != std::errc() || end != text.data() + text.size()) {
        throw FormatException("not a hexadecimal colour: " + std::string(text));
    }
    return IntToColor(static_cast<int32_t>(value));
}

engine::Color ColorTranslater::IntToColor(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    return {static_cast<float>((bits >> 16) & 0xFFu) / 255.0f, static_cast<float>((bits >> 8) & 0xFFu) / 255.0f,
            static_cast<float>(bits & 0xFFu) / 255.0f, 1.0f};
}

}  // namespace Qy
