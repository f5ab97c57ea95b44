#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine::utf16 {

// UI text is UTF-8 in memory while the UI counts lengths and indices in UTF-16 units, as the
// original runtime's strings do. Malformed UTF-8 decodes to U+FFFD, one unit per bad byte.

// The code points of a UTF-8 text.
std::vector<char32_t> DecodeUtf8(std::string_view text);
// The same into `out`, replacing what it held.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(std::u16string_view text);
// Units a code point takes: 2 above U+FFFF, else 1.
inline int32_t UnitsOf(char32_t cp) { return cp > 0xFFFF ? 2 : 1; }
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// The UTF-16 length of a UTF-8 text.
int32_t Length(std::string_view text);
// The units [start, start + count) as UTF-8, clamped to the text. A surrogate pair cut by either
// end is left out whole rather than split.
std::string Substring(std::string_view text, int32_t start, int32_t count);

}  // namespace engine::utf16
