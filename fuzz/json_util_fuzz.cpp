// The member readers over a parsed settings document or server reply. None of them throws, whatever
// the document holds: a member of a non-object, a missing or null member and an out-of-range number
// read as empty or as the default. What they return matches the node: the text form of the member,
// a valid UTF-8 decoding of its Base64, an integer only when the member holds one within 32 bits.
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Util/Base64.h"
#include "foundation/Util/JsonUtil.h"
#include "fuzz/FuzzCheck.h"

namespace {

using Qy::JsonUtil;
using Node = JsonUtil::Node;

// Strict UTF-8 check, true for an empty string. The lead byte gives the number of bytes to follow
// and the top bits, and each following byte adds six more. For E2 82 AC, need is 2 and cp goes
// 0x2, 0x82, 0x20AC, which is at least 0x800 and so accepted.
bool IsUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<uint8_t>(s[i]);
        size_t need = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            // C0 and C1 are left to the refusal below, as they could only begin a two-byte form of
            // a value under 0x80.
            need = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // i + need is the index of the last byte of the sequence. E2 82 alone has size 2 and need
        // 2, so it is refused before the loop can read past the end.
        if (i + need >= s.size()) return false;
        for (size_t k = 1; k <= need; ++k) {
            const auto b = static_cast<uint8_t>(s[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = cp << 6 | (b & 0x3F);
        }
        const uint32_t least = need == 1 ? 0x80 : need == 2 ? 0x800 : 0x10000;
        // Refuses what the byte patterns alone let through: E0 80 80 gives 0, a longer form than
        // the value needs, ED A0 80 gives the surrogate 0xD800, and F4 90 80 80 gives 0x110000,
        // past the last code point.
        if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += need + 1;
    }
    return true;
}

// Works out the member with the JSON library's own lookup, then holds each reader to that answer.
// `member` stays null for a non-object, a missing name and a null value, so the three cases share
// one expectation.
void ReadMember(const Node& node, const std::string& name) {
    const Node* member = nullptr;
    if (node.is_object()) {
        const auto it = node.find(name);
        // The address inside the document is kept, not a copy, because the GetJsonData check
        // compares pointers: the reader has to return this very node.
        if (it != node.end() && !it->is_null()) member = &*it;
    }
    const std::string expected = member ? JsonUtil::TextOf(*member) : std::string();
    // The mode must not change what is returned, so the three modes are run against the same
    // expectation.
    for (const std::string* mode : {&JsonUtil::jsonNotNull, &JsonUtil::jsonOption, &JsonUtil::jsonOptionNotAlert}) {
        FUZZ_CHECK(JsonUtil::GetJsonString(&node, name, *mode) == expected, "GetJsonString is the member's text");
        FUZZ_CHECK(IsUtf8(JsonUtil::GetJsonStringByBase64(&node, name, *mode)), "Base64 text reads as UTF-8");
        const Node* data = JsonUtil::GetJsonData(&node, name, *mode, "tip");
        FUZZ_CHECK(data == member, "GetJsonData is the member");
        const Node* first = JsonUtil::GetJsonDataByArr(&node, name, 0, *mode);
        // The element is taken only after the array is known to have one, since indexing a const
        // array past its end is undefined.
        FUZZ_CHECK(first == (member && member->is_array() && !member->empty() ? &(*member)[0] : nullptr),
                   "GetJsonDataByArr is the array's element");
        FUZZ_CHECK(JsonUtil::GetJsonDataByArr(&node, name, -1, *mode) == nullptr, "no element before the first");
    }
    FUZZ_CHECK(JsonUtil::HasKey(&node, name) == (member != nullptr), "HasKey: present and not null");
    const int32_t number = JsonUtil::TryGetInt(&node, name, -7);
    if (member && member->is_number_integer()) {
        // The range is tested in the type the number is stored in. 4294967295 is unsigned and too
        // large, so -7 is expected, while 2147483647 fits. Converting first would turn
        // 18446744073709551615 into -1, which would seem to fit.
        const bool fits = member->is_number_unsigned()
                              ? member->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                              : member->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                    member->get<int64_t>() <= std::numeric_limits<int32_t>::max();
        FUZZ_CHECK(number == (fits ? member->get<int64_t>() : -7), "TryGetInt: the integer, or the default");
    } else {
        FUZZ_CHECK(number == -7, "TryGetInt: the default for a non-integer");
    }
    const std::string text = JsonUtil::TryGetString(&node, name, "default");
    // Stricter than GetJsonString above: a member holding the number 5 gives the default here, not
    // its text.
    FUZZ_CHECK(text == (member && member->is_string() ? member->get<std::string>() : "default"),
               "TryGetString: the string, or the default");
}

// Tries both index readers around the edges of an array. For a node that is not an array n is 0,
// so each index counts as outside and the readers must give null and an empty text.
void ReadElements(const Node& node) {
    const size_t n = node.is_array() ? node.size() : 0;
    // Before the first, the first, the second, one past the end, and the largest index. With [5],
    // n is 1 and only index 0 is inside.
    for (int32_t index : {-1, 0, 1, static_cast<int32_t>(n), std::numeric_limits<int32_t>::max()}) {
        const bool inside = index >= 0 && static_cast<size_t>(index) < n;
        const Node* element = JsonUtil::GetJsonDataByArrOnlyIndex(&node, index, JsonUtil::jsonNotNull, "tip");
        FUZZ_CHECK(element == (inside ? &node[static_cast<size_t>(index)] : nullptr), "element by index");
        const std::string text = JsonUtil::GetJsonStringByArr(&node, index, "tip", JsonUtil::jsonOption);
        // `element` is dereferenced only for an inside index, where the check above has shown it
        // to be a real node.
        FUZZ_CHECK(text == (inside ? JsonUtil::TextOf(*element) : std::string()), "element's text by index");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Any bytes as the text behind a Base64 member: the reader gives valid UTF-8, the bytes
    // themselves when they are.
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    // Encoding the input here gives well-formed Base64, so arbitrary bytes get past that layer to
    // the text decoding. Malformed Base64 comes from the members of the parsed document below.
    const Node wrapped = {{"b", Qy::Base64::Encode(std::span<const uint8_t>(data, size))}};
    const std::string decoded = JsonUtil::GetJsonStringByBase64(&wrapped, "b", JsonUtil::jsonOption);
    FUZZ_CHECK(IsUtf8(decoded), "decoded text is UTF-8");
    // Input that is not UTF-8 is held only to the check above, that the result is valid.
    if (IsUtf8(raw)) FUZZ_CHECK(decoded == raw, "valid UTF-8 reads unchanged");

    const Node document = Node::parse(raw, nullptr, false);
    // Text that does not parse has no node to read, so only the Base64 part applies to it.
    if (document.is_discarded()) return 0;
    // A non-object's text is its JSON, which parses back to it.
    if (document.is_object() || document.is_array()) {
        FUZZ_CHECK(Node::parse(JsonUtil::TextOf(document)) == document, "compact JSON reads back");
    }
    // Run before the object test, so scalars and null also go through the readers as nodes without
    // members or elements.
    ReadElements(document);
    ReadMember(document, "missing");
    if (document.is_object()) {
        // Goes two levels down: the root's members, then the elements or members of each value.
        // Deeper nodes are reached only as part of a member's text.
        for (const auto& [name, value] : document.items()) {
            ReadMember(document, name);
            ReadElements(value);
            if (value.is_object()) {
                for (const auto& [inner, ignored] : value.items()) ReadMember(value, inner);
            }
        }
    }
    return 0;
}
