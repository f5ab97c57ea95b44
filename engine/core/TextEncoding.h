#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Text in other encodings, through the system's iconv.
class TextEncoding {
public:
    // The bytes read in the named encoding ("gbk", "utf-8", "big5", ... ignoring case) as UTF-8;
    // nothing for a name the system does not know, or bytes that are not whole text in it.
    static std::optional<std::string> Decode(std::string_view bytes, const std::string& encodingName);
};

}  // namespace engine
