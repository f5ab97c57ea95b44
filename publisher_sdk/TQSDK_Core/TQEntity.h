#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/reflect/Value.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"

namespace engine::reflect {
struct TypeInfo;
}

namespace TQSDK {

class TQEntity;

template <class T>
struct IsEntityPtr : std::false_type {};
template <class E>
requires std::is_base_of_v<TQEntity, E>
struct IsEntityPtr<std::shared_ptr<E>> : std::true_type {
    using Entity = E;
};

namespace detail {

// The registered type of a C++ type (null when it is not registered).
const engine::reflect::TypeInfo* RegisteredType(std::type_index type);
// The platform's ordinary decimal parsing: blanks around and a sign are accepted, the whole text
// must be the number.
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// A JSON array text as a list of `elementKind` values (Shared: entities of `elementType`).
engine::reflect::Value ParseList(std::optional<std::string_view> jsonArrStr, engine::reflect::Kind elementKind,
                                 const engine::reflect::TypeInfo* elementType);

}  // namespace detail

// A dynamic record of the publisher SDK: free string members and object members kept in two maps,
// plus the registered members of the entity's class (its properties), with one JSON form and one
// URL-query form. Both maps keep insertion order and match names ignoring ASCII case; a name may be
// in both maps at once. A null text is std::nullopt; the string map never holds one.
class TQEntity {
public:
    using Value = engine::reflect::Value;
    using TypeInfo = engine::reflect::TypeInfo;

    TQEntity() = default;
    explicit TQEntity(std::optional<std::string_view> jsonStr);
    // A copy through the other's JSON form; a null entity gives an empty one.
    explicit TQEntity(const TQEntity* other);
    TQEntity(const TQEntity&) = default;
    TQEntity& operator=(const TQEntity&) = default;
    virtual ~TQEntity() = default;

    // toJson().
    virtual std::string ToString() const;
    // Fills properties and maps from a JSON object text; a null text or one of at most one
    // character changes nothing, and so does a text that is not a JSON object.
    virtual void fromJson(std::optional<std::string_view> jsonStr);
    // The JSON text without null members.
    virtual std::string toJson() const;
    // The same, `jsonOutAttrType` (a mark type) naming the members as well.
    virtual std::string toJson(const TypeInfo* jsonOutAttrType) const;
    template <class T>
    std::string toJson() const {
        return toJson(detail::RegisteredType(typeid(T)));
    }
    // The same text as toJson(): only TQJsonUtil::TQEntityToJsonString writes nulls.
    std::string toJsonWithNull() const;

    // A null value removes the key.
    TQEntity& put(std::string_view key, std::optional<std::string> val);
    // A null value (none) removes the key. Values are entities (live handles), lists and texts.
    TQEntity& putObj(std::string_view key, Value val);
    template <class E>
    requires std::is_base_of_v<TQEntity, E> TQEntity& putObj(std::string_view key, std::shared_ptr<E> entity) {
        return putObj(key, Value::From(std::shared_ptr<E>(std::move(entity))));
    }
    template <class T>
    TQEntity& putObj(std::string_view key, const std::vector<T>& list) {
        return putObj(key, Value::From(list));
    }

    // The string map's value; else a property of exactly that name (null when its value is null);
    // else the first property of that name ignoring case whose value is not null; else the object
    // map's value as text; else null.
    std::optional<std::string> get(std::string_view key) const;
    std::optional<std::string> operator[](std::string_view key) const { return get(key); }
    // None when missing.
    Value getObj(std::string_view key) const;
    template <class T>
    T get(std::string_view key, T defaultValue) const {
        return parseValue<T>(get(key), std::move(defaultValue));
    }

    // A null text gives the default. Numbers parse or give the default; a bool is true for "true"
    // in any case or "1" and false otherwise (so "" is false); an entity (shared pointer) is filled
    // by its fromJson; any other type gives the default.
    template <class T>
    static T parseValue(const std::optional<std::string>& str, T defaultValue);
    // A JSON array text as a list; a text that is not an array gives the empty list. T is text, a
    // number, bool or an entity's shared pointer; elements that do not convert are skipped.
    template <class T>
    static std::vector<T> parseList(std::optional<std::string_view> jsonArrStr);
    // A JSON array of the list's elements by their run-time kinds; "[]" for none.
    static std::string listToString(const Value& list);
    template <class T>
    static std::string listToString(const std::vector<T>& list) {
        return listToString(Value::From(list));
    }

    // Parses the property of that name as `type` when `type` derives from the property's type.
    void setParseKeyType(std::string_view key, const TypeInfo* type);
    const TypeInfo* getParseKeyType(std::string_view key) const;

