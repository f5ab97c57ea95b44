/*
 * Carries an entity between its in-memory form and its text forms. JSON in both directions goes
 * through JsonImplWithJsonNodes and the query form through TQUrlImpl, while lookups by name search
 * the string map, the registered properties and the object map in that order. Copying, merging and
 * nested text go through the virtual toJson, so an override in a derived class changes their
 * results too.
 */
#include "publisher_sdk/TQSDK_Core/TQEntity.h"

#include <charconv>
#include <cmath>
#include <typeinfo>

#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK_Core/JsonImplWithJsonNodes.h"
#include "publisher_sdk/TQSDK_Core/TQUrlImpl.h"

namespace TQSDK {

using engine::reflect::Kind;
using engine::reflect::MemberInfo;
using engine::reflect::SharedHandle;

namespace detail {

// The templates in the header reach the registry through this function, so the header needs only a
// forward declaration of TypeInfo.
const engine::reflect::TypeInfo* RegisteredType(std::type_index type) {
    return engine::reflect::Registry::Global().Find(type);
}

namespace {

std::string_view TrimBlanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// from_chars takes no "+"; the platform's parsing does.
std::string_view SkipPlus(std::string_view s) {
    // "+5" becomes "5", while "+-5" and a lone "+" stay as they are, so from_chars then rejects
    // them.
    if (s.size() > 1 && s.front() == '+' && s[1] != '-' && s[1] != '+') s.remove_prefix(1);
    return s;
}

}  // namespace

std::optional<int64_t> ParseInt64(std::string_view text) {
    const std::string_view s = SkipPlus(TrimBlanks(text));
    int64_t out = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The end check makes "12abc" fail instead of giving 12; a number outside the int64 range
    // fails through the error code.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

std::optional<double> ParseDouble(std::string_view text) {
    const std::string_view s = SkipPlus(TrimBlanks(text));
    double out = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Exponents are accepted, so "1e3" gives 1000, but "1,5" gives none because parsing stops at
    // the comma.
    if (s.empty() || error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return out;
}

engine::reflect::Value ParseList(std::optional<std::string_view> jsonArrStr, Kind elementKind,
                                 const engine::reflect::TypeInfo* elementType) {
    return JsonImplWithJsonNodes::parseList(jsonArrStr, elementKind, elementType);
}

}  // namespace detail

// While this constructor runs the object is still a plain TQEntity: an override of fromJson is not
// reached and EntityType() looks up TQEntity. A derived class that wants its own properties filled
// has to call fromJson from its own constructor.
TQEntity::TQEntity(std::optional<std::string_view> jsonStr) { fromJson(jsonStr); }

TQEntity::TQEntity(const TQEntity* other) {
    // Only what the other's toJson writes comes across, unlike the defaulted copy constructor,
    // which copies the maps and mark types member by member.
    if (other) fromJson(other->toJson());
}

std::string TQEntity::ToString() const { return toJson(); }

void TQEntity::fromJson(std::optional<std::string_view> jsonStr) {
    JsonImplWithJsonNodes::JsonStringToTQEntity(jsonStr, this);
}

std::string TQEntity::toJson() const { return JsonImplWithJsonNodes::TQEntityToJsonString(this, false, nullptr); }

std::string TQEntity::toJson(const TypeInfo* jsonOutAttrType) const {
    return JsonImplWithJsonNodes::TQEntityToJsonString(this, false, jsonOutAttrType);
}

std::string TQEntity::toJsonWithNull() const { return toJson(); }

TQEntity& TQEntity::put(std::string_view key, std::optional<std::string> val) {
    if (val) {
        // An empty text is a value and is stored; only std::nullopt removes.
        _mapStr.Set(key, std::move(*val));
    } else {
        _mapStr.Remove(key);
    }
    return *this;
}

// The string map is left alone, so a text stored under the same key still wins in get().
TQEntity& TQEntity::putObj(std::string_view key, Value val) {
    if (val.kind() == Kind::None) {
        _mapObj.Remove(key);
    } else {
        _mapObj.Set(key, std::move(val));
    }
    return *this;
}

std::optional<std::string> TQEntity::get(std::string_view key) const {
    if (const std::string* s = _mapStr.Find(key)) return *s;
    if (const TypeInfo* type = EntityType()) {
        const void* instance = Instance();
        if (!key.empty()) {
            const MemberInfo* exact = type->FindMember(key);
            // An exact match ends the search even when its value is null. With a null property
            // "Id", the key "Id" gives none at once, while "id" goes on to the loop below and then
            // to the object map.
            if (exact && !exact->isStatic && exact->name != "Item") return TextOf(type->Get(instance, *exact));
        }
        std::optional<std::string> found;
        type->ForEachMember([&](const MemberInfo& m) {
            // The visit is not stopped early; once a value is found, this test makes the remaining
            // members pass without effect.
            if (found || m.name == "Item" || !TQKeyMap<int>::EqualsIgnoreCase(m.name, key)) return;
            found = TextOf(type->Get(instance, m));
        });
        if (found) return found;
    }
    if (const Value* obj = _mapObj.Find(key)) return TextOf(*obj);
    return std::nullopt;
}

// Looks in the object map alone; a property or a string member of that name is not seen here.
engine::reflect::Value TQEntity::getObj(std::string_view key) const {
    const Value* obj = _mapObj.Find(key);
    return obj ? *obj : Value();
}

std::string TQEntity::listToString(const Value& list) { return JsonImplWithJsonNodes::listToString(list); }

void TQEntity::setParseKeyType(std::string_view key, const TypeInfo* type) {
    if (type) {
        _mapKeyType.Set(key, type);
    } else {
        _mapKeyType.Remove(key);
    }
}

const engine::reflect::TypeInfo* TQEntity::getParseKeyType(std::string_view key) const {
    // The map stores pointers, so Find returns a pointer to the stored pointer.
    const TypeInfo* const* found = _mapKeyType.Find(key);
    return found ? *found : nullptr;
}

TQEntity& TQEntity::from(const TQEntity* other) {
    // The text leaves out null members, so a member that is null in the other does not clear the
    // one here.
    if (other) fromJson(other->toJson());
    return *this;
}

std::string TQEntity::ToUrlQuery() const { return TQUrlImpl::ToUrlQuery(this); }

std::string TQEntity::FillUrl(std::optional<std::string_view> url) const {
    std::string out = url ? std::string(*url) : std::string("null");
    // "a?x=1" is continued with "&" and "a" with "?"; the separator is added without looking at
    // whether the query is empty.
    out += out.find('?') != std::string::npos ? '&' : '?';
    return out + ToUrlQuery();
}

// typeid on the dereferenced object gives the run-time class, which matches the most derived
// address that Instance() returns.
const engine::reflect::TypeInfo* TQEntity::EntityType() const { return detail::RegisteredType(typeid(*this)); }

std::optional<std::string> TQEntity::TextOf(const Value& value) {
    switch (value.kind()) {
        case Kind::None:
            return std::nullopt;
        case Kind::String:
            return *value.TryGet<std::string>();
        case Kind::List:
            return listToString(value);
        case Kind::Shared: {
            const SharedHandle& handle = *value.TryGet<SharedHandle>();
            const TypeInfo* entityType = detail::RegisteredType(typeid(TQEntity));
            // The handle holds an untyped address of a handle.type object, so it must be moved to
            // the TQEntity part before the cast below is valid. A handle without a type, or one
            // whose upcast gives null, falls back to ToText.
            const void* entity = handle.type ? handle.type->Upcast(handle.instance.get(), entityType) : nullptr;
            if (entity) return static_cast<const TQEntity*>(entity)->toJson();
            return value.ToText();
        }
        default:
            return value.ToText();
    }
}

std::optional<std::string> ToJsonText(const TQEntity* entity) {
    if (!entity) return std::nullopt;
    return entity->toJson();
}

}  // namespace TQSDK
