/*
 * Checks how a type registry describes C++ methods, constructors and statics and calls them by
 * name with dynamically typed values. The fixture registers a small family of types in a fresh
 * Registry for each test; the tests then inspect the type records or call through them on a real
 * Counter. Arguments travel as Value, are matched to an overload and converted to the C++
 * parameter types, and the result comes back as a Value. Refused calls throw
 * std::invalid_argument, refused registrations std::logic_error, and a failed construction gives
 * null.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ValueCall.h"

namespace {

using engine::Object;
using engine::Ref;
using engine::reflect::ArgType;
using engine::reflect::ArgumentFit;
using engine::reflect::Construct;
using engine::reflect::Kind;
using engine::reflect::MethodInfo;
using engine::reflect::Overload;
using engine::reflect::ParamInfo;
using engine::reflect::ParamShape;
using engine::reflect::Registry;
using engine::reflect::TypeInfo;
using engine::reflect::Value;

// The values are neither zero-based nor adjacent, so a conversion by position instead of by value
// would show up.
enum class Shape : int32_t { Circle = 1, Square = 4 };

// Registered with two fields and no constructor, so it serves both as a record passed by value and
// as a type built by the default factory.
struct Point {
    double x = 0;
    double y = 0;
};

// Brings together the sorts of member the builder has to handle: overloads, const and changing
// methods, lists, maps, records, an enum and statics. The results are chosen so that a wrong
// overload or a lost digit can be seen in them.
class Counter {
public:
    Counter() = default;
    explicit Counter(int32_t start) : value(start) {}
    Counter(std::string name, int32_t start) : value(start), label(std::move(name)) {}

    int32_t value = 0;
    std::string label;

    // Returns the value after the addition, so the result and the field can be checked against
    // each other.
    int32_t Add(int32_t n) { return value += n; }
    // The Describe overloads differ in the number or type of their arguments, and the text each
    // one gives tells which was chosen.
    std::string Describe(const std::string& prefix) const { return prefix + std::to_string(value); }
    std::string Describe(int32_t times) const {
        std::string out;
        for (int32_t i = 0; i < times; ++i) out += label;
        return out;
    }
    std::string Describe() const { return "counter"; }
    // This is 2 to the power of 53 plus 1, the first positive integer a double cannot hold; a trip
    // through a double would end in 2 instead of 3.
    int64_t Big() const { return 9007199254740993; }
    Point Mid(const Point& a, const Point& b) const { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }
    // The words a, b, a give a=2 and b=1. std::map sorts its keys, which fixes the order of the
    // pairs the test compares.
    std::map<std::string, int32_t> Tally(const std::vector<std::string>& words) const {
        std::map<std::string, int32_t> out;
        for (const std::string& w : words) ++out[w];
        return out;
    }
    // Any value other than Circle leads to Circle, even one outside the enumerators.
    Shape Next(Shape s) const { return s == Shape::Circle ? Shape::Square : Shape::Circle; }

    static int32_t Twice(int32_t x) { return 2 * x; }
    // The separator goes in front of each part except the first, so no parts give an empty string
    // and a single part stands alone.
    static std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
        std::string out;
        for (size_t i = 0; i < parts.size(); ++i) out += (i ? std::string(separator) : "") + parts[i];
        return out;
    }

    // The constructors do not count here; the tests change it through the registry.
    static int32_t s_made;
    // Its const alone makes the registered static read-only, as the registration gives no option
    // for it.
    static inline const int32_t kLimit = 10;
};
int32_t Counter::s_made = 0;

class Beacon : public Object {
public:
    int32_t Strength() const { return 7; }

protected:
    void DestroyNow() override {}
};

class Relay {
public:
    // Names a type that registers after it.
    bool Reaches(const Ref<Beacon>& beacon) const { return static_cast<bool>(beacon); }
};

class ReflectMethods : public ::testing::Test {
protected:
    // Runs before each test on a new fixture, so registration always starts from an empty
    // registry.
    void SetUp() override {
        engine::reflect::RegisterEngineCoreTypes(r);
        // Registering the names lets a text such as "Square" stand for the enumerator in a call.
        r.Enum<Shape>("MethodTest.Shape").Value("Circle", Shape::Circle).Value("Square", Shape::Square);
        r.Class<Point>("MethodTest.Point").Field("x", &Point::x).Field("y", &Point::y);
        // An option applies to the entry just before it: AsText to Big, Hidden to Secret. Overload
        // picks one of the functions named Describe, whose bare address would be ambiguous. The
        // property doubleMade has no storage of its own: it reads s_made * 2, and writing v stores
        // v / 2.
        r.Class<Counter>("MethodTest.Counter")
            .Constructor<>()
            .Constructor<int32_t>()
            .Constructor<std::string, int32_t>()
            .Field("value", &Counter::value)
            .Field("label", &Counter::label)
            .Method("Add", &Counter::Add)
            .Method("Describe", Overload<const std::string&>(&Counter::Describe))
            .Method("Describe", Overload<int32_t>(&Counter::Describe))
            .Method("Describe", Overload<>(&Counter::Describe))
            .Method("Big", &Counter::Big)
            .AsText()
            .Method("Mid", &Counter::Mid)
            .Method("Tally", &Counter::Tally)
            .Method("Next", &Counter::Next)
            .Method("Twice", &Counter::Twice)
            .StaticMethod("Join", &Counter::Join)
            .Method("Scaled", [](const Counter& c, double factor) { return c.value * factor; })
            .Method("Secret", [](Counter& c) { return c.value; })
            .Hidden()
            .StaticField("made", &Counter::s_made)
            .StaticField("limit", &Counter::kLimit)
            .StaticProperty(
                "doubleMade", [] { return Counter::s_made * 2; }, [](int32_t v) { Counter::s_made = v / 2; });
        // Relay has to come before Beacon; with the two swapped, the late filling of parameter
        // types would go untested.
        r.Class<Relay>("MethodTest.Relay").Method("Reaches", &Relay::Reaches);
        r.Class<Beacon, Object>("MethodTest.Beacon").Method("Strength", &Beacon::Strength);
        counterType = r.Find("MethodTest.Counter");
        // A static outlives the fixture, so without this reset a test would see what an earlier
        // one wrote.
        Counter::s_made = 0;
    }

    // The method works on c itself, not on a copy, so effects such as Add's can be read from c
    // afterwards.
    Value Call(Counter& c, std::string_view name, std::vector<Value> args = {}) {
        return engine::reflect::CallMethod(*counterType, &c, name, args, &r);
    }
    // There is no instance to pass; naming an instance method such as Add here throws.
    Value CallStatic(std::string_view name, std::vector<Value> args = {}) {
        return engine::reflect::CallStatic(*counterType, name, args, &r);
    }

    // Each test has its own registry, so types added by one, such as Gauge, do not reach the next.
    Registry r;
    const TypeInfo* counterType = nullptr;
};

TEST_F(ReflectMethods, DescribeTheirParametersResultsAndWhetherTheyAreStatic) {
    // A name can stand for several overloads, so the lookup gives a list and its size is checked
    // before the first entry is used.
    const auto add = counterType->FindMethods("Add");
    ASSERT_EQ(add.size(), 1u);
    EXPECT_FALSE(add[0]->isStatic);
    ASSERT_EQ(add[0]->params.size(), 1u);
    EXPECT_EQ(add[0]->params[0].kind, Kind::Int32);
    EXPECT_EQ(add[0]->params[0].shape, ParamShape::Value);
    EXPECT_TRUE(add[0]->hasResult);
    EXPECT_EQ(add[0]->result.kind, Kind::Int32);

    // A plain function pointer given to Method is static; a lambda taking the class first is not.
    EXPECT_TRUE(counterType->FindMethods("Twice")[0]->isStatic);
    EXPECT_TRUE(counterType->FindMethods("Join")[0]->isStatic);
    EXPECT_FALSE(counterType->FindMethods("Scaled")[0]->isStatic);
    // The Counter that the lambda takes first is the instance and does not count as a parameter,
    // which leaves factor alone.
    EXPECT_EQ(counterType->FindMethods("Scaled")[0]->params.size(), 1u);
    EXPECT_FALSE(counterType->FindMethods("Secret")[0]->scriptVisible);
    EXPECT_TRUE(counterType->FindMethods("Describe")[0]->scriptVisible);

    // A parameter points at the very record that Find returns, so comparing pointers is enough.
    const MethodInfo& mid = *counterType->FindMethods("Mid")[0];
    EXPECT_EQ(mid.params[0].kind, Kind::Record);
    EXPECT_EQ(mid.params[0].type, r.Find("MethodTest.Point"));
    EXPECT_EQ(mid.result.type, r.Find("MethodTest.Point"));
    // For containers the shape tells list from map, while kind describes the elements, or for a
    // map its values: strings go in, Int32 counts come out.
    const MethodInfo& tally = *counterType->FindMethods("Tally")[0];
    EXPECT_EQ(tally.params[0].shape, ParamShape::List);
    EXPECT_EQ(tally.params[0].kind, Kind::String);
    EXPECT_EQ(tally.result.shape, ParamShape::Map);
    EXPECT_EQ(tally.result.kind, Kind::Int32);
    EXPECT_EQ(counterType->FindMethods("Next")[0]->params[0].type, r.Find("MethodTest.Shape"));
    EXPECT_EQ(counterType->FindMethods("Describe").size(), 3u);
}

TEST_F(ReflectMethods, CallsConvertArgumentsAndResults) {
    // Starts at 5; 2.9 is cut to 2, which gives 7. The later calls use that 7, so Scaled by 1.5
    // gives 10.5.
    Counter c(5);
    c.label = "ab";
    EXPECT_EQ(Call(c, "Add", {Value::From(2.9)}), Value::From(7));  // a fraction is cut, as a cast cuts it
    EXPECT_EQ(c.value, 7);
    EXPECT_EQ(Call(c, "Scaled", {Value::From(1.5)}).ToDouble(), 10.5);
    // Enum results come back as numbers: Circle (1) leads to Square (4), and Square leads back to
    // 1.
    EXPECT_EQ(Call(c, "Next", {Value::From(1)}), Value::From(4));
    EXPECT_EQ(Call(c, "Next", {Value::From("Square")}), Value::From(1));  // an enumerator by name

    // 64-bit results marked as text keep every digit.
    EXPECT_EQ(Call(c, "Big"), Value::From("9007199254740993"));

    const TypeInfo& pointType = *r.Find("MethodTest.Point");
    // The midpoint is ((0 + 4) / 2, (2 + 6) / 2), that is (2, 4).
    const Point a{0, 2}, b{4, 6};
    const Value mid = Call(c, "Mid",
                           {Value::Record(engine::reflect::RecordValue::Read(pointType, &a)),
                            Value::Record(engine::reflect::RecordValue::Read(pointType, &b))});
    ASSERT_EQ(mid.kind(), Kind::Record);
    EXPECT_EQ(mid.As<Point>().x, 2);
    EXPECT_EQ(mid.As<Point>().y, 4);

    // A map result comes back as a list of two-element lists, key then value, in key order.
    const Value tally = Call(c, "Tally", {Value::List({Value::From("a"), Value::From("b"), Value::From("a")})});
    EXPECT_EQ(tally, Value::List({Value::List({Value::From("a"), Value::From(2)}),
                                  Value::List({Value::From("b"), Value::From(1)})}));
    EXPECT_EQ(CallStatic("Join", {Value::List({Value::From("x"), Value::From("y")}), Value::From("-")}),
              Value::From("x-y"));
    EXPECT_EQ(CallStatic("Twice", {Value::From(21)}), Value::From(42));
}

TEST_F(ReflectMethods, OverloadsAreChosenByCountThenByArgumentType) {
    Counter c(3);
    // With value 3 and label "z" the number overload repeats the label while the text overload
    // shows the value, so the two cannot be confused.
    c.label = "z";
    struct Case {
        std::vector<Value> args;
        std::string expected;
    };
    // In the last case the text is just the value 3 with nothing in front of it, which shows that
    // nil reached the text overload and not the number one.
    const std::vector<Case> cases = {
        {{}, "counter"},
        {{Value::From("n=")}, "n=3"},
        {{Value::From(2)}, "zz"},
        {{Value()}, "3"},  // nil only fits text
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Call(c, "Describe", test.args), Value::From(test.expected)) << test.expected;
    }
    // A boolean fits neither text nor number, and no overload takes two arguments, so neither call
    // finds a candidate.
    EXPECT_THROW(Call(c, "Describe", {Value::From(true)}), std::invalid_argument);
    EXPECT_THROW(Call(c, "Describe", {Value::From(1), Value::From(2)}), std::invalid_argument);
    // Instance methods are not reached as statics, nor the other way round.
    EXPECT_THROW(CallStatic("Add", {Value::From(1)}), std::invalid_argument);
    EXPECT_THROW(Call(c, "Twice", {Value::From(1)}), std::invalid_argument);
}

TEST_F(ReflectMethods, ArgumentsThatDoNotConvertThrowNamingTheArgument) {
    Counter c;
    // EXPECT_THROW would not give access to the message. It must call the caller's first argument
    // #1, although that is the second parameter of the Scaled lambda.
    try {
        Call(c, "Scaled", {Value::From("x")});
        FAIL() << "expected a throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("#1"), std::string::npos) << e.what();
    }
    // A number is not taken as a list of one element.
    EXPECT_THROW(CallStatic("Join", {Value::From(3), Value::From("-")}), std::invalid_argument);
    EXPECT_EQ(c.value, 0);
}

TEST_F(ReflectMethods, ArgumentFitRanksExactOverConvertedAndRefusesTheRest) {
    const TypeInfo* beacon = r.Find("MethodTest.Beacon");
    const TypeInfo* object = r.Find("engine.Object");
    // Makes a parameter description with no method behind it, so the ranking can be tested without
    // a call.
    auto param = [](Kind kind, ParamShape shape = ParamShape::Value, const TypeInfo* type = nullptr,
                    bool text = false) {
        ParamInfo p;
        p.kind = kind;
        p.shape = shape;
        p.type = type;
        p.asText = text;
        return p;
    };
    // fit is 2 for the best match, 1 for a match of lower rank and 0 for a refusal. argType is
    // only filled in for object arguments.
    struct Case {
        ParamInfo param;
        ArgType arg;
        const TypeInfo* argType;
        int fit;
    };
    // A string ranks 2 for an Int64 marked as text but 1 for a plain one. Nil is accepted at rank
    // 1 for text and objects and refused for a bool. Objects fit upwards only: a Beacon goes where
    // an Object is wanted, but not the reverse.
    const std::vector<Case> cases = {
        {param(Kind::Int32), ArgType::Number, nullptr, 2},
        {param(Kind::Int32), ArgType::String, nullptr, 0},
        {param(Kind::Int64, ParamShape::Value, nullptr, true), ArgType::String, nullptr, 2},
        {param(Kind::Int64), ArgType::String, nullptr, 1},
        {param(Kind::Bool), ArgType::Nil, nullptr, 0},
        {param(Kind::String), ArgType::Nil, nullptr, 1},
        {param(Kind::String), ArgType::Number, nullptr, 1},
        {param(Kind::Vector3), ArgType::Table, nullptr, 2},
        {param(Kind::Object, ParamShape::Value, object), ArgType::Object, beacon, 2},
        {param(Kind::Object, ParamShape::Value, beacon), ArgType::Object, object, 0},
        {param(Kind::Object, ParamShape::Value, beacon), ArgType::Nil, nullptr, 1},
        {param(Kind::Record, ParamShape::Value, r.Find("MethodTest.Point")), ArgType::Table, nullptr, 1},
        {param(Kind::None, ParamShape::Bytes), ArgType::String, nullptr, 2},
        {param(Kind::None, ParamShape::Function), ArgType::Function, nullptr, 2},
        {param(Kind::None, ParamShape::Function), ArgType::Table, nullptr, 0},
        {param(Kind::None, ParamShape::Json), ArgType::Number, nullptr, 1},
        {param(Kind::None, ParamShape::Any), ArgType::Other, nullptr, 1},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // The failure message gives the row's index, counted from 0.
        EXPECT_EQ(ArgumentFit(cases[i].param, cases[i].arg, cases[i].argType), cases[i].fit) << "case " << i;
    }
}

TEST_F(ReflectMethods, StaticMembersReadAndWriteAndKeepOutOfTheInstanceMembers) {
    const auto* made = counterType->FindStatic("made");
    const auto* limit = counterType->FindStatic("limit");
    const auto* doubled = counterType->FindStatic("doubleMade");
    // Has to stop the test if a lookup fails, because the lines below dereference all three
    // pointers.
    ASSERT_TRUE(made && limit && doubled);
    EXPECT_TRUE(made->isStatic);
    EXPECT_TRUE(limit->readOnly);
    EXPECT_TRUE(doubled->isProperty);
    EXPECT_EQ(counterType->FindMember("made"), nullptr);
    EXPECT_EQ(counterType->MemberCount(), 2u);  // value and label: records and clones never see statics

    // get and set take a null instance, as a static has none to work on.
    made->set(nullptr, Value::From(4));
    EXPECT_EQ(Counter::s_made, 4);
    // The getter works from the current s_made, so 4 reads as 8; writing 10 stores 10 / 2, and
    // s_made becomes 5.
    EXPECT_EQ(doubled->get(nullptr), Value::From(8));
    doubled->set(nullptr, Value::From(10));
    EXPECT_EQ(Counter::s_made, 5);
    EXPECT_EQ(limit->get(nullptr), Value::From(10));
    // A read-only static has no setter at all, so a caller has to check set before using it.
    EXPECT_FALSE(limit->set);
    EXPECT_FALSE(limit->write);
}

TEST_F(ReflectMethods, ConstructorsAreChosenByTheirArguments) {
    // The static cast checks nothing and is only right because counterType describes Counter. A
    // failed construction passes through it as null.
    auto made = [&](std::vector<Value> args) {
        return std::static_pointer_cast<Counter>(Construct(*counterType, args, &r));
    };
    EXPECT_EQ(made({})->value, 0);
    EXPECT_EQ(made({Value::From(9)})->value, 9);
    const auto named = made({Value::From("n"), Value::From(2)});
    EXPECT_EQ(named->label, "n");
    EXPECT_EQ(named->value, 2);
    // Unlike CallMethod, which throws when no overload fits, Construct answers with null.
    EXPECT_EQ(made({Value::From(true)}), nullptr);

    // Without explicit constructors, the default factory serves a call without arguments.
    EXPECT_NE(Construct(*r.Find("MethodTest.Point"), {}, &r), nullptr);
    // The default factory does not drop surplus arguments: one value is already too many and gives
    // null.
    EXPECT_EQ(Construct(*r.Find("MethodTest.Point"), std::vector<Value>{Value::From(1)}, &r), nullptr);
}

TEST_F(ReflectMethods, ObjectTypesNamedBeforeTheyRegisterAreFilledInLater) {
    // Beacon was not yet registered when this method was described, so its type pointer could not
    // be known at that time.
    const MethodInfo& reaches = *r.Find("MethodTest.Relay")->FindMethods("Reaches")[0];
    EXPECT_EQ(reaches.params[0].kind, Kind::Object);
    EXPECT_EQ(reaches.params[0].type, r.Find("MethodTest.Beacon"));
}

TEST_F(ReflectMethods, RegistrationRefusesDuplicatesAndClashes) {
    struct Gauge {
        int32_t level = 0;
        int32_t Read() const { return level; }
        static int32_t Scale() { return 1; }
    };
    // The builder stays in use after each refusal below, so a throw must leave it fit for further
    // calls.
    auto builder = r.Class<Gauge>("MethodTest.Gauge").Field("level", &Gauge::level).Method("Read", &Gauge::Read);
    // A second method of the same name is only a duplicate if its parameters match too; the
    // fixture registers Describe three times with different ones.
    EXPECT_THROW(builder.Method("Read", &Gauge::Read), std::logic_error);
    // Fields, methods and statics share one set of names: level belongs to the field, so neither a
    // method nor a static can take it.
    EXPECT_THROW(builder.Method("level", &Gauge::Read), std::logic_error);
    EXPECT_THROW(builder.StaticField("level", &Counter::s_made), std::logic_error);
    // The first Constructor<>() is accepted; the second has the same empty parameter list and
    // clashes with it.
    EXPECT_THROW(builder.Constructor<>().Constructor<>(), std::logic_error);
    // Options that only fit members refuse to follow a method.
    EXPECT_THROW(builder.Method("Scale", &Gauge::Scale).ReadOnly(), std::logic_error);
}

}  // namespace
