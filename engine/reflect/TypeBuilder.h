#pragma once
// The chained calls that describe a type: registry.Class<T, Base>("Qy.T").Field(...).Property(...).
// Registry.h includes this file; include Registry.h.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"

namespace engine::reflect {

template <class T>
class TypeBuilder {
public:
    // A data member of T or of one of its C++ bases. A const member is read-only.
    template <class C, class M>
    TypeBuilder& Field(std::string name, M C::*field) {
        static_assert(!std::is_function_v<M>, "Field takes a data member; methods go through Property");
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the registered class");
        if (!_info) return *this;
        using V = std::remove_cv_t<M>;
        MemberInfo m = Describe<V>(std::move(name));
        m.get = [field, type = m.valueType](const void* self) {
            return Codec<V>::Write(static_cast<const T*>(self)->*field, type);
        };
        if constexpr (!std::is_const_v<M>) {
            m.set = [field, type = m.valueType](void* self, const Value& value) {
                static_cast<T*>(self)->*field = Codec<V>::Read(value, type);
            };
        }
        return Add<V>(std::move(m));
    }

    // A getter alone makes a read-only property. Getters and setters are member functions of T (or
    // its bases) or callables taking `const T&` / `T&` and `(T&, value)`.
    template <class G>
    TypeBuilder& Property(std::string name, G getter) {
        if (!_info) return *this;
        using V = GetterResult<G>;
        MemberInfo m = DescribeProperty<V>(std::move(name), std::move(getter));
        return Add<V>(std::move(m));
    }
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        if (!_info) return *this;
        using V = GetterResult<G>;
        static_assert(std::is_invocable_v<const S&, T&, V>, "the setter must take the getter's value type");
        MemberInfo m = DescribeProperty<V>(std::move(name), std::move(getter));
        m.set = [setter = std::move(setter), type = m.valueType](void* self, const Value& value) {
            std::invoke(setter, *static_cast<T*>(self), Codec<V>::Read(value, type));
        };
        return Add<V>(std::move(m));
    }

    // A handler taking the message's text, or nothing.
    template <class H>
    TypeBuilder& Message(std::string name, H handler) {
        constexpr bool withText = std::is_invocable_v<const H&, T&, const std::string&>;
        static_assert(withText || std::is_invocable_v<const H&, T&>, "a message handler takes one text or nothing");
        if (!_info) return *this;
        for (const MessageInfo& own : _info->messages) {
            if (own.name == name) throw std::logic_error(_info->fullName + " registers message " + name + " twice");
        }
        MessageInfo message;
        message.name = std::move(name);
        message.owner = _info;
        message.invoke = [handler = std::move(handler)](void* self, const std::string& text) {
            if constexpr (withText) {
                std::invoke(handler, *static_cast<T*>(self), text);
            } else {
                std::invoke(handler, *static_cast<T*>(self));
            }
        };
        _info->messages.push_back(std::move(message));
        return *this;
    }

    // Options for the member registered last.
    TypeBuilder& ReadOnly() {
        if (MemberInfo* m = Last("ReadOnly")) {
            m->set = nullptr;
            m->readOnly = true;
            m->serialized = false;
        }
        return *this;
    }
    // Not seen by scripts; cloning and templates still use it.
    TypeBuilder& Hidden() {
        if (MemberInfo* m = Last("Hidden")) m->scriptVisible = false;
        return *this;
    }
    TypeBuilder& Serialized(bool serialized = true) {
        if (MemberInfo* m = Last("Serialized")) {
            if (serialized && m->readOnly) {
                throw std::logic_error(_info->fullName + "." + m->name + " is read-only and cannot be serialized");
            }
            m->serialized = serialized;
        }
        return *this;
    }

    TypeBuilder& ScriptVisible(bool visible) {
        if (_info) _info->scriptVisible = visible;
        return *this;
    }
    // For a type that is abstract on the scripts' side though C++ could make one.
    TypeBuilder& Abstract() {
        if (_info) {
            _info->addComponent = nullptr;
            _info->create = nullptr;
        }
        return *this;
    }

    // The description, also when this registration was a repeat.
    const TypeInfo* Info() const { return _type; }

private:
    friend class Registry;

    // `info` is null for a repeated registration: every call is then ignored.
    TypeBuilder(Registry& registry, TypeInfo* info, const TypeInfo* type)
        : _registry(&registry), _info(info), _type(type) {}

    template <class G>
    static decltype(auto) CallGetter(const G& getter, const T& self) {
        if constexpr (std::is_invocable_v<const G&, const T&>) {
            return std::invoke(getter, self);
        } else {
            // Getters not marked const still only read.
            static_assert(std::is_invocable_v<const G&, T&>, "the getter must take the object and return a value");
            return std::invoke(getter, const_cast<T&>(self));
        }
    }
    template <class G>
    using GetterResult = std::remove_cvref_t<decltype(CallGetter(std::declval<const G&>(), std::declval<const T&>()))>;

