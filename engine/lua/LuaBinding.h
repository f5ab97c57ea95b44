#pragma once
// What scripts see of the registry: a class table at each type's dotted path (statics, nested
// types, the constructor as a call of the table), an enum as a table of numbers, and handles for
// engine objects and records whose metatables are built on first use from the type's description.

#include <cstdint>
#include <lua.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/TypeInfo.h"

namespace engine::reflect {
class Registry;
}

namespace engine::lua::detail {

struct LuaCore;

// The userdata behind every engine object and record a script holds. An engine object is held
// weakly through its slot; `instance` is the object (or record) seen as `type`, its registered type.
struct Handle {
    static constexpr uint32_t kMagic = 0x4b534556;

    uint32_t magic = kMagic;
    bool isObject = false;
    const reflect::TypeInfo* type = nullptr;
    void* instance = nullptr;
    int32_t instanceId = 0;  // an engine object's, kept for when it is gone
    std::shared_ptr<ObjectSlot> slot;
    // Owns the record, or is empty for one native code lends (and keeps alive).
    std::shared_ptr<void> record;

    bool Dead() const { return isObject && !(slot && slot->object); }
    Object* GetObject() const { return slot ? slot->object : nullptr; }
};

class LuaBinding {
public:
    LuaBinding(LuaCore& core, const reflect::Registry& registry);
    ~LuaBinding();
    LuaBinding(const LuaBinding&) = delete;
    LuaBinding& operator=(const LuaBinding&) = delete;

    // Class and enum tables for every script-visible type, and the global helpers.
    void BindAll(lua_State* L);

    // Pushes the object's handle (the same userdata while the script keeps it), or nil. `declared`
    // serves when the object's own type is not registered. Throws when neither is.
    void PushObject(lua_State* L, Object* object, const reflect::TypeInfo* declared);
    // Pushes a handle owning (or borrowing) the record, or nil.
    void PushRecord(lua_State* L, std::shared_ptr<void> instance, const reflect::TypeInfo* type);

    // Our handle at `index`, or null for any other value.
    static Handle* ToHandle(lua_State* L, int index);
    // The type of the class table at `index`, or null.
    static const reflect::TypeInfo* ToClass(lua_State* L, int index);

    LuaCore& Core() const { return _core; }
    // The registry reference of the held-object map: a weak-valued table from each engine object's
    // slot to the handle the scripts hold (see LuaHeldObjects.h).
    int ObjectCacheRef() const { return _objectCache; }
    const reflect::Registry& GetRegistry() const { return _registry; }

    struct MethodGroup;
    struct ConstructorGroup;

private:
    struct TypeBinding {
        int metatable = LUA_NOREF;
    };

    void BindClass(lua_State* L, const reflect::TypeInfo& type);
    void BindEnum(lua_State* L, const reflect::TypeInfo& type);
    // Pushes the table at the dotted path, made (with the tables on the way) when missing; false
    // with nothing pushed when something other than a table is in the way.
    bool PushPathTable(lua_State* L, const std::string& path);
    void PushMetatable(lua_State* L, const reflect::TypeInfo& type);
    void BuildMetatable(lua_State* L, const reflect::TypeInfo& type);
    MethodGroup* MakeGroup(const reflect::TypeInfo& type, const std::string& name, bool isStatic);
    void PushGroup(lua_State* L, MethodGroup* group);

    LuaCore& _core;
    const reflect::Registry& _registry;
    std::unordered_map<const reflect::TypeInfo*, TypeBinding> _types;
    std::vector<std::unique_ptr<MethodGroup>> _groups;
    std::vector<std::unique_ptr<ConstructorGroup>> _constructors;
    int _objectCache = LUA_NOREF;  // weak values: slot -> handle userdata
    int _eq = LUA_NOREF;           // one __eq for every metatable, as Lua compares them by identity
    int _indexMaker = LUA_NOREF;   // makes a handle metatable's __index (see LuaBinding.cpp)
    int _readMember = LUA_NOREF;   // reads one member of a handle
};

}  // namespace engine::lua::detail
