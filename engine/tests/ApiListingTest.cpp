/*
 * Checks the text that ListApi makes from a registry of script-visible types. Small sample types
 * are registered in a registry local to each test, so nothing registered elsewhere can show up in
 * the output. The first test compares the full listing, the second how it changes when types are
 * added.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/reflect/ApiListing.h"
#include "engine/reflect/Registry.h"

namespace {

using engine::reflect::ListApi;
using engine::reflect::Registry;

// The gap between the values makes the listing print the real number of each enumerator, not its
// position.
enum class Mood : int32_t { Calm = 0, Angry = 3 };

class Lamp : public engine::Object {
public:
    bool lit = false;
    int32_t Level() const { return 2; }
};

class Bag {
public:
    Bag() = default;
    explicit Bag(int32_t n) : capacity(n) {}
    int32_t capacity = 0;
    int32_t Count() const { return 0; }
    void Put(int32_t) {}
    std::vector<std::string> Names() const { return {}; }
    static int32_t s_made;
    static int32_t Total() { return 1; }
    static void SetTotal(int32_t) {}
};
// StaticField takes the address of this member, so it needs a definition outside the class.
int32_t Bag::s_made = 0;

struct Plain {
    int32_t x = 0;
};

// Registered only to be hidden as a whole, in contrast to Lamp, where a single method is hidden.
struct Internal {};

// The whole text for a small registry: every kind of entry, hidden ones left out, statics before the
// instance side, in registration order.
TEST(ApiListing, ListsEveryScriptVisibleEntryOfEachTypeInRegistrationOrder) {
    Registry registry;
    registry.Enum<Mood>("Test.Mood").Value("Calm", Mood::Calm).Value("Angry", Mood::Angry);
    registry.Class<engine::Object>("engine.Object");
    // Hidden applies to the entry registered just before it, so Secret is missing from the
    // expected text while lit and level remain.
    registry.Class<Lamp, engine::Object>("Test.Lamp")
        .Field("lit", &Lamp::lit)
        .Property("level", &Lamp::Level)
        .Method("Secret", [](Lamp&) {})
        .Hidden();
    // Covers the forms a type can take in a signature: a shared pointer to Bag is listed as
    // Test.Bag, a vector of strings as List<String> and a std::function as Function, whatever its
    // parameters.
    registry.Class<Bag>("Test.Bag")
        .Constructor<>()
        .Constructor<int32_t>()
        .StaticField("made", &Bag::s_made)
        .StaticProperty("total", &Bag::Total, &Bag::SetTotal)
        .StaticMethod("Make", [](int32_t n) { return std::make_shared<Bag>(n); })
        .Field("capacity", &Bag::capacity)
        .Property("count", &Bag::Count)
        .Method("Put", &Bag::Put)
        .Method("Names", &Bag::Names)
        .Method("Each", [](Bag&, std::function<void(int32_t)>) {});
    // No constructor is registered here, yet the listing shows an empty one. Bag above lists just
    // the two it registered.
    registry.Class<Plain>("Plain").Field("x", &Plain::x);

    // A property without a setter is marked read-only, so total, which has one, is not. A method
    // that returns nothing has no arrow.
    EXPECT_EQ(ListApi(registry),
              "enum Test.Mood\n"
              "  Calm = 0\n"
              "  Angry = 3\n"
              "class engine.Object\n"
              "class Test.Lamp : engine.Object\n"
              "  field lit: Bool\n"
              "  property level: Int32, read-only\n"
              "class Test.Bag\n"
              "  constructor ()\n"
              "  constructor (Int32)\n"
              "  static field made: Int32\n"
              "  static property total: Int32\n"
              "  static method Make(Int32) -> Test.Bag\n"
              "  field capacity: Int32\n"
              "  property count: Int32, read-only\n"
              "  method Put(Int32)\n"
              "  method Names() -> List<String>\n"
              "  method Each(Function)\n"
              "class Plain\n"
              "  constructor ()\n"
              "  field x: Int32\n");
}

// Nothing to keep in step: a type is listed because it is registered.
TEST(ApiListing, ATypeRegisteredLaterIsListedAndAHiddenTypeIsNot) {
    Registry registry;
    registry.Class<Plain>("Plain").Field("x", &Plain::x);
    const std::string before = ListApi(registry);
    EXPECT_EQ(before.find("Test.Bag"), std::string::npos);
    registry.Class<Bag>("Test.Bag").Method("Put", &Bag::Put);
    registry.Class<Internal>("Test.Internal").ScriptVisible(false);
    const std::string after = ListApi(registry);
    // Comparing with the earlier text plus a suffix proves three things at once: existing entries
    // did not change, the new type comes last, and the hidden type left no trace.
    EXPECT_EQ(after, before + "class Test.Bag\n  constructor ()\n  method Put(Int32)\n");
}

}  // namespace
