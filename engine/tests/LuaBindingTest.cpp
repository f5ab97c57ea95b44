/*
 * Runs small Lua scripts against C++ types registered through reflection and checks what crosses
 * the boundary in both directions: values, calls, errors, callbacks and object lifetimes.
 * RegisterTypes describes the sample types to a registry, and the fixture builds a runtime on that
 * registry whose hooks write into the fixture's own containers. A typical test runs a script that
 * leaves its results in Lua globals, then reads those globals, the native objects or the collected
 * errors from C++. Two global pointers let bound static functions reach a script function or the
 * runtime itself, so a test must set them before the script runs and clear them afterwards.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/lua/LuaErrorCatch.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptJson.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::lua::LuaFunctionRef;
using engine::lua::LuaRuntime;
using engine::lua::LuaRuntimeOptions;
using engine::lua::LuaTableRef;
using engine::reflect::Overload;
using engine::reflect::Registry;

// The values leave a gap, so reading Angry as 3 shows that the registered value crosses and not
// its position, which would be 1.
enum class Mood : int32_t { Calm = 0, Angry = 3 };

// A plain record that scripts may hold as a returned value or build as a table: Weigh accepts both
// the result of First and {text = "t", weight = 2}.
struct Note {
    std::string text;
    int32_t weight = 1;
};

// The main sample class, with a member for each kind of conversion under test. Scripts create it
// through three constructors, or receive one that native code shares through a shared_ptr.
class Bag {
public:
    Bag() = default;
    explicit Bag(int32_t size) : capacity(size) {}
    Bag(std::string name, int32_t size) : capacity(size), label(std::move(name)) {}

    int32_t capacity = 0;
    std::string label;
    std::vector<int32_t> items;
    // Holds a script function as an ordinary std::function, so its lifetime is that of this member
    // and not of the call that passed it in.
    std::function<void(const std::string&)> kept;

    void Put(int32_t item) { items.push_back(item); }
    int32_t Count() const { return static_cast<int32_t>(items.size()); }
    // -1 past the end, so a test tells a served key from a nil.
    int32_t At(int32_t index) const { return index >= 0 && index < Count() ? items[static_cast<size_t>(index)] : -1; }
    std::string Echo(const std::string& text) const { return text; }
    // Three overloads under one script name, each answering with the kind of argument it was
    // chosen for.
    std::string KindOf(int32_t) const { return "number"; }
    std::string KindOf(const std::string&) const { return "text"; }
    std::string KindOf(const Bag&) const { return "bag"; }
    // The zeros at the start and in the middle would cut the result short if it were handled as a
    // C string on the way to Lua.
    std::vector<uint8_t> Bytes() const { return {0, 'a', 0, 'b'}; }
    size_t ByteCount(const std::vector<uint8_t>& bytes) const { return bytes.size(); }
    void Tear() { throw std::runtime_error("the bag is torn"); }
    // Sums what the callback makes of each item; a failed call counts as 0.
    int32_t Map(const std::function<int32_t(int32_t)>& f) const {
        int32_t sum = 0;
        // The callback may be a script function that fails; the loop still goes on to the next
        // item.
        for (int32_t item : items) sum += f(item);
        return sum;
    }
    void Keep(std::function<void(const std::string&)> callback) { kept = std::move(callback); }
    std::map<std::string, int32_t> Tally() const { return {{"a", 1}, {"b", 2}}; }
    // The nested braces make a JSON object with the single key "wrapped", since nlohmann reads a
    // list of pairs that start with a string as an object.
    nlohmann::ordered_json Wrap(const nlohmann::ordered_json& json) const { return {{"wrapped", json}}; }
    Note First() const { return {"first", 5}; }
    int32_t Weigh(const Note& note) const { return note.weight * 10; }

    static int32_t Add(int32_t a, int32_t b) { return a + b; }
    // No constructor touches this; it changes only when it is written directly or through the
    // bound statics. It outlives each test, so the fixture sets it back to 0.
    static int32_t s_made;
};
int32_t Bag::s_made = 0;

// An engine component, so its lifetime belongs to its GameObject and not to Lua. Scripts get a
// handle that can find the lamp dead.
class Lamp : public engine::Component {
public:
    float brightness = 1;
    bool on = false;

    void Toggle() { on = !on; }
    // This is 2^53 + 1, the first whole number a double cannot hold; as a Lua number kept in a
    // double it would turn into 9007199254740992. The registration therefore marks the method as
    // text.
    int64_t Serial() const { return 9007199254740993; }
    int32_t Watts() const { return 60; }
};

// Registered under a name without a dot, so it sits directly among the Lua globals.
class Thing {};

// Statics over numbers and bools, which calls take the number way.
LuaFunctionRef* g_relay = nullptr;
struct Meter {
    static int32_t Whole(int32_t x) { return x; }
    static int32_t Byte(uint8_t x) { return x; }
    // The remainder keeps the sign of x in C++, so -7 gives -7 and not 3.
    static int64_t LastDigit(int64_t x) { return x % 10; }
    static bool Flip(bool on) { return !on; }
    static double Scale(int32_t a, double b, bool twice) { return a * b * (twice ? 2 : 1); }
    static void Fail(double) { throw std::runtime_error("too far"); }
    // Calls a script function from inside a bound call, off the bottom of the stack.
    static int32_t Relay(int32_t x) { return g_relay->CallFor<int32_t>(x).value_or(-1); }
};

// The runtime that the Shutdown method disposes, set by the test that uses it.
LuaRuntime* g_toDispose = nullptr;

// The core types go in first because Lamp names engine::Component as its base, and the name that
// scripts read on a lamp is not registered here.
void RegisterTypes(Registry& r) {
    engine::reflect::RegisterEngineCoreTypes(r);
    r.Enum<Mood>("LuaTest.Mood").Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
    r.Class<Note>("LuaTest.Note").Field("text", &Note::text).Field("weight", &Note::weight);
    // Count is bound twice, as the read-only property count and as a method. Methods registered
    // again under one name form an overload set, Indexer names the method that serves number keys,
    // and Hidden keeps Secret from scripts, which see nil. The doubleMade setter halves what it is
    // given: writing 14 stores 7, and reading gives 14 again.
    r.Class<Bag>("LuaTest.Bag")
        .Constructor<>()
        .Constructor<int32_t>()
        .Constructor<std::string, int32_t>()
        .Field("capacity", &Bag::capacity)
        .Field("label", &Bag::label)
        .Property("count", &Bag::Count)
        .Method("Put", &Bag::Put)
        .Method("Count", &Bag::Count)
        .Method("At", &Bag::At)
        .Indexer("At")
        .Method("Echo", &Bag::Echo)
        .Method("KindOf", Overload<int32_t>(&Bag::KindOf))
        .Method("KindOf", Overload<const std::string&>(&Bag::KindOf))
        .Method("KindOf", Overload<const Bag&>(&Bag::KindOf))
        .Method("Bytes", &Bag::Bytes)
        .Method("ByteCount", &Bag::ByteCount)
        .Method("Tear", &Bag::Tear)
        .Method("Map", &Bag::Map)
        .Method("Keep", &Bag::Keep)
        .Method("Tally", &Bag::Tally)
        .Method("Wrap", &Bag::Wrap)
        .Method("First", &Bag::First)
        .Method("Weigh", &Bag::Weigh)
        .Method("Add", &Bag::Add)
        .StaticMethod("Shutdown", [] { g_toDispose->Dispose(); })
        .StaticField("made", &Bag::s_made)
        .StaticProperty(
            "doubleMade", [] { return Bag::s_made * 2; }, [](int32_t v) { Bag::s_made = v / 2; })
        .Method("Secret", [](const Bag& b) { return b.capacity; })
        .Hidden();
    // AsText follows Serial and applies to that method, so its 64-bit result reaches Lua as a
    // string of digits.
    r.Class<Lamp, engine::Component>("LuaTest.Lamp")
        .Field("brightness", &Lamp::brightness)
        .Field("on", &Lamp::on)
        .Property("watts", &Lamp::Watts)
        .Method("Toggle", &Lamp::Toggle)
        .Method("Serial", &Lamp::Serial)
        .AsText();
    r.Class<Thing>("GlobalThing");
    r.Class<Meter>("LuaTest.Meter")
        .Method("Whole", &Meter::Whole)
        .Method("Byte", &Meter::Byte)
        .Method("LastDigit", &Meter::LastDigit)
        .Method("Flip", &Meter::Flip)
        .Method("Scale", &Meter::Scale)
        .Method("Fail", &Meter::Fail)
        .Method("Relay", &Meter::Relay);
}

// The registry, the runtime and the error list come from ScriptFixture. Run has to be named with a
// using declaration because ::testing::Test has a private Run of its own, which would make the
// plain name ambiguous in the tests.
class LuaBind : public ::testing::Test, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    LuaBind() {
        // The types are registered before the runtime is built, since the runtime is given a
        // pointer to this registry.
        RegisterTypes(registry);
        runtime = Make();
        Bag::s_made = 0;
    }
    // The runtime goes before the engine it may use.
    ~LuaBind() override { runtime.reset(); }

    // Builds a runtime that reports to this fixture. The hooks capture this and the options hold
    // the registry's address, so a runtime made here must not outlive the fixture. Several can
    // exist at once; they share the registry and the lists they write to.
    std::unique_ptr<LuaRuntime> Make() {
        LuaRuntimeOptions options;
        options.registry = &registry;
        options.hooks.print = [this](std::string_view text) { printed.emplace_back(text); };
        options.hooks.error = [this](std::string_view message) { errors.emplace_back(message); };
        // The map is searched at the time of each request, so a test may add scripts after the
        // runtime exists. An empty optional means there is no such script, which the runtime turns
        // into a "no script" error.
        options.hooks.readSource = [this](std::string_view name) -> std::optional<std::string> {
            const auto it = sources.find(std::string(name));
            if (it == sources.end()) return std::nullopt;
            return it->second;
        };
        return std::make_unique<LuaRuntime>(std::move(options));
    }

    // Members of this class are destroyed before those of the base class, where the runtime lives.
    // That is why the destructor resets the runtime by hand: otherwise the harness and the
    // containers used by the hooks would go first.
    engine::testing::Harness harness;
    std::vector<std::string> printed;
    std::map<std::string, std::string> sources;
};

TEST_F(LuaBind, ClassesSitAtTheirPathsWithStaticsInstanceMembersEnumsAndConstructors) {
    // Results are assigned without local so that they stay behind as globals, where Global can
    // read them after the chunk has ended.
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag("red", 3)
        bag:Put(4)
        bag:Put(5)
        bag.capacity = bag.capacity + 1
        LuaTest.Bag.doubleMade = 14
        sum = LuaTest.Bag.Add(2, 3)
        count = bag:Count()
        countProperty = bag.count
        capacity = bag.capacity
        label = bag.label
        angry = LuaTest.Mood.Angry
        made = LuaTest.Bag.made
        doubled = LuaTest.Bag.doubleMade
        hidden = bag.Secret == nil
        global = type(GlobalThing)
        empty = LuaTest.Bag().capacity
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("sum"), 5);
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_EQ(Global<int>("countProperty"), 2);
    // The constructor set 3 and the script wrote back 3 + 1, so this covers both reading and
    // writing a field.
    EXPECT_EQ(Global<int>("capacity"), 4);
    EXPECT_EQ(Global<std::string>("label"), "red");
    EXPECT_EQ(Global<int>("angry"), 3);
    // The script wrote 14 to doubleMade; its setter stored 14 / 2 in the native static.
    EXPECT_EQ(Bag::s_made, 7);
    EXPECT_EQ(Global<int>("made"), 7);
    EXPECT_EQ(Global<int>("doubled"), 14);
    EXPECT_EQ(Global<bool>("hidden"), true);
    EXPECT_EQ(Global<std::string>("global"), "table");
    EXPECT_EQ(Global<int>("empty"), 0);
}

// Number keys reach At unchanged, so they count from 0 as in C++ and not from 1 as in Lua tables.
TEST_F(LuaBind, NumberKeysGoToTheIndexerAndNamesStayMembers) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag(2)
        bag:Put(7)
        bag:Put(9)
        first, second, past = bag[0], bag[1], bag[2]
        named = bag.capacity
        missing = bag.nothing == nil
        plain = LuaTest.Note()[0] == nil
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("first"), 7);
    EXPECT_EQ(Global<int>("second"), 9);
    // The -1 comes from At itself, which shows that the indexer was asked; a key that nothing
    // served would be nil, as for Note, which has no indexer.
    EXPECT_EQ(Global<int>("past"), -1);
    EXPECT_EQ(Global<int>("named"), 2);
    EXPECT_TRUE(Global<bool>("missing"));
    EXPECT_TRUE(Global<bool>("plain"));
}

// The calls through pcall read the method with a dot and pass the bag by hand as self. Self is not
// counted in the messages: Put without an item is reported as 0 arguments, and its first real
// argument as #1.
TEST_F(LuaBind, OverloadsArePickedByArgumentCountAndType) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag(1)
        kinds = bag:KindOf(1) .. "," .. bag:KindOf("x") .. "," .. bag:KindOf(LuaTest.Bag())
        local ok, err = pcall(bag.KindOf, bag, true)
        noFit = err
        ok, err = pcall(LuaTest.Bag, 1, 2, 3)
        noConstructor = err
        ok, err = pcall(bag.Put, bag)
        tooFew = err
        ok, err = pcall(bag.Put, bag, "x")
        badArgument = err
    )")) << AllErrors();
    EXPECT_EQ(Global<std::string>("kinds"), "number,text,bag");
    EXPECT_NE(Global<std::string>("noFit")->find("no overload of LuaTest.Bag.KindOf takes (boolean)"),
              std::string::npos)
        << *Global<std::string>("noFit");
    // The message lists the constructors that do exist, and the one without arguments is among
    // them.
    EXPECT_NE(Global<std::string>("noConstructor")->find("LuaTest.Bag()"), std::string::npos);
    EXPECT_NE(Global<std::string>("tooFew")->find("takes 1 argument, got 0"), std::string::npos);
    EXPECT_NE(Global<std::string>("badArgument")->find("bad argument #1 (number expected, got string)"),
              std::string::npos)
        << *Global<std::string>("badArgument");
}

// Checks argument conversion for the number and bool statics. Fractions are cut toward zero,
// values out of range stop at the nearest limit of the parameter type (300 becomes 255 for a
// uint8_t), and numeric text is accepted as a number, while a number is not accepted as a bool.
TEST_F(LuaBind, NumberCallsConvertAndFailAsTheGeneralWayDoes) {
    struct Case {
        const char* call;
        const char* result;  // tostring of the result, or a part of the error
    };
    // Scale(2, 1.5, true) works out as 2 * 1.5 * 2 = 6. The long LastDigit text ends in 3, but
    // rounded to a double it would end in 2.
    const Case cases[] = {
        {"Whole(3.9)", "3"},
        {"Whole(-3.9)", "-3"},
        {"Whole(1e12)", "2147483647"},
        {"Whole('12')", "12"},
        {"Byte(300)", "255"},
        {"Byte(-5)", "0"},
        // Text past 2^53 keeps digits a double loses.
        {"LastDigit('9007199254740993')", "3"},
        {"LastDigit(-7)", "-7"},
        {"Flip(true)", "false"},
        {"Flip(1)", "LuaTest.Meter.Flip: bad argument #1 (boolean expected, got number)"},
        {"Scale(2, 1.5, true)", "6"},
        {"Scale(2, 'x', true)", "LuaTest.Meter.Scale: bad argument #2 (number expected, got string)"},
        {"Scale(2)", "LuaTest.Meter.Scale takes 3 arguments, got 1"},
        {"Fail(1)", "LuaTest.Meter.Fail: too far"},
    };
    for (const Case& c : cases) {
        // The second result of pcall is either the value or the error message, so one global and
        // one search serve both kinds of case.
        ASSERT_TRUE(Run(std::string("local ok, r = pcall(function() return LuaTest.Meter.") + c.call +
                        " end) result = tostring(r)"))
            << AllErrors();
        const std::string result = *Global<std::string>("result");
        EXPECT_NE(result.find(c.result), std::string::npos) << c.call << " gave " << result;
    }
}

TEST_F(LuaBind, CallsFromNativeCodeLeaveTheStackAsTheyFoundItInsideBoundCallsOrNot) {
    // Relayed stores the result in a local before returning it. Returning the call directly would
    // be a tail call, which drops the frame of Relayed from the traceback checked below.
    ASSERT_TRUE(Run(R"(
        function Twice(x) if x < 0 then error("negative") end return x * 2 end
        function Relayed(x) local r = LuaTest.Meter.Relay(x) return r end
    )")) << AllErrors();
    LuaFunctionRef twice = runtime->GetFunction("Twice");
    g_relay = &twice;
    lua_State* L = runtime->State();
    // Every call below, whether it succeeds or fails, must bring the stack back to this height; a
    // leftover value per call would pile up over time.
    const int top = lua_gettop(L);
    EXPECT_EQ(twice.CallFor<int>(4), 8);
    EXPECT_FALSE(twice.Call(-1));
    // A script calls native code that calls the script again, and fails there.
    EXPECT_EQ(runtime->GetFunction("Relayed").CallFor<int>(5), 10);
    EXPECT_EQ(runtime->GetFunction("Relayed").CallFor<int>(-5), -1);
    EXPECT_EQ(lua_gettop(L), top);
    // The pointer refers to a local of this test, so it must not survive it.
    g_relay = nullptr;
    // One report comes from Twice called directly with -1 and one from the nested call with -5.
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& error : errors) {
        EXPECT_NE(error.find("negative"), std::string::npos) << error;
        EXPECT_NE(error.find("stack traceback"), std::string::npos) << error;
    }
    EXPECT_NE(errors[1].find("test:3:"), std::string::npos) << "the traceback reaches the outer script: " << errors[1];
}

// Reading an unknown member gives nil, as with a plain Lua table, but writing one raises an error,
// so a misspelled assignment does not pass silently.
TEST_F(LuaBind, MembersRefuseWritesTheyCannotTake) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag()
        local ok, err = pcall(function() bag.count = 3 end)
        readOnly = err
        ok, err = pcall(function() bag.nothing = 3 end)
        unknown = err
        missing = bag.nothing == nil
        ok, err = pcall(function() bag:Nothing() end)
        callMissing = err
        ok, err = pcall(bag.Count)
        noSelf = err
    )")) << AllErrors();
    EXPECT_NE(Global<std::string>("readOnly")->find("LuaTest.Bag.count is read-only"), std::string::npos);
    EXPECT_NE(Global<std::string>("unknown")->find("LuaTest.Bag has no member 'nothing'"), std::string::npos);
    EXPECT_EQ(Global<bool>("missing"), true);
    EXPECT_TRUE(Global<std::string>("callMissing").has_value());
    // The script took Count with a dot and called it without a bag, so there is no self to work
    // on.
    EXPECT_NE(Global<std::string>("noSelf")->find("call it with ':'"), std::string::npos);
}

// The same lamp is handed over twice, and the two globals must compare equal. Native code keeps
// ownership throughout: scripts change the real object, and destroying it leaves them with a
// handle that knows it is dead.
TEST_F(LuaBind, EngineObjectsAreWeakHandlesThatReportTheirDeath) {
    engine::GameObject* go = engine::GameObject::Create("lamp");
    Lamp* lamp = go->AddComponent<Lamp>();
    ASSERT_TRUE(runtime->SetGlobal("lamp", lamp));
    ASSERT_TRUE(runtime->SetGlobal("sameLamp", lamp));
    ASSERT_TRUE(Run(R"(
        same = lamp == sameLamp
        aliveBefore = not IsNull(lamp)
        lamp:Toggle()
        lamp.brightness = 0.5
        lamp.name = "desk lamp"
        name = lamp.name
        serial = lamp:Serial()
        described = tostring(lamp)
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("same"), true);
    EXPECT_EQ(Global<bool>("aliveBefore"), true);
    EXPECT_TRUE(lamp->on);
    // 0.5 is exact in both float and double, so a plain comparison holds.
    EXPECT_EQ(lamp->brightness, 0.5f);
    EXPECT_EQ(Global<std::string>("name"), "desk lamp");
    // The name belongs to the GameObject, so setting it through the component renames the object.
    EXPECT_EQ(go->Name(), "desk lamp");
    // 64-bit values marked as text keep every digit.
    EXPECT_EQ(Global<std::string>("serial"), "9007199254740993");
    EXPECT_EQ(Global<std::string>("described"), "desk lamp (LuaTest.Lamp)");

    // Destroying the GameObject takes its lamp along while the Lua globals still hold their
    // handles. IsNull and tostring must keep working on those; reading, calling and writing must
    // raise.
    engine::Object::DestroyImmediate(go);
    ASSERT_TRUE(Run(R"(
        deadNow = IsNull(lamp)
        nilIsNull = IsNull(nil)
        local ok, err
        ok, err = pcall(function() return lamp.brightness end)
        readError = err
        ok, err = pcall(function() lamp:Toggle() end)
        callError = err
        ok, err = pcall(function() lamp.on = true end)
        writeError = err
        deadText = tostring(lamp)
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("deadNow"), true);
    EXPECT_EQ(Global<bool>("nilIsNull"), true);
    for (const char* name : {"readError", "callError", "writeError"}) {
        // The message names the script's line, wherever inside the binding the use was caught.
        const std::string message = *Global<std::string>(name);
        // rfind with position 0 can only match at the start, so the message has to begin with the
        // chunk name.
        EXPECT_EQ(message.rfind("test:", 0), 0u) << name << ": " << message;
        EXPECT_NE(message.find("attempt to use a destroyed LuaTest.Lamp"), std::string::npos)
            << name << ": " << message;
    }
    EXPECT_EQ(Global<std::string>("deadText"), "LuaTest.Lamp (destroyed)");
}

// A C++ exception must not unwind through Lua. It arrives as a normal Lua error with the bound
// method's name in front, and the bag stays usable after pcall has caught it.
TEST_F(LuaBind, NativeExceptionsBecomeLuaErrorsWithTheirMessage) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag()
        local ok, err = pcall(function() bag:Tear() end)
        torn = err
        afterwards = bag:Count()
    )")) << AllErrors();
    EXPECT_NE(Global<std::string>("torn")->find("LuaTest.Bag.Tear: the bag is torn"), std::string::npos)
        << *Global<std::string>("torn");
    EXPECT_NE(Global<std::string>("torn")->find("test:"), std::string::npos) << "the error names the script line";
    EXPECT_EQ(Global<int>("afterwards"), 0);

    // Uncaught, it reaches the error hook with the traceback.
    EXPECT_FALSE(Run("LuaTest.Bag():Tear()"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the bag is torn"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);
}

TEST_F(LuaBind, BinaryTextKeepsItsZeroBytes) {
    // In a raw string the \0 escapes reach Lua as written, and it is Lua that turns them into zero
    // bytes.
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag()
        local bytes = bag:Bytes()
        length = #bytes
        second = bytes:byte(2)
        echoed = bag:Echo("x\0y\0")
        counted = bag:ByteCount("\0\0\0")
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("length"), 4);
    EXPECT_EQ(Global<int>("second"), 'a');
    // The explicit length of 4 is needed: without it std::string would stop at the first zero and
    // hold just "x".
    EXPECT_EQ(Global<std::string>("echoed"), std::string("x\0y\0", 4));
    EXPECT_EQ(Global<int>("counted"), 3);
}

// Weigh multiplies by 10, so the record from First with weight 5 gives 50, and the hand-written
// table with weight 2 gives 20.
TEST_F(LuaBind, ListsMapsJsonAndRecordsCrossAsTables) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag()
        local tally = bag:Tally()
        tallyB = tally.b
        local wrapped = bag:Wrap({name = "x", list = {1, 2, 3}})
        wrappedName = wrapped.wrapped.name
        wrappedThird = wrapped.wrapped.list[3]
        local first = bag:First()
        firstText = first.text
        weighed = bag:Weigh(first)
        weighedTable = bag:Weigh({text = "t", weight = 2})
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("tallyB"), 2);
    EXPECT_EQ(Global<std::string>("wrappedName"), "x");
    EXPECT_EQ(Global<int>("wrappedThird"), 3);
    EXPECT_EQ(Global<std::string>("firstText"), "first");
    EXPECT_EQ(Global<int>("weighed"), 50);
    EXPECT_EQ(Global<int>("weighedTable"), 20);
}

// Follows a script function held by a native std::function through its whole life. The counters
// run: first Keep, created 1; dropped, removed 1; second Keep, created 2; dropped after Dispose,
// removed still 1.
TEST_F(LuaBind, CallbacksAreNativeDelegatesThatOutliveNoRuntime) {
    int created = 0, removed = 0;
    // Counts only a function that is already alive when the hook runs, so a hook called too early
    // would leave the count at 0.
    runtime->Hooks().delegateCreated = [&](const LuaFunctionRef& f) { created += f.IsAlive() ? 1 : 0; };
    runtime->Hooks().delegateRemoved = [&](const LuaFunctionRef&) { ++removed; };
    auto bag = std::make_shared<Bag>();
    ASSERT_TRUE(runtime->SetGlobal("bag", bag));
    ASSERT_TRUE(Run(R"(
        calls = 0
        bag:Keep(function(text) calls = calls + 1; heard = text end)
    )")) << AllErrors();
    ASSERT_TRUE(bag->kept);
    EXPECT_EQ(created, 1);
    bag->kept("hello");
    EXPECT_EQ(Global<int>("calls"), 1);
    EXPECT_EQ(Global<std::string>("heard"), "hello");

    // The function is held natively: collecting garbage does not take it.
    ASSERT_TRUE(Run("collectgarbage() collectgarbage()"));
    bag->kept("again");
    EXPECT_EQ(Global<int>("calls"), 2);
    bag->kept = nullptr;
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(Run("bag:Keep(function(text) calls = calls + 1 end)")) << AllErrors();
    EXPECT_EQ(created, 2);

    // The second callback is still stored in the bag at this point, so the call that follows goes
    // through a delegate whose runtime is gone.
    runtime->Dispose();
    bag->kept("after");  // no crash, no call, no report
    EXPECT_TRUE(errors.empty()) << AllErrors();
    EXPECT_TRUE(runtime->IsDisposed());
    bag->kept = nullptr;
    EXPECT_EQ(removed, 1) << "a delegate dropped after its runtime is gone is not reported";
}

TEST_F(LuaBind, AScriptErrorInACallbackIsReportedAndTheCallerGoesOn) {
    ASSERT_TRUE(Run(R"(
        local bag = LuaTest.Bag()
        bag:Put(1) bag:Put(2) bag:Put(3)
        local function double(x)
            if x == 2 then error("bad item " .. x) end
            return x * 2
        end
        total = bag:Map(double)
        reached = true
    )")) << AllErrors();
    // Items 1, 2 and 3 give 2 + 0 + 6, because the failed call for 2 counts as 0.
    EXPECT_EQ(Global<int>("total"), 8);
    EXPECT_EQ(Global<bool>("reached"), true);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad item 2"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("test:5:"), std::string::npos) << errors[0];
}

// A dotted name is followed table by table from the globals. A missing step, or a value of the
// wrong type at the end, gives an empty reference and not an error.
TEST_F(LuaBind, ReferencesFindFunctionsAndTablesByDottedName) {
    ASSERT_TRUE(Run(R"(
        Main = { inner = { value = 4 } }
        function Main.twice(x) return x * 2 end
        function Main.fail() error("nope") end
    )")) << AllErrors();
    LuaFunctionRef twice = runtime->GetFunction("Main.twice");
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice.CallFor<int>(21), 42);
    EXPECT_FALSE(runtime->GetFunction("Main.missing"));
    EXPECT_FALSE(runtime->GetFunction("Main.inner.value"));
    EXPECT_FALSE(runtime->GetFunction("Nothing.at.all"));
    EXPECT_EQ(runtime->GetTable("Main.inner").Get<int>("value"), 4);

    EXPECT_FALSE(runtime->GetFunction("Main.fail").Call());
    // Just one report so far, from Main.fail, which also shows that the failed lookups above
    // reported nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nope"), std::string::npos);

    LuaTableRef table = runtime->NewTable();
    ASSERT_TRUE(table.Set("greeting", std::string("hi")));
    // Made did not exist before; setting a dotted name creates the table on the way.
    ASSERT_TRUE(runtime->SetGlobal("Made.table", 5));
    EXPECT_EQ(runtime->GetTable("Made").Get<int>("table"), 5);
    EXPECT_FALSE(twice.Call(table));
    EXPECT_EQ(errors.size(), 2u) << "doubling a table is an error";

    // References may outlive their runtime. They then test as false, and calls and reads fail
    // quietly, so the error count stays at 2.
    runtime->Dispose();
    EXPECT_FALSE(twice);
    EXPECT_FALSE(twice.Call(1));
    EXPECT_FALSE(table.Get<std::string>("greeting"));
    EXPECT_FALSE(runtime->GetFunction("Main.twice"));
    EXPECT_EQ(errors.size(), 2u);
}

// In Lua the number 1 and the text "1" are different keys, so the overloads of Get must not
// convert one into the other.
TEST_F(LuaBind, TableReferencesReadAndWriteNumberKeysApartFromTextKeys) {
    ASSERT_TRUE(Run(R"(list = { "a", { inner = 3 }, ["1"] = "text one" })")) << AllErrors();
    LuaTableRef list = runtime->GetTable("list");
    EXPECT_EQ(list.Get<std::string>(1), "a");
    EXPECT_EQ(list.Get<std::string>("1"), "text one");
    EXPECT_EQ(list.GetTable(2).Get<int>("inner"), 3);
    EXPECT_FALSE(list.GetTable(1)) << "a string is no table";
    EXPECT_FALSE(list.Get<int>(9));

    // Writing key 3 extends the sequence of two, which is why both #list and Length give 3.
    ASSERT_TRUE(list.Set(3, runtime->NewTable()));
    ASSERT_TRUE(list.GetTable(3).Set(1, 2.5));
    ASSERT_TRUE(Run("third = list[3][1] n = #list")) << AllErrors();
    EXPECT_EQ(Global<double>("third"), 2.5);
    EXPECT_EQ(Global<int>("n"), 3);
    EXPECT_EQ(list.Length(), 3);
}

// While a catch exists, script errors go to the innermost one and not to the error hook. An outer
// catch does not see what an inner one took, and the hook is back in use once both have ended.
TEST_F(LuaBind, AnErrorCatchKeepsScriptErrorsFromTheHookUntilItEnds) {
    ASSERT_TRUE(Run(R"(function fail(what) error("broke " .. what) end)")) << AllErrors();
    const LuaFunctionRef fail = runtime->GetFunction("fail");
    {
        engine::lua::LuaErrorCatch outer(*runtime);
        {
            engine::lua::LuaErrorCatch inner(*runtime);
            EXPECT_FALSE(fail.Call("inside"));
            EXPECT_NE(inner.Message().find("broke inside"), std::string::npos) << inner.Message();
            try {
                // Throws the caught message with the given context in front and empties the catch,
                // so asking a second time throws nothing.
                inner.ThrowIfCaught("calling fail");
                ADD_FAILURE() << "nothing thrown";
            } catch (const std::runtime_error& e) {
                EXPECT_EQ(std::string(e.what()).rfind("calling fail: ", 0), 0u) << e.what();
                EXPECT_NE(std::string(e.what()).find("broke inside"), std::string::npos) << e.what();
            }
            EXPECT_NO_THROW(inner.ThrowIfCaught("again")) << "a thrown error is gone from the catch";
        }
        EXPECT_FALSE(outer.Caught());
        EXPECT_FALSE(fail.Call("outer"));
        EXPECT_TRUE(outer.Caught());
    }
    EXPECT_TRUE(errors.empty()) << AllErrors();
    EXPECT_FALSE(fail.Call("after"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("broke after"), std::string::npos);
}

TEST_F(LuaBind, AReferenceDroppedOnAnotherThreadIsFreedByTheNextCallOnTheMainOne) {
    // A table with weak values does not keep its entries alive, so weak[1] turns nil once nothing
    // else holds the table. That makes the effect of the native reference visible to the script.
    ASSERT_TRUE(Run(R"(
        function noop() end
        weak = setmetatable({}, {__mode = "v"})
        weak[1] = {}
        target = weak[1]
    )"));
    LuaTableRef held = runtime->GetTable("target");
    // With the global gone, the native reference is all that keeps the table from being collected.
    ASSERT_TRUE(Run("target = nil collectgarbage() collectgarbage() kept = weak[1] ~= nil"));
    EXPECT_EQ(Global<bool>("kept"), true) << "the native reference keeps the table";

    // The reference is moved into the lambda so that it is released on the other thread, and the
    // lambda is mutable because Release changes it. Joining makes sure the release is done before
    // the main thread goes on.
    std::thread([table = std::move(held)]() mutable { table.Release(); }).join();
    // This call gives the runtime a chance to free the dropped reference on its own thread, before
    // the script collects garbage and looks again.
    ASSERT_TRUE(runtime->GetFunction("noop").Call());
    ASSERT_TRUE(Run("collectgarbage() collectgarbage() gone = weak[1] == nil"));
    EXPECT_EQ(Global<bool>("gone"), true);
}

TEST_F(LuaBind, PrintAndRequireGoThroughTheHostsHooks) {
    sources["util.greet"] = "return { hello = function(n) return 'hello ' .. n end }";
    sources["broken"] = "return {";
    ASSERT_TRUE(Run(R"(
        print("a", 1, nil, true)
        print()
        greeting = require("util.greet").hello("you")
        local ok, err = pcall(require, "missing.module")
        missing = err
        ok, err = pcall(require, "broken")
        broken = err
    )")) << AllErrors();
    // One entry per print call, with the arguments joined by tabs as in standard Lua; print
    // without arguments gives an empty line.
    EXPECT_EQ(printed, (std::vector<std::string>{"a\t1\tnil\ttrue", ""}));
    EXPECT_EQ(Global<std::string>("greeting"), "hello you");
    EXPECT_NE(Global<std::string>("missing")->find("no script 'missing.module'"), std::string::npos);
    EXPECT_NE(Global<std::string>("broken")->find("error loading module 'broken'"), std::string::npos);

    // DoFile runs the script anew each time, so the counter in it reaches 2.
    sources["Main"] = "mainRan = (mainRan or 0) + 1";
    EXPECT_TRUE(runtime->DoFile("Main"));
    EXPECT_TRUE(runtime->DoFile("Main"));
    EXPECT_EQ(Global<int>("mainRan"), 2);
    // Unlike the failures caught by pcall above, this one has no script around it and goes to the
    // error hook.
    EXPECT_FALSE(runtime->DoFile("Absent"));
    EXPECT_NE(AllErrors().find("no script 'Absent'"), std::string::npos);
}

TEST_F(LuaBind, RuntimesComeAndGoAndADisposeDuringACallWaitsForItsEnd) {
    for (int i = 0; i < 20; ++i) {
        // A second runtime next to the fixture's own, on the same registry, so the shared type
        // descriptions must survive each runtime that used them.
        std::unique_ptr<LuaRuntime> other = Make();
        ASSERT_TRUE(other->DoString("x = LuaTest.Bag(" + std::to_string(i) + ").capacity"));
        EXPECT_EQ(other->GetTable("_G").Get<int>("x"), i);
        other->Dispose();
        // Disposing again does nothing, and a disposed runtime refuses to run scripts instead of
        // failing hard.
        other->Dispose();
        EXPECT_FALSE(other->DoString("x = 1"));
    }

    // Shutdown uses this pointer without checking it, so it has to be set before the script runs.
    g_toDispose = runtime.get();
    // The script disposes the runtime it is running in. The statement after Shutdown must still
    // work, so the Lua state may close only when the outermost call has returned; by then State
    // gives null.
    EXPECT_TRUE(Run(R"(
        LuaTest.Bag.Shutdown()
        stillRunning = LuaTest.Bag.Add(1, 1)
    )")) << AllErrors();
    g_toDispose = nullptr;
    EXPECT_TRUE(runtime->IsDisposed());
    EXPECT_EQ(runtime->State(), nullptr);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
