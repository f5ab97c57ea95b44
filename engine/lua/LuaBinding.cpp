/*
 * Publishes the reflection registry to Lua: BindAll creates global tables for script-visible enums
 * and classes, and a type's handle metatable is built the first time one of its values is pushed.
 * Native values cross as Handle userdata, made by PushObject or PushRecord and recognised again by
 * ToHandle. Method closures try a short path for numbers and bools, then fall back to
 * CallMethodBody, which reads arguments generally and chooses an overload. Most bodies report
 * failure as text in an ErrorBuffer instead of raising it themselves. Closures hold raw addresses
 * of the binding, its groups and the registry's descriptions, so all of these must stay in place
 * while scripts can run.
 */
#include "engine/lua/LuaBinding.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/lua/LuaCore.h"
#include "engine/lua/LuaProtect.h"
#include "engine/lua/LuaStack.h"
#include "engine/reflect/MethodInfo.h"
#include "engine/reflect/Registry.h"

namespace engine::lua::detail {

using reflect::ConstructorInfo;
using reflect::MemberInfo;
using reflect::MethodInfo;
using reflect::TypeInfo;

// The closure of a bound method points here. A method with one overload whose parameters and
// result are numbers and bools is called the number way, its arguments read straight off the stack.
struct LuaBinding::MethodGroup {
    // Sizes the argument array in CallMethodBody. MakeGroup keeps longer methods off the number
    // way, so reading cannot run past that array and the bit masks below have room to spare.
    static constexpr int kMaxNumberArgs = 8;
    enum class Result : uint8_t { None, Number, Bool };

    const MethodInfo* numbers = nullptr;  // the overload called the number way, or null
    int arity = 0;                        // its parameter count
    // For parameters (float, bool, int) boolParams is binary 010 = 2 and integerParams is binary
    // 100 = 4; the float sets neither. Two zero masks therefore mean that every parameter is a
    // float or a double.
    uint32_t boolParams = 0;              // bit i: parameter i is a bool, else a number
    uint32_t integerParams = 0;           // bit i: parameter i is an integer
    Result result = Result::None;
    bool isStatic = false;
    LuaBinding* binding = nullptr;
    std::string name;  // "Qy.Type.Method", for error text
    // Addresses inside the TypeInfo method lists, the type's own first and then its bases'. Those
    // lists must not be reallocated once a group is made.
    std::vector<const MethodInfo*> overloads;
};

// What a class table's __call closure points to. BindClass hands its address to Lua and keeps the
// owner in _constructors, so it lives as long as the binding does.
struct LuaBinding::ConstructorGroup {
    LuaBinding* binding = nullptr;
    const TypeInfo* type = nullptr;
    std::vector<const ConstructorInfo*> overloads;  // empty: the type's default factory
};

namespace {

// The returned text belongs to the TypeInfo, so it needs no copy when it goes into an error
// message.
const char* TypeName(const Handle& handle) { return handle.type ? handle.type->fullName.c_str() : "object"; }

// Decides whether a derived method hides a base one in MakeGroup. The result type takes no part,
// so a derived method with the same parameters and another result still replaces the base's;
// f(int) and f(float) differ in kind and both stay.
bool SameSignature(const std::vector<reflect::ParamInfo>& a, const std::vector<reflect::ParamInfo>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].shape != b[i].shape || a[i].kind != b[i].kind || a[i].cppType != b[i].cppType) return false;
    }
    return true;
}

// Prefers the member's direct reader, which writes to the Lua stack itself, and otherwise goes
// through a general value. Static members are read with a null instance.
void ReadMember(const MemberInfo& member, const void* instance, LuaResultWriter& out) {
    if (member.read) {
        member.read(member, instance, out);
    } else {
        out.WriteValue(member.get(instance));
    }
}

// The reader covers one stack slot, so its argument 0 is the assigned value. The __newindex bodies
// pass slot 3, since Lua calls them with (table, key, value). A failed conversion may throw, so
// callers run this inside a try block.
void WriteMember(lua_State* L, LuaCore& core, const MemberInfo& member, void* instance, int valueIndex) {
    LuaArgReader in(L, valueIndex, 1, core);
    if (member.write) {
        member.write(member, instance, in, 0);
    } else {
        member.set(instance, in.ToValue(0, member.kind, member.valueType));
    }
}

// Returns null exactly when it has set the error. A lone overload is checked for its argument
// count alone: with two parameters and one argument the text reads "... takes 2 arguments, got 1".
// With several overloads the argument types decide as well.
template <class Signature>
const Signature* Choose(const std::vector<const Signature*>& overloads, const LuaArgReader& args, const char* name,
                        ErrorBuffer& error) {
    if (overloads.size() == 1) {
        const Signature* only = overloads[0];
        // A lone overload is called as it is, so that a bad argument is named by its conversion.
        if (static_cast<int>(only->params.size()) == args.Count()) return only;
        error.Set("%s takes %zu argument%s, got %d", name, only->params.size(), only->params.size() == 1 ? "" : "s",
                  args.Count());
        return nullptr;
    }
    const Signature* chosen = reflect::ChooseOverload(overloads, args);
    if (!chosen) error.Set("no overload of %s takes (%s)", name, reflect::DescribeArgs(args).c_str());
    return chosen;
}

