/*
 * Expands composite format strings into text in a single pass from left to right. FormatComposite
 * copies literal characters and takes an item's index, alignment and format part from a Reader,
 * which holds the position and throws on input that does not fit. The padded argument is then
 * appended to the output.
 */
#include "engine/core/CompositeFormat.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

constexpr const char* kBadFormat = "Input string was not in a correct format.";
// The runtime caps both numbers below a million.
constexpr int64_t kNumberLimit = 1000000;

// Counts from UTF-8 lead bytes: continuation bytes (10xxxxxx) add nothing, and a four-byte
// sequence adds two for its surrogate pair. A two-byte "é" counts 1, a four-byte emoji 2.
size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if ((byte & 0xC0) != 0x80) units += byte >= 0xF0 ? 2 : 1;
    }
    return units;
}

class Reader {
public:
    explicit Reader(std::string_view text) : _text(text) {}

    bool AtEnd() const { return _at >= _text.size(); }
    // The '\0' at the end matches no syntax character, so callers can test the next one without
    // checking for the end first.
    char Peek() const { return AtEnd() ? '\0' : _text[_at]; }
    char Take() {
        if (AtEnd()) throw FormatError(kBadFormat);
        return _text[_at++];
    }
    void SkipSpaces() {
        while (Peek() == ' ') ++_at;
    }
    int64_t Number() {
        if (Peek() < '0' || Peek() > '9') throw FormatError(kBadFormat);
        int64_t value = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            value = value * 10 + (Take() - '0');
            // Tested after every digit, so a long run of digits throws before it can overflow;
            // 999999 is the largest value accepted.
            if (value >= kNumberLimit) throw FormatError(kBadFormat);
        }
        return value;
    }

private:
    std::string_view _text;
    size_t _at = 0;
};

}  // namespace

std::string FormatComposite(std::string_view format, std::span<const std::string> args) {
    std::string out;
    out.reserve(format.size());
    Reader in(format);
    while (!in.AtEnd()) {
        const char c = in.Take();
        // A closing brace met here belongs to no item, so it must be doubled.
        if (c == '}') {
            if (in.Peek() != '}') throw FormatError(kBadFormat);
            in.Take();
            out.push_back('}');
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (in.Peek() == '{') {
            in.Take();
            out.push_back('{');
            continue;
        }
        const int64_t index = in.Number();
        in.SkipSpaces();
        int64_t alignment = 0;
        if (in.Peek() == ',') {
            in.Take();
            in.SkipSpaces();
            const bool left = in.Peek() == '-';
            if (left) in.Take();
            alignment = left ? -in.Number() : in.Number();
            in.SkipSpaces();
        }
        if (in.Peek() == ':') {
            in.Take();
            // The format part runs to the closing brace; braces inside it come doubled.
            for (;;) {
                const char f = in.Take();
                // In "{0:a}}b}" the pair after a is skipped and the last brace ends the item.
                if (f == '}' || f == '{') {
                    if (in.Peek() != f) {
                        if (f == '{') throw FormatError(kBadFormat);
                        break;
                    }
                    in.Take();
                }
            }
        } else if (in.Take() != '}') {
            throw FormatError(kBadFormat);
        }
        if (index >= static_cast<int64_t>(args.size())) {
            throw FormatError(
                "Index (zero based) must be greater than or equal to zero and less than the size of the "
                "argument list.");
        }
        const std::string& arg = args[static_cast<size_t>(index)];
        const size_t width = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        const size_t length = Utf16Length(arg);
        // The comparison keeps the unsigned subtraction from wrapping when the text is wider. For
        // "{0,-5}" and "abc" the pad is 2, added after the text.
        const size_t pad = width > length ? width - length : 0;
        if (alignment > 0) out.append(pad, ' ');
        out += arg;
        if (alignment < 0) out.append(pad, ' ');
    }
    return out;
}

}  // namespace engine
