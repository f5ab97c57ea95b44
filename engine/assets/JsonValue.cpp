/*
 * Turns parsed JSON into the engine's reflected Value objects, guided by the kind and type a
 * member declares. JsonToValue is the entry point and switches on the kind; math types, records
 * and untyped data go to helpers, and records and lists call back into it for their members and
 * items, passing the same lookup down. Nothing is kept between calls. Each helper either returns a
 * complete Value or throws std::invalid_argument through Mismatch, so a caller that catches it
 * never sees a half-built result.
 */
#include "engine/assets/JsonValue.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/reflect/Record.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;
using reflect::Kind;
using reflect::Value;

// A JSON integer as an int64; one above the int64 range clamps rather than wrapping negative.
int64_t Integer(const Json& json) {
    // The parser stores non-negative integers as unsigned, so the upper bound is tested before the
    // signed read. Without it 9223372036854775808 would come out as -9223372036854775808; here it
    // becomes 9223372036854775807.
    if (json.is_number_unsigned() &&
        json.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
        return std::numeric_limits<int64_t>::max();
    }
    return json.get<int64_t>();
}

// Being noreturn lets callers use it as the last statement of a switch case or a value-returning
// function without a break or a dummy return.
[[noreturn]] void Mismatch(const Json& json, std::string_view wanted) {
    std::string text = json.dump();
    // Keeps a large array or object from flooding the message: 57 characters plus the three dots
    // make 60 at most.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    throw std::invalid_argument("cannot use " + text + " as " + std::string(wanted));
}

// Booleans and numeric strings are not numbers to the JSON library, so true or "1" is refused here
// rather than converted.
float Number(const Json& json, std::string_view wanted) {
    if (!json.is_number()) Mismatch(json, wanted);
    return json.get<float>();
}

// An array of exactly `names.size()` numbers (at least `required` for a shorter form), or an object
// with some of those names; `out` holds the defaults on entry.
template <size_t N>
void ReadParts(const Json& json, const std::array<const char*, N>& names, size_t required, std::array<float, N>& out,
               std::string_view wanted) {
    if (json.is_array()) {
        // Parts the array leaves out keep what `out` held on entry. A colour passes 3 as
        // `required`, so [1, 0, 0] is accepted and its alpha stays 1, while two or five items are
        // refused.
        if (json.size() < required || json.size() > N) Mismatch(json, wanted);
        for (size_t i = 0; i < json.size(); ++i) out[i] = Number(json[i], wanted);
        return;
    }
    if (!json.is_object()) Mismatch(json, wanted);
    for (const auto& [key, part] : json.items()) {
        size_t i = 0;
        while (i < N && key != names[i]) ++i;
        // The scan ran through all names without a match, so a key such as "z" for a Vector2 is an
        // error instead of being silently ignored.
        if (i == N) Mismatch(json, wanted);
        out[i] = Number(part, wanted);
    }
}

// Takes six or eight digits after the leading character and returns false for another length or a
// non-hex digit, before `out` is touched. With six digits out[3] is left alone, so the caller's
// default alpha survives.
bool HexDigits(std::string_view text, std::array<float, 4>& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    // Each pair of digits starts at 1 + i * 2. For "#FF8000" the pairs are FF, 80 and 00, giving
    // 1, 128 / 255 (about 0.502) and 0; the loop ends at i = 3 because 7 < 7 is false.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const std::string pair(text.substr(1 + i * 2, 2));
        out[i] = static_cast<float>(std::strtol(pair.c_str(), nullptr, 16)) / 255.0f;
    }
    return true;
}

// The array filled in before each read supplies the parts an object form omits: zeros for vectors
// and rectangles, the identity for a quaternion, opaque black for a colour. So {"x": 1} as a
// Vector3 gives (1, 0, 0).
Value MathValue(const Json& json, Kind kind) {
    const std::string_view wanted = reflect::KindName(kind);
    switch (kind) {
        case Kind::Vector2: {
            std::array<float, 2> v{};
            ReadParts<2>(json, {"x", "y"}, 2, v, wanted);
            return Value::From(Vector2(v[0], v[1]));
        }
        case Kind::Vector3: {
            std::array<float, 3> v{};
            ReadParts<3>(json, {"x", "y", "z"}, 3, v, wanted);
            return Value::From(Vector3(v[0], v[1], v[2]));
        }
        case Kind::Vector4: {
            std::array<float, 4> v{};
            ReadParts<4>(json, {"x", "y", "z", "w"}, 4, v, wanted);
            return Value::From(Vector4(v[0], v[1], v[2], v[3]));
        }
        case Kind::Quaternion: {
            std::array<float, 4> v{0, 0, 0, 1};
            ReadParts<4>(json, {"x", "y", "z", "w"}, 4, v, wanted);
            return Value::From(Quaternion(v[0], v[1], v[2], v[3]));
        }
        case Kind::Color: {
            std::array<float, 4> v{0, 0, 0, 1};
            if (json.is_string()) {
                if (!HexDigits(json.get_ref<const std::string&>(), v)) Mismatch(json, wanted);
            } else {
                // A minimum of 3 makes alpha optional in the array form only; the object form may
                // omit any part.
                ReadParts<4>(json, {"r", "g", "b", "a"}, 3, v, wanted);
            }
            return Value::From(Color(v[0], v[1], v[2], v[3]));
        }
        case Kind::Rect: {
            std::array<float, 4> v{};
            ReadParts<4>(json, {"x", "y", "width", "height"}, 4, v, wanted);
            return Value::From(Rect(v[0], v[1], v[2], v[3]));
        }
        default:
            Mismatch(json, wanted);
    }
}

