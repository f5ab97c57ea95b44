#include "engine/reflect/Value.h"

#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

Value Value::Record(std::shared_ptr<const RecordValue> record) {
    if (!record) return Value();
    return Value(Kind::Record, std::move(record));
}

Value Value::Shared(std::shared_ptr<void> instance, const TypeInfo* type) {
    if (!instance) return Value();
    return Value(Kind::Shared, SharedHandle{std::move(instance), type});
}

Value Value::Function(std::shared_ptr<ScriptFunction> function) {
    if (!function) return Value();
    return Value(Kind::Function, std::move(function));
}

bool Value::IsNull() const {
    if (_kind == Kind::None) return true;
    const Ref<Object>* ref = TryGet<Ref<Object>>();
    return ref && !*ref;
}

bool Value::IsNumber() const { return std::holds_alternative<int64_t>(_data) || std::holds_alternative<double>(_data); }

bool Value::ToBool() const {
    if (const bool* b = TryGet<bool>()) return *b;
    if (const int64_t* i = TryGet<int64_t>()) return *i != 0;
    if (const double* d = TryGet<double>()) return *d != 0;
    if (_kind == Kind::None || _kind == Kind::Object) return !IsNull();
    detail::ThrowConversion(*this, Kind::Bool);
}

int64_t Value::ToInt64() const {
    if (const int64_t* i = TryGet<int64_t>()) return *i;
    if (const double* d = TryGet<double>()) return detail::SaturateCast<int64_t>(*d);
    if (const bool* b = TryGet<bool>()) return *b ? 1 : 0;
    detail::ThrowConversion(*this, Kind::Int64);
}

double Value::ToDouble() const {
    if (const double* d = TryGet<double>()) return *d;
    if (const int64_t* i = TryGet<int64_t>()) return static_cast<double>(*i);
    if (const bool* b = TryGet<bool>()) return *b ? 1 : 0;
    detail::ThrowConversion(*this, Kind::Double);
}

namespace {

template <class Items, class Format>
std::string Join(const Items& items, Format format) {
    std::string out;
    for (const auto& item : items) {
        if (!out.empty()) out += ", ";
        out += format(item);
    }
    return out;
}

}  // namespace

std::string Value::ToText() const {
    switch (_kind) {
        case Kind::None:
            return "null";
        case Kind::Bool:
            return std::get<bool>(_data) ? "True" : "False";
        case Kind::Int32:
        case Kind::Int64:
            return std::to_string(std::get<int64_t>(_data));
        case Kind::Float:
            return FormatFloat(static_cast<float>(std::get<double>(_data)));
        case Kind::Double:
            return FormatDouble(std::get<double>(_data));
        case Kind::String:
            return std::get<std::string>(_data);
        case Kind::Vector2:
            return ToString(std::get<Vector2>(_data));
        case Kind::Vector3:
            return ToString(std::get<Vector3>(_data));
        case Kind::Vector4:
            return ToString(std::get<Vector4>(_data));
        case Kind::Quaternion:
            return ToString(std::get<Quaternion>(_data));
        case Kind::Color:
            return ToString(std::get<Color>(_data));
        case Kind::Rect:
            return ToString(std::get<Rect>(_data));
        case Kind::Enum: {
            const int64_t value = std::get<int64_t>(_data);
            const std::string* name = _type ? _type->EnumName(value) : nullptr;
            return name ? *name : std::to_string(value);
        }
        case Kind::Object: {
            const Object* object = std::get<Ref<Object>>(_data).Get();
            if (!object) return "null";
            const TypeInfo* type = object->GetTypeInfo();
            return type ? object->Name() + " (" + type->fullName + ")" : object->Name();
        }
        case Kind::Record: {
            const RecordValue& record = *std::get<std::shared_ptr<const RecordValue>>(_data);
            std::string out = record.type->fullName + "{";
            size_t index = 0;
            record.type->ForEachMember([&](const MemberInfo& m) {
                if (index > 0) out += ", ";
                out += m.name + "=" + record.values.at(index++).ToText();
            });
            return out + "}";
        }
        case Kind::List:
            return "[" + Join(std::get<std::vector<Value>>(_data), [](const Value& v) { return v.ToText(); }) + "]";
        case Kind::Shared: {
            const TypeInfo* type = std::get<SharedHandle>(_data).type;
            return type ? type->fullName : "Shared";
        }
        case Kind::Function:
            return "Function";
    }
    return {};
}

bool operator==(const Value& a, const Value& b) {
    if (a.IsNumber() && b.IsNumber()) {
        const int64_t* ia = a.TryGet<int64_t>();
        const int64_t* ib = b.TryGet<int64_t>();
        // Two integers compare exactly: 64-bit values do not all fit in a double.
        return ia && ib ? *ia == *ib : a.ToDouble() == b.ToDouble();
    }
    if (a.IsNull() && b.IsNull()) return true;
    if (a._data.index() != b._data.index()) return false;
    return std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            const T& y = std::get<T>(b._data);
            if constexpr (std::is_same_v<T, std::monostate>) {
                return true;
            } else if constexpr (std::is_same_v<T, Ref<Object>>) {
                return x.Get() == y.Get();
            } else if constexpr (std::is_same_v<T, std::shared_ptr<const RecordValue>>) {
                return x->type == y->type && x->values == y->values;
            } else {
                return x == y;
            }
        },
        a._data);
}

namespace detail {

[[noreturn]] void ThrowConversion(const Value& from, Kind to, const TypeInfo* type) {
    std::string text = from.ToText();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    std::string target(KindName(to));
    if (type) target += " " + type->fullName;
    throw std::invalid_argument("cannot use " + std::string(KindName(from.kind())) + " " + text + " as " + target);
}

void* UpcastHandle(const SharedHandle& handle, const TypeInfo* ancestor) {
    return handle.type ? handle.type->Upcast(handle.instance.get(), ancestor) : nullptr;
}

bool ReadVector4(const Value& value, Vector4& out) {
    if (const Vector2* v = value.TryGet<Vector2>()) {
        out = Vector4(v->x, v->y, 0, 0);
    } else if (const Vector3* v = value.TryGet<Vector3>()) {
        out = Vector4(*v, 0);
    } else if (const Vector4* v = value.TryGet<Vector4>()) {
        out = *v;
    } else {
        return false;
    }
    return true;
}

int64_t ReadEnum(const Value& value, const TypeInfo* enumType) {
    // Templates and the debug tools may name an enumerator instead of giving its number.
    if (const std::string* name = value.TryGet<std::string>()) {
        if (!enumType) ThrowConversion(value, Kind::Enum);
        const std::optional<int64_t> found = enumType->EnumValue(*name);
        if (!found) ThrowConversion(value, Kind::Enum, enumType);
        return *found;
    }
    if (!value.IsNumber() && value.kind() != Kind::Bool) ThrowConversion(value, Kind::Enum, enumType);
    return value.ToInt64();
}

}  // namespace detail

}  // namespace engine::reflect
