/*
 * Reads members and elements of a parsed JSON document, turning missing or mistyped input into a
 * log entry, a report or a default. Lookups go through Member and Element, which give null for
 * absent values; the GetJson readers then apply the require mode, while the TryGet readers and
 * HasKey swallow failures silently. Text is produced by TextOf, and Base64 text is decoded further
 * by ReadUtf8. Returned node pointers are good only while the caller's document lives and is not
 * changed.
 */
#include "foundation/Util/JsonUtil.h"

#include <exception>
#include <limits>
#include <vector>

#include "engine/core/Format.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/Base64.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

// The reporting subsystem's code for a missing required JSON member; it owns the code table, which
// the foundation cannot include, so the text is kept here.
const std::string kJsonExceptionCode = "3102";
const std::string kLoseCodeType = "loseCode";

using Node = JsonUtil::Node;

// A JSON null counts as absent, so a member written as null reads like one that was left out.
bool IsAbsent(const Node* node) { return node == nullptr || node->is_null(); }

// The member, or null when it is missing or null; reading a member of a non-object is a failure.
const Node* Member(const Node* node, const std::string& name) {
    if (IsAbsent(node)) return nullptr;
    // Callers of Member catch this: the GetJson readers log it whatever the mode, while TryGetInt,
    // TryGetString and HasKey answer as if the member were missing.
    if (!node->is_object()) throw InvalidOperationException("The JSON node is not an object.");
    auto it = node->find(name);
    if (it == node->end() || it->is_null()) return nullptr;
    return &*it;
}

// Element index of an array node; null when the node is absent, not an array or too short.
const Node* Element(const Node* node, int32_t index) {
    if (IsAbsent(node) || !node->is_array() || index < 0 || static_cast<size_t>(index) >= node->size()) {
        return nullptr;
    }
    return &(*node)[static_cast<size_t>(index)];
}

}  // namespace

std::string JsonUtil::TextOf(const Node& value) {
    switch (value.type()) {
        case Node::value_t::string:
            return value.get_ref<const std::string&>();
        case Node::value_t::number_integer:
            return std::to_string(value.get<int64_t>());
        case Node::value_t::number_unsigned:
            // The parser stores non-negative integers as unsigned, so values above the int64_t
            // maximum still print in full.
            return std::to_string(value.get<uint64_t>());
        case Node::value_t::number_float:
            return engine::FormatDouble(value.get<double>());
        case Node::value_t::boolean:
            return value.get<bool>() ? "True" : "False";
        case Node::value_t::null:
            return {};
        default:
            // dump throws when a string inside the object or array is not valid UTF-8, so a caller
            // needs a catch, as ReadString and GetJsonStringByArr have.
            return value.dump();
    }
}

namespace {

// Invalid sequences become U+FFFD, one per maximal invalid subpart, as the runtime's decoder does.
std::string ReadUtf8(const std::vector<uint8_t>& bytes) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string text;
    text.reserve(bytes.size());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const uint8_t lead = bytes[i];
        if (lead < 0x80) {
            text += static_cast<char>(lead);
            ++i;
            continue;
        }
        int need = 0;
        // These bound the next continuation byte. Only the first one after the lead can have
        // narrower limits, which shuts out overlong forms, surrogates and values above U+10FFFF;
        // after it the full range 80 to BF applies again.
        uint8_t lo = 0x80, hi = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            need = 1;
        } else if (lead == 0xE0) {
            need = 2;
            lo = 0xA0;
        } else if ((lead >= 0xE1 && lead <= 0xEC) || lead == 0xEE || lead == 0xEF) {
            need = 2;
        } else if (lead == 0xED) {
            need = 2;
            hi = 0x9F;  // no surrogates
        } else if (lead == 0xF0) {
            need = 3;
            lo = 0x90;
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            need = 3;
        } else if (lead == 0xF4) {
            need = 3;
            hi = 0x8F;
        } else {
            // A stray continuation byte, C0, C1 or anything from F5 up cannot start a sequence, so
            // this single byte is replaced.
            text += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        int got = 0;
        // For E4 BD 41, need is 2 but 41 is out of range, so got stays at 1: E4 BD becomes one
        // replacement character and 41 is then read as "A". For ED A0 80 the limit 9F stops at
        // once, and the three bytes give three replacements.
        while (got < need && j < n && bytes[j] >= lo && bytes[j] <= hi) {
            ++got;
            ++j;
            lo = 0x80;
            hi = 0xBF;
        }
        if (got == need) {
            text.append(reinterpret_cast<const char*>(bytes.data() + i), j - i);
        } else {
            text += kReplacement;  // the byte that broke the sequence starts the next one
        }
        i = j;
    }
    return text;
}

// The stack where a failure without one of its own was noticed, in the layout of an exception's stack.
[[gnu::noinline]] std::string NativeStackText() { return Exception(std::string()).StackTrace(); }

void LogFailure(const std::string& name, const std::exception_ptr& e) {
    std::string stack = InnermostStackTrace(e);
    if (stack.empty()) stack = NativeStackText();
    GLog::Error(name + "==>" + ExceptionMessage(e) + "\n" + stack, true);
}

void LogEmptyElement() { GLog::Error("==>属性不允许为空\n" + NativeStackText(), true); }

