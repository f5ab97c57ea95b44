/*
 * Pins the behaviour of an entity as a container: its two name maps, the lookup order across maps
 * and properties, typed reads with fallbacks, and its URL, copy and merge forms. Entries go in
 * through put for texts and putObj for other values, and come out through get, toJson or the
 * query. Most checks compare whole texts, so they fix the order of entries as well as their
 * values.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK_Core/TQJsonUtil.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"
#include "publisher_sdk/TQSDK_Core/TQResult.h"
#include "publisher_sdk/tests/SdkWorld.h"

namespace {

using engine::reflect::Value;
using TQSDK::TQEntity;
using TQSDK::TQParam;
using TQSDK::TQResult;
using TQSDK::Platform::ProductInfo;

using Entities = SdkTypes;

TEST_F(Entities, MapsMatchNamesIgnoringCaseAndKeepTheFirstSpellingInOrder) {
    TQParam p;
    // "A" overwrites the entry made as "a", which keeps its first spelling and its place before
    // "B".
    p.put("a", "1").put("B", "2").put("A", "3");
    EXPECT_EQ(p.get("a"), "3");
    EXPECT_EQ(p.toJson(), R"({"a":"3","B":"2"})");
    // Putting null removes the entry, so even the form that writes null properties shows no trace
    // of it.
    p.put("a", std::nullopt);
    EXPECT_EQ(p.get("A"), std::nullopt);
    EXPECT_EQ(p.toJson(), R"({"B":"2"})");
    EXPECT_EQ(TQSDK::TQJsonUtil::TQEntityToJsonString(&p), R"({"B":"2"})");

    // Both maps may hold one name; the string map answers get, the object map wins the JSON form.
    p.put("k", "s").putObj("k", std::vector<int32_t>{1, 2});
    EXPECT_EQ(p.get("k"), "s");
    EXPECT_EQ(p.toJson(), R"({"B":"2","k":[1,2]})");
}

// Repeats the rules on case and removal with enough entries that lookup by name and insertion
// order must both hold at size.
TEST_F(Entities, AWideMapStaysInOrderAndFindsEveryName) {
    TQParam p;
    for (int i = 0; i < 200; ++i) p.put("Key" + std::to_string(i), std::to_string(i));
    p.put("key7", "seven");
    p.put("KEY150", std::nullopt);
    EXPECT_EQ(p.get("kEy7"), "seven");
    EXPECT_EQ(p.get("key150"), std::nullopt);
    EXPECT_EQ(p.get("key199"), "199");
    // 200 names were added, "key7" only replaced one and "KEY150" removed one, which leaves 199.
    EXPECT_EQ(p.getDictionary().size(), 199u);
    EXPECT_EQ(p.getDictionary().begin()->key, "Key0");
}

TEST_F(Entities, GetLooksAtTheStringMapThenPropertiesThenTheObjectMap) {
    TQResult r;
    r.code = 1;
    r.msg = "m";
    EXPECT_EQ(r.get("code"), "1");
    EXPECT_EQ(r.get("MSG"), "m");  // by case only when not null
    // The text now hides the property of the same name, both for get and in the JSON, where it
    // takes the property's place.
    r.put("code", "x");
    EXPECT_EQ(r.get("code"), "x");
    EXPECT_EQ(r.toJson(), R"({"code":"x","msg":"m"})");

    // An exact property whose value is null ends the search, so the object map is not reached.
    TQResult empty;
    empty.putObj("msg", std::vector<std::string>{"a"});
    EXPECT_EQ(empty.get("msg"), std::nullopt);
    // No property is called "list", so the search goes on to the object map and returns the value
    // as JSON text.
    empty.putObj("list", std::vector<std::string>{"a", "b"});
    EXPECT_EQ(empty.get("list"), R"(["a","b"])");
    auto data = std::make_shared<TQParam>();
    data->put("a", "b");
    empty.data = data;
    EXPECT_EQ(empty.get("data"), R"({"a":"b"})");
    empty.putObj("n", Value::From(0.5)).putObj("t", Value::From(true));
    EXPECT_EQ(empty.get("n"), "0.5");
    // A boolean read through get is spelt "True", unlike the lower-case form used in JSON.
    EXPECT_EQ(empty.get("t"), "True");
}

TEST_F(Entities, TypedGetsParseOrFallBack) {
    TQParam p;
    struct Case {
        std::optional<std::string> flag;
        bool expected;
    };
    // The fallback is true, so the rows tell an absent entry from a present one: an empty text or
    // "yes" reads as false and does not fall back.
    for (const Case& c :
         {Case{std::nullopt, true}, Case{"", false}, Case{"TRUE", true}, Case{"1", true}, Case{"yes", false}}) {
        TQParam q;
        if (c.flag) q.put("flag", *c.flag);
        EXPECT_EQ(q.get<bool>("flag", true), c.expected) << c.flag.value_or("(absent)");
    }
    // Spaces around a number are accepted. 3000000000 is above the int32 limit of 2147483647, so
    // that read falls back to 7 while the int64 read succeeds.
    p.put("n", "x").put("m", " 42 ").put("d", "2.5").put("big", "3000000000");
    EXPECT_EQ(p.get<int32_t>("n", 7), 7);
    EXPECT_EQ(p.get<int32_t>("m", 7), 42);
    EXPECT_EQ(p.get<int32_t>("big", 7), 7);
    EXPECT_EQ(p.get<int64_t>("big", 7), 3000000000);
    EXPECT_EQ(p.get<double>("d", 0), 2.5);
    EXPECT_EQ(p.get<std::string>("none", "dflt"), "dflt");
    p.put("e", R"({"price":"6"})");
    // A text holding an object can be read directly as a record.
    EXPECT_EQ(p.get<std::shared_ptr<ProductInfo>>("e", nullptr)->price, "6");
}

TEST_F(Entities, ParamTextsThatAreNoObjectAreKeptAsTheResult) {
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> result;
        bool empty;
    };
    // A lone "{" is kept like any plain text, but "{bad" leaves neither a result nor an entry,
    // just like empty and null texts.
    for (const Case& c : {Case{"ok", "ok", false}, Case{"{", "{", false}, Case{"", std::nullopt, true},
                          Case{"{bad", std::nullopt, true}, Case{std::nullopt, std::nullopt, true}}) {
        TQParam p(c.text);
        EXPECT_EQ(p.getReslut(), c.result) << c.text.value_or("(null)");
        EXPECT_EQ(p.toJson() == "{}", c.empty) << c.text.value_or("(null)");
    }
    EXPECT_EQ(TQParam("7").getReslut<int32_t>(0), 7);
}

TEST_F(Entities, UrlFormsEscapeAndJoin) {
    TQParam b;
    b.put("b", "1");
    // The path already has a query, so the pair is joined with "&"; without one, "?" starts it. A
    // null path is written as the word null.
    EXPECT_EQ(b.FillUrl("p?x=1"), "p?x=1&b=1");
    EXPECT_EQ(b.FillUrl("p"), "p?b=1");
    EXPECT_EQ(b.FillUrl(std::nullopt), "null?b=1");
    TQParam spaced;
    spaced.put("b", "x y");
    EXPECT_EQ(spaced.ToUrlQuery(), "b=x+y");
    EXPECT_EQ(TQParam().ToUrlQuery(), "");

    ProductInfo product;
    product.price = "6";
    product.productName = "金币&";
    product.put("extra", "1").putObj("list", std::vector<int32_t>{1});
    // Set properties come first, then the string map, then the object map, whose list is written
    // as JSON and escaped. Escaping works on UTF-8 bytes, so the two Chinese characters give six
    // escapes and "&" gives %26.
    EXPECT_EQ(product.ToUrlQuery(), "price=6&productName=%E9%87%91%E5%B8%81%26&extra=1&list=%5B1%5D");
}

TEST_F(Entities, CopiesAndMergesGoThroughTheJsonForm) {
    TQParam a;
    a.put("x", "1").put("y", "2");
    TQParam b;
    b.put("y", "3").put("z", "4");
    // Names in b win, names only in a stay, and new ones are added at the end.
    a.from(&b);
    EXPECT_EQ(a.toJson(), R"({"x":"1","y":"3","z":"4"})");
    EXPECT_EQ(TQEntity(&a).toJson(), a.toJson());
    // The cast gives the null a definite pointer type, which selects the constructor under test;
    // the result is an empty entity.
    EXPECT_EQ(TQEntity(static_cast<const TQEntity*>(nullptr)).toJson(), "{}");
    EXPECT_EQ(TQSDK::ToJsonText(nullptr), std::nullopt);
    EXPECT_EQ(TQSDK::FromJsonText<ProductInfo>(R"({"uid":"9"})")->uid, "9");
}

}  // namespace
