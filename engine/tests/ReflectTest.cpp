/*
 * Exercises a reflection registry and its Value type against a small class hierarchy declared
 * here. The fixture registers that hierarchy in the global registry, then tests look up a
 * TypeInfo, pick a MemberInfo and read or write a real Soldier, comparing the C++ field with what
 * the registry reports. The ReflectValue tests convert and compare Values on their own. The
 * ReflectRegistry tests work on local registries, so their refused or conflicting registrations do
 * not disturb the global one that the other tests share.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"

namespace {

using engine::Color;
using engine::Component;
using engine::Object;
using engine::Quaternion;
using engine::Rect;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using engine::reflect::Kind;
using engine::reflect::MemberInfo;
using engine::reflect::RecordValue;
using engine::reflect::Registry;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

// The values are not contiguous and one is negative, so a stored value cannot be mistaken for a
// position in the list: Sleepy is third in order but has the value -1.
enum class Temper : int32_t { Calm = 0, Angry = 3, Sleepy = -1 };

// A plain record without a base. Its defaults are part of the expectations: the factory test looks
// for the title "none", and the printing test spells out hp=10, speed=1.5.
struct Vitals {
    int32_t hp = 10;
    float speed = 1.5f;
    std::string title = "none";
};

// DestroyNow does nothing here: the crates live as fixture members, as locals or in a unique_ptr,
// so ordinary C++ lifetime ends them.
class Crate : public Object {
protected:
    void DestroyNow() override {}
};

// Left out of RegisterWorld on purpose of the tests: GetTypeInfo gives null for it, it prints
// without a type name, and it serves as an object that is not a Crate.
class Stray : public Object {
protected:
    void DestroyNow() override {}
};

// Fills the first bytes of the classes below, so that their registered base sits at a non-zero offset.
struct Padding {
    // The virtual destructor does more than clean up. With common ABIs a base without virtual
    // functions would be placed after the polymorphic one, which would bring the registered base
    // back to offset zero and leave the pointer adjustments untested.
    virtual ~Padding() = default;
    // Known contents, so that a write through an unadjusted pointer shows up as a changed 7.
    int64_t pad[3] = {7, 7, 7};
};

// Both Crate and the Object inside it sit behind Padding, so a Lantern pointer and its Object
// pointer hold different addresses.
class Lantern : public Padding, public Crate {};

// Adds no members; it is the concrete component for which the factory test expects an addComponent
// function and no create function.
class Dial : public Component {};

// Root of the registered hierarchy, with no registered base of its own. It offers one member of
// each sort: plain fields, a property with a setter, a property without one, and message handlers.
class Creature {
public:
    virtual ~Creature() = default;
    int32_t id = 0;
    std::string label;
    // Each handler appends one line, so the contents tell which handlers ran, in what order and
    // with what text.
    std::vector<std::string> heard;

    // The field behind this pair is private, so the registry can reach it only by calling the
    // getter and setter.
    double Scale() const { return _scale; }
    void SetScale(double scale) { _scale = scale; }
    // Has no setter, which makes the registered property read-only without an option.
    int32_t Level() const { return 42; }
    void OnPing(const std::string& text) { heard.push_back("ping:" + text); }
    // Takes no text, although Invoke passes one; the registry has to drop the argument.
    void OnReset() { heard.push_back("reset"); }
    // Not virtual. A Soldier gets other behaviour because its own type registers a handler under
    // the same message name, not through a C++ override.
    void OnHello(const std::string& text) { heard.push_back("base hello:" + text); }

private:
    double _scale = 1;
};

// Padding comes first, so each access to an inherited member must move the pointer from the
// Soldier to its Creature part. The fields cover the value kinds, and the last three, serial,
// locked and note, exercise the member options.
class Soldier : public Padding, public Creature {
public:
    bool flag = false;
    // Narrower than the Int32 kind that carries it, so clamping to the field's own range becomes
    // visible.
    int8_t small = 0;
    uint32_t count = 0;
    int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rotation;
    Color tint;
    Rect area;
    Temper mood = Temper::Calm;
    Vitals stats;
    std::vector<int32_t> numbers;
    std::vector<Vitals> history;
    // Accepts an Object of whatever class, whereas the next field accepts only a Crate; the same
    // Stray is stored by the one and refused by the other.
    Ref<Object> target;
    Ref<Crate> thing;
    // Being const is enough to make the registered field read-only; no option is given for it.
    const int32_t serial = 5;
    // Writable in C++ and read-only in the registry purely through the ReadOnly() option.
    int32_t locked = 1;
    std::string note;
};

// Order matters here. A base must be registered before the class that names it, and an enum must
// be known before a field of that type is added; otherwise the registry throws std::logic_error.
void RegisterWorld(Registry& r) {
    // Supplies Object and Component, which Crate and Dial name as their bases below.
    engine::reflect::RegisterEngineCoreTypes(r);
    r.Enum<Temper>("ReflectTest.Temper")
        .Value("Calm", Temper::Calm)
        .Value("Angry", Temper::Angry)
        .Value("Sleepy", Temper::Sleepy);
    r.Class<Vitals>("ReflectTest.Vitals")
        .Field("hp", &Vitals::hp)
        .Field("speed", &Vitals::speed)
        .Field("title", &Vitals::title);
    // The second template argument names the registered base; with a single argument the type has
    // none, even if the C++ class has other bases.
    r.Class<Crate, Object>("ReflectTest.Crate");
    r.Class<Lantern, Crate>("ReflectTest.Lantern");
    r.Class<Dial, Component>("ReflectTest.Dial");
    // An option applies to the member added just before it, so Serialized() marks scale here, as
    // ReadOnly() marks locked and Hidden() marks note in the Soldier registration.
    r.Class<Creature>("ReflectTest.Creature")
        .Field("id", &Creature::id)
        .Field("label", &Creature::label)
        .Property("scale", &Creature::Scale, &Creature::SetScale)
        .Serialized()
        .Property("level", &Creature::Level)
        .Message("OnPing", &Creature::OnPing)
        .Message("OnReset", &Creature::OnReset)
        .Message("OnHello", &Creature::OnHello);
    // The calls fix the member order that iteration reports, and a test relies on flag being first
    // and note last. The OnHello lambda takes the Soldier itself and takes precedence over the
    // handler registered for Creature.
    r.Class<Soldier, Creature>("ReflectTest.Soldier")
        .Field("flag", &Soldier::flag)
        .Field("small", &Soldier::small)
        .Field("count", &Soldier::count)
        .Field("big", &Soldier::big)
        .Field("ratio", &Soldier::ratio)
        .Field("precise", &Soldier::precise)
        .Field("text", &Soldier::text)
        .Field("v2", &Soldier::v2)
        .Field("v3", &Soldier::v3)
        .Field("v4", &Soldier::v4)
        .Field("rotation", &Soldier::rotation)
        .Field("tint", &Soldier::tint)
        .Field("area", &Soldier::area)
        .Field("mood", &Soldier::mood)
        .Field("stats", &Soldier::stats)
        .Field("numbers", &Soldier::numbers)
        .Field("history", &Soldier::history)
        .Field("target", &Soldier::target)
        .Field("thing", &Soldier::thing)
        .Field("serial", &Soldier::serial)
        .Field("locked", &Soldier::locked)
        .ReadOnly()
        .Field("note", &Soldier::note)
        .Hidden()
        .Message("OnHello", [](Soldier& u, const std::string& text) { u.heard.push_back("soldier hello:" + text); });
}

// Returns the registry so that a fixture member can be initialised from the call, which guarantees
// that registration runs before the next members look up their types.
Registry& RegisteredGlobal() {
    RegisterWorld(Registry::Global());
    return Registry::Global();
}

// Copies the members into a record Value, so later changes to the argument do not reach it. Vitals
// must already be in the global registry: Of gives null for an unknown type and the result is
// dereferenced at once.
Value RecordOf(const Vitals& stats) {
    return Value::Record(RecordValue::Read(*Registry::Global().Of<Vitals>(), &stats));
}

// The world above, registered in the global registry (registration is idempotent across tests).
struct ReflectWorld : ::testing::Test {
    // Must stay the first member. Members are initialised in declaration order, and the two
    // references below dereference lookups that succeed only once registration has run.
    Registry& reg = RegisteredGlobal();
    const TypeInfo& soldierType = *reg.Of<Soldier>();
    const TypeInfo& creatureType = *reg.Of<Creature>();
    // GoogleTest builds a new fixture for each test, so these objects start from their defaults
    // every time, while the global registry behind them is shared.
    Soldier soldier;
    Crate box;
    Stray stranger;
};

TEST_F(ReflectWorld, MembersOfBasesComeFirstAndAreFoundThroughTheDerivedType) {
    std::vector<std::string> names;
    soldierType.ForEachMember([&](const MemberInfo& m) { names.push_back(m.name); });
    // Both numbers include the inherited members.
    ASSERT_EQ(names.size(), soldierType.MemberCount());
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 5),
              (std::vector<std::string>{"id", "label", "scale", "level", "flag"}));
    EXPECT_EQ(names.back(), "note");

    const MemberInfo* id = soldierType.FindMember("id");
    ASSERT_NE(id, nullptr);
    // The owner stays the declaring type even when the search started at Soldier.
    EXPECT_EQ(id->owner, &creatureType);
    EXPECT_EQ(soldierType.FindMember("flag")->owner, &soldierType);
    EXPECT_EQ(creatureType.FindMember("flag"), nullptr);
    EXPECT_EQ(soldierType.FindMember("nope"), nullptr);

    EXPECT_TRUE(soldierType.IsSubclassOf(&creatureType));
    // A type counts as a subclass of itself.
    EXPECT_TRUE(soldierType.IsSubclassOf(&soldierType));
    EXPECT_FALSE(creatureType.IsSubclassOf(&soldierType));
}

// The kind names the carrier of a value and not its exact C++ type: an int8_t and a uint32_t field
// both report Int32. Enums, records and object references add the TypeInfo they refer to.
TEST_F(ReflectWorld, MembersDescribeTheirCppTypes) {
    struct Case {
        const char* member;
        Kind kind;
        Kind elementKind;
        const TypeInfo* valueType;
    };
    // For a list, elementKind and valueType both describe the element. So history is a List of
    // Record with the Vitals type, while numbers has Int32 elements and no type to point to.
    const Case cases[] = {
        {"small", Kind::Int32, Kind::None, nullptr},
        {"count", Kind::Int32, Kind::None, nullptr},
        {"big", Kind::Int64, Kind::None, nullptr},
        {"ratio", Kind::Float, Kind::None, nullptr},
        {"mood", Kind::Enum, Kind::None, reg.Of<Temper>()},
        {"stats", Kind::Record, Kind::None, reg.Of<Vitals>()},
        {"numbers", Kind::List, Kind::Int32, nullptr},
        {"history", Kind::List, Kind::Record, reg.Of<Vitals>()},
        {"target", Kind::Object, Kind::None, reg.Of<Object>()},
        {"thing", Kind::Object, Kind::None, reg.Of<Crate>()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const MemberInfo* m = soldierType.FindMember(c.member);
        // Ends the test before a missing member is dereferenced below.
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->kind, c.kind);
        EXPECT_EQ(m->elementKind, c.elementKind);
        EXPECT_EQ(m->valueType, c.valueType);
    }
}

// Each row is written through the registry, checked directly on the C++ field and then read back.
// The direct check is needed because a Set and a Get that went wrong in the same way would still
// agree with each other.
TEST_F(ReflectWorld, EveryKindRoundTripsThroughTheRegistry) {
    Vitals veteran{99, 0.25f, "veteran"};
    Vitals rookie{1, 3, "rookie"};
    struct Case {
        const char* member;
        Value value;
        std::function<bool(const Soldier&)> stored;
    };
    // The count row is a limit case: 4000000000 lies above 2147483647, the largest int32_t, yet it
    // travels as kind Int32 and must come back unchanged. The label and text rows cover an
    // inherited string and one with a two-byte UTF-8 character.
    const Case cases[] = {
        {"id", Value::From(int32_t{-12}), [](const Soldier& u) { return u.id == -12; }},
        {"label", Value::From("base label"), [](const Soldier& u) { return u.label == "base label"; }},
        {"scale", Value::From(2.5), [](const Soldier& u) { return u.Scale() == 2.5; }},
        {"flag", Value::From(true), [](const Soldier& u) { return u.flag; }},
        {"small", Value::From(int8_t{-7}), [](const Soldier& u) { return u.small == -7; }},
        {"count", Value::From(uint32_t{4000000000u}), [](const Soldier& u) { return u.count == 4000000000u; }},
        // Above 2^53: lost if anything on the way goes through a double.
        {"big", Value::From(int64_t{9007199254740993}), [](const Soldier& u) { return u.big == 9007199254740993; }},
        {"ratio", Value::From(0.8f), [](const Soldier& u) { return u.ratio == 0.8f; }},
        {"precise", Value::From(0.1), [](const Soldier& u) { return u.precise == 0.1; }},
        {"text", Value::From("h\xc3\xa9llo"), [](const Soldier& u) { return u.text == "h\xc3\xa9llo"; }},
        {"v2", Value::From(Vector2(1, -2)), [](const Soldier& u) { return u.v2 == Vector2(1, -2); }},
        {"v3", Value::From(Vector3(1, 2, 3)), [](const Soldier& u) { return u.v3 == Vector3(1, 2, 3); }},
        {"v4", Value::From(Vector4(1, 2, 3, 4)), [](const Soldier& u) { return u.v4 == Vector4(1, 2, 3, 4); }},
        {"rotation", Value::From(Quaternion(0, 1, 0, 0)),
         [](const Soldier& u) { return u.rotation == Quaternion(0, 1, 0, 0); }},
        {"tint", Value::From(Color(1, 0.5f, 0, 1)), [](const Soldier& u) { return u.tint == Color(1, 0.5f, 0, 1); }},
        {"area", Value::From(Rect(1, 2, 30, 40)), [](const Soldier& u) { return u.area == Rect(1, 2, 30, 40); }},
        {"mood", Value::From(Temper::Sleepy), [](const Soldier& u) { return u.mood == Temper::Sleepy; }},
        {"stats", RecordOf(veteran),
         [](const Soldier& u) { return u.stats.hp == 99 && u.stats.speed == 0.25f && u.stats.title == "veteran"; }},
        {"numbers", Value::From(std::vector<int32_t>{3, -1, 4}),
         [](const Soldier& u) {
             return u.numbers == std::vector<int32_t>{3, -1, 4};
         }},
        {"history", Value::List({RecordOf(rookie), RecordOf(veteran)}),
         [](const Soldier& u) {
             return u.history.size() == 2 && u.history[0].title == "rookie" && u.history[1].hp == 99;
         }},
        {"target", Value::From(&stranger), [this](const Soldier& u) { return u.target.Get() == &stranger; }},
        {"thing", Value::From(&box), [this](const Soldier& u) { return u.thing.Get() == &box; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const MemberInfo* m = soldierType.FindMember(c.member);
        ASSERT_NE(m, nullptr);
        soldierType.Set(&soldier, *m, c.value);
        EXPECT_TRUE(c.stored(soldier));
        const Value back = soldierType.Get(&soldier, *m);
        // Checked apart from equality, because numbers of different kinds can compare equal.
        EXPECT_EQ(back.kind(), m->kind);
        EXPECT_EQ(back, c.value) << back.ToText() << " vs " << c.value.ToText();
    }
    // The writes through Creature landed in Creature's part, not in the padding in front of it.
    EXPECT_EQ(soldier.pad[0], 7);
    EXPECT_EQ(soldier.pad[2], 7);
}

// These values do not have the field's own type but still have a sensible reading, so the write
// goes through with a conversion.
TEST_F(ReflectWorld, WritesConvertLenientlyLikeTheEngine) {
    struct Case {
        const char* member;
        Value value;
        std::function<bool(const Soldier&)> stored;
    };
    // Fractions are cut toward zero, so 3.99 gives 3 and -3.99 gives -3. Numbers out of range stop
    // at the limit: 300.0 becomes 127 in an int8_t instead of wrapping to 44. A longer vector
    // loses its tail, a shorter one is filled with 0, and a null Value empties a string or clears
    // a reference.
    const Case cases[] = {
        {"small", Value::From(3.99), [](const Soldier& u) { return u.small == 3; }},
        {"small", Value::From(-3.99), [](const Soldier& u) { return u.small == -3; }},
        {"small", Value::From(300.0), [](const Soldier& u) { return u.small == 127; }},
        {"count", Value::From(int64_t{5}), [](const Soldier& u) { return u.count == 5; }},
        {"ratio", Value::From(int32_t{2}), [](const Soldier& u) { return u.ratio == 2.0f; }},
        {"precise", Value::From(true), [](const Soldier& u) { return u.precise == 1.0; }},
        {"flag", Value::From(int32_t{1}), [](const Soldier& u) { return u.flag; }},
        {"flag", Value::From(0.0), [](const Soldier& u) { return !u.flag; }},
        {"mood", Value::From(int32_t{3}), [](const Soldier& u) { return u.mood == Temper::Angry; }},
        {"mood", Value::From("Sleepy"), [](const Soldier& u) { return u.mood == Temper::Sleepy; }},
        {"id", Value::From(Temper::Angry), [](const Soldier& u) { return u.id == 3; }},
        {"v3", Value::From(Vector2(1, 2)), [](const Soldier& u) { return u.v3 == Vector3(1, 2, 0); }},
        {"v2", Value::From(Vector4(5, 6, 7, 8)), [](const Soldier& u) { return u.v2 == Vector2(5, 6); }},
        {"text", Value(), [](const Soldier& u) { return u.text.empty(); }},
        {"target", Value(), [](const Soldier& u) { return !u.target; }},
        {"numbers", Value::List({Value::From(1.5), Value::From(true)}),
         [](const Soldier& u) {
             // Elements convert one by one by the same rules: 1.5 is cut to 1 and true counts as
             // 1.
             return u.numbers == std::vector<int32_t>{1, 1};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " <- " + c.value.ToText());
        // Both fields get contents before each row. They are empty in a new Soldier, so without
        // this the two null rows would pass even if nothing had been written.
        soldier.text = "old";
        soldier.target = &box;
        soldierType.Set(&soldier, c.member, c.value);
        EXPECT_TRUE(c.stored(soldier));
    }
}

TEST_F(ReflectWorld, WritesThatDoNotConvertThrowAndLeaveTheField) {
    // Not the default of 0, so a failed write that reset the field would be noticed.
    soldier.small = 9;
    soldier.thing = &box;
    // The limits of the leniency: text is not parsed as a number, though an enum does accept one
    // of its names, and null has no numeric reading, though it does clear strings and references.
    // A number is likewise not turned into text or wrapped into a list.
    const std::pair<const char*, Value> cases[] = {
        {"small", Value::From("12")},         {"small", Value()},
        {"v3", Value::From(Color::Red())},    {"thing", Value::From(&stranger)},  // an object, but not a Crate
        {"stats", Value::From(Rect())},       {"mood", Value::From("Grumpy")},
        {"history", Value::From(int32_t{1})}, {"text", Value::From(int32_t{1})},
    };
    for (const auto& [member, value] : cases) {
        SCOPED_TRACE(std::string(member) + " <- " + value.ToText());
        EXPECT_THROW(soldierType.Set(&soldier, member, value), std::invalid_argument);
    }
    EXPECT_EQ(soldier.small, 9);
    EXPECT_EQ(soldier.thing.Get(), &box);
    // Reading or writing by an unknown name throws, whereas FindMember answers the same name with
    // null.
    EXPECT_THROW(soldierType.Set(&soldier, "nope", Value::From(1)), std::invalid_argument);
    EXPECT_THROW(soldierType.Get(&soldier, "nope"), std::invalid_argument);
}

// Covers three ways of becoming read-only: level has no setter, serial is const, and locked
// carries the option.
TEST_F(ReflectWorld, ReadOnlyMembersRejectWrites) {
    for (const char* name : {"level", "serial", "locked"}) {
        SCOPED_TRACE(name);
        const MemberInfo* m = soldierType.FindMember(name);
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->readOnly);
        // The stored setter itself is empty, so there is nothing to call even for code that skips
        // the readOnly flag.
        EXPECT_FALSE(m->set);
        EXPECT_FALSE(m->serialized);
        // The value 7 would fit each of these int32_t members, so the refusal comes from the
        // member and not from a conversion.
        EXPECT_THROW(soldierType.Set(&soldier, *m, Value::From(int32_t{7})), std::logic_error);
    }
    EXPECT_EQ(soldierType.Get(&soldier, "level").As<int32_t>(), 42);
    EXPECT_EQ(soldierType.Get(&soldier, "serial").As<int32_t>(), 5);
    EXPECT_EQ(soldier.locked, 1);
}

// Covers the flags of members with and without options.
TEST_F(ReflectWorld, MemberFlagsFollowTheirDefaultsAndOptions) {
    struct Case {
        const char* member;
        bool isProperty, readOnly, scriptVisible, serialized;
    };
    // The read-only rows are not serialized. Hiding and saving are independent: note is out of
    // reach for scripts but still serialized.
    const Case cases[] = {
        {"id", false, false, true, true},    {"scale", true, false, true, true},   {"level", true, true, true, false},
        {"note", false, false, false, true}, {"locked", false, true, true, false}, {"name", true, false, true, false},
    };
    // Needed for the name row: that member belongs to Object, and a Soldier is not one, so the
    // lookup falls back to Crate.
    const TypeInfo& thingType = *reg.Of<Crate>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const MemberInfo* m =
            soldierType.FindMember(c.member) ? soldierType.FindMember(c.member) : thingType.FindMember(c.member);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->isProperty, c.isProperty);
        EXPECT_EQ(m->readOnly, c.readOnly);
        EXPECT_EQ(m->scriptVisible, c.scriptVisible);
        EXPECT_EQ(m->serialized, c.serialized);
    }
}

// Lookup starts at the given type and goes on to its base, so a handler registered on Soldier
// hides the one of the same name on Creature.
TEST_F(ReflectWorld, MessagesAreFoundThroughTheBaseAndTheMostDerivedHandlerWins) {
    const auto* ping = soldierType.FindMessage("OnPing");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->owner, &creatureType);
    // This form takes a message that was already found; the calls below look it up by name and
    // report whether there was one, so an unknown message gives false and does not throw.
    soldierType.Invoke(&soldier, *ping, "hi");
    EXPECT_TRUE(soldierType.Invoke(&soldier, "OnReset", "ignored"));
    EXPECT_TRUE(soldierType.Invoke(&soldier, "OnHello", "there"));
    EXPECT_FALSE(soldierType.Invoke(&soldier, "OnMissing", ""));
    // There is a single hello line, so the base handler does not run in addition to the derived
    // one.
    EXPECT_EQ(soldier.heard, (std::vector<std::string>{"ping:hi", "reset", "soldier hello:there"}));

    // Starting from the base type, the base handler is still in place.
    Creature plain;
    EXPECT_TRUE(creatureType.Invoke(&plain, "OnHello", "you"));
    EXPECT_EQ(plain.heard, std::vector<std::string>{"base hello:you"});
}

// Follows the pointer both ways: Upcast goes from a whole object to one of its bases, and Cast
// goes from an Object pointer to the whole registered type.
TEST_F(ReflectWorld, BaseViewsAreAdjustedWhenTheBaseIsNotFirst) {
    const void* asBase = soldierType.Upcast(&soldier, &creatureType);
    EXPECT_EQ(asBase, static_cast<const Creature*>(&soldier));
    // Compared as plain addresses, the two differ because the Creature part starts behind Padding.
    // Comparing a Creature pointer with a Soldier pointer would adjust one of them first and find
    // them equal.
    EXPECT_NE(asBase, static_cast<const void*>(&soldier));
    EXPECT_EQ(soldierType.Upcast(&soldier, &soldierType), &soldier);
    // An unrelated type gives null, not an exception.
    EXPECT_EQ(soldierType.Upcast(&soldier, reg.Of<Vitals>()), nullptr);

    // An engine object reached through its Object pointer: Cast gives the Lantern view, and the
    // Object member is then read through two adjustments.
    Lantern gadget;
    gadget.SetName("gizmo");
    Object* asObject = &gadget;
    const TypeInfo& gadgetType = *reg.Of<Lantern>();
    // Get and Set take the address of the whole Lantern as an untyped pointer. Passing asObject
    // instead would make them apply the Lantern's offsets to the wrong address.
    void* instance = gadgetType.Cast(asObject);
    EXPECT_EQ(instance, static_cast<void*>(&gadget));
    EXPECT_NE(instance, static_cast<void*>(asObject));
    EXPECT_EQ(gadgetType.Get(instance, "name").As<std::string>(), "gizmo");
    gadgetType.Set(instance, "name", Value::From("renamed"));
    EXPECT_EQ(gadget.Name(), "renamed");
    // A real Object of another registered type is turned down with null.
    EXPECT_EQ(gadgetType.Cast(&box), nullptr);
    EXPECT_EQ(gadget.GetTypeInfo(), &gadgetType);
    // An unregistered class reports no type; it does not fall back to its registered base Object.
    EXPECT_EQ(stranger.GetTypeInfo(), nullptr);
}

TEST_F(ReflectWorld, TypesAreFoundByFullNameShortNameAndCppType) {
    EXPECT_EQ(reg.Find("ReflectTest.Soldier"), &soldierType);
    EXPECT_EQ(reg.Find("Soldier"), &soldierType);
    EXPECT_EQ(reg.Find(std::type_index(typeid(Soldier))), &soldierType);
    EXPECT_EQ(reg.Find("ReflectTest.Nope"), nullptr);
    // Lookup is case-sensitive.
    EXPECT_EQ(reg.Find("soldier"), nullptr);
    EXPECT_EQ(soldierType.name, "Soldier");
    // The registered name is split at its dot, giving this part and the short name checked above.
    EXPECT_EQ(soldierType.ns, "ReflectTest");
    EXPECT_EQ(soldierType.base, &creatureType);
    EXPECT_EQ(reg.Find("engine.Object")->cppType, std::type_index(typeid(Object)));
}

// The create function is for types that can simply be built, addComponent for concrete components,
// and engine objects such as Crate have neither plain creation nor a component flag.
TEST_F(ReflectWorld, FactoriesFollowWhatTheTypeIs) {
    auto made = reg.Of<Vitals>()->create();
    ASSERT_NE(made, nullptr);
    // The new instance carries the default member initialisers of Vitals.
    EXPECT_EQ(static_cast<Vitals*>(made.get())->title, "none");
    EXPECT_NE(soldierType.create, nullptr);
    EXPECT_EQ(reg.Of<Crate>()->create, nullptr);  // the engine owns its objects

    const TypeInfo& widget = *reg.Of<Dial>();
    EXPECT_TRUE(widget.isComponent);
    EXPECT_NE(widget.addComponent, nullptr);
    EXPECT_EQ(widget.create, nullptr);
    EXPECT_TRUE(reg.Find("engine.Component")->isComponent);
    // The component base is flagged as a component but offers no way to add it by itself.
    EXPECT_EQ(reg.Find("engine.Component")->addComponent, nullptr);
    EXPECT_FALSE(reg.Of<Crate>()->isComponent);
    EXPECT_TRUE(reg.Of<Temper>()->isEnum);
}

TEST_F(ReflectWorld, RegisteringAgainChangesNothing) {
    // Holds pointers, so the later comparison also shows that no TypeInfo was replaced or moved to
    // another position.
    const std::vector<const TypeInfo*> before = reg.All();
    const size_t members = soldierType.members.size();
    RegisterWorld(reg);
    // A repeated builder ignores what it is told, even new members.
    auto again = reg.Class<Soldier, Creature>("ReflectTest.Soldier").Field("extra", &Soldier::flag);
    // The repeated builder hands out the TypeInfo that already exists.
    EXPECT_EQ(again.Info(), &soldierType);
    EXPECT_EQ(reg.All(), before);
    // The "extra" field was dropped, or this count would have grown by one.
    EXPECT_EQ(soldierType.members.size(), members);
    EXPECT_EQ(reg.Of<Temper>()->enumValues.size(), 3u);
}

// A record Value holds a type and one Value for each member, not a C++ Vitals; As builds a new
// struct from that.
TEST_F(ReflectWorld, RecordsTravelAsSnapshotsOfTheirMembers) {
    const Value record = Value::From(Vitals{4, 0.5f, "four"});
    ASSERT_EQ(record.kind(), Kind::Record);
    // TryGet points at the stored shared pointer, hence the two dereferences. The kind check just
    // above has to stop the test first if the Value holds something else.
    const RecordValue& snapshot = **record.TryGet<std::shared_ptr<const RecordValue>>();
    EXPECT_EQ(snapshot.type, reg.Of<Vitals>());
    ASSERT_NE(snapshot.Find("title"), nullptr);
    EXPECT_EQ(snapshot.Find("title")->As<std::string>(), "four");
    EXPECT_EQ(snapshot.Find("nope"), nullptr);

    const Vitals back = record.As<Vitals>();
    EXPECT_EQ(back.hp, 4);
    EXPECT_EQ(back.speed, 0.5f);
    EXPECT_EQ(back.title, "four");

    // One value for three members. WriteTo has to notice the mismatch before its first write,
    // since otherwise hp would already be 1 when it throws.
    RecordValue shortOne{reg.Of<Vitals>(), {Value::From(1)}};
    Vitals untouched;
    EXPECT_THROW(shortOne.WriteTo(&untouched), std::invalid_argument);
    EXPECT_EQ(untouched.hp, 10);
    EXPECT_THROW(Value::From(Vector3()).As<Vitals>(), std::invalid_argument);
}

// The same conversion rules as for member writes, checked on Value itself and at the limits of the
// numeric types.
TEST(ReflectValue, ConvertsLeniently) {
    EXPECT_EQ(Value::From(3.99).As<int32_t>(), 3);
    EXPECT_EQ(Value::From(-3.99).As<int32_t>(), -3);
    EXPECT_EQ(Value::From(1e300).As<int32_t>(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Value::From(-1e300).As<int64_t>(), std::numeric_limits<int64_t>::min());
    // NaN has no nearest integer and gives 0.
    EXPECT_EQ(Value::From(std::nan("")).As<int32_t>(), 0);
    // A wide integer clamps into a narrower one as a number does; 64-bit ones keep their bits.
    EXPECT_EQ(Value::From(int64_t{2147483648}).As<int32_t>(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(Value::From(int64_t{-2147483649}).As<int32_t>(), std::numeric_limits<int32_t>::min());
    // Clamped to the lower limit; keeping the low bits would have given 65535.
    EXPECT_EQ(Value::From(int64_t{-1}).As<uint16_t>(), 0);
    EXPECT_EQ(Value::From(std::numeric_limits<uint64_t>::max()).As<uint64_t>(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(Value::From(int64_t{9007199254740993}).As<int64_t>(), 9007199254740993);
    EXPECT_EQ(Value::From(int32_t{7}).As<float>(), 7.0f);
    EXPECT_EQ(Value::From(true).As<int32_t>(), 1);
    EXPECT_FALSE(Value::From(int32_t{0}).As<bool>());
    EXPECT_TRUE(Value::From(0.5).As<bool>());
    EXPECT_EQ(Value::From(Temper::Angry).As<int32_t>(), 3);
    EXPECT_EQ(Value::From(int32_t{-1}).As<Temper>(), Temper::Sleepy);
    EXPECT_EQ(Value().As<std::string>(), "");
    // Null reads as the empty form of a string, a reference or a list. A number has no such form,
    // so the same null throws further down.
    EXPECT_EQ(Value().As<Ref<Object>>(), nullptr);
    EXPECT_TRUE(Value().As<std::vector<int32_t>>().empty());
    EXPECT_EQ(Value::From(std::vector<float>{0.5f, 2}).As<std::vector<double>>(), (std::vector<double>{0.5, 2}));

    EXPECT_THROW(Value::From("12").As<int32_t>(), std::invalid_argument);
    EXPECT_THROW(Value::From(Vector3()).As<double>(), std::invalid_argument);
    EXPECT_THROW(Value().As<int32_t>(), std::invalid_argument);
    EXPECT_THROW(Value::From(int32_t{1}).As<std::string>(), std::invalid_argument);
}

// Integers of up to 32 bits share one kind, while Int64 stays apart, as do Float and Double.
// Printing depends on the last split, as 0.8f must come out as 0.8.
TEST(ReflectValue, KeepsTheDeclaredWidth) {
    EXPECT_EQ(Value::From(int16_t{1}).kind(), Kind::Int32);
    EXPECT_EQ(Value::From(uint32_t{1}).kind(), Kind::Int32);
    EXPECT_EQ(Value::From(int64_t{1}).kind(), Kind::Int64);
    EXPECT_EQ(Value::From(1.0f).kind(), Kind::Float);
    EXPECT_EQ(Value::From(1.0).kind(), Kind::Double);
    EXPECT_EQ(Value::From(std::vector<Vitals>{}).kind(), Kind::List);
}

// Equality looks at the numeric value across kinds, but it is stricter than conversion: true
// converts to 1 and still does not equal 1.
TEST(ReflectValue, ComparesNumbersByValueAndHandlesByObject) {
    EXPECT_EQ(Value::From(int32_t{3}), Value::From(3.0));
    EXPECT_EQ(Value::From(Temper::Angry), Value::From(int64_t{3}));
    // Both round to the same double; integers must still compare exactly.
    EXPECT_NE(Value::From(int64_t{9007199254740993}), Value::From(int64_t{9007199254740992}));
    EXPECT_NE(Value::From(true), Value::From(int32_t{1}));
    EXPECT_NE(Value::From("1"), Value::From(int32_t{1}));
    EXPECT_EQ(Value::List({Value::From(1), Value::From("a")}), Value::List({Value::From(1.0), Value::From("a")}));
    EXPECT_NE(Value::List({Value::From(1)}), Value::List({Value::From(1), Value::From(1)}));

    // Owned by a unique_ptr so that the object can be destroyed while the Value still refers to
    // it.
    auto doomed = std::make_unique<Crate>();
    const Value handle = Value::From(doomed.get());
    EXPECT_FALSE(handle.IsNull());
    EXPECT_EQ(handle, Value::From(Ref<Crate>(doomed.get())));
    doomed.reset();
    // The Value tracks the object without keeping it alive. Once the crate is gone it reads as
    // null and equals an empty Value.
    EXPECT_TRUE(handle.IsNull());
    EXPECT_EQ(handle, Value());
    EXPECT_EQ(handle.As<Ref<Crate>>(), nullptr);
}

TEST_F(ReflectWorld, PrintsValuesAsScriptsDo) {
    // Objects print by name, so both need one before the table is built.
    box.SetName("box");
    stranger.SetName("odd");
    const TypeInfo* mood = reg.Of<Temper>();
    // An enum prints its number when no registered name matches, as with 7, or when there is no
    // type to ask. A registered object adds its full type name in brackets, while the unregistered
    // Stray prints only its own name.
    const std::pair<Value, const char*> cases[] = {
        {Value(), "null"},
        {Value::From(true), "True"},
        {Value::From(false), "False"},
        {Value::From(int32_t{-5}), "-5"},
        {Value::From(int64_t{9007199254740993}), "9007199254740993"},
        {Value::From(0.8f), "0.8"},  // printed as the float it was, not as its double
        {Value::From(0.1), "0.1"},
        {Value::From(24.0), "24"},
        {Value::From(1e20), "1E+20"},
        {Value::From("plain text"), "plain text"},
        {Value::From(Vector2(0.5f, 1)), "(0.5, 1)"},
        {Value::From(Vector3(1, 2.5f, -3)), "(1, 2.5, -3)"},
        {Value::From(Quaternion::Identity()), "(0, 0, 0, 1)"},
        {Value::From(Color(1, 0.5f, 0, 1)), "RGBA(1, 0.5, 0, 1)"},
        {Value::From(Rect(0, 0, 10, 5)), "(x:0, y:0, width:10, height:5)"},
        {Value::From(Temper::Angry), "Angry"},
        {Value::Enum(7, mood), "7"},
        {Value::Enum(3, nullptr), "3"},
        {Value::List({Value::From(1), Value::From(true), Value::From("x")}), "[1, True, x]"},
        {Value::From(Vitals{}), "ReflectTest.Vitals{hp=10, speed=1.5, title=none}"},
        {Value::From(&box), "box (ReflectTest.Crate)"},
        {Value::From(&stranger), "odd"},
        {Value::From(Ref<Crate>()), "null"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(value.ToText(), text);
}

// Registration mistakes, each on a fresh registry.
struct ClashA {};
struct ClashB {};
struct ClashC {};
// Has an enum member; on a fresh registry that enum is unknown, which is what makes the field
// registration fail.
struct Holder {
    Temper mood = Temper::Calm;
    Vitals stats;
};
// Mentions Crate through references only, alone and in a list, so it can be registered before
// Crate is.
struct Early {
    Ref<Crate> one;
    std::vector<Ref<Crate>> many;
};
// Derives from Creature to try out a missing base and a member name the base already uses.
struct Hatchling : Creature {
    int32_t extra = 0;
};

TEST(ReflectRegistry, ShortNamesSharedByTwoTypesOnlyResolveInFull) {
    Registry r;
    r.Class<ClashA>("A.Same");
    r.Class<ClashB>("B.Same");
    // Once two types share a short name it resolves to neither, so the result does not depend on
    // which was registered first.
    EXPECT_EQ(r.Find("Same"), nullptr);
    EXPECT_EQ(r.Find("A.Same"), r.Of<ClashA>());
    EXPECT_EQ(r.Find("B.Same"), r.Of<ClashB>());
    // A global type whose full name is the short name wins, full names being looked up first.
    r.Class<ClashC>("Same");
    EXPECT_EQ(r.Find("Same"), r.Of<ClashC>());
    EXPECT_EQ(r.Of<ClashC>()->ns, "");
}

// Each statement breaks one rule and must throw std::logic_error.
TEST(ReflectRegistry, RefusesConflictingRegistrations) {
    Registry r;
    r.Class<ClashA>("A.Same");
    EXPECT_THROW(r.Class<ClashB>("A.Same"), std::logic_error);                      // name taken by another type
    EXPECT_THROW(r.Class<ClashA>("A.Other"), std::logic_error);                     // type seen under another name
    EXPECT_THROW((r.Class<Hatchling, Creature>("T.Hatchling")), std::logic_error);  // base not registered
    // Temper was not registered in this local registry. Enum fields need their type up front,
    // unlike object references, which may be resolved later.
    EXPECT_THROW(r.Class<Holder>("T.Holder").Field("mood", &Holder::mood), std::logic_error);
    EXPECT_THROW(r.Class<Vitals>("T.Vitals").Field("hp", &Vitals::hp).Field("hp", &Vitals::hp), std::logic_error);
    // A name needs at least one part, and none of its parts may be empty.
    for (const char* bad : {"", ".A", "A.", "A..B"}) {
        EXPECT_THROW(r.Class<ClashC>(bad), std::logic_error) << bad;
    }
    // Refused registrations leave no entry behind, neither by type nor by name.
    EXPECT_EQ(r.Of<ClashB>(), nullptr);
    EXPECT_EQ(r.Of<ClashC>(), nullptr);
    EXPECT_EQ(r.Find("A.Other"), nullptr);
}

TEST(ReflectRegistry, RefusesMisplacedOptionsAndMembersThatShadowTheBase) {
    Registry r;
    // No member has been added yet, so the option has nothing to apply to.
    EXPECT_THROW(r.Class<Vitals>("T.Vitals").ReadOnly(), std::logic_error);
    EXPECT_THROW(r.Class<ClashA>("T.A").Serialized(), std::logic_error);
    r.Class<Creature>("T.Creature").Field("id", &Creature::id);
    // The clash is about the registered name "id"; that the C++ field is called extra makes no
    // difference.
    EXPECT_THROW((r.Class<Hatchling, Creature>("T.Hatchling").Field("id", &Hatchling::extra)), std::logic_error);
}

TEST(ReflectRegistry, ObjectTypesMayRegisterAfterTheMembersThatNameThem) {
    Registry r;
    engine::reflect::RegisterEngineCoreTypes(r);
    r.Class<Early>("T.Early").Field("one", &Early::one).Field("many", &Early::many);
    const TypeInfo& early = *r.Of<Early>();
    // An object member can be registered while its type is still unknown, and reports null until
    // then.
    EXPECT_EQ(early.FindMember("one")->valueType, nullptr);
    r.Class<Crate, Object>("T.Crate");
    // The member registered earlier now reports the type, without registering Early again; the
    // list's element type follows in the same way.
    EXPECT_EQ(early.FindMember("one")->valueType, r.Of<Crate>());
    EXPECT_EQ(early.FindMember("many")->valueType, r.Of<Crate>());
    EXPECT_EQ(early.FindMember("many")->elementKind, Kind::Object);
}

}  // namespace
