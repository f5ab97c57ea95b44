/*
 * Owns the type descriptions and finds them by C++ type, full name or short name. Add checks a
 * registration, stores it, enters it in the three indexes and then hands the new pointer to
 * whoever asked for it early through ResolveLater. The indexes and the pending list are changed
 * without a lock, so registration has to be finished before other threads look types up.
 */
#include "engine/reflect/Registry.h"

#include <stdexcept>

#include "engine/core/Object.h"

namespace engine {

// typeid looks at the object's dynamic type, so an instance of an unregistered subclass gives
// null, not its base's description.
const reflect::TypeInfo* Object::GetTypeInfo() const {
    return reflect::Registry::Global().Find(std::type_index(typeid(*this)));
}

}  // namespace engine

namespace engine::reflect {

namespace {

void CheckName(const std::string& fullName) {
    // Accepts "Main" and "Qy.Main"; refuses "", ".Main", "Qy." and "Qy..Main". The empty test must
    // come first, because front() and back() are undefined on an empty string.
    bool emptySegment = fullName.empty() || fullName.front() == '.' || fullName.back() == '.' ||
                        fullName.find("..") != std::string::npos;
    if (emptySegment) throw std::logic_error("\"" + fullName + "\" is not a dotted type name");
}

}  // namespace

Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

Registry::Added Registry::Add(std::string fullName, std::type_index cppType, const TypeInfo* base, bool isEnum) {
    CheckName(fullName);
    // A repeat that agrees in name, base and enum flag returns the existing entry with `fresh`
    // false; any difference throws.
    if (auto it = _byType.find(cppType); it != _byType.end()) {
        TypeInfo* existing = it->second;
        if (existing->fullName != fullName || existing->base != base || existing->isEnum != isEnum) {
            throw std::logic_error(fullName + ": this C++ type is already registered as " + existing->fullName);
        }
        return {existing, false};
    }
    // Both refusals come before the first insertion, so a throw from them leaves the registry as
    // it was.
    if (_byFullName.contains(fullName)) throw std::logic_error("the type name " + fullName + " is taken");

    auto owned = std::make_unique<TypeInfo>();
    TypeInfo* type = owned.get();
    // Splits at the last dot: "A.B.Main" gives the name "Main" and the namespace "A.B". Without a
    // dot the namespace is empty.
    const size_t dot = fullName.rfind('.');
    type->name = dot == std::string::npos ? fullName : fullName.substr(dot + 1);
    type->ns = dot == std::string::npos ? std::string() : fullName.substr(0, dot);
    // Moved only after both parts have been cut from it; from here on the name is read from
    // `type`.
    type->fullName = std::move(fullName);
    type->base = base;
    type->cppType = cppType;
    type->isEnum = isEnum;
    _types.push_back(std::move(owned));
    _byType.emplace(cppType, type);
    _byFullName.emplace(type->fullName, type);
    // A second type with this short name turns the entry into null instead of removing it, so a
    // third one finds it taken and the name stays ambiguous.
    if (auto [it, inserted] = _byShortName.try_emplace(type->name, type); !inserted) it->second = nullptr;

    // Each waiting `assign` runs once and is dropped. It must not call ResolveLater, which would
    // change the vector being walked.
    std::erase_if(_pending, [&](const Pending& p) {
        if (p.target != cppType) return false;
        p.assign(type);
        return true;
    });
    return {type, true};
}

const TypeInfo* Registry::RequireBase(std::type_index base, const std::string& forType) const {
    const TypeInfo* found = Find(base);
    if (!found) throw std::logic_error(forType + ": register its base type first");
    return found;
}

// Only a later Add of `target` runs `assign`. A type that is registered already is not looked up
// here, so the caller has to try Find first.
void Registry::ResolveLater(std::type_index target, std::function<void(const TypeInfo*)> assign) {
    _pending.push_back({target, std::move(assign)});
}

const TypeInfo* Registry::Find(std::string_view fullOrShortName) const {
    if (auto it = _byFullName.find(fullOrShortName); it != _byFullName.end()) return it->second;
    // The stored pointer is null for an ambiguous short name, so the caller sees the same result
    // as for an unknown one.
    if (auto it = _byShortName.find(fullOrShortName); it != _byShortName.end()) return it->second;
    return nullptr;
}

const TypeInfo* Registry::Find(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> Registry::All() const {
    std::vector<const TypeInfo*> all;
    all.reserve(_types.size());
    for (const auto& type : _types) all.push_back(type.get());
    return all;
}

namespace detail {

const TypeInfo* GlobalTypeOf(std::type_index type) { return Registry::Global().Find(type); }

const TypeInfo& RequireGlobalType(std::type_index type) {
    const TypeInfo* found = Registry::Global().Find(type);
    if (!found) throw std::logic_error(std::string("the record type ") + type.name() + " is not registered");
    return *found;
}

}  // namespace detail

}  // namespace engine::reflect
