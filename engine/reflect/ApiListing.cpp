/*
 * Turns the registry's type descriptions into plain text, appending to a single string. ListApi
 * walks the types, writes enums itself and hands classes to ListClass, which puts constructors
 * first, then static members and methods, then instance ones. Visibility to scripts is checked
 * separately for types, constructors, members and methods, so a visible class can still have
 * entries left out.
 */
#include "engine/reflect/ApiListing.h"

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"

namespace engine::reflect {

namespace {

std::string TypeOf(const MemberInfo& member) {
    // A member that crosses as a plain value may carry its type only in its own description.
    if (member.script.shape != ParamShape::Any) return DescribeParam(member.script);
    // Without a specific script shape, the described type's full name is preferred, and the bare
    // kind name is the last resort.
    if (member.valueType) return member.valueType->fullName;
    return std::string(KindName(member.kind));
}

void ListMembers(const std::vector<MemberInfo>& members, const char* prefix, std::string& out) {
    for (const MemberInfo& m : members) {
        if (!m.scriptVisible) continue;
        out += prefix;
        out += m.isProperty ? "property " : "field ";
        out += m.name + ": " + TypeOf(m);
        if (m.readOnly) out += ", read-only";
        out += '\n';
    }
}

void ListMethods(const TypeInfo& type, bool statics, std::string& out) {
    for (const MethodInfo& m : type.methods) {
        // ListClass calls this once for each value of statics, so a visible method appears in
        // exactly one of the two groups.
        if (!m.scriptVisible || m.isStatic != statics) continue;
        out += statics ? "  static method " : "  method ";
        out += m.name + DescribeParams(m.params);
        if (m.hasResult) out += " -> " + DescribeParam(m.result);
        out += '\n';
    }
}

void ListClass(const TypeInfo& type, std::string& out) {
    out += "class " + type.fullName;
    // The base is named without checking its visibility, so it may have no entry of its own in the
    // listing.
    if (type.base) out += " : " + type.base->fullName;
    out += '\n';
    bool anyConstructor = false;
    for (const ConstructorInfo& c : type.constructors) {
        if (!c.scriptVisible) continue;
        out += "  constructor " + DescribeParams(c.params) + '\n';
        anyConstructor = true;
    }
    // A type that has a create function but no visible constructor is shown as made without
    // arguments, even if it has hidden constructors.
    if (!anyConstructor && type.create) out += "  constructor ()\n";
    ListMembers(type.statics, "  static ", out);
    ListMethods(type, true, out);
    ListMembers(type.members, "  ", out);
    ListMethods(type, false, out);
}

}  // namespace

std::string ListApi(const Registry& registry) {
    std::string out;
    for (const TypeInfo* type : registry.All()) {
        if (!type->scriptVisible) continue;
        if (type->isEnum) {
            out += "enum " + type->fullName + '\n';
            for (const auto& [name, value] : type->enumValues) {
                out += "  " + name + " = " + std::to_string(value) + '\n';
            }
        } else {
            ListClass(*type, out);
        }
    }
    return out;
}

}  // namespace engine::reflect
