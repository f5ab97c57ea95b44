#pragma once

#include <cstdint>
#include <string>

// Text helpers that count in UTF-16 units, as the UI does.
class StringUtil {
public:
    static int32_t GetStrLength(const std::string& str);
    // The first limitLength units and replaceStr when the text is longer; a surrogate pair that
    // the limit would split is left out whole.
    static std::string ChangeToLimitStr(const std::string& str, int32_t limitLength, const std::string& replaceStr);
    // Every backslash-n pair becomes a line feed.
    static std::string BR(const std::string& str);
};
