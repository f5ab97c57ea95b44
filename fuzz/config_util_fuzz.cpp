// A configuration object from a bundle: the bundle "config/<name>.ab" holds the document text as its
// text asset, read as a registered record and as a list of them. Any text gives the object or, with
// the reason logged, none and nothing cached. An object read is written back as JSON and read again
// to an equal object.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "fuzz/FuzzCheck.h"
#include "resources/Loader/ConfigUtil.h"

namespace {

using Json = nlohmann::ordered_json;

// The small record nested in Cfg, once as a plain member and once as the element of a vector, so
// that reading goes through a registered class inside another.
struct Item {
    int32_t id = 0;
    std::string name;
};

// Covers scalars, text, a list of strings, a nested record and a list of records. A new member
// also has to go into World's registration, Same and ToJson: one left out of Same is not compared,
// and one left out of ToJson is missing from the text read back, so its value cannot survive the
// round trip.
struct Cfg {
    int32_t level = 1;
    int64_t exp = 0;
    float scale = 1;
    double rate = 0.5;
    bool open = false;
    std::string title = "t";
    std::vector<std::string> tags;
    Item main;
    std::vector<Item> items;
};

bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const Item& a, const Item& b) { return a.id == b.id && a.name == b.name; }
bool Same(const std::vector<Item>& a, const std::vector<Item>& b) {
    // The size test comes first because the loop indexes b by the length of a.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!Same(a[i], b[i])) return false;
    }
    return true;
}
bool Same(const Cfg& a, const Cfg& b) {
    return a.level == b.level && a.exp == b.exp && Same(a.scale, b.scale) && Same(a.rate, b.rate) && a.open == b.open &&
           a.title == b.title && a.tags == b.tags && Same(a.main, b.main) && Same(a.items, b.items);
}

Json ToJson(const Item& item) { return {{"id", item.id}, {"name", item.name}}; }
Json ToJson(const Cfg& c) {
    // Made an array explicitly, since a default Json is null and an object with no items would be
    // written with null in place of [].
    Json items = Json::array();
    for (const Item& item : c.items) items.push_back(ToJson(item));
    return {{"level", c.level}, {"exp", c.exp},   {"scale", c.scale},       {"rate", c.rate}, {"open", c.open},
            {"title", c.title}, {"tags", c.tags}, {"main", ToJson(c.main)}, {"items", items}};
}
Json ToJson(const std::vector<Cfg>& list) {
    // As with items above, an empty list has to come out as [] and not as null.
    Json array = Json::array();
    for (const Cfg& c : list) array.push_back(ToJson(c));
    return array;
}

// The live engine, the folders and the types, made once.
void World() {
    // The initializer of a static local runs on the first call alone, so later inputs find the
    // types already registered. The harness is static too, so it outlives this lambda, and it is
    // built before the configuration is set. Item is registered ahead of Cfg, whose main and items
    // are made of it.
    static const bool made = [] {
        static engine::testing::Harness harness;
        Qy::SystemConfig::Init(R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})");
        auto& registry = engine::reflect::Registry::Global();
        registry.Class<Item>("Qy.Fuzz.ConfigItem").Field("id", &Item::id).Field("name", &Item::name);
        registry.Class<Cfg>("Qy.Fuzz.Config")
            .Field("level", &Cfg::level)
            .Field("exp", &Cfg::exp)
            .Field("scale", &Cfg::scale)
            .Field("rate", &Cfg::rate)
            .Field("open", &Cfg::open)
            .Field("title", &Cfg::title)
            .Field("tags", &Cfg::tags)
            .Field("main", &Cfg::main)
            .Field("items", &Cfg::items);
        return true;
    }();
    (void)made;
}

// Brings a JSON integer into low..high without wrapping. The parser stores non-negative integers
// as unsigned, and 18446744073709551615 taken as int64_t would become -1, so that form is compared
// as unsigned first: with high 2147483647, 3000000000 gives 2147483647. The unsigned branch does
// not look at low, so low must not be above zero, and high must not be negative.
int64_t Clamp(const Json& integer, int64_t low, int64_t high) {
    if (integer.is_number_unsigned()) {
        const uint64_t u = integer.get<uint64_t>();
        return u > static_cast<uint64_t>(high) ? high : static_cast<int64_t>(u);
    }
    return std::clamp(integer.get<int64_t>(), low, high);
}

// Puts the text into a bundle on disk under the given name and reads it back through ConfigUtil,
// returning null when the text is refused. A later call with the same name replaces that bundle.
template <class T>
std::shared_ptr<T> Read(const std::string& name, std::string_view text) {
    engine::testing::BundleFixture("config/" + name + ".ab")
        .AddText(name, text)
        .WriteTo(Qy::SystemConfig::ResPathPackOut);
    // The inputs reuse the same names, so an object cached from an earlier read could answer for
    // the new text, and would make IsCached true after a read that failed.
    ConfigUtil::ClearCache();
    std::shared_ptr<T> object = ConfigUtil::GetConfig<T>(name);
    FUZZ_CHECK((object != nullptr) == ConfigUtil::IsCached(name), "cached exactly when read");
    return object;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    World();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // With exceptions off, bad text gives a discarded value, which is neither object, array nor
    // null. This separate parse is what the results below are judged against.
    const Json document = Json::parse(text, nullptr, false);

    const std::shared_ptr<Cfg> one = Read<Cfg>("record", text);
    if (one) {
        FUZZ_CHECK(document.is_object(), "a record is read from an object");
        // An integer member holds the document's integer, clamped to its range.
        const auto level = document.find("level");
        // is_number_integer holds for the signed and the unsigned form alike. A member such as 1.5
        // or "3" is not compared here.
        if (level != document.end() && level->is_number_integer()) {
            const int64_t expected = Clamp(*level, INT32_MIN, INT32_MAX);
            FUZZ_CHECK(one->level == expected, "an int32 member clamps the document's integer");
        }
        const auto exp = document.find("exp");
        if (exp != document.end() && exp->is_number_integer()) {
            FUZZ_CHECK(one->exp == Clamp(*exp, INT64_MIN, INT64_MAX), "an int64 member clamps the document's integer");
        }
        // JSON has no number for a float past its range (read as infinity, as a cast gives it).
        if (!std::isfinite(one->scale)) return 0;
        // This read clears the cache, but the shared pointer in `one` keeps the first object alive
        // for the comparison.
        const auto again = Read<Cfg>("record", ToJson(*one).dump());
        FUZZ_CHECK(again && Same(*again, *one), "a record written back reads the same");
    }
    const std::shared_ptr<std::vector<Cfg>> list = Read<std::vector<Cfg>>("list", text);
    if (list) {
        FUZZ_CHECK(document.is_array() || document.is_null(), "a list is read from an array");
        for (const Cfg& c : *list) {
            if (!std::isfinite(c.scale)) return 0;
        }
        const auto again = Read<std::vector<Cfg>>("list", ToJson(*list).dump());
        // The lengths are settled here, before the loop below uses one index for both lists.
        FUZZ_CHECK(again && again->size() == list->size(), "a list written back reads as long");
        for (size_t i = 0; i < list->size(); ++i) FUZZ_CHECK(Same((*again)[i], (*list)[i]), "and the same");
    }
    if (document.is_discarded()) FUZZ_CHECK(!one && !list, "text that is not JSON gives nothing");
    return 0;
}
