#include "publisher_sdk/TQSDK_Core/JsonImplWithJsonNodes.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK_Core/JsonKeyAttribute.h"
#include "publisher_sdk/TQSDK_Core/TQEntity.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace TQSDK {

namespace {

using engine::reflect::Kind;
using engine::reflect::MarkInfo;
using engine::reflect::MemberInfo;
using engine::reflect::Registry;
using engine::reflect::SharedHandle;
using engine::reflect::TypeInfo;
using engine::reflect::Value;
using Json = nlohmann::ordered_json;

constexpr size_t kMaxKeyNames = 100;

std::string Dump(const Json& node) { return node.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The types the mapping reads from the registry, looked up once per top-level call.
struct Known {
    const TypeInfo* entity;
    const TypeInfo* baseKey;
    const TypeInfo* jsonKey;
    const TypeInfo* jsonKeyIn;
    const TypeInfo* jsonKeyOut;
    const TypeInfo* ignore;
    const TypeInfo* inIgnore;
    const TypeInfo* outIgnore;

    static Known Get() {
        const Registry& r = Registry::Global();
        return {r.Of<TQEntity>(),
                r.Of<BaseKeyAttribute>(),
                r.Of<JsonKeyAttribute>(),
                r.Of<JsonKeyInAttribute>(),
                r.Of<JsonKeyOutAttribute>(),
                r.Of<JsonKeyIgnoreAttribute>(),
                r.Of<JsonKeyInIgnoreAttribute>(),
                r.Of<JsonKeyOutIgnoreAttribute>()};
    }

    bool IsEntity(const TypeInfo* type) const { return type && entity && type->IsSubclassOf(entity); }
};

bool HasMark(const MemberInfo& m, const TypeInfo* markType) {
    if (!markType) return false;
    for (const MarkInfo& mark : m.marks) {
        if (mark.type && mark.type->IsSubclassOf(markType)) return true;
    }
    return false;
}

// Each name of each key mark of `markType` on the member ("a|b" gives both), at most kMaxKeyNames
// in all; `visit` returns true to stop.
template <class F>
bool ForEachKeyName(const MemberInfo& m, const TypeInfo* markType, const Known& known, size_t& budget, F&& visit) {
    if (!markType || !known.baseKey) return false;
    for (const MarkInfo& mark : m.marks) {
        if (!mark.type || !mark.type->IsSubclassOf(markType)) continue;
        const auto* key = static_cast<const BaseKeyAttribute*>(mark.As(known.baseKey));
        if (!key) continue;
        std::string_view rest = key->Key;
        while (budget > 0) {
            const size_t bar = rest.find('|');
            const std::string_view name = rest.substr(0, bar);
            --budget;
            if (!name.empty() && visit(name)) return true;
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    }
    return false;
}

// The first name of the first key mark of `markType`; empty when there is none.
std::string_view FirstKeyName(const MemberInfo& m, const TypeInfo* markType, const Known& known) {
    std::string_view found;
    size_t budget = kMaxKeyNames;
    ForEachKeyName(m, markType, known, budget, [&](std::string_view name) {
        found = name;
        return true;
    });
    return found;
}

bool MatchesMember(const MemberInfo& m, std::string_view name, const TQEntity& entity, const Known& known) {
    if (!m.marks.empty()) {
        size_t budget = kMaxKeyNames;
        const auto same = [&](std::string_view key) { return TQKeyMap<int>::EqualsIgnoreCase(key, name); };
        for (const TypeInfo* markType : {known.jsonKey, known.jsonKeyIn, entity.getCustomAttributeJsonKey(),
                                         entity.getCustomAttributeJsonKeyIn()}) {
            if (ForEachKeyName(m, markType, known, budget, same)) return true;
        }
    }
    return TQKeyMap<int>::EqualsIgnoreCase(m.name, name);
}

// The registered members of the entity's class, base members first; never the indexer "Item".
std::vector<const MemberInfo*> Properties(const TypeInfo* type) {
    std::vector<const MemberInfo*> out;
    if (!type) return out;
    type->ForEachMember([&](const MemberInfo& m) {
        if (!m.isStatic && m.name != "Item") out.push_back(&m);
    });
    return out;
}

std::string TypeName(Kind kind, const TypeInfo* type) {
    return type ? type->fullName : std::string(engine::reflect::KindName(kind));
}

std::string MemberTypeName(const MemberInfo& m) {
    if (m.kind == Kind::List) return "List<" + TypeName(m.elementKind, m.valueType) + ">";
    return TypeName(m.kind, m.valueType);
}

// ---- reading ----

// A node's string value: text as it is, numbers as their text, booleans "true"/"false", containers as
// their JSON.
std::string StringValue(const Json& node) {
    switch (node.type()) {
        case Json::value_t::string:
            return node.get_ref<const std::string&>();
        case Json::value_t::number_integer:
            return std::to_string(node.get<int64_t>());
        case Json::value_t::number_unsigned:
            return std::to_string(node.get<uint64_t>());
        case Json::value_t::number_float:
            return engine::FormatDouble(node.get<double>());
        case Json::value_t::boolean:
            return node.get<bool>() ? "true" : "false";
        case Json::value_t::null:
            return "null";
        default:
            return Dump(node);
    }
}

double NumberOf(const Json& node) {
    if (node.is_number()) return node.get<double>();
    if (node.is_string()) return detail::ParseDouble(node.get_ref<const std::string&>()).value_or(0);
    return 0;
}

int64_t IntegerOf(const Json& node) {
    if (node.is_number_integer()) return node.get<int64_t>();
    return engine::reflect::detail::SaturateCast<int64_t>(NumberOf(node));
}

bool BoolOf(const Json& node) {
    if (node.is_boolean()) return node.get<bool>();
    if (node.is_string()) {
        const std::string& s = node.get_ref<const std::string&>();
        return s == "1" || TQKeyMap<int>::EqualsIgnoreCase(s, "true");
    }
    if (node.is_number()) return IntegerOf(node) == 1;
    return false;
}

void ParseInto(const Json& node, TQEntity* obj, const Known& known, int depth);

// A new entity of `type` from a node: an object fills it directly, anything else through its
// fromJson with the node's string value.
Value NewEntity(const Json& node, const TypeInfo* type, const Known& known, int depth) {
    if (!type->create) throw std::invalid_argument(type->fullName + " cannot be made");
    std::shared_ptr<void> instance = type->create();
    auto* entity = static_cast<TQEntity*>(type->Upcast(instance.get(), known.entity));
    if (node.is_object()) {
        ParseInto(node, entity, known, depth + 1);
    } else {
        entity->fromJson(StringValue(node));
    }
    return Value::Shared(std::move(instance), type);
}

bool IsBaseKind(Kind kind, const TypeInfo* type, const Known& known) {
    switch (kind) {
        case Kind::String:
        case Kind::Int32:
        case Kind::Int64:
        case Kind::Float:
        case Kind::Double:
        case Kind::Bool:
        case Kind::Enum:
            return true;
        case Kind::Shared:
            return known.IsEntity(type);
        default:
            return false;
    }
}

// The base conversion of a node to a value of `kind`, which IsBaseKind.
Value ConvertBase(const Json& node, Kind kind, const TypeInfo* type, const Known& known, int depth) {
    switch (kind) {
        case Kind::String:
            return Value::From(StringValue(node));
        case Kind::Int32:
            return Value::From(engine::reflect::detail::SaturateCast<int32_t>(NumberOf(node)));
        case Kind::Float:
            return Value::From(static_cast<float>(NumberOf(node)));
        case Kind::Double:
            return Value::From(NumberOf(node));
        case Kind::Int64:
            return Value::From(detail::ParseInt64(StringValue(node)).value_or(0));
        case Kind::Bool:
            return Value::From(BoolOf(node));
        case Kind::Enum: {
            if (node.is_string()) {
                const std::string& s = node.get_ref<const std::string&>();
                if (type) {
                    for (const auto& [name, value] : type->enumValues) {
                        if (TQKeyMap<int>::EqualsIgnoreCase(name, s)) return Value::Enum(value, type);
                    }
                }
                return Value::Enum(detail::ParseInt64(s).value_or(0), type);
            }
            return Value::Enum(IntegerOf(node), type);
        }
        case Kind::Shared:
            return NewEntity(node, type, known, depth);
        default:
            throw std::logic_error("no base conversion");
    }
}

Value ConvertList(const Json& node, Kind elementKind, const TypeInfo* type, const Known& known, int depth) {
    if (!node.is_array()) throw std::invalid_argument("a List needs an array, not " + std::string(node.type_name()));
    std::vector<Value> items;
    items.reserve(node.size());
    for (const Json& element : node) {
        if (elementKind == Kind::Shared && !element.is_object()) continue;
        items.push_back(ConvertBase(element, elementKind, type, known, depth));
    }
    return Value::List(std::move(items));
}

// A member no property took: into the maps by its JSON kind.
void ToMaps(TQEntity* obj, const std::string& name, const Json& node, const Known& known, int depth) {
    if (node.is_object()) {
        auto param = std::make_shared<TQParam>();
        ParseInto(node, param.get(), known, depth + 1);
        obj->putObj(name, std::move(param));
        return;
    }
    if (node.is_array()) {
        // Nothing is kept of an array of arrays or of nulls (no element type to read them as).
        if (node.empty() || node[0].is_array() || node[0].is_null()) return;
        const Json& first = node[0];
        std::vector<Value> items;
        items.reserve(node.size());
        for (const Json& element : node) {
            if (first.is_string()) {
                items.push_back(Value::From(StringValue(element)));
            } else if (first.is_number_float()) {
                items.push_back(Value::From(NumberOf(element)));
            } else if (first.is_number()) {
                items.push_back(Value::From(engine::reflect::detail::SaturateCast<int32_t>(NumberOf(element))));
            } else if (first.is_boolean()) {
                items.push_back(Value::From(BoolOf(element)));
            } else {
                auto param = std::make_shared<TQParam>();
                if (element.is_object()) {
                    ParseInto(element, param.get(), known, depth + 1);
                } else {
                    param->fromJson(Dump(element));
                }
                items.push_back(Value::From(std::shared_ptr<TQParam>(std::move(param))));
            }
        }
        obj->putObj(name, Value::List(std::move(items)));
        return;
    }
    obj->put(name, StringValue(node));
}

void ParseInto(const Json& node, TQEntity* obj, const Known& known, int depth) {
    if (!obj || !node.is_object()) return;
    const TypeInfo* type = obj->EntityType();
    void* instance = obj->Instance();
    const std::vector<const MemberInfo*> properties = Properties(type);
    for (const auto& [name, value] : node.items()) {
        if (value.is_null()) continue;
        bool done = false;
        for (const MemberInfo* m : properties) {
            if (HasMark(*m, known.ignore) || HasMark(*m, known.inIgnore)) continue;
            if (!MatchesMember(*m, name, *obj, known)) continue;
            const TypeInfo* parseType = m->valueType;
            if (m->kind == Kind::Shared) {
                const TypeInfo* recorded = obj->getParseKeyType(m->name);
                if (recorded && m->valueType && recorded->IsSubclassOf(m->valueType)) parseType = recorded;
            }
            const bool base = IsBaseKind(m->kind, parseType, known);
            const bool list = !base && m->kind == Kind::List && IsBaseKind(m->elementKind, m->valueType, known);
            if (!base && !list) {
                JsonImplWithJsonNodes::LogErr("TQJson not surpport type: " + MemberTypeName(*m));
                continue;
            }
            try {
                Value converted = base ? ConvertBase(value, m->kind, parseType, known, depth)
                                       : ConvertList(value, m->elementKind, m->valueType, known, depth);
                type->Set(instance, *m, converted);
            } catch (const std::exception& e) {
                JsonImplWithJsonNodes::LogErr("TQJson SetValue(" + obj->toJson() + ", " + Dump(value) +
                                              ") err: " + e.what());
            }
            done = true;
            break;
        }
        if (!done) ToMaps(obj, name, value, known, depth);
    }
}

// True when the document nests deeper than `limit` (walked without recursion, as the text may be
// arbitrarily deep).
bool DeeperThan(const Json& root, int limit) {
    std::vector<std::pair<const Json*, int>> pending{{&root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth > limit) return true;
        for (const Json& child : *node) {
            if (child.is_structured()) pending.emplace_back(&child, depth + 1);
        }
    }
    return false;
}

// Parses outside text: exceptions off; a text nested too deep is refused whole.
Json ParseText(std::string_view text) {
    Json node = Json::parse(text, nullptr, false);
    if (node.is_discarded()) return node;
    if (DeeperThan(node, JsonImplWithJsonNodes::kMaxDepth)) {
        JsonImplWithJsonNodes::LogErr("TQJson refuses a text nested deeper than " +
                                      std::to_string(JsonImplWithJsonNodes::kMaxDepth) + " levels");
        return Json(Json::value_t::discarded);
    }
    return node;
}

// ---- writing ----

struct Writer {
    const Known& known;
    bool withNull;
    const TypeInfo* outType;

    // A number from its value's text, so a double 2 writes 2 and a float 0.1 writes 0.1.
    static Json Number(double d, bool isFloat) {
        if (!std::isfinite(d)) return nullptr;
        const double x = isFloat ? std::strtod(engine::FormatFloat(static_cast<float>(d)).c_str(), nullptr) : d;
        if (x == std::trunc(x) && std::fabs(x) < 9.0e15) return static_cast<int64_t>(x);
        return x;
    }

    // One value by the base rules of `kind`; false when `kind` has none (nothing is written).
    bool Base(const Value& v, Kind kind, int depth, Json& out) const {
        switch (kind) {
            case Kind::String:
                out = *v.TryGet<std::string>();
                return true;
            case Kind::Int32:
            case Kind::Int64:
            case Kind::Enum:
                out = v.ToInt64();
                return true;
            case Kind::Float:
            case Kind::Double:
                out = Number(v.ToDouble(), kind == Kind::Float);
                return true;
            case Kind::Bool:
                out = v.ToBool();
                return true;
            case Kind::Shared: {
                const SharedHandle& handle = *v.TryGet<SharedHandle>();
                if (!known.IsEntity(handle.type)) return false;
                const auto* entity =
                    static_cast<const TQEntity*>(handle.type->Upcast(handle.instance.get(), known.entity));
                out = Entity(entity, depth + 1);
                return true;
            }
            default:
                return false;
        }
    }

    bool List(const Value& v, Kind elementKind, bool byRunTime, int depth, Json& out) const {
        const auto* items = v.TryGet<std::vector<Value>>();
        if (!items) return false;
        out = Json::array();
        for (const Value& item : *items) {
            if (item.kind() == Kind::None) {
                if (withNull) out.push_back(nullptr);
                continue;
            }
            if (!byRunTime && item.kind() != elementKind) continue;
            Json element;
            if (Base(item, item.kind(), depth, element)) out.push_back(std::move(element));
        }
        return true;
    }

    std::string OutName(const MemberInfo& m, const TQEntity& entity) const {
        if (m.marks.empty()) return m.name;
        for (const TypeInfo* markType : {outType, entity.getCustomAttributeJsonKeyOut(),
                                         entity.getCustomAttributeJsonKey(), known.jsonKeyOut, known.jsonKey}) {
            const std::string_view name = FirstKeyName(m, markType, known);
            if (!name.empty()) return std::string(name);
        }
        return m.name;
    }

    void Put(Json& out, const std::string& name, Json node) const { out[name] = std::move(node); }

    Json Entity(const TQEntity* e, int depth) const {
        Json out = Json::object();
        if (!e) return out;
        if (depth > JsonImplWithJsonNodes::kMaxDepth) {
            JsonImplWithJsonNodes::LogErr("TQJson refuses to write an entity nested deeper than " +
                                          std::to_string(JsonImplWithJsonNodes::kMaxDepth) + " levels");
            return out;
        }
        const TypeInfo* type = e->EntityType();
        const void* instance = e->Instance();
        for (const MemberInfo* m : Properties(type)) {
            if (HasMark(*m, known.ignore) || HasMark(*m, known.outIgnore)) continue;
            const bool base = IsBaseKind(m->kind, m->valueType, known);
            const bool list = !base && m->kind == Kind::List && IsBaseKind(m->elementKind, m->valueType, known);
            if (!base && !list) {
                JsonImplWithJsonNodes::LogErr("TQJson not surpport type: " + MemberTypeName(*m));
                continue;
            }
            const Value v = type->Get(instance, *m);
            if (v.kind() == Kind::None) {
                if (withNull) Put(out, OutName(*m, *e), nullptr);
                continue;
            }
            Json node;
            const bool written = base ? Base(v, m->kind, depth, node) : List(v, m->elementKind, false, depth, node);
            if (written) Put(out, OutName(*m, *e), std::move(node));
        }
        for (const auto& [key, value] : e->getDictionary()) Put(out, key, value);
        for (const auto& [key, value] : e->getDictionaryObj()) {
            if (value.kind() == Kind::None) {
                if (withNull) Put(out, key, nullptr);
                continue;
            }
            Json node;
            const bool written = value.kind() == Kind::List ? List(value, Kind::None, true, depth, node)
                                                            : Base(value, value.kind(), depth, node);
            if (written) {
                Put(out, key, std::move(node));
            } else {
                const TypeInfo* runtime = nullptr;
                if (const SharedHandle* handle = value.TryGet<SharedHandle>()) runtime = handle->type;
                JsonImplWithJsonNodes::LogErr("\nTQJson not surpport type: " + TypeName(value.kind(), runtime));
            }
        }
        return out;
    }
};

}  // namespace

void JsonImplWithJsonNodes::JsonStringToTQEntity(std::optional<std::string_view> jsonStr, TQEntity* obj) {
    if (!obj || !jsonStr || jsonStr->size() <= 1) return;
    const Json node = ParseText(*jsonStr);
    if (!node.is_object()) return;
    ParseInto(node, obj, Known::Get(), 1);
}

void JsonImplWithJsonNodes::JSONObjectToTQEntity(const Json& node, TQEntity* obj) {
    if (!obj || !node.is_object()) return;
    if (DeeperThan(node, kMaxDepth)) {
        LogErr("TQJson refuses a text nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return;
    }
    ParseInto(node, obj, Known::Get(), 1);
}

std::string JsonImplWithJsonNodes::TQEntityToJsonString(const TQEntity* obj, bool withNull,
                                                        const TypeInfo* jsonOutAttrType) {
    return Dump(TQEntityToJSONObject(obj, withNull, jsonOutAttrType));
}

Json JsonImplWithJsonNodes::TQEntityToJSONObject(const TQEntity* obj, bool withNull, const TypeInfo* jsonOutAttrType) {
    const Known known = Known::Get();
    return Writer{known, withNull, jsonOutAttrType}.Entity(obj, 1);
}

Value JsonImplWithJsonNodes::parseList(std::optional<std::string_view> jsonArrStr, Kind elementKind,
                                       const TypeInfo* elementType) {
    std::vector<Value> items;
    if (!jsonArrStr) return Value::List(std::move(items));
    const Json node = ParseText(*jsonArrStr);
    const Known known = Known::Get();
    if (!node.is_array() || !IsBaseKind(elementKind, elementType, known)) return Value::List(std::move(items));
    items.reserve(node.size());
    for (const Json& element : node) {
        if (elementKind != Kind::Shared) {
            items.push_back(ConvertBase(element, elementKind, elementType, known, 1));
            continue;
        }
        // An element's string value first (an entity kept as text), else its object.
        std::shared_ptr<void> instance = elementType->create ? elementType->create() : nullptr;
        if (!instance) continue;
        auto* entity = static_cast<TQEntity*>(elementType->Upcast(instance.get(), known.entity));
        const std::string text = element.is_structured() ? std::string() : StringValue(element);
        if (!text.empty()) {
            entity->fromJson(text);
        } else if (element.is_object()) {
            ParseInto(element, entity, known, 2);
        }
        items.push_back(Value::Shared(std::move(instance), elementType));
    }
    return Value::List(std::move(items));
}

std::string JsonImplWithJsonNodes::listToString(const Value& list) {
    const auto* items = list.TryGet<std::vector<Value>>();
    if (!items) return "[]";
    const Known known = Known::Get();
    const Writer writer{known, false, nullptr};
    Json out = Json::array();
    for (const Value& item : *items) {
        Json element;
        if (item.kind() == Kind::List) {
            writer.List(item, Kind::None, true, 1, element);
        } else if (!writer.Base(item, item.kind(), 1, element)) {
            element = nullptr;
        }
        out.push_back(std::move(element));
    }
    return Dump(out);
}

void JsonImplWithJsonNodes::LogErr(std::string_view text) { engine::Console::Log(text); }

}  // namespace TQSDK