// Argument `i` (at `slot`) of a number-way call as a double; false when it is not plainly what its
// parameter takes (the general way then converts it or names it in its error): a bool must be a
// boolean, an integer past 2^53 may be text that holds more digits than a double. Numbers and
// numeric text read as the general way reads them.
inline bool ReadNumber(lua_State* L, const LuaBinding::MethodGroup& group, int i, int slot, double& out) {
    if (group.boolParams >> i & 1) {
        if (lua_type(L, slot) != LUA_TBOOLEAN) return false;
        out = lua_toboolean(L, slot);
        return true;
    }
    int isNumber = 0;
    out = lua_tonumberx(L, slot, &isNumber);
    // An integer parameter takes the short path only below 2^53: 9007199254740991 passes and
    // 9007199254740992 is refused. The comparison is written negated so that NaN, for which "<" is
    // false, is refused too. A fraction such as 1.5 is not stopped here.
    return isNumber && !((group.integerParams >> i & 1) && !(std::fabs(out) < 9007199254740992.0));
}

// The caller has already checked that the argument count equals the arity. On false the array may
// be partly filled, and its contents must not be used.
bool ReadNumbers(lua_State* L, const LuaBinding::MethodGroup& group, int first, double* args) {
    for (int i = 0; i < group.arity; ++i) {
        if (!ReadNumber(L, group, i, first + i, args[i])) return false;
    }
    return true;
}

// Returns how many values were pushed, which is what Lua expects from a C function. Bools travel
// through the number call as doubles, so any nonzero result becomes true.
int PushNumberResult(lua_State* L, const LuaBinding::MethodGroup& group, double result) {
    switch (group.result) {
        case LuaBinding::MethodGroup::Result::None:
            return 0;
        case LuaBinding::MethodGroup::Result::Number:
            lua_pushnumber(L, result);
            return 1;
        case LuaBinding::MethodGroup::Result::Bool:
            lua_pushboolean(L, result != 0 ? 1 : 0);
            return 1;
    }
    return 0;
}

// Kept out of line so that the formatting adds no code to the callers' usual path.
[[gnu::cold, gnu::noinline]] void SetMethodError(ErrorBuffer& error, const LuaBinding::MethodGroup& group,
                                                 const std::exception& e) {
    error.Set("%s: %s", group.name.c_str(), e.what());
}

