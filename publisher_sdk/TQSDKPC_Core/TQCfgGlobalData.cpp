#include "publisher_sdk/TQSDKPC_Core/TQCfgGlobalData.h"

#include <algorithm>

namespace {

constexpr std::string_view kReplace = "[replace]";

// Length of the UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Whether the text's first nine characters, lower-cased and with the full-width brackets as ASCII
// ones, spell the marker, and where the text after them starts. Characters, not bytes: "【" is one.
bool StartsWithReplaceMarker(std::string_view text, size_t& rest) {
    size_t at = 0;
    for (const char wanted : kReplace) {
        if (at >= text.size()) return false;
        const size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        const std::string_view character = text.substr(at, length);
        char seen = 0;
        if (character == "\xE3\x80\x90") {  // 【
            seen = '[';
        } else if (character == "\xE3\x80\x91") {  // 】
            seen = ']';
        } else if (length == 1) {
            seen = (character[0] >= 'A' && character[0] <= 'Z') ? static_cast<char>(character[0] - 'A' + 'a')
                                                                : character[0];
        }
        if (seen != wanted) return false;
        at += length;
    }
    rest = at;
    return true;
}

bool Empty(const std::optional<std::string>& text) { return !text || text->empty(); }

}  // namespace

TQGlobalData::Text TQCfgGlobalData::GetFromValueOrGlobal(const Text& value, std::string_view key, std::string_view func,
                                                         const Text& defaultValue) {
    const Text c = Get(std::string(func) + "#" + std::string(key));
    if (!c) return Empty(value) ? defaultValue : value;
    // Nine characters make the marker, so "longer than 8 characters" is the marker's own test.
    if (size_t rest = 0; StartsWithReplaceMarker(*c, rest)) return c->substr(rest);
    if (!Empty(value)) return value;
    if (!c->empty()) return c;
    return defaultValue;
}

TQGlobalData::Text TQCfgGlobalData::GetFromParamOrGlobal(const TQSDK::TQParam* param, std::string_view key,
                                                         std::string_view func, const Text& defaultValue) {
    const Text value = param ? param->get(key) : Text("");
    return GetFromValueOrGlobal(value, key, func, defaultValue);
}
