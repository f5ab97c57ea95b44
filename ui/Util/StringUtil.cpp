/*
 * Measures and shortens text by UTF-16 length and turns written line breaks into real ones.
 */
#include "ui/Util/StringUtil.h"

#include <algorithm>

#include "engine/ui/Utf16.h"

int32_t StringUtil::GetStrLength(const std::string& str) { return engine::utf16::Length(str); }

std::string StringUtil::ChangeToLimitStr(const std::string& str, int32_t limitLength, const std::string& replaceStr) {
    if (engine::utf16::Length(str) <= limitLength) return str;
    // The replacement is added on top of the limit: "abcdef" with 3 and "..." gives "abc...". A
    // negative limit leaves the replacement alone.
    return engine::utf16::Substring(str, 0, std::max(limitLength, 0)) + replaceStr;
}

std::string StringUtil::BR(const std::string& str) {
    std::string out;
    out.reserve(str.size());
    for (size_t i = 0; i < str.size(); ++i) {
        // A backslash at the very end is kept.
        if (str[i] == '\\' && i + 1 < str.size() && str[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += str[i];
        }
    }
    return out;
}