// A method closure's upvalue is a full userdata holding its group's address: reading it back is
// cheaper than a light userdata's, which LuaJIT maps through a segment table on every read.
inline const LuaBinding::MethodGroup& UpvalueGroup(lua_State* L) {
    // Two dereferences: the userdata block holds the pointer that PushGroup stored there, and that
    // pointer leads to the group.
    return **static_cast<const LuaBinding::MethodGroup* const*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The general way to call a method, and also where the unrolled closures send calls they cannot
// take. It checks self before any argument, so a method called with '.' instead of ':' is reported
// as a bad self and not as a bad argument.
int CallMethodBody(lua_State* L, ErrorBuffer& error) {
    const auto& group = UpvalueGroup(L);
    const int top = lua_gettop(L);
    const Handle* self = nullptr;
    int first = 1;
    if (!group.isStatic) {
        self = LuaBinding::ToHandle(L, 1);
        if (!self) {
            return error.Set("bad self for %s (got %s): call it with ':'", group.name.c_str(), luaL_typename(L, 1));
        }
        if (self->Dead()) return error.Set("attempt to use a destroyed %s", TypeName(*self));
        first = 2;
    }
    // Groups with more parameters than the unrolled closures handle get their number call here.
    // For an instance method with five parameters, top is 6 and first is 2, so 6 - 2 + 1 = 5
    // matches the arity.
    if (group.numbers && top - first + 1 == group.arity) {
        double numbers[LuaBinding::MethodGroup::kMaxNumberArgs];
        // An inherited method expects a pointer to the class that declares it, which may differ
        // from the handle's own pointer, hence the Upcast to the owner. A null result for a handle
        // skips the number way and is reported as a bad self further down; for a static method
        // null is the normal instance.
        void* instance = self ? self->type->Upcast(self->instance, group.numbers->owner) : nullptr;
        if ((instance || !self) && ReadNumbers(L, group, first, numbers)) {
            double result = 0;
            try {
                result = group.numbers->invokeNumbers(*group.numbers, instance, numbers);
            } catch (const std::exception& e) {
                SetMethodError(error, group, e);
                return 0;
            }
            return PushNumberResult(L, group, result);
        }
    }
    // Reading numbers leaves the stack as it was, so a refused number call starts over here with
    // the original arguments.
    LuaCore& core = group.binding->Core();
    LuaArgReader args(L, first, top - first + 1, core);
    const MethodInfo* method = Choose(group.overloads, args, group.name.c_str(), error);
    if (!method) return 0;
    void* instance = nullptr;
    if (self) {
        instance = self->type->Upcast(self->instance, method->owner);
        if (!instance) {
            return error.Set("bad self for %s (got a %s): call it with ':'", group.name.c_str(), TypeName(*self));
        }
    }
    try {
        LuaResultWriter out(L, core);
        method->invoke(*method, instance, args, out);
    } catch (const std::exception& e) {
        // The exception ends here and becomes text prefixed with the method's name; it must not
        // travel on through Lua's own frames.
        return error.Set("%s: %s", group.name.c_str(), e.what());
    }
    // Most results are one value; a pair of out values is two.
    return method->hasResult ? lua_gettop(L) - top : 0;
}

// The closure of a number-way method of N parameters, N small: the argument count is one check and
// reading the arguments unrolls. A call that does not fit (another count, a value that is not
// plainly what its parameter takes, a bad self) goes the general way, which converts or names the
// fault.
thread_local ErrorBuffer t_numberCallError;

// A parameter of a double-only group reads as any number or numeric text.
inline bool ReadDouble(lua_State* L, int slot, double& out) {
    int isNumber = 0;
    out = lua_tonumberx(L, slot, &isNumber);
    return isNumber;
}

// `Doubles`: every parameter is a double, so the arguments are read before the group is (its
// upvalue read then overlaps with theirs).
template <int N, bool IsStatic, bool Doubles, size_t... I>
int CallNumbers(lua_State* L, std::index_sequence<I...>) {
    // Slot 1 holds self for an instance method, so its arguments start at slot 2. With N = 2 the
    // stack must hold 3 values, or 2 for a static method. Each early return below leaves the stack
    // untouched, so the general body sees the call just as it was made.
    constexpr int first = IsStatic ? 1 : 2;
    if (lua_gettop(L) != N + first - 1) return Protected<CallMethodBody>(L);
    // C++ has no zero-length arrays, so N = 0 keeps one unused element.
    double args[N > 0 ? N : 1];
    if constexpr (Doubles) {
        // The fold stops at the first argument that does not read as a number. With no parameters
        // it is empty and counts as true.
        if (!(ReadDouble(L, first + static_cast<int>(I), args[I]) && ...)) return Protected<CallMethodBody>(L);
    }
    const auto& group = UpvalueGroup(L);
    void* instance = nullptr;
    if constexpr (!IsStatic) {
        const Handle* self = LuaBinding::ToHandle(L, 1);
        if (!self || self->Dead()) return Protected<CallMethodBody>(L);
        // group.numbers cannot be null here, because MethodFunction hands out these closures only
        // for groups that have it.
        instance = self->type->Upcast(self->instance, group.numbers->owner);
        if (!instance) return Protected<CallMethodBody>(L);
    }
    if constexpr (!Doubles) {
        if (!(ReadNumber(L, group, I, first + static_cast<int>(I), args[I]) && ...)) {
            return Protected<CallMethodBody>(L);
        }
    }
    double result = 0;
    bool failed = false;
    {
        // The inner block ends the frame and destroys the caught exception before RaiseError runs,
        // because a Lua error may leave a C++ function without running its destructors. The flag
        // carries the outcome out of the block.
        const NativeFrame frame;
        try {
            result = group.numbers->invokeNumbers(*group.numbers, instance, args);
        } catch (const std::exception& e) {
            // Kept off this frame, which the happy path wants small; nothing runs between here and
            // the raise that could overwrite it.
            SetMethodError(t_numberCallError, group, e);
            failed = true;
        }
    }
    if (failed) return RaiseError(L, t_numberCallError);
    return PushNumberResult(L, group, result);
}

// Gives the worker the plain signature Lua needs, by generating the parameter indexes. For N = 3
// they are 0, 1 and 2, which an instance method reads from slots 2, 3 and 4.
template <int N, bool IsStatic, bool Doubles>
int CallNumbers(lua_State* L) {
    return CallNumbers<N, IsStatic, Doubles>(L, std::make_index_sequence<N>{});
}

// Must agree with the rows of kCalls below. Raising it without adding entries would compile, but
// leave null functions at the ends of the rows.
constexpr int kMaxUnrolledArgs = 4;

// The closure for a group: a number-way one for few arguments, else the general one.
lua_CFunction MethodFunction(const LuaBinding::MethodGroup& group) {
    if (!group.numbers || group.arity > kMaxUnrolledArgs) return Protected<CallMethodBody>;
    static constexpr lua_CFunction kCalls[2][2][kMaxUnrolledArgs + 1] = {
        {{CallNumbers<0, false, false>, CallNumbers<1, false, false>, CallNumbers<2, false, false>,
          CallNumbers<3, false, false>, CallNumbers<4, false, false>},
         {CallNumbers<0, false, true>, CallNumbers<1, false, true>, CallNumbers<2, false, true>,
          CallNumbers<3, false, true>, CallNumbers<4, false, true>}},
        {{CallNumbers<0, true, false>, CallNumbers<1, true, false>, CallNumbers<2, true, false>,
          CallNumbers<3, true, false>, CallNumbers<4, true, false>},
         {CallNumbers<0, true, true>, CallNumbers<1, true, true>, CallNumbers<2, true, true>,
          CallNumbers<3, true, true>, CallNumbers<4, true, true>}}};
    const bool doubles = group.boolParams == 0 && group.integerParams == 0;
    // Indexed by static, all doubles, then arity: a static method of two doubles takes
    // kCalls[1][1][2], which is CallNumbers<2, true, true>. A method without parameters has both
    // masks zero and so uses the doubles row.
    return kCalls[group.isStatic][doubles][group.arity];
}

// Runs when a script calls a class table. For T(a, b) the stack holds T, a and b, so the reader
// starts at slot 2 and counts 3 - 1 = 2 arguments.
int ConstructBody(lua_State* L, ErrorBuffer& error) {
    const auto& group = *static_cast<const LuaBinding::ConstructorGroup*>(lua_touserdata(L, lua_upvalueindex(1)));
    const TypeInfo& type = *group.type;
    LuaCore& core = group.binding->Core();
    // Argument 1 is the class table itself.
    LuaArgReader args(L, 2, lua_gettop(L) - 1, core);
    try {
        std::shared_ptr<void> made;
        // BindClass installs this closure with no overloads only when the type declares no
        // constructors and has a factory, so create can be called here.
        if (group.overloads.empty()) {
            if (args.Count() != 0) {
                return error.Set("%s() takes no arguments, got %d", type.fullName.c_str(), args.Count());
            }
            made = type.create();
        } else {
            const std::string name = type.fullName + "()";
            const ConstructorInfo* chosen = Choose(group.overloads, args, name.c_str(), error);
            if (!chosen) return 0;
            made = chosen->create(*chosen, args);
        }
        // Ownership moves into the new handle. An empty pointer from the constructor or factory
        // reaches the script as nil. The push stays inside the try block because it can throw.
        group.binding->PushRecord(L, std::move(made), &type);
    } catch (const std::exception& e) {
        return error.Set("%s(): %s", type.fullName.c_str(), e.what());
    }
    return 1;
}

// Reads member (argument 2, a light userdata) of a handle (argument 1); upvalue 1 is the binding.
// The handles' __index (see kIndexMaker) calls it for names that are members.
int ReadMemberBody(lua_State* L, ErrorBuffer& error) {
    // The light userdata comes from the lookup table through the Lua __index function. Anything
    // that is not userdata reads as null and ends as "bad member".
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, 2));
    if (!member) return error.Set("bad member");
    const Handle* self = LuaBinding::ToHandle(L, 1);
    if (!self) return error.Set("bad self for %s", member->name.c_str());
    if (self->Dead()) return error.Set("attempt to use a destroyed %s", TypeName(*self));
    const void* instance = self->type->Upcast(self->instance, member->owner);
    if (!instance) return error.Set("bad self for %s (got a %s)", member->name.c_str(), TypeName(*self));
    auto& binding = *static_cast<LuaBinding*>(lua_touserdata(L, lua_upvalueindex(1)));
    try {
        LuaResultWriter out(L, binding.Core());
        ReadMember(*member, instance, out);
    } catch (const std::exception& e) {
        return error.Set("%s.%s: %s", TypeName(*self), member->name.c_str(), e.what());
    }
    return 1;
}

