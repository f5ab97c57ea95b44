#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Qy {

// Base64 with the standard alphabet and '=' padding, as the runtime's converter reads and writes it.
class Base64 {
public:
    static std::string Encode(std::span<const uint8_t> bytes);
    static std::string Encode(std::string_view bytes);
    // Spaces, tabs and line breaks are skipped; any other character outside the alphabet, a length
    // that is not a multiple of four or misplaced padding throws Qy::FormatException.
    static std::vector<uint8_t> Decode(std::string_view text);
};

}  // namespace Qy
