#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Assets::Plugins::Scripts::Loader::IOSMix {

// The stored form of the theme file and of "res.json" in mixed packages: every STRIDE-th byte,
// starting with the first, XORed with KEY; the result is UTF-8 text holding Base64 of the UTF-8
// JSON text. The packaging tool writes the files with the same two constants, so they never change.
class MixFileCodec {
public:
    static constexpr size_t STRIDE = 7;
    static constexpr uint8_t KEY = 0x5D;

    // XOR is its own inverse: the same call scrambles and unscrambles, in place.
    static std::vector<uint8_t>& Unscramble(std::vector<uint8_t>& data);
    // Unscrambled, Base64-decoded (text that is not Base64 is taken as it is) and parsed as one
    // JSON object. None, with the reason in `error`, when the result is not a JSON object.
    static std::optional<nlohmann::ordered_json> DecodeObject(std::vector<uint8_t> data, std::string& error);
    // The plain JSON object of an unmixed file.
    static std::optional<nlohmann::ordered_json> ParseObject(std::span<const uint8_t> text, std::string& error);
};

}  // namespace Assets::Plugins::Scripts::Loader::IOSMix
