// Base64 text from a router reply or a stored setting: it decodes or throws FormatException, and what
// decodes encodes back to the same bytes.
#include <algorithm>
#include <cstdint>
#include <span>
#include <string_view>

#include "foundation/Util/Base64.h"
#include "foundation/Comlib/Exceptions.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto bytes = Qy::Base64::Decode(text);
        FUZZ_CHECK(Qy::Base64::Decode(Qy::Base64::Encode(bytes)) == bytes, "decode(encode(x)) == x");
    } catch (const Qy::FormatException&) {
    }
    // Every byte string encodes to text that decodes back to it.
    const std::span<const uint8_t> raw(data, size);
    const auto again = Qy::Base64::Decode(Qy::Base64::Encode(raw));
    FUZZ_CHECK(std::equal(again.begin(), again.end(), raw.begin(), raw.end()), "encode round trip");
    return 0;
}