// __newindex of a handle: upvalues are the members table and the binding.
int InstanceNewIndexBody(lua_State* L, ErrorBuffer& error) {
    // Fixes the stack at handle, key and value, so that the value is known to be in slot 3 when
    // WriteMember reads it.
    lua_settop(L, 3);
    const Handle* self = LuaBinding::ToHandle(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    const char* typeName = self ? TypeName(*self) : "object";
    if (!member) {
        // A key that is not a string is named by its type, so h[5] = 1 reports no member 'number'.
        // lua_tostring is kept to real strings because it would convert a number in place on the
        // stack.
        const char* key = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : luaL_typename(L, 2);
        return error.Set("%s has no member '%s'", typeName, key);
    }
    if (member->readOnly) return error.Set("%s.%s is read-only", typeName, member->name.c_str());
    if (!self) return error.Set("bad self for %s", member->name.c_str());
    if (self->Dead()) return error.Set("attempt to use a destroyed %s", typeName);
    void* instance = self->type->Upcast(self->instance, member->owner);
    if (!instance) return error.Set("bad self for %s (got a %s)", member->name.c_str(), typeName);
    auto& binding = *static_cast<LuaBinding*>(lua_touserdata(L, lua_upvalueindex(2)));
    try {
        WriteMember(L, binding.Core(), *member, instance, 3);
    } catch (const std::exception& e) {
        return error.Set("%s.%s: %s", typeName, member->name.c_str(), e.what());
    }
    return 0;
}

// __index of a class table, reached for keys it does not hold: upvalues are the statics table and
// the binding.
int StaticIndexBody(lua_State* L, ErrorBuffer& error) {
    lua_settop(L, 2);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    // Returning no values reads as nil in Lua, so asking a class table for an unknown name is not
    // an error, whereas a failing getter below is.
    if (!member) return 0;
    auto& binding = *static_cast<LuaBinding*>(lua_touserdata(L, lua_upvalueindex(2)));
    try {
        LuaResultWriter out(L, binding.Core());
        ReadMember(*member, nullptr, out);
    } catch (const std::exception& e) {
        return error.Set("%s.%s: %s", member->owner->fullName.c_str(), member->name.c_str(), e.what());
    }
    return 1;
}

// __newindex of a class table: a static member is written, anything else stored as a plain field.
int StaticNewIndexBody(lua_State* L, ErrorBuffer& error) {
    lua_settop(L, 3);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const auto* member = static_cast<const MemberInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    if (!member) {
        // The stack is back to table, key and value, so this stores the pair and pops it. The raw
        // set matters: an ordinary one would enter this __newindex again. Once stored, the key is
        // present and Lua assigns to it later without calling here.
        lua_rawset(L, 1);
        return 0;
    }
    const char* owner = member->owner->fullName.c_str();
    if (member->readOnly) return error.Set("%s.%s is read-only", owner, member->name.c_str());
    auto& binding = *static_cast<LuaBinding*>(lua_touserdata(L, lua_upvalueindex(2)));
    try {
        WriteMember(L, binding.Core(), *member, nullptr, 3);
    } catch (const std::exception& e) {
        return error.Set("%s.%s: %s", owner, member->name.c_str(), e.what());
    }
    return 0;
}

// The handles' __index is a Lua function, which LuaJIT runs (and compiles) inline with the caller:
// a method costs one table lookup, as in a hand binding; a member calls the reader.
// With an indexer (`item`), number keys that are no names go to it.
constexpr const char* kIndexMaker = R"(
    local type = type
    return function(lookup, read, item)
        if item then
            return function(self, key)
                local found = lookup[key]
                if found == nil then
                    if type(key) == "number" then return item(self, key) end
                    return nil
                end
                if type(found) ~= "userdata" then return found end
                return read(self, found)
            end
        end
        return function(self, key)
            local found = lookup[key]
            if type(found) ~= "userdata" then return found end
            return read(self, found)
        end
    end
)";

