#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/reflect/Kind.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Value.h"

namespace engine {
class Component;
class GameObject;
class Object;
}  // namespace engine

namespace engine::reflect {

struct TypeInfo;

// An instance of a registered mark class attached to a member (TypeBuilder::Mark): data about the
// member that readers of the registry look up by the mark's type.
struct MarkInfo {
    const TypeInfo* type = nullptr;
    std::shared_ptr<const void> instance;  // points to exactly `type`

    // The mark seen as `ancestor` (its own type or a base of it); null when it is neither.
    const void* As(const TypeInfo* ancestor) const;
};

// A field or property of a registered type. `get` and `set` take a pointer to the declaring type
// (`owner`); go through TypeInfo::Get and Set to call them with an instance of a derived type. A
// static member ignores the instance.
struct MemberInfo {
    std::string name;
    Kind kind = Kind::None;
    // The enum, object or record type; for a list, its innermost element's. May be null.
    const TypeInfo* valueType = nullptr;
    Kind elementKind = Kind::None;  // lists only
    bool isProperty = false;
    bool readOnly = false;  // exactly when there is no `set`
    bool scriptVisible = true;
    // Copied by cloning and read from templates. Fields default true, properties false.
    bool serialized = true;
    bool isStatic = false;
    std::function<Value(const void* instance)> get;
    std::function<void(void* instance, const Value&)> set;
    // How the member crosses to scripts, and the same access as `get` and `set` without a Value in
    // between: `read` writes the member to `out`, `write` takes argument `index` of `in`. `write` is
    // null exactly when `set` is.
    ParamInfo script;
    std::function<void(const MemberInfo& self, const void* instance, ResultWriter& out)> read;
    std::function<void(const MemberInfo& self, void* instance, ArgReader& in, int index)> write;
    const TypeInfo* owner = nullptr;
    std::vector<MarkInfo> marks;  // in the order they were attached

    // The marks whose type is `markType` or derives from it.
    std::vector<const MarkInfo*> MarksOf(const TypeInfo* markType) const;
};

// A handler of engine messages: native code sends a method name and one text to a named object.
// `invoke` takes a pointer to the declaring type (`owner`); TypeInfo::Invoke adjusts for derived types.
struct MessageInfo {
    std::string name;
    std::function<void(void* instance, const std::string& text)> invoke;
    const TypeInfo* owner = nullptr;
};

// The one description of a class, enum or record type. Every `void* instance` handed to a
// TypeInfo's methods points to an object of exactly that type (cppType), never a base or
// derived view; the methods adjust the pointer themselves, because a base need not sit at offset 0.
//
// Descriptions are written during registration on the main thread at start-up and only read
// afterwards, from any thread, without locks.
struct TypeInfo {
    std::string fullName;  // "Qy.Main", dotted
    std::string name;      // "Main"
    std::string ns;        // "Qy", empty for a global type
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    bool isEnum = false;
    std::vector<std::pair<std::string, int64_t>> enumValues;
    // Enums: marks attached to values (EnumBuilder::Mark), each with its value's index in enumValues.
    std::vector<std::pair<size_t, MarkInfo>> enumMarks;
    bool scriptVisible = true;
    bool isComponent = false;
    // The instance method (one integer argument) that serves a script's number keys, `handle[i]`;
    // empty for none. Derived types inherit it.
    std::string indexer;
    // Components: adds one to the object. Null for abstract components.
    std::function<Component*(GameObject&)> addComponent;
    // Records and plain classes: a default-constructed one. Null when not constructible, and for
    // engine objects, which the engine owns.
    std::function<std::shared_ptr<void>()> create;
    std::vector<MemberInfo> members;    // own only
    std::vector<MessageInfo> messages;  // own only
    // Own only, and only for scripts: cloning, templates and records never see them.
    std::vector<MemberInfo> statics;
    std::vector<MethodInfo> methods;  // instance and static; overloads share a name
    // Empty when `create` (if any) is the only constructor.
    std::vector<ConstructorInfo> constructors;
    // This type's pointer to its base's pointer.
    void* (*upcast)(void*) = nullptr;
    // Engine objects: the object as this type, null when it is not one.
    void* (*fromObject)(Object*) = nullptr;

    // True for the type itself and any type derived from `other`.
    bool IsSubclassOf(const TypeInfo* other) const;
    // Own members first, then the bases'.
    const MemberInfo* FindMember(std::string_view memberName) const;
    const MessageInfo* FindMessage(std::string_view messageName) const;
    // Own statics first, then the bases'.
    const MemberInfo* FindStatic(std::string_view memberName) const;
    // The overloads of a name: own first, then the bases' (instance and static alike).
    std::vector<const MethodInfo*> FindMethods(std::string_view methodName) const;
    // Base members first, then this type's, in registration order.
    template <class F>
    void ForEachMember(F&& visit) const {
        if (base) base->ForEachMember(visit);
        for (const MemberInfo& m : members) visit(m);
    }
    size_t MemberCount() const;

    // `instance` seen as `ancestor`; null when `ancestor` is neither this type nor one of its bases.
    void* Upcast(void* instance, const TypeInfo* ancestor) const;
    const void* Upcast(const void* instance, const TypeInfo* ancestor) const;
    // An engine object as this type's instance pointer; null when it is not one of these.
    void* Cast(Object* object) const;
    const void* Cast(const Object* object) const;

    // `member` may belong to this type or any base. Set throws std::logic_error for a read-only
    // member and std::invalid_argument for a value that does not convert.
    Value Get(const void* instance, const MemberInfo& member) const;
    void Set(void* instance, const MemberInfo& member, const Value& value) const;
    // By name; std::invalid_argument when there is no such member.
    Value Get(const void* instance, std::string_view memberName) const;
    void Set(void* instance, std::string_view memberName, const Value& value) const;

    // Calls a method (`instance` is ignored for a static). Throws std::invalid_argument when the
    // argument count does not match.
    void Call(void* instance, const MethodInfo& method, ArgReader& args, ResultWriter& out) const;

    void Invoke(void* instance, const MessageInfo& message, const std::string& text) const;
    // False when the type has no handler of that name.
    bool Invoke(void* instance, std::string_view messageName, const std::string& text) const;

    // Enums: the first name of a value, and the value of a name.
    const std::string* EnumName(int64_t value) const;
    std::optional<int64_t> EnumValue(std::string_view enumName) const;
    // Enums: the marks of the value of that name whose type is `markType` or derives from it.
    std::vector<const MarkInfo*> EnumMarksOf(std::string_view enumName, const TypeInfo* markType) const;
};

}  // namespace engine::reflect
