#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace TQSDK {

class TQEntity;

// The URL-query form of an entity.
class TQUrlImpl {
public:
    // Properties (by their out key marks or names) with a value, then the string map, then the
    // object map's values as text, as "key=value" pairs joined by "&"; "" for a null entity.
    static std::string ToUrlQuery(const TQEntity* entity);
    // Appends key=value, both escaped, after a "&" unless `out` is empty.
    static void AppendQueryPair(std::string& out, std::string_view key, std::string_view value);
    // The engine's form escaping of the UTF-8 bytes; "" for null.
    static std::string UrlEncode(std::optional<std::string_view> str);
};

}  // namespace TQSDK