    // Mark types the mapping reads beside its own (marks whose type is or derives from them).
    template <class T>
    void setCustomAttributeJsonKey() {
        _attrJsonKeyType = detail::RegisteredType(typeid(T));
    }
    template <class T>
    void setCustomAttributeJsonKeyIn() {
        _attrJsonKeyInType = detail::RegisteredType(typeid(T));
    }
    template <class T>
    void setCustomAttributeJsonKeyOut() {
        _attrJsonKeyOutType = detail::RegisteredType(typeid(T));
    }
    void setCustomAttributeJsonKeyType(const TypeInfo* type) { _attrJsonKeyType = type; }
    void setCustomAttributeJsonKeyInType(const TypeInfo* type) { _attrJsonKeyInType = type; }
    void setCustomAttributeJsonKeyOutType(const TypeInfo* type) { _attrJsonKeyOutType = type; }
    void setCustomAttributeJsonKeyNull() { _attrJsonKeyType = nullptr; }
    void setCustomAttributeJsonKeyInNull() { _attrJsonKeyInType = nullptr; }
    void setCustomAttributeJsonKeyOutNull() { _attrJsonKeyOutType = nullptr; }
    const TypeInfo* getCustomAttributeJsonKey() const { return _attrJsonKeyType; }
    const TypeInfo* getCustomAttributeJsonKeyIn() const { return _attrJsonKeyInType; }
    const TypeInfo* getCustomAttributeJsonKeyOut() const { return _attrJsonKeyOutType; }

    TQKeyMap<std::string>& getDictionary() { return _mapStr; }
    const TQKeyMap<std::string>& getDictionary() const { return _mapStr; }
    TQKeyMap<Value>& getDictionaryObj() { return _mapObj; }
    const TQKeyMap<Value>& getDictionaryObj() const { return _mapObj; }

    // Merges the other's JSON form into this one (its members win; members only here stay).
    TQEntity& from(const TQEntity* other);

    std::string ToUrlQuery() const;
    // url ("null" when none), then "&" when it holds "?" else "?", then the query.
    std::string FillUrl(std::optional<std::string_view> url) const;

    // The registered type of what this entity is at run time (null when not registered), and this
    // entity as an instance of exactly that type.
    const TypeInfo* EntityType() const;
    const void* Instance() const { return dynamic_cast<const void*>(this); }
    void* Instance() { return dynamic_cast<void*>(this); }

    // One text form for property and object values (get, the query form): texts as they are,
    // numbers in the shortest round-trip form, bools "True"/"False", entities as their JSON, lists as
    // listToString; null for none.
    static std::optional<std::string> TextOf(const Value& value);

private:
    TQKeyMap<const TypeInfo*> _mapKeyType;
    const TypeInfo* _attrJsonKeyType = nullptr;
    const TypeInfo* _attrJsonKeyInType = nullptr;
    const TypeInfo* _attrJsonKeyOutType = nullptr;
    TQKeyMap<std::string> _mapStr;
    TQKeyMap<Value> _mapObj;
};

// The text conversions of every entity: a null entity is a null text; a text is a new E filled by
// its fromJson.
std::optional<std::string> ToJsonText(const TQEntity* entity);
template <class E>
requires std::is_base_of_v<TQEntity, E> std::shared_ptr<E> FromJsonText(std::optional<std::string_view> jsonStr) {
    auto entity = std::make_shared<E>();
    entity->fromJson(jsonStr);
    return entity;
}

template <class T>
T TQEntity::parseValue(const std::optional<std::string>& str, T defaultValue) {
    if (!str) return defaultValue;
    if constexpr (std::is_same_v<T, std::string>) {
        return *str;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        return str;
    } else if constexpr (std::is_same_v<T, bool>) {
        return TQKeyMap<int>::EqualsIgnoreCase(*str, "true") || *str == "1";
    } else if constexpr (std::is_integral_v<T>) {
        const std::optional<int64_t> n = detail::ParseInt64(*str);
        if (!n || *n < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
            *n > static_cast<int64_t>(std::numeric_limits<T>::max())) {
            return defaultValue;
        }
        return static_cast<T>(*n);
    } else if constexpr (std::is_floating_point_v<T>) {
        const std::optional<double> d = detail::ParseDouble(*str);
        return d ? static_cast<T>(*d) : defaultValue;
    } else if constexpr (IsEntityPtr<T>::value) {
        auto entity = std::make_shared<typename IsEntityPtr<T>::Entity>();
        entity->fromJson(*str);
        return entity;
    } else {
        return defaultValue;
    }
}

template <class T>
std::vector<T> TQEntity::parseList(std::optional<std::string_view> jsonArrStr) {
    using engine::reflect::Codec;
    using engine::reflect::Kind;
    if constexpr (IsEntityPtr<T>::value) {
        const TypeInfo* type = detail::RegisteredType(typeid(typename IsEntityPtr<T>::Entity));
        if (!type) return {};
        return Codec<std::vector<T>>::Read(detail::ParseList(jsonArrStr, Kind::Shared, type), type);
    } else {
        static_assert(std::is_arithmetic_v<T> || std::is_same_v<T, std::string>,
                      "lists hold texts, numbers, bools or entities");
        return Codec<std::vector<T>>::Read(detail::ParseList(jsonArrStr, engine::reflect::KindOf<T>(), nullptr),
                                           nullptr);
    }
}

}  // namespace TQSDK
