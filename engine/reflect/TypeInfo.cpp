#include "engine/reflect/TypeInfo.h"

#include <stdexcept>
#include <string>

namespace engine::reflect {

const void* MarkInfo::As(const TypeInfo* ancestor) const {
    return type ? type->Upcast(instance.get(), ancestor) : nullptr;
}

std::vector<const MarkInfo*> MemberInfo::MarksOf(const TypeInfo* markType) const {
    std::vector<const MarkInfo*> found;
    for (const MarkInfo& mark : marks) {
        if (mark.type && mark.type->IsSubclassOf(markType)) found.push_back(&mark);
    }
    return found;
}

bool TypeInfo::IsSubclassOf(const TypeInfo* other) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == other) return true;
    }
    return false;
}

const MemberInfo* TypeInfo::FindMember(std::string_view memberName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MemberInfo& m : t->members) {
            if (m.name == memberName) return &m;
        }
    }
    return nullptr;
}

const MessageInfo* TypeInfo::FindMessage(std::string_view messageName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MessageInfo& m : t->messages) {
            if (m.name == messageName) return &m;
        }
    }
    return nullptr;
}

const MemberInfo* TypeInfo::FindStatic(std::string_view memberName) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MemberInfo& m : t->statics) {
            if (m.name == memberName) return &m;
        }
    }
    return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view methodName) const {
    std::vector<const MethodInfo*> found;
    for (const TypeInfo* t = this; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name == methodName) found.push_back(&m);
        }
    }
    return found;
}

size_t TypeInfo::MemberCount() const {
    size_t count = 0;
    for (const TypeInfo* t = this; t; t = t->base) count += t->members.size();
    return count;
}

void* TypeInfo::Upcast(void* instance, const TypeInfo* ancestor) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        if (t == ancestor) return instance;
        if (!t->base) break;
        instance = t->upcast(instance);
    }
    return nullptr;
}

const void* TypeInfo::Upcast(const void* instance, const TypeInfo* ancestor) const {
    return Upcast(const_cast<void*>(instance), ancestor);
}

void* TypeInfo::Cast(Object* object) const { return object && fromObject ? fromObject(object) : nullptr; }

const void* TypeInfo::Cast(const Object* object) const { return Cast(const_cast<Object*>(object)); }

namespace {

[[noreturn]] void ThrowForeignMember(const TypeInfo& type, std::string_view what, const std::string& name,
                                     const TypeInfo* owner) {
    throw std::logic_error(std::string(what) + " " + (owner ? owner->fullName : "?") + "." + name + " is not part of " +
                           type.fullName);
}

}  // namespace

Value TypeInfo::Get(const void* instance, const MemberInfo& member) const {
    const void* self = Upcast(instance, member.owner);
    if (!self) ThrowForeignMember(*this, "member", member.name, member.owner);
    return member.get(self);
}

void TypeInfo::Set(void* instance, const MemberInfo& member, const Value& value) const {
    if (member.readOnly || !member.set) {
        throw std::logic_error(member.owner->fullName + "." + member.name + " is read-only");
    }
    void* self = Upcast(instance, member.owner);
    if (!self) ThrowForeignMember(*this, "member", member.name, member.owner);
    member.set(self, value);
}

Value TypeInfo::Get(const void* instance, std::string_view memberName) const {
    const MemberInfo* member = FindMember(memberName);
    if (!member) throw std::invalid_argument(fullName + " has no member " + std::string(memberName));
    return Get(instance, *member);
}

void TypeInfo::Set(void* instance, std::string_view memberName, const Value& value) const {
    const MemberInfo* member = FindMember(memberName);
    if (!member) throw std::invalid_argument(fullName + " has no member " + std::string(memberName));
    Set(instance, *member, value);
}

void TypeInfo::Call(void* instance, const MethodInfo& method, ArgReader& args, ResultWriter& out) const {
    if (args.Count() != static_cast<int>(method.params.size())) {
        throw std::invalid_argument(method.owner->fullName + "." + method.name + " takes " +
                                    std::to_string(method.params.size()) + " arguments, not " +
                                    std::to_string(args.Count()));
    }
    void* self = nullptr;
    if (!method.isStatic) {
        self = Upcast(instance, method.owner);
        if (!self) ThrowForeignMember(*this, "method", method.name, method.owner);
    }
    method.invoke(method, self, args, out);
}

void TypeInfo::Invoke(void* instance, const MessageInfo& message, const std::string& text) const {
    void* self = Upcast(instance, message.owner);
    if (!self) ThrowForeignMember(*this, "message", message.name, message.owner);
    message.invoke(self, text);
}

bool TypeInfo::Invoke(void* instance, std::string_view messageName, const std::string& text) const {
    const MessageInfo* message = FindMessage(messageName);
    if (!message) return false;
    Invoke(instance, *message, text);
    return true;
}

const std::string* TypeInfo::EnumName(int64_t value) const {
    for (const auto& [n, v] : enumValues) {
        if (v == value) return &n;
    }
    return nullptr;
}

std::optional<int64_t> TypeInfo::EnumValue(std::string_view enumName) const {
    for (const auto& [n, v] : enumValues) {
        if (n == enumName) return v;
    }
    return std::nullopt;
}

std::vector<const MarkInfo*> TypeInfo::EnumMarksOf(std::string_view enumName, const TypeInfo* markType) const {
    std::vector<const MarkInfo*> found;
    for (const auto& [index, mark] : enumMarks) {
        if (enumValues[index].first == enumName && mark.type && mark.type->IsSubclassOf(markType)) {
            found.push_back(&mark);
        }
    }
    return found;
}

}  // namespace engine::reflect