// Builds a record by making a default instance, reading all its members into a RecordValue and
// overwriting those the JSON names. A type without a `create` function is refused, since there
// would be no defaults to start from.
Value RecordFromJson(const Json& json, const reflect::TypeInfo* type, const JsonObjectLookup& lookup) {
    if (!type || !type->create) throw std::invalid_argument("the record type cannot be made");
    if (!json.is_object()) Mismatch(json, type->fullName);
    const std::shared_ptr<void> defaults = type->create();
    auto record = std::make_shared<reflect::RecordValue>(*reflect::RecordValue::Read(*type, defaults.get()));
    for (const auto& item : json.items()) {
        // Named references, not a structured binding: the lambda below captures them.
        const std::string& key = item.key();
        const Json& part = item.value();
        bool found = false;
        size_t index = 0;
        type->ForEachMember([&](const reflect::MemberInfo& m) {
            if (!found && m.name == key) {
                // `index` is the member's position in ForEachMember order, which has to match the
                // order of `values`. It therefore advances for every member visited, also after
                // the match, and `found` lets only the first member of that name take the value.
                record->values.at(index) = JsonToValue(part, m, lookup);
                found = true;
            }
            ++index;
        });
        // An unknown key throws, so a misspelt member name is reported instead of leaving the
        // default in place unnoticed.
        if (!found) throw std::invalid_argument(type->fullName + " has no member " + key);
    }
    return Value::Record(std::move(record));
}

// A list inside a list keeps no member description: its items go by their JSON types.
Value Untyped(const Json& json) {
    switch (json.type()) {
        case Json::value_t::null:
            return Value();
        case Json::value_t::boolean:
            return Value::From(json.get<bool>());
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
            return Value::From(Integer(json));
        case Json::value_t::number_float:
            return Value::From(json.get<double>());
        case Json::value_t::string:
            return Value::From(json.get_ref<const std::string&>());
        case Json::value_t::array: {
            std::vector<Value> items;
            for (const Json& item : json) items.push_back(Untyped(item));
            return Value::List(std::move(items));
        }
        // Objects end up here: with no type description there is nothing to say which record they
        // would be.
        default:
            Mismatch(json, "a list item");
    }
}

}  // namespace

// The member's description supplies the kind, the type behind an object, enum or record, and the
// item kind of a list.
Value JsonToValue(const Json& json, const reflect::MemberInfo& member, const JsonObjectLookup& lookup) {
    return JsonToValue(json, member.kind, member.valueType, member.elementKind, lookup);
}

Value JsonToValue(const Json& json, Kind kind, const reflect::TypeInfo* valueType, Kind elementKind,
                  const JsonObjectLookup& lookup) {
    // Null becomes an empty Value for the other kinds. For a record it goes on to RecordFromJson,
    // which throws because null is not an object.
    if (json.is_null() && kind != Kind::Record) return Value();
    switch (kind) {
        case Kind::None:
            return Untyped(json);
        case Kind::Bool:
            if (json.is_boolean()) return Value::From(json.get<bool>());
            if (json.is_number()) return Value::From(json.get<double>() != 0);
            Mismatch(json, "Bool");
        case Kind::Int32:
        case Kind::Int64:
            if (json.is_number_integer()) return Value::From(Integer(json));
            // A fraction such as 2.5 is passed on as a double; this function does not round it.
            // Whole numbers take the line above, which keeps them exact where a double could not
            // hold them.
            if (json.is_number()) return Value::From(json.get<double>());
            Mismatch(json, reflect::KindName(kind));
        case Kind::Float:
        case Kind::Double:
            if (json.is_number()) return Value::From(json.get<double>());
            Mismatch(json, reflect::KindName(kind));
        case Kind::String:
            if (json.is_string()) return Value::From(json.get_ref<const std::string&>());
            Mismatch(json, "String");
        case Kind::Vector2:
        case Kind::Vector3:
        case Kind::Vector4:
        case Kind::Quaternion:
        case Kind::Color:
        case Kind::Rect:
            return MathValue(json, kind);
        case Kind::Enum:
            // A name stays text: the member's setter finds the value in its enum's description.
            if (json.is_string()) return Value::From(json.get_ref<const std::string&>());
            if (json.is_number_integer()) return Value::Enum(Integer(json), valueType);
            Mismatch(json, valueType ? valueType->fullName : "Enum");
        case Kind::Object:
            // An empty lookup is how a caller forbids references; calling it would throw
            // std::bad_function_call instead of this message.
            if (!lookup) throw std::invalid_argument("object references are not allowed here");
            return Value::From(lookup(json, valueType));
        case Kind::Record:
            return RecordFromJson(json, valueType, lookup);
        case Kind::List: {
            if (!json.is_array()) Mismatch(json, "List");
            std::vector<Value> items;
            items.reserve(json.size());
            for (const Json& item : json) {
                // `valueType` describes the items here, so a list of enums or records converts
                // each item against that type. An item that throws abandons the whole list.
                items.push_back(elementKind == Kind::List
                                    ? Untyped(item)
                                    : JsonToValue(item, elementKind, valueType, Kind::None, lookup));
            }
            return Value::List(std::move(items));
        }
        case Kind::Shared:
        case Kind::Function:
            break;
    }
    // Reached for the kinds that have no JSON form, after the break above.
    Mismatch(json, reflect::KindName(kind));
}

}  // namespace engine
