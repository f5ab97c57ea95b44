/*
 * Converts UI text between UTF-8 and UTF-16, and measures and cuts UTF-8 text by UTF-16 units.
 * Multi-byte sequences are read through Next, which moves the caller's index by at least one byte
 * per call, so the loops over it end on malformed input too. AppendUtf8 is the writing side that
 * ToUtf8 builds on. No state is kept between calls.
 */
#include "engine/ui/Utf16.h"

#include <algorithm>

namespace engine::utf16 {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Length of the sequence a lead byte starts, 0 for a byte that cannot lead.
int SequenceLength(uint8_t lead) {
    if (lead < 0x80) return 1;
    // C0 and C1 could only start overlong two-byte forms, and F5 and above would pass U+10FFFF, so
    // neither range leads a sequence.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Decodes one code point at `i`, advancing it; strict (no overlongs, surrogates or values past U+10FFFF).
char32_t Next(std::string_view text, size_t& i) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int length = SequenceLength(lead);
    // A bad lead or a sequence running past the end costs one byte only, and decoding resumes at
    // the next: E2 82 at the end of a text gives two U+FFFD.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return kReplacement;
    }
    if (length == 1) {
        ++i;
        return lead;
    }
    // Keeps the lead's payload bits. For length 3 the mask is 0xFF >> 4 = 0x0F, so E2 82 AC starts
    // from 2 and ends as 0x20AC.
    char32_t cp = lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return kReplacement;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    const bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

}  // namespace

// Does not check the code point: a surrogate would come out as three bytes, so ToUtf8 replaces
// lone ones before calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::vector<char32_t> DecodeUtf8(std::string_view text) {
    std::vector<char32_t> out;
    DecodeUtf8(text, out);
    return out;
}

void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) out.push_back(Next(text, i));
}

std::u16string FromUtf8(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = Next(text, i);
        if (cp > 0xFFFF) {
            // U+1F600 gives v = 0xF600, and so the pair D83D DE00.
            const char32_t v = cp - 0x10000;
            out += static_cast<char16_t>(0xD800 + (v >> 10));
            out += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);  // a lone surrogate has no UTF-8 form
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

int32_t Length(std::string_view text) {
    int32_t units = 0;
    for (size_t i = 0; i < text.size();) {
        // Plain ASCII, most of any UI text, is a unit a byte and needs no decoding.
        if (static_cast<uint8_t>(text[i]) < 0x80) {
            ++i;
            ++units;
            continue;
        }
        units += UnitsOf(Next(text, i));
    }
    return units;
}

std::string Substring(std::string_view text, int32_t start, int32_t count) {
    start = std::max(start, 0);
    // Held in 64 bits, since start + count can pass the int32 range when a huge count asks for the
    // rest.
    const int64_t end = static_cast<int64_t>(start) + std::max(count, 0);
    std::string out;
    int64_t unit = 0;
    for (size_t i = 0; i < text.size() && unit < end;) {
        const size_t at = i;
        const char32_t cp = Next(text, i);
        const int64_t units = UnitsOf(cp);
        // Copies the source bytes only if the whole code point lies in the range. For a text of
        // one U+1F600, start 1 and count 1 give nothing: its units begin at 0, before start.
        if (unit >= start && unit + units <= end) out.append(text.substr(at, i - at));
        unit += units;
    }
    return out;
}

}  // namespace engine::utf16
