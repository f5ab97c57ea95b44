#include "publisher_sdk/TQSDKPC_Core/TQPCRefUtil.h"

#include <exception>
#include <string>

#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/reflect/ValueCall.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

namespace {

using engine::reflect::MemberInfo;
using engine::reflect::SharedHandle;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

std::string Where(std::string_view fullName, std::string_view member) {
    return std::string(fullName) + "." + std::string(member);
}

const TypeInfo* RequireType(std::string_view fullName, std::string_view member) {
    const TypeInfo* type = TQPCRefUtil::TryGetType(fullName);
    if (!type) TQPCLog::Error(TQPCStored::Get(TQPCText::RefTypeMissing) + Where(fullName, member));
    return type;
}

// The handle's instance seen as `type`; null (logged) when the object is none or of another type.
void* InstanceAs(const Value& object, const TypeInfo& type, std::string_view member) {
    const SharedHandle* handle = object.TryGet<SharedHandle>();
    void* instance =
        handle && handle->type && handle->instance ? handle->type->Upcast(handle->instance.get(), &type) : nullptr;
    if (!instance) TQPCLog::Error(TQPCStored::Get(TQPCText::RefMemberMissing) + Where(type.fullName, member));
    return instance;
}

template <class F>
Value Guarded(std::string_view fullName, std::string_view member, F&& call) {
    try {
        return call();
    } catch (const std::exception& e) {
        TQPCLog::Error(TQPCStored::Get(TQPCText::RefCallFailed) + Where(fullName, member) + ", " + e.what());
    } catch (...) {
        TQPCLog::Error(TQPCStored::Get(TQPCText::RefCallFailed) + Where(fullName, member));
    }
    return Value();
}

}  // namespace

const TypeInfo* TQPCRefUtil::TryGetType(std::string_view fullName) {
    if (fullName.empty()) return nullptr;
    return engine::reflect::Registry::Global().Find(fullName);
}

Value TQPCRefUtil::InvokeStatic(std::string_view fullName, std::string_view methodName, std::span<const Value> args) {
    const TypeInfo* type = RequireType(fullName, methodName);
    if (!type) return Value();
    return Guarded(fullName, methodName, [&] { return engine::reflect::CallStatic(*type, methodName, args); });
}

Value TQPCRefUtil::Invoke(const Value& object, std::string_view fullName, std::string_view methodName,
                          std::span<const Value> args) {
    const TypeInfo* type = RequireType(fullName, methodName);
    if (!type) return Value();
    void* instance = InstanceAs(object, *type, methodName);
    if (!instance) return Value();
    return Guarded(fullName, methodName,
                   [&] { return engine::reflect::CallMethod(*type, instance, methodName, args); });
}

Value TQPCRefUtil::GetPropertyStatic(std::string_view fullName, std::string_view propertyName) {
    const TypeInfo* type = RequireType(fullName, propertyName);
    if (!type) return Value();
    const MemberInfo* member = type->FindStatic(propertyName);
    if (!member || !member->get) {
        TQPCLog::Error(TQPCStored::Get(TQPCText::RefMemberMissing) + Where(fullName, propertyName));
        return Value();
    }
    return Guarded(fullName, propertyName, [&] { return member->get(nullptr); });
}

Value TQPCRefUtil::GetProperty(const Value& object, std::string_view fullName, std::string_view propertyName) {
    const TypeInfo* type = RequireType(fullName, propertyName);
    if (!type) return Value();
    void* instance = InstanceAs(object, *type, propertyName);
    if (!instance) return Value();
    return Guarded(fullName, propertyName, [&] { return type->Get(instance, propertyName); });
}

void TQPCRefUtil::SetProperty(const Value& object, std::string_view fullName, std::string_view propertyName,
                              const Value& value) {
    const TypeInfo* type = RequireType(fullName, propertyName);
    if (!type) return;
    void* instance = InstanceAs(object, *type, propertyName);
    if (!instance) return;
    Guarded(fullName, propertyName, [&] {
        type->Set(instance, propertyName, value);
        return Value();
    });
}