// The handle was built by placement new inside Lua's memory, so its destructor is called by hand
// and the block itself is left to the collector. Clearing the magic makes ToHandle refuse the
// userdata if something still reaches it afterwards.
int HandleGc(lua_State* L) {
    const NativeFrame frame;  // the last owner of a record lets it go here
    if (Handle* handle = LuaBinding::ToHandle(L, 1)) {
        handle->~Handle();
        handle->magic = 0;
    }
    return 0;
}

// Objects are the same when they share a slot, records when they share an instance pointer, so
// separate userdata for one native value compare equal. An object and a record are unequal
// whatever their addresses.
int HandleEq(lua_State* L) {
    const Handle* a = LuaBinding::ToHandle(L, 1);
    const Handle* b = LuaBinding::ToHandle(L, 2);
    bool same = false;
    if (a && b && a->isObject == b->isObject) {
        same = a->isObject ? a->slot == b->slot : a->instance == b->instance;
    }
    lua_pushboolean(L, same ? 1 : 0);
    return 1;
}

// Looks the object up before asking for its name, so printing a handle to a destroyed object gives
// "(destroyed)" and not an error. Text beyond the buffer is cut off.
int HandleToString(lua_State* L) {
    const NativeFrame frame;
    const Handle* handle = LuaBinding::ToHandle(L, 1);
    char text[512];
    if (!handle) {
        std::snprintf(text, sizeof text, "?");
    } else if (handle->isObject) {
        if (const Object* object = handle->GetObject()) {
            std::snprintf(text, sizeof text, "%s (%s)", object->Name().c_str(), TypeName(*handle));
        } else {
            std::snprintf(text, sizeof text, "%s (destroyed)", TypeName(*handle));
        }
    } else {
        std::snprintf(text, sizeof text, "%s: %p", TypeName(*handle), handle->instance);
    }
    lua_pushstring(L, text);
    return 1;
}

// IsNull(x): true for nil, false and a handle whose object is destroyed.
int IsNull(lua_State* L) {
    bool null = lua_isnoneornil(L, 1) || (lua_type(L, 1) == LUA_TBOOLEAN && !lua_toboolean(L, 1));
    // A handle is truthy to Lua even after its object is gone, so here Dead decides. For other
    // values the answer follows Lua's own truth test: IsNull(0) and IsNull("") are false.
    if (const Handle* handle = LuaBinding::ToHandle(L, 1)) null = handle->Dead();
    lua_pushboolean(L, null ? 1 : 0);
    return 1;
}

}  // namespace

// Touches no Lua state; BindAll must run before anything is pushed, because it creates the
// registry references that the push methods use.
LuaBinding::LuaBinding(LuaCore& core, const reflect::Registry& registry) : _core(core), _registry(registry) {}

// Defined here, where MethodGroup and ConstructorGroup are complete types, since destroying the
// lists that own them needs their definitions. Closures made by this binding must not be called
// afterwards, as their groups are gone.
LuaBinding::~LuaBinding() = default;

// Tests the type and size before reading the magic, so the read stays inside the block; the magic
// then tells a handle from other userdata of equal size. Returns null for anything else and raises
// no error, which lets callers word their own.
Handle* LuaBinding::ToHandle(lua_State* L, int index) {
    if (lua_type(L, index) != LUA_TUSERDATA || lua_objlen(L, index) != sizeof(Handle)) return nullptr;
    auto* handle = static_cast<Handle*>(lua_touserdata(L, index));
    return handle->magic == Handle::kMagic ? handle : nullptr;
}

