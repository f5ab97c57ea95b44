// A mixed package's theme file or "res.json": any bytes decode to a JSON object or to none with a
// reason. What decodes is mixed back (Base64 of its JSON, scrambled) and decodes to the same object;
// scrambling is its own inverse.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "foundation/Util/Base64.h"
#include "fuzz/FuzzCheck.h"
#include "resources/Loader/IOSMix/MixFileCodec.h"

namespace {

using Assets::Plugins::Scripts::Loader::IOSMix::MixFileCodec;

std::vector<uint8_t> Mix(const nlohmann::ordered_json& doc) {
    const std::string text = doc.dump();
    const std::string base64 =
        Qy::Base64::Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    std::vector<uint8_t> bytes(base64.begin(), base64.end());
    return MixFileCodec::Unscramble(bytes);
}

void CheckDecoded(const std::optional<nlohmann::ordered_json>& doc, const std::string& error) {
    if (!doc) {
        FUZZ_CHECK(!error.empty(), "a refusal gives its reason");
        return;
    }
    FUZZ_CHECK(doc->is_object(), "only an object is accepted");
    std::string again;
    const auto back = MixFileCodec::DecodeObject(Mix(*doc), again);
    FUZZ_CHECK(back && *back == *doc, "mixed back, it decodes to the same object");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> input(data, data + size);
    std::vector<uint8_t> twice = input;
    MixFileCodec::Unscramble(MixFileCodec::Unscramble(twice));
    FUZZ_CHECK(twice == input, "scrambling twice gives the bytes back");

    std::string error;
    CheckDecoded(MixFileCodec::DecodeObject(input, error), error);
    error.clear();
    CheckDecoded(MixFileCodec::ParseObject(std::span(data, size), error), error);
    return 0;
}
