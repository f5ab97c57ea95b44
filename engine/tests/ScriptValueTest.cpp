/*
 * Checks how values from Lua scripts live in native code: a reflected Slot takes them in through
 * its members and methods, and the tests read them back from both sides. The fixture registers the
 * types, starts a runtime and publishes its Slot as the global "slot", so script chunks and C++
 * assertions work on the same object. Scripts leave their results in globals, which Global<T>()
 * hands back as optionals. The last two tests turn to lifetime: what holding a value costs in the
 * Lua registry, and how holders behave once the runtime and then the engine have gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::reflect::ArgType;
using engine::reflect::ScriptFunction;
using engine::reflect::ScriptTable;
using engine::reflect::ScriptValue;

// Stands for a native record: scripts build one with ValueTest.Tag() and C++ makes others with
// make_shared, so both origins can go through the same slot.
struct Tag {
    std::string label;
};

// What the toolkit's controls hold of the scripts: an object slot, a table, an object delegate and
// a list of items.
struct Slot {
    // Takes a value of whatever script type, whereas table accepts tables or nil and raises a Lua
    // error for anything else.
    ScriptValue data;
    std::shared_ptr<ScriptTable> table;
    // Not registered as a field; scripts reach it through the OnDrop method, which turns a Lua
    // function into this std::function.
    std::function<void(const ScriptValue&)> onDrop;
    // Written and read as a whole through SetItems and Items, so a script gets a list built from
    // the vector and not a live view of it.
    std::vector<ScriptValue> items;
    std::shared_ptr<ScriptFunction> handler;
    // None and an empty list differ.
    std::optional<std::vector<ScriptValue>> maybeItems;
    std::optional<std::string> maybeName;
};

// Fills the registry for one fixture. The names given here are the ones the scripts spell out, so
// renaming "ValueTest.Tag" breaks the chunks that construct it. The lambdas take the Slot as first
// parameter, which is what slot:OnDrop(f) passes as self.
void RegisterTypes(engine::reflect::Registry& r) {
    engine::reflect::RegisterEngineCoreTypes(r);
    r.Class<Tag>("ValueTest.Tag").Field("label", &Tag::label);
    r.Class<Slot>("ValueTest.Slot")
        .Field("data", &Slot::data)
        .Field("table", &Slot::table)
        .Field("handler", &Slot::handler)
        .Field("maybeItems", &Slot::maybeItems)
        .Field("maybeName", &Slot::maybeName)
        .Method("OnDrop", [](Slot& s, std::function<void(const ScriptValue&)> f) { s.onDrop = std::move(f); })
        .Method("SetItems", [](Slot& s, std::vector<ScriptValue> items) { s.items = std::move(items); })
        .Method("Items", [](const Slot& s) { return s.items; });
}

// Values of the registry other than the free list's numbers: what native code holds, and the
// runtime's own few.
int HeldInRegistry(lua_State* L) {
    int held = 0;
    // A nil key tells lua_next to start the traversal from the first entry.
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX) != 0) {
        // A reference that luaL_unref has released leaves a number in its place, so a freed slot
        // drops out of the count although its key remains. lua_type is used because lua_isnumber
        // would also accept strings that convert to numbers.
        if (lua_type(L, -1) != LUA_TNUMBER) ++held;
        // Pops the value but leaves the key, which the next lua_next call needs to continue. When
        // the loop ends lua_next has popped the key as well, so the stack is as it was on entry.
        lua_pop(L, 1);
    }
    return held;
}

// Joins GoogleTest with the script fixture. The constructor body runs after the members below are
// initialised, so the Slot already exists when it is handed to the runtime as a global, and it
// needs StartRuntime to have run first.
class ScriptValues : public ::testing::Test, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    ScriptValues() {
        RegisterTypes(registry);
        StartRuntime();
        runtime->SetGlobal("slot", slot);
    }
    // Closes the runtime while harness and slot still exist. Left to the base class it would
    // outlive both, because members of this class are destroyed before its bases.
    ~ScriptValues() override { runtime.reset(); }

    // Optional so that a test can end the engine early with harness.reset(). Declared before slot,
    // hence destroyed after it.
    std::optional<engine::testing::Harness> harness{std::in_place};
    // Shared with the scripts: what a chunk assigns to slot.data can be read here as slot->data
    // straight after the run.
    std::shared_ptr<Slot> slot = std::make_shared<Slot>();
};

// Sends one value of each kind through slot.data, then follows single values through garbage
// collection, a delegate call, native assignment, destruction and a second runtime.
TEST_F(ScriptValues, AnObjectSlotGivesEveryValueBackAsItself) {
    engine::GameObject* go = engine::GameObject::Create("Held");
    // Makes the expression "go" in the case table resolve to this object.
    runtime->SetGlobal("go", go);
    struct Case {
        const char* value;
        ArgType type;
    };
    const Case cases[] = {
        {"{ x = 1 }", ArgType::Table},
        {"function() end", ArgType::Function},
        {"ValueTest.Tag()", ArgType::Record},
        {"go", ArgType::Object},
        {"coroutine.create(function() end)", ArgType::Other},
        {"true", ArgType::Bool},
        {"2.5", ArgType::Number},
        {"'text'", ArgType::String},
        {"nil", ArgType::Nil},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // For the first case the chunk reads "v = { x = 1 }  slot.data = v  same =
        // rawequal(slot.data, v)". rawequal compares identity, so a table rebuilt with equal
        // contents would fail here.
        ASSERT_TRUE(Run(std::string("v = ") + c.value + "  slot.data = v  same = rawequal(slot.data, v)"))
            << AllErrors();
        EXPECT_EQ(slot->data.Type(), c.type);
        EXPECT_EQ(Global<bool>("same"), true);
    }

    // Once t is nil no script variable refers to the table, so the full collections would free it
    // if slot.table and slot.data did not hold it. Reading x afterwards shows that it survived.
    ASSERT_TRUE(Run(R"(
        tag = ValueTest.Tag()
        tag.label = "chosen"
        slot.data = tag
        local t = { x = 1 }
        slot.table = t
        slot:OnDrop(function(v) dropped = v end)
        slot.data = t
        t = nil
        collectgarbage() collectgarbage()
        kept = slot.data.x
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("kept"), 1) << "the native holder keeps the table alive";
    // A delegate argument reaches the script as the very table it held.
    slot->onDrop(slot->data);
    // dropped was set by the script's callback when C++ called onDrop, so this compares the
    // argument that arrived with the table held in the slot.
    ASSERT_TRUE(Run("droppedSame = rawequal(dropped, slot.table)")) << AllErrors();
    EXPECT_EQ(Global<bool>("droppedSame"), true);

    // Native values cross too, records and objects as scripts read them.
    auto tag = std::make_shared<Tag>(Tag{"native"});
    // Wraps the shared pointer together with its type information, which is how the script can
    // find the label member.
    slot->data = ScriptValue::Record(tag, registry.Of<Tag>());
    ASSERT_TRUE(Run("nativeLabel = slot.data.label")) << AllErrors();
    EXPECT_EQ(Global<std::string>("nativeLabel"), "native");
    // This tag is the script's global from the earlier chunk, labelled "chosen", not the C++
    // variable labelled "native".
    ASSERT_TRUE(Run("slot.data = tag")) << AllErrors();
    ASSERT_NE(slot->data.As<Tag>(), nullptr);
    EXPECT_EQ(slot->data.As<Tag>()->label, "chosen");
    slot->data = ScriptValue::From(go);
    ASSERT_TRUE(Run("nativeObject = rawequal(slot.data, go)")) << AllErrors();
    EXPECT_EQ(Global<bool>("nativeObject"), true);
    // Nothing assigns to slot->data here; it still holds its reference, and the liveness of the
    // object is looked up when it is read.
    engine::Object::DestroyImmediate(go);
    EXPECT_TRUE(slot->data.IsNil()) << "a destroyed object reads as nil";

    // Another runtime's table cannot be pushed onto this one's stack.
    std::vector<std::string> otherErrors;
    // Uses the same registry and the same Slot, so the one thing that differs is the Lua state
    // that owns the held table.
    auto other = engine::testing::NewScriptRuntime(registry, otherErrors);
    other->SetGlobal("slot", slot);
    ASSERT_TRUE(other->DoString("fromOther = slot.table == nil")) << AllErrors();
    EXPECT_EQ(other->GetTable("_G").Get<bool>("fromOther"), true);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

// The table is built so that ordinary Lua access and raw access disagree: __index would supply
// "inherited" and __len would answer 99. Key 10 lies apart from the sequence 1 to 3.
TEST_F(ScriptValues, TablesReadRawKeysAndTheirSequence) {
    ASSERT_TRUE(Run(R"(
        local base = { inherited = "from the metatable" }
        slot.table = setmetatable({ "a", "b", 3, name = "cell", flag = true, nested = {}, [10] = "ten",
                                    [2^40] = "big" },
                                  { __index = base, __len = function() return 99 end })
    )")) << AllErrors();
    const std::shared_ptr<ScriptTable>& table = slot->table;
    ASSERT_TRUE(table && table->IsAlive());
    EXPECT_EQ(*table->Get("name").String(), "cell");
    EXPECT_EQ(table->Get("flag").Bool(), true);
    EXPECT_TRUE(table->Get("inherited").IsNil()) << "no metamethod runs";
    EXPECT_TRUE(table->Get("missing").IsNil());
    EXPECT_EQ(*table->Get(2).String(), "b");
    EXPECT_EQ(*table->Get(10).String(), "ten");
    // 2^40 does not fit in 32 bits, so this fails if the index is narrowed anywhere on its way to
    // the table.
    EXPECT_EQ(*table->Get(int64_t{1} << 40).String(), "big");
    EXPECT_EQ(table->Get("nested").Type(), ArgType::Table);

    EXPECT_EQ(table->Length(), 3) << "the raw length, not __len";
    // Yields the elements of the sequence in order, starting with key 1 at index 0; named keys,
    // key 10 and the large key are left out.
    const std::vector<ScriptValue> items = table->Items();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(*items[0].String(), "a");
    EXPECT_EQ(*items[1].String(), "b");
    EXPECT_EQ(items[2].Number(), 3);

    // A list of held values reads a table's sequence and writes one back.
    ASSERT_TRUE(Run(R"(
        local shared = {}
        slot:SetItems({ shared, "two", shared })
        local back = slot:Items()
        sameItems = #back == 3 and rawequal(back[1], shared) and rawequal(back[3], shared) and back[2] == "two"
        ok, err = pcall(function() slot.table = 5 end)
    )")) << AllErrors();
    // shared sits at positions 1 and 3, and both must come back as the very same table, so a list
    // may hold one value twice.
    EXPECT_EQ(Global<bool>("sameItems"), true);
    // pcall catches the error raised by assigning 5 to slot.table, which is why the chunk as a
    // whole still succeeds.
    EXPECT_EQ(Global<bool>("ok"), false);
    EXPECT_NE(Global<std::string>("err")->find("table expected, got number"), std::string::npos)
        << *Global<std::string>("err");
}

// Follows members that may be empty, first from scripts and then through the reflection interface.
// An empty list must stay distinct from no list.
TEST_F(ScriptValues, FunctionAndOptionalMembersCrossAsTheyAreAndNilIsNone) {
    ASSERT_TRUE(Run(R"(
        f = function() end
        slot.handler = f
        sameFunction = rawequal(slot.handler, f)
        slot.maybeItems = {}
        slot.maybeName = "named"
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("sameFunction"), true);
    ASSERT_TRUE(slot->handler);
    // The script assigned {}, so the optional holds a vector with no elements; only the later
    // assignment of nil empties the optional itself.
    ASSERT_TRUE(slot->maybeItems.has_value());
    EXPECT_TRUE(slot->maybeItems->empty());
    EXPECT_EQ(slot->maybeName, "named");
    ASSERT_TRUE(Run(R"(
        emptyIsTable = type(slot.maybeItems) == "table"
        slot.maybeItems = nil
        slot.maybeName = nil
        slot.handler = nil
        noneIsNil = slot.maybeItems == nil and slot.maybeName == nil and slot.handler == nil
    )")) << AllErrors();
    // Evaluated before the members were set to nil, so it describes the engaged but empty list.
    EXPECT_EQ(Global<bool>("emptyIsTable"), true);
    EXPECT_EQ(Global<bool>("noneIsNil"), true);
    EXPECT_FALSE(slot->maybeItems.has_value());
    EXPECT_FALSE(slot->maybeName.has_value());
    EXPECT_FALSE(slot->handler);

    // As Values: an optional is its value or none; a held function has no Value.
    const engine::reflect::TypeInfo* type = registry.Of<Slot>();
    // The descriptor works on a bare Slot pointer with no script involved. Its kind is that of the
    // contained type, String, so optionality shows in the value that get returns and not in the
    // kind.
    const engine::reflect::MemberInfo* name = type->FindMember("maybeName");
    EXPECT_EQ(name->kind, engine::reflect::Kind::String);
    EXPECT_EQ(type->FindMember("maybeItems")->kind, engine::reflect::Kind::List);
    EXPECT_EQ(name->get(slot.get()).kind(), engine::reflect::Kind::None);
    name->set(slot.get(), engine::reflect::Value::From(std::string("set")));
    EXPECT_EQ(slot->maybeName, "set");
    // A default Value has kind None and clears the optional; it does not store an empty string.
    name->set(slot.get(), engine::reflect::Value());
    EXPECT_FALSE(slot->maybeName.has_value());
    EXPECT_EQ(type->FindMember("handler")->get(slot.get()).kind(), engine::reflect::Kind::None);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

// Covers calls from C++ into script tables: arguments and results, names that cannot be called, a
// method that raises an error, and a plain function fetched from a table.
TEST_F(ScriptValues, MethodsAreCalledWithTheTableFirst) {
    ASSERT_TRUE(Run(R"(
        view = {
            name = "view",
            SetData = function(self, a, b) self.got = { a, b } return self.name .. ":" .. tostring(a) end,
            Fail = function(self) error("broken view") end,
            notAFunction = 4,
        }
        setmetatable(view, { __index = { Inherited = function() inheritedRan = true end } })
        Render = { new = function(option) return { option = option } end }
        slot.table = view
        slot.data = Render
    )")) << AllErrors();
    const std::shared_ptr<ScriptTable> view = slot->table;
    ASSERT_TRUE(view);
    // The table itself goes in as self, so a is 7 and b is the Render table; the function joins
    // self.name and a into "view:7".
    EXPECT_EQ(view->CallMethodFor<std::string>("SetData", 7, slot->data), "view:7");
    // SetData kept its arguments in view.got, which shows that the table argument arrived as
    // Render itself.
    ASSERT_TRUE(Run("gotSelf = rawequal(view.got[2], Render) and view.got[1] == 7")) << AllErrors();
    EXPECT_EQ(Global<bool>("gotSelf"), true);
    EXPECT_TRUE(view->CallMethod("SetData", std::shared_ptr<ScriptTable>(), "x")) << "no table passes as nil";

    // Three ways to have no method: no such key, a key holding the number 4, and a function
    // reachable only through __index. Each gives false without calling anything.
    EXPECT_FALSE(view->CallMethod("Missing"));
    EXPECT_FALSE(view->CallMethod("notAFunction"));
    EXPECT_FALSE(view->CallMethod("Inherited")) << "lookups are raw";
    // Global returns an optional, so this tests that the variable was never set; a stored false
    // would count as present and fail the check.
    EXPECT_FALSE(Global<bool>("inheritedRan"));
    EXPECT_TRUE(errors.empty()) << "a missing method is no error: " << AllErrors();

    // The Lua error does not reach C++ as an exception. The call returns false and leaves one
    // entry in errors, unlike the missing methods above.
    EXPECT_FALSE(view->CallMethod("Fail"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broken view"), std::string::npos) << errors[0];

    // A class's constructor is a plain function of the table: its result is the instance.
    const std::shared_ptr<ScriptFunction> make = slot->data.Table()->GetFunction("new");
    ASSERT_TRUE(make);
    // No self is passed here. If the table went first, as with CallMethod, option would be the
    // Render table and not 5.
    const std::optional<ScriptValue> instance = engine::reflect::CallFunctionFor<ScriptValue>(*make, 5);
    ASSERT_TRUE(instance && instance->Table());
    EXPECT_EQ(instance->Table()->Get("option").Number(), 5);
    EXPECT_FALSE(slot->data.Table()->GetFunction("missing"));
}

// Counts registry entries before, during and after holding, to show that the cost goes by held
// value and not by the number of copies.
TEST_F(ScriptValues, HoldingTakesOneRegistryReferenceThatTheLastHolderFrees) {
    lua_State* L = runtime->State();
    // The runtime keeps entries of its own, so the later counts are compared with this baseline
    // and not with zero.
    const int before = HeldInRegistry(L);
    ASSERT_TRUE(Run(R"(
        local items = {}
        for i = 1, 50 do items[i] = { i } end
        slot:SetItems(items)
    )")) << AllErrors();
    // The fifty inner tables take one entry each. The outer items table takes none, as SetItems
    // turns it into a vector.
    EXPECT_EQ(HeldInRegistry(L), before + 50);
    std::vector<ScriptValue> copy = slot->items;
    // Index 7 holds the eighth table, { 8 }, which explains the 8 read further down.
    std::shared_ptr<ScriptTable> one = copy[7].Table();
    EXPECT_EQ(HeldInRegistry(L), before + 50) << "copies share the reference";
    slot->items.clear();
    copy.clear();
    // Both vectors are empty now, so 49 references are gone and the one left belongs to the table
    // in one.
    EXPECT_EQ(HeldInRegistry(L), before + 1);
    EXPECT_EQ(one->Get(1).Number(), 8);
    one.reset();
    EXPECT_EQ(HeldInRegistry(L), before);
}

// Takes down the runtime first and the engine second, and probes the same holders after each step.
TEST_F(ScriptValues, OnceTheRuntimeAndTheEngineAreGoneHoldersDoNothing) {
    engine::GameObject* go = engine::GameObject::Create("Held");
    runtime->SetGlobal("go", go);
    ASSERT_TRUE(Run(R"(
        calls = 0
        slot.table = { 1, 2, name = "t", Touch = function(self) calls = calls + 1 end }
        slot:SetItems({ function() calls = calls + 1 end, ValueTest.Tag(), coroutine.create(print), go })
        slot:OnDrop(function(v) calls = calls + 1 end)
    )")) << AllErrors();
    // Further holders next to those in the Slot, so that the table and the function are reached
    // directly after the runtime closes.
    std::shared_ptr<ScriptTable> table = slot->table;
    std::shared_ptr<ScriptFunction> function = slot->items[0].Function();
    // Shows that both calls work while the runtime lives, so the failures below come from its
    // closing and not from the setup.
    ASSERT_TRUE(table->CallMethod("Touch"));
    ASSERT_TRUE(engine::reflect::CallFunction(*function));
    const size_t before = errors.size();

    // Destroys the Lua state while the table, the function, the delegate and the items are still
    // held.
    runtime.reset();
    EXPECT_FALSE(table->IsAlive());
    EXPECT_TRUE(table->Get("name").IsNil());
    EXPECT_TRUE(table->Get(1).IsNil());
    EXPECT_EQ(table->Length(), 0);
    EXPECT_TRUE(table->Items().empty());
    EXPECT_FALSE(table->CallMethod("Touch"));
    EXPECT_FALSE(engine::reflect::CallFunction(*function));
    EXPECT_FALSE(function->IsAlive());
    // The delegate wraps a Lua function whose state has gone; calling it must return quietly, with
    // a dead table as argument.
    slot->onDrop(ScriptValue::From(table));
    ASSERT_NE(slot->items[1].As<Tag>(), nullptr) << "a held record is native and outlives the scripts";
    // The items keep their order: function, Tag, coroutine, game object. The last belongs to the
    // engine, so it remains until the harness goes.
    EXPECT_EQ(slot->items[3].GetObject(), go);

    harness.reset();
    EXPECT_TRUE(slot->items[3].IsNil()) << "the engine's objects went with it";
    // Reads, calls and the delegate on dead holders must stay silent as well as harmless, so the
    // number of errors has not moved.
    EXPECT_EQ(errors.size(), before);
    // Releasing every holder after the runtime closed is safe (run under the sanitizers).
    table.reset();
    function.reset();
    // Drops the fixture's own Slot with the items, table and delegate it still holds. The
    // fixture's destructor then finds the runtime already reset.
    slot.reset();
}

}  // namespace
