#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {

template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

// Every registered type, by C++ type and by name. Registration is explicit: each class or folder
// has a `static void Register(Registry&)` called at start-up, on the main thread. After that the
// registry is only read, from any thread, without locks. TypeInfo pointers stay valid for the
// registry's life.
class Registry {
public:
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    static Registry& Global();

    // Registers T under a dotted name ("Qy.Main"). Base must be registered already. Registering
    // the same type again under the same name and base is a no-op whose builder ignores its calls;
    // a name taken by another type, or a type seen under another name, throws std::logic_error.
    template <class T, class Base = void>
    TypeBuilder<T> Class(std::string fullName);
    template <class E>
    EnumBuilder<E> Enum(std::string fullName);

    // The full name first, then a short name that only one type has.
    const TypeInfo* Find(std::string_view fullOrShortName) const;
    const TypeInfo* Find(std::type_index type) const;
    template <class T>
    const TypeInfo* Of() const {
        return Find(std::type_index(typeid(T)));
    }
    // In registration order.
    std::vector<const TypeInfo*> All() const;

private:
    template <class T>
    friend class TypeBuilder;

    struct Added {
        TypeInfo* type;
        bool fresh;
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <class V>
    using NameMap = std::unordered_map<std::string, V, NameHash, std::equal_to<>>;

    Added Add(std::string fullName, std::type_index cppType, const TypeInfo* base, bool isEnum);
    const TypeInfo* RequireBase(std::type_index base, const std::string& forType) const;
    // An object handle, or a method's record, may name a type that registers later (two
    // components that point at each other); `assign` fills it in when that type arrives.
    void ResolveLater(std::type_index target, std::function<void(const TypeInfo*)> assign);

    struct Pending {
        std::type_index target;
        std::function<void(const TypeInfo*)> assign;
    };

    std::vector<std::unique_ptr<TypeInfo>> _types;
    std::unordered_map<std::type_index, TypeInfo*> _byType;
    NameMap<TypeInfo*> _byFullName;
    NameMap<const TypeInfo*> _byShortName;  // null where two types share a short name
    std::vector<Pending> _pending;
};

}  // namespace engine::reflect

#include "engine/reflect/TypeBuilder.h"