// Recognises a class table by the "__class" entry that BindClass puts in its metatable. Returns
// null for other tables and leaves the stack as it found it.
const TypeInfo* LuaBinding::ToClass(lua_State* L, int index) {
    if (!lua_istable(L, index) || !lua_getmetatable(L, index)) return nullptr;
    lua_pushliteral(L, "__class");
    lua_rawget(L, -2);
    const auto* type = static_cast<const TypeInfo*>(lua_touserdata(L, -1));
    lua_pop(L, 2);
    return type;
}

void LuaBinding::BindAll(lua_State* L) {
    lua_newtable(L);
    lua_createtable(L, 0, 1);
    // Weak values: the cache finds an object's live handle but does not keep it alive. After a
    // collection the entry is gone and PushObject makes a new handle.
    lua_pushliteral(L, "v");
    lua_setfield(L, -2, "__mode");
    lua_setmetatable(L, -2);
    _objectCache = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushcfunction(L, HandleEq);
    // One function value is shared by all handle metatables. Lua 5.1 and LuaJIT call __eq for
    // operands with different metatables only if both hold the same function, and pushing the C
    // function anew for each type would create distinct ones.
    _eq = luaL_ref(L, LUA_REGISTRYINDEX);
    // Running the chunk returns the maker function, which BuildMetatable later calls once for each
    // type.
    if (luaL_loadbuffer(L, kIndexMaker, std::strlen(kIndexMaker), "=binding") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
        throw std::logic_error("cannot build the handles' index: " + ErrorText(L, -1));
    }
    _indexMaker = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, Protected<ReadMemberBody>, 1);
    _readMember = luaL_ref(L, LUA_REGISTRYINDEX);

    lua_pushcfunction(L, IsNull);
    lua_setglobal(L, "IsNull");

    for (const TypeInfo* type : _registry.All()) {
        if (!type->scriptVisible) continue;
        if (type->isEnum) {
            BindEnum(L, *type);
        } else {
            BindClass(L, *type);
        }
    }
}

// Walks the dotted path from the globals, creating the tables that are absent. On success one
// table is left on the stack; on failure nothing is, though tables created on the way remain. Raw
// access keeps a class table's __index and __newindex out of the walk, so nested names cannot be
// taken for static members.
bool LuaBinding::PushPathTable(lua_State* L, const std::string& path) {
    EnsureStack(L, 6);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    size_t start = 0;
    // The bound includes the size so that the last part is handled too. For "A.B", of size 3,
    // start goes 0, 2, 4: the dot is found at 1, then the end at 3 stands in for one, and 4 ends
    // the loop.
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string::npos) dot = path.size();
        lua_pushlstring(L, path.data() + start, dot - start);
        lua_rawget(L, -2);
        if (lua_isnil(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushlstring(L, path.data() + start, dot - start);
            lua_pushvalue(L, -2);
            lua_rawset(L, -4);
        } else if (!lua_istable(L, -1)) {
            lua_pop(L, 2);
            return false;
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
    return true;
}

void LuaBinding::BindEnum(lua_State* L, const TypeInfo& type) {
    if (!PushPathTable(L, type.fullName)) {
        _core.Report("cannot bind " + type.fullName + ": a value that is not a table is in the way");
        return;
    }
    for (const auto& [name, value] : type.enumValues) {
        lua_pushlstring(L, name.data(), name.size());
        // Lua numbers here are doubles, so enum values keep their exact value up to a magnitude of
        // 2^53.
        lua_pushnumber(L, static_cast<lua_Number>(value));
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

// Collects the visible overloads of one name along the base chain and decides whether the group
// may use the number way. Static and instance methods of the same name go into separate groups.
LuaBinding::MethodGroup* LuaBinding::MakeGroup(const TypeInfo& type, const std::string& name, bool isStatic) {
    auto group = std::make_unique<MethodGroup>();
    group->binding = this;
    group->name = type.fullName + "." + name;
    group->isStatic = isStatic;
    // Own overloads first, then the bases' that the type does not replace.
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.name != name || m.isStatic != isStatic || !m.scriptVisible) continue;
            bool replaced = false;
            for (const MethodInfo* have : group->overloads)
                replaced = replaced || SameSignature(have->params, m.params);
            if (!replaced) group->overloads.push_back(&m);
        }
    }
    // The number way skips overload choice, so it needs exactly one candidate. A result marked
    // asText is left to the general way, because PushNumberResult can produce only a number or a
    // bool.
    const MethodInfo* only = group->overloads.size() == 1 ? group->overloads[0] : nullptr;
    if (only && only->invokeNumbers && only->params.size() <= MethodGroup::kMaxNumberArgs &&
        !(only->hasResult && only->result.asText)) {
        group->numbers = only;
        group->arity = static_cast<int>(only->params.size());
        for (size_t i = 0; i < only->params.size(); ++i) {
            const reflect::Kind kind = only->params[i].kind;
            if (kind == reflect::Kind::Bool) group->boolParams |= 1u << i;
            if (kind != reflect::Kind::Bool && kind != reflect::Kind::Float && kind != reflect::Kind::Double) {
                group->integerParams |= 1u << i;
            }
        }
        if (only->hasResult) {
            group->result =
                only->result.kind == reflect::Kind::Bool ? MethodGroup::Result::Bool : MethodGroup::Result::Number;
        }
    }
    // The group is a separate heap object, so the returned address stays valid when the list
    // grows.
    _groups.push_back(std::move(group));
    return _groups.back().get();
}

