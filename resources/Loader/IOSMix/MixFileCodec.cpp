/*
 * Turns the stored bytes of a scrambled or plain file into one JSON object. DecodeObject undoes
 * the XOR, then the Base64, and hands the text to ParseObject, which also serves plain files
 * directly.
 */
#include "resources/Loader/IOSMix/MixFileCodec.h"

#include <string_view>

#include "foundation/Util/FileUtil.h"

namespace Assets::Plugins::Scripts::Loader::IOSMix {

std::vector<uint8_t>& MixFileCodec::Unscramble(std::vector<uint8_t>& data) {
    // In 15 bytes this changes those at 0, 7 and 14; a stored 0x1C there becomes 0x41.
    for (size_t i = 0; i < data.size(); i += STRIDE) data[i] ^= KEY;
    return data;
}

// The data is a copy, so unscrambling in place leaves the caller's bytes as they were.
std::optional<nlohmann::ordered_json> MixFileCodec::DecodeObject(std::vector<uint8_t> data, std::string& error) {
    Unscramble(data);
    const std::string text =
        Qy::FileUtil::decodeBase64s(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    return ParseObject(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()), error);
}

std::optional<nlohmann::ordered_json> MixFileCodec::ParseObject(std::span<const uint8_t> text, std::string& error) {
    // Outside data: parse without exceptions and reject anything but an object.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return doc;
}

}  // namespace Assets::Plugins::Scripts::Loader::IOSMix