// Lookup, text conversion and decoding run under one catch, so a failure in any of them is logged
// and leaves the result empty. Emptiness is then the only test for a missing value: under
// jsonNotNull a member that exists but holds "" is reported too.
template <class Decode>
std::string ReadString(const Node* node, const std::string& name, const std::string& require, Decode decode) {
    std::string result;
    try {
        if (const Node* member = Member(node, name)) result = decode(JsonUtil::TextOf(*member));
    } catch (...) {
        LogFailure(name, std::current_exception());
    }
    if (result.empty() && require == JsonUtil::jsonNotNull) JsonUtil::JsonException(name, node, require);
    return result;
}

}  // namespace

std::string JsonUtil::GetJsonString(const Node* node, const std::string& name, const std::string& require) {
    return ReadString(node, name, require, [](std::string text) { return text; });
}

std::string JsonUtil::GetJsonStringByBase64(const Node* node, const std::string& name, const std::string& require) {
    return ReadString(node, name, require, [](const std::string& text) { return ReadUtf8(Base64::Decode(text)); });
}

std::string JsonUtil::GetJsonStringByArr(const Node* node, int32_t index, const std::string& tip,
                                         const std::string& require) {
    std::string result;
    try {
        // A node that is not an array, or an index out of range, comes back from Element as null
        // and so gives empty text without a failure entry.
        if (const Node* element = Element(node, index)) result = JsonUtil::TextOf(*element);
    } catch (...) {
        LogFailure({}, std::current_exception());
    }
    if (result.empty() && require == jsonNotNull) {
        LogEmptyElement();
        JsonException(tip, node, require);
    }
    return result;
}

const JsonUtil::Node* JsonUtil::GetJsonData(const Node* node, const std::string& name, const std::string& require,
                                            const std::string& tip) {
    try {
        const Node* member = Member(node, name);
        // Thrown to reach the catch below, where a missing required member and a non-object node
        // get the same log entry and report. The non-object node is reported in the optional mode
        // as well.
        if (member == nullptr && require == jsonNotNull) throw Exception("属性:" + name + "不允许为空");
        return member;
    } catch (...) {
        LogFailure({}, std::current_exception());
        JsonException(tip.empty() ? name : tip, node, require);
        return nullptr;
    }
}

const JsonUtil::Node* JsonUtil::GetJsonDataByArr(const Node* node, const std::string& name, int32_t index,
                                                 const std::string& require) {
    try {
        const Node* member = Member(node, name);
        // Element would turn a non-array into null, and an optional read would take it for merely
        // missing; this check makes it a logged and reported failure in each mode.
        if (member != nullptr && !member->is_array()) throw InvalidOperationException("The JSON node is not an array.");
        const Node* element = Element(member, index);
        if (element == nullptr && require == jsonNotNull) throw Exception("属性:" + name + "不允许为空");
        return element;
    } catch (...) {
        LogFailure({}, std::current_exception());
        JsonException(name, node, require);
        return nullptr;
    }
}

const JsonUtil::Node* JsonUtil::GetJsonDataByArrOnlyIndex(const Node* node, int32_t index, const std::string& require,
                                                          const std::string& tip) {
    // There is no lookup by name here, so a node of the wrong type does not throw: it counts as
    // missing and is reported only under jsonNotNull.
    const Node* element = Element(node, index);
    if (element == nullptr && require == jsonNotNull) {
        LogEmptyElement();
        JsonException(tip, node, require);
    }
    return element;
}

// Accepts only integers that fit in int32_t; 2147483648, 3.0 and the string "5" all give
// defaultValue.
int32_t JsonUtil::TryGetInt(const Node* node, const std::string& key, int32_t defaultValue) {
    try {
        const Node* member = Member(node, key);
        if (member == nullptr) return defaultValue;
        // is_number_integer is also true for unsigned values, so this test must come first.
        // Otherwise 18446744073709551615 would be converted to -1 and pass the range check below.
        if (member->is_number_unsigned()) {
            const uint64_t value = member->get<uint64_t>();
            return value <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ? static_cast<int32_t>(value)
                                                                                       : defaultValue;
        }
        if (member->is_number_integer()) {
            const int64_t value = member->get<int64_t>();
            return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()
                       ? static_cast<int32_t>(value)
                       : defaultValue;
        }
    } catch (...) {
    }
    return defaultValue;
}

std::string JsonUtil::TryGetString(const Node* node, const std::string& key, const std::string& defaultValue) {
    try {
        const Node* member = Member(node, key);
        // There is no conversion through TextOf, so a number or boolean gives the default, where
        // GetJsonString would return its text.
        if (member != nullptr && member->is_string()) return member->get<std::string>();
    } catch (...) {
    }
    return defaultValue;
}

bool JsonUtil::HasKey(const Node* node, const std::string& name) {
    try {
        return Member(node, name) != nullptr;
    } catch (...) {
        return false;
    }
}

void JsonUtil::JsonException(const std::string& name, const Node* /*node*/, const std::string& require) {
    // The report goes out whatever the mode, so callers check for jsonNotNull before coming here,
    // except after a failure they caught.
    LoseReportHook::Send(kJsonExceptionCode, nullptr, kLoseCodeType);
    if (require != jsonOptionNotAlert) GLog::Info("解析JSON出错，属性" + name);
}

}  // namespace Qy