// Leaves one closure on the stack. Its userdata needs no __gc, since it holds just an address and
// _groups owns the group.
void LuaBinding::PushGroup(lua_State* L, MethodGroup* group) {
    *static_cast<MethodGroup**>(lua_newuserdata(L, sizeof(MethodGroup*))) = group;
    lua_pushcclosure(L, MethodFunction(*group), 1);
}

void LuaBinding::BindClass(lua_State* L, const TypeInfo& type) {
    if (!PushPathTable(L, type.fullName)) {
        _core.Report("cannot bind " + type.fullName + ": a value that is not a table is in the way");
        return;
    }
    const int table = lua_gettop(L);

    // Gathers each name once over the whole base chain, so that inherited static methods are
    // copied into this class table with one group per name. Calling one is then a plain table
    // lookup that does not reach __index.
    std::map<std::string, bool> staticNames;
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (m.isStatic && m.scriptVisible) staticNames.emplace(m.name, true);
        }
    }
    for (const auto& [name, unused] : staticNames) {
        lua_pushlstring(L, name.data(), name.size());
        PushGroup(L, MakeGroup(type, name, true));
        lua_rawset(L, table);
    }

    lua_createtable(L, 0, 5);  // the class table's metatable
    const int meta = lua_gettop(L);
    lua_newtable(L);  // statics by name, the type's own before its bases'
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MemberInfo& m : t->statics) {
            if (!m.scriptVisible) continue;
            lua_pushlstring(L, m.name.data(), m.name.size());
            lua_rawget(L, -2);
            const bool taken = !lua_isnil(L, -1);
            lua_pop(L, 1);
            if (taken) continue;
            lua_pushlstring(L, m.name.data(), m.name.size());
            lua_pushlightuserdata(L, const_cast<MemberInfo*>(&m));
            lua_rawset(L, -3);
        }
    }
    const int statics = lua_gettop(L);
    // Both closures share this statics table as their first upvalue, which keeps it alive after it
    // is popped below.
    lua_pushvalue(L, statics);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, Protected<StaticIndexBody>, 2);
    lua_setfield(L, meta, "__index");
    lua_pushvalue(L, statics);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, Protected<StaticNewIndexBody>, 2);
    lua_setfield(L, meta, "__newindex");
    lua_pop(L, 1);

    auto constructors = std::make_unique<ConstructorGroup>();
    constructors->binding = this;
    constructors->type = &type;
    for (const ConstructorInfo& c : type.constructors) {
        if (c.scriptVisible) constructors->overloads.push_back(&c);
    }
    // Type() is offered for visible constructors, or through the factory when none are declared at
    // all. A type whose constructors are all hidden gets no __call, even if it has a factory; its
    // unused group is freed on return.
    if (!constructors->overloads.empty() || (type.constructors.empty() && type.create)) {
        // The address is taken before the pointer is moved into _constructors. The move changes
        // the owner and not the object's place, so the upvalue stays valid.
        lua_pushlightuserdata(L, constructors.get());
        lua_pushcclosure(L, Protected<ConstructBody>, 1);
        lua_setfield(L, meta, "__call");
        _constructors.push_back(std::move(constructors));
    }
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_setfield(L, meta, "__class");
    lua_setmetatable(L, table);
    lua_pop(L, 1);
}

// Builds a type's metatable on first use and keeps it in the Lua registry, so later pushes of that
// type cost a lookup.
void LuaBinding::PushMetatable(lua_State* L, const TypeInfo& type) {
    TypeBinding& binding = _types[&type];
    if (binding.metatable == LUA_NOREF) {
        BuildMetatable(L, type);
        binding.metatable = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, binding.metatable);
}