    template <class V, class G>
    MemberInfo DescribeProperty(std::string name, G getter) const {
        MemberInfo m = Describe<V>(std::move(name));
        m.isProperty = true;
        m.serialized = false;
        m.get = [getter = std::move(getter), type = m.valueType](const void* self) {
            return Codec<V>::Write(CallGetter(getter, *static_cast<const T*>(self)), type);
        };
        return m;
    }

    template <class V>
    MemberInfo Describe(std::string name) const {
        using Inner = typename Innermost<V>::Type;
        MemberInfo m;
        m.name = std::move(name);
        m.kind = KindOf<V>();
        m.owner = _info;
        if constexpr (IsList<V>::value) m.elementKind = KindOf<typename IsList<V>::Element>();
        if constexpr (std::is_enum_v<Inner> || kIsRecord<Inner>) {
            // Needed to convert at all, unlike an object handle's type.
            m.valueType = _registry->Find(std::type_index(typeid(Inner)));
            if (!m.valueType) {
                throw std::logic_error(_info->fullName + "." + m.name + ": register its " +
                                       (std::is_enum_v<Inner> ? "enum" : "record") + " type first");
            }
        } else if constexpr (IsRef<Inner>::value) {
            m.valueType = _registry->Find(std::type_index(typeid(typename IsRef<Inner>::Target)));
        }
        return m;
    }

    template <class V>
    TypeBuilder& Add(MemberInfo m) {
        if (_info->FindMember(m.name)) {
            throw std::logic_error(_info->fullName + " already has a member " + m.name);
        }
        m.readOnly = !m.set;
        if (m.readOnly) m.serialized = false;
        _info->members.push_back(std::move(m));
        _last = _info->members.size() - 1;
        using Inner = typename Innermost<V>::Type;
        if constexpr (IsRef<Inner>::value) {
            if (!_info->members[_last].valueType) {
                _registry->ResolveLater(_info, _last, std::type_index(typeid(typename IsRef<Inner>::Target)));
            }
        }
        return *this;
    }

    MemberInfo* Last(const char* option) {
        if (!_info) return nullptr;
        if (_last == kNone) throw std::logic_error(std::string(option) + "() must follow a Field or Property");
        return &_info->members[_last];
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);
    Registry* _registry;
    TypeInfo* _info;
    const TypeInfo* _type;
    size_t _last = kNone;
};

template <class E>
class EnumBuilder {
public:
    EnumBuilder& Value(std::string name, E value) {
        if (!_info) return *this;
        if (_info->EnumValue(name)) throw std::logic_error(_info->fullName + " names " + name + " twice");
        _info->enumValues.emplace_back(std::move(name),
                                       static_cast<int64_t>(static_cast<std::underlying_type_t<E>>(value)));
        return *this;
    }
    EnumBuilder& ScriptVisible(bool visible) {
        if (_info) _info->scriptVisible = visible;
        return *this;
    }
    const TypeInfo* Info() const { return _type; }

private:
    friend class Registry;
    EnumBuilder(TypeInfo* info, const TypeInfo* type) : _info(info), _type(type) {}

    TypeInfo* _info;
    const TypeInfo* _type;
};

template <class T, class Base>
TypeBuilder<T> Registry::Class(std::string fullName) {
    static_assert(std::is_class_v<T>, "Class takes classes and structs; enums go through Enum");
    static_assert(std::is_void_v<Base> || std::is_base_of_v<Base, T>, "Base must be a base class of T");
    static_assert(!std::is_base_of_v<Object, T> || std::is_same_v<T, Object> || !std::is_void_v<Base>,
                  "an engine object type names its registered base, engine::Component at least");
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_void_v<Base>) base = RequireBase(std::type_index(typeid(Base)), fullName);
    const Added added = Add(std::move(fullName), std::type_index(typeid(T)), base, false);
    if (!added.fresh) return TypeBuilder<T>(*this, nullptr, added.type);

    TypeInfo& info = *added.type;
    if constexpr (!std::is_void_v<Base>) {
        info.upcast = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
    }
    constexpr bool constructible = std::is_default_constructible_v<T> && !std::is_abstract_v<T>;
    if constexpr (std::is_base_of_v<Object, T>) {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
    }
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        if constexpr (constructible) {
            info.addComponent = [](GameObject& go) -> Component* { return go.AddComponent<T>(); };
        }
    } else if constexpr (!std::is_base_of_v<Object, T> && constructible) {
        info.create = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    }
    return TypeBuilder<T>(*this, added.type, added.type);
}

template <class E>
EnumBuilder<E> Registry::Enum(std::string fullName) {
    static_assert(std::is_enum_v<E>, "Enum takes enum types");
    const Added added = Add(std::move(fullName), std::type_index(typeid(E)), nullptr, true);
    return EnumBuilder<E>(added.fresh ? added.type : nullptr, added.type);
}

}  // namespace engine::reflect