// Leaves the metatable on the stack. Two tables serve it: lookup holds members and methods for
// reading, while members holds data members alone for writing. Assigning to a method's name is
// therefore refused as an unknown member.
void LuaBinding::BuildMetatable(lua_State* L, const TypeInfo& type) {
    EnsureStack(L, 8);
    lua_createtable(L, 0, 8);
    const int meta = lua_gettop(L);

    std::map<std::string, bool> methodNames;
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MethodInfo& m : t->methods) {
            if (!m.isStatic && m.scriptVisible) methodNames.emplace(m.name, true);
        }
    }
    lua_newtable(L);
    const int members = lua_gettop(L);
    for (const TypeInfo* t = &type; t; t = t->base) {
        for (const MemberInfo& m : t->members) {
            if (!m.scriptVisible) continue;
            lua_pushlstring(L, m.name.data(), m.name.size());
            lua_pushlightuserdata(L, const_cast<MemberInfo*>(&m));
            lua_rawset(L, members);
        }
    }
    // Names never stand for both a member and a method: the registry refuses that.
    lua_createtable(L, 0, static_cast<int>(methodNames.size()) + 4);
    const int lookup = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, members) != 0) {
        // lua_next needs the key left on the stack to go on. The key is copied and the value
        // lifted above the copy, giving key, key, value; the raw set takes the upper two.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, lookup);
    }
    for (const auto& [name, unused] : methodNames) {
        lua_pushlstring(L, name.data(), name.size());
        PushGroup(L, MakeGroup(type, name, false));
        lua_rawset(L, lookup);
    }

    // The nearest type in the base chain that names an indexer decides. It takes effect only if
    // that name is also a visible instance method; otherwise nil is passed and the maker returns
    // the shorter function without the number-key branch.
    const std::string* indexer = nullptr;
    for (const TypeInfo* t = &type; t && !indexer; t = t->base) {
        if (!t->indexer.empty()) indexer = &t->indexer;
    }
    lua_rawgeti(L, LUA_REGISTRYINDEX, _indexMaker);
    lua_pushvalue(L, lookup);
    lua_rawgeti(L, LUA_REGISTRYINDEX, _readMember);
    if (indexer && methodNames.count(*indexer)) {
        lua_pushlstring(L, indexer->data(), indexer->size());
        lua_rawget(L, lookup);
    } else {
        lua_pushnil(L);
    }
    // The arguments are lookup, reader and indexer, in the order the maker declares them.
    lua_call(L, 3, 1);
    lua_setfield(L, meta, "__index");
    lua_pushvalue(L, members);
    lua_pushlightuserdata(L, this);
    lua_pushcclosure(L, Protected<InstanceNewIndexBody>, 2);
    lua_setfield(L, meta, "__newindex");
    lua_rawgeti(L, LUA_REGISTRYINDEX, _eq);
    lua_setfield(L, meta, "__eq");
    lua_pushcfunction(L, HandleToString);
    lua_setfield(L, meta, "__tostring");
    lua_pushcfunction(L, HandleGc);
    lua_setfield(L, meta, "__gc");
    lua_pushlightuserdata(L, const_cast<TypeInfo*>(&type));
    lua_setfield(L, meta, "__type");
    lua_pushstring(L, type.fullName.c_str());
    lua_setfield(L, meta, "__name");
    // Drops lookup and members, which the closures now hold, and leaves the metatable on top for
    // PushMetatable to store.
    lua_settop(L, meta);
}

// Pushes nil for null, otherwise one handle per object for as long as that handle is alive.
// Repeated pushes then give the same userdata, so scripts can use objects as table keys.
void LuaBinding::PushObject(lua_State* L, Object* object, const TypeInfo* declared) {
    if (!object) {
        lua_pushnil(L);
        return;
    }
    EnsureStack(L, 6);
    ObjectSlot* slot = object->Slot().get();
    lua_rawgeti(L, LUA_REGISTRYINDEX, _objectCache);
    lua_pushlightuserdata(L, slot);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) {
        lua_remove(L, -2);
        return;
    }
    lua_pop(L, 1);

    // The object's actual type comes first, so a derived object passed as its base still shows its
    // own members. If that type is not registered the declared one is tried, then Object itself.
    const TypeInfo* type = _registry.Find(std::type_index(typeid(*object)));
    void* instance = type ? type->Cast(object) : nullptr;
    if (!instance && declared) {
        type = declared;
        instance = declared->Cast(object);
    }
    if (!instance) {
        type = _registry.Find(std::type_index(typeid(Object)));
        instance = type ? type->Cast(object) : nullptr;
    }
    if (!instance) {
        // Takes the cache table off first, so the exception leaves the stack as it was on entry.
        lua_pop(L, 1);
        throw std::logic_error(std::string("no registered type describes this object: ") + typeid(*object).name());
    }
    // The metatable comes before the handle, since building it can fail and a Handle constructed
    // by then would have no __gc to destroy it. It is attached after the fields are filled, so no
    // metamethod sees a half-made handle.
    PushMetatable(L, *type);
    auto* handle = new (lua_newuserdata(L, sizeof(Handle))) Handle;
    handle->isObject = true;
    handle->type = type;
    handle->instance = instance;
    handle->instanceId = object->GetInstanceID();
    handle->slot = object->Slot();
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
    // Above the cache and the handle go the slot's address and a second reference to the handle,
    // so the cache is at -4. Removing the cache then leaves the handle alone on top.
    lua_pushlightuserdata(L, slot);
    lua_pushvalue(L, -2);
    lua_rawset(L, -4);
    lua_remove(L, -2);
}

// Records are not cached: pushing one instance twice gives two userdata that compare equal through
// HandleEq but are different table keys. An empty pointer becomes nil before the type is looked
// at, so a missing type is an error only for a real instance.
void LuaBinding::PushRecord(lua_State* L, std::shared_ptr<void> instance, const TypeInfo* type) {
    if (!instance) {
        lua_pushnil(L);
        return;
    }
    if (!type) throw std::logic_error("a record of an unregistered type cannot cross to scripts");
    EnsureStack(L, 4);
    PushMetatable(L, *type);
    auto* handle = new (lua_newuserdata(L, sizeof(Handle))) Handle;
    handle->type = type;
    // Must come before the move below, which empties the shared pointer.
    handle->instance = instance.get();
    handle->record = std::move(instance);
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

}  // namespace engine::lua::detail
