/*
 * Pins how records map to and from JSON: which property takes a member, what lands in the string
 * and object maps instead, and how key marks and parse types change the result. The fixture first
 * puts the SDK's types and a local test record in the global registry, since the mapping reads
 * members from there. Most tests then parse a text, look at the properties or maps, and compare
 * the rewritten text exactly, so member order and number forms are part of the contract. Captured
 * console output shows which members were refused.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Math.h"
#include "engine/reflect/Registry.h"
#include "publisher_sdk/TQSDK/SDK/PlatformRecords.h"
#include "publisher_sdk/TQSDK/SDK/PluginRecords.h"
#include "publisher_sdk/TQSDK_Core/JsonKeyAttribute.h"
#include "publisher_sdk/TQSDK_Core/TQJsonUtil.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"
#include "publisher_sdk/TQSDK_Core/TQResult.h"
#include "publisher_sdk/tests/SdkWorld.h"

namespace {

using engine::ConsoleCapture;
using engine::LogType;
using engine::reflect::Kind;
using engine::reflect::Registry;
using engine::reflect::Value;
using TQSDK::TQJsonUtil;
using TQSDK::TQParam;
using TQSDK::TQResult;
using TQSDK::Platform::OauthInfo;
using TQSDK::Platform::TQUser;

// A record with every kind of member the mapping treats specially.
class Marked : public TQParam {
public:
    std::optional<std::string> renamed;  // "a|b" both ways
    std::optional<std::string> hidden;   // ignored
    std::optional<std::string> outOnly;  // written as "w"
    engine::Vector3 where;               // no JSON form
    std::optional<std::string> tail;

    // Registered through a getter alone, so it can be written to JSON while a parsed value for it
    // is refused.
    std::string Fixed() const { return "f"; }
};

// Registration runs once per suite, before the first test, and lives in the global registry rather
// than in the fixture object.
class JsonMapping : public SdkTypes {
protected:
    // Hides the base's static function of the same name, which would then not run by itself;
    // without the explicit call the SDK's own types would be absent here.
    static void SetUpTestSuite() {
        SdkTypes::SetUpTestSuite();
        // Registration order is the order of writing. "tail" comes last on purpose, behind the
        // members that fail to parse, so that it shows whether parsing went on.
        Registry::Global()
            .Class<Marked, TQParam>("Tests.Marked")
            .ScriptVisible(false)
            .Field("renamed", &Marked::renamed)
            .Mark<TQSDK::JsonKeyAttribute>("a|b")
            .Field("hidden", &Marked::hidden)
            .Mark<TQSDK::JsonKeyIgnoreAttribute>()
            .Field("outOnly", &Marked::outOnly)
            .Mark<TQSDK::JsonKeyOutAttribute>("w")
            .Field("where", &Marked::where)
            .Property("fixed", &Marked::Fixed)
            .Field("tail", &Marked::tail);
    }
};

TEST_F(JsonMapping, AResultFillsItsPropertiesAndWritesThemBackInOrder) {
    TQResult r(R"({"code": 1, "msg": "ok", "data": {"a": "b"}})");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.msg, "ok");
    // An assertion that ends the test, because the next lines dereference the pointer.
    ASSERT_TRUE(r.data);
    EXPECT_EQ(typeid(*r.data), typeid(TQParam));
    EXPECT_EQ(r.data->get("a"), "b");
    // Members taken by a property are not kept a second time in the maps.
    EXPECT_TRUE(r.getDictionary().empty());
    EXPECT_TRUE(r.getDictionaryObj().empty());
    EXPECT_EQ(r.toJson(), R"({"code":1,"msg":"ok","data":{"a":"b"}})");

    // "Code" finds the property despite its case, and the text "2" becomes the number 2. Writing
    // goes back to the registered spelling and to a plain number.
    TQResult two(R"({"Code":"2"})");
    EXPECT_EQ(two.code, 2);
    EXPECT_EQ(two.toJson(), R"({"code":2})");
    // toJson leaves out null properties, while this form writes them as null.
    EXPECT_EQ(TQJsonUtil::TQEntityToJsonString(&two), R"({"code":2,"msg":null,"data":null})");
    EXPECT_EQ(TQResult().code, 0);
}

// Each row gives one member "x", the kind it is stored as, the kind of its first element if it is
// a list, and the text written back. Null, an empty list and a list of lists leave nothing behind.
TEST_F(JsonMapping, MembersNoPropertyTakesLandInTheMapsByTheirKind) {
    struct Case {
        const char* json;
        Kind stored;  // None: nothing stored
        Kind element;
        const char* written;
    };
    const Case cases[] = {
        {R"({"x":null})", Kind::None, Kind::None, "{}"},
        {R"({"x":[]})", Kind::None, Kind::None, "{}"},
        {R"({"x":[[1]]})", Kind::None, Kind::None, "{}"},
        {R"({"x":[1,2]})", Kind::List, Kind::Int32, R"({"x":[1,2]})"},
        {R"({"x":[1.5,2]})", Kind::List, Kind::Double, R"({"x":[1.5,2]})"},
        {R"({"x":["a"]})", Kind::List, Kind::String, R"({"x":["a"]})"},
        {R"({"x":[true,0]})", Kind::List, Kind::Bool, R"({"x":[true,false]})"},
        {R"({"x":[{"a":1}]})", Kind::List, Kind::Shared, R"({"x":[{"a":"1"}]})"},
        {R"({"x":{"a":2.50}})", Kind::Shared, Kind::None, R"({"x":{"a":"2.5"}})"},
    };
    // The first element sets the kind for the whole list: [1.5,2] is a list of doubles, and in
    // [true,0] the 0 turns into false. An object becomes a nested record whose scalars are texts,
    // so 2.50 comes back as "2.5".
    for (const Case& c : cases) {
        TQParam p(c.json);
        const Value x = p.getObj("x");
        EXPECT_EQ(x.kind(), c.stored) << c.json;
        if (c.element != Kind::None) {
            ASSERT_FALSE(x.TryGet<std::vector<Value>>()->empty()) << c.json;
            EXPECT_EQ(x.TryGet<std::vector<Value>>()->front().kind(), c.element) << c.json;
        }
        EXPECT_FALSE(p.getDictionary().Contains("x")) << c.json;
        EXPECT_EQ(p.toJson(), c.written) << c.json;
    }
    // Scalars no property takes are held as texts, so numbers and booleans return in quotes: 3 as
    // "3", false as "false".
    TQParam scalars(R"({"s":"t","n":3,"f":0.25,"b":false})");
    EXPECT_EQ(scalars.toJson(), R"({"s":"t","n":"3","f":"0.25","b":"false"})");
}

TEST_F(JsonMapping, AParseKeyTypeFillsAPropertyAsTheDerivedRecord) {
    const char* text = R"({"data":{"code":1,"content":{"uid":"7"}}})";
    TQResult r;
    // The type must be set before the text is read, hence the default constructor followed by
    // fromJson instead of the constructor that parses.
    r.setParseKeyType("data", Registry::Global().Of<OauthInfo>());
    r.fromJson(text);
    auto oauth = std::dynamic_pointer_cast<OauthInfo>(r.data);
    ASSERT_TRUE(oauth);
    EXPECT_TRUE(oauth->isOauthSucc());
    // The text had no code for the outer result, but that property is a plain number and cannot be
    // null, so its default 0 is written.
    EXPECT_EQ(r.toJson(), R"({"code":0,"data":{"code":1,"content":{"uid":"7"}}})");

    TQResult blank;
    blank.setParseKeyType("data", Registry::Global().Of<OauthInfo>());
    blank.fromJson(R"({"data":{"code":1,"content":{"uid":""}}})");
    EXPECT_FALSE(std::dynamic_pointer_cast<OauthInfo>(blank.data)->isOauthSucc());

    // A type the property cannot hold is not used.
    TQResult other;
    other.setParseKeyType("data", Registry::Global().Of<Marked>());
    // A second type for the same name replaces the first: the parse yields a TQUser, not a Marked.
    other.setParseKeyType("data", Registry::Global().Of<TQUser>());
    other.fromJson(text);
    EXPECT_TRUE(std::dynamic_pointer_cast<TQUser>(other.data));
    TQResult unrelated;
    // This type is not a TQParam, so the property falls back to its declared type and the data is
    // still read.
    unrelated.setParseKeyType("data", Registry::Global().Of<TQSDK::JsonKeyAttribute>());
    unrelated.fromJson(text);
    EXPECT_EQ(typeid(*unrelated.data), typeid(TQParam));
}

TEST_F(JsonMapping, NullTextsAndListsKeepTheirForms) {
    TQUser user;
    user.name = "n";
    EXPECT_EQ(user.toJson(), R"({"name":"n"})");
    EXPECT_EQ(TQJsonUtil::TQEntityToJsonString(&user), R"({"uid":null,"name":"n"})");
    // A null in the text does not clear a property: name keeps "n" from before the parse.
    user.fromJson(R"({"uid":null,"name":null})");
    EXPECT_EQ(user.uid, std::nullopt);
    EXPECT_EQ(user.name, "n");

    EXPECT_EQ(TQJsonUtil::listToString(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    EXPECT_EQ(TQJsonUtil::listToString(Value()), "[]");
    // Inside a list an empty value keeps its place as null, and a double without a fraction is
    // written as 2.
    EXPECT_EQ(TQJsonUtil::listToString(Value::List({Value(), Value::From(2.0), Value::From("q\"")})),
              R"([null,2,"q\""])");
    EXPECT_TRUE(TQJsonUtil::parseList<std::string>("x").empty());
    // Element by element: 1 stays, the text "2" is parsed, 2.9 is cut to 2, and true gives 0
    // rather than 1.
    EXPECT_EQ(TQJsonUtil::parseList<int32_t>("[1,\"2\",2.9,true]"), (std::vector<int32_t>{1, 2, 2, 0}));
    // Asked for texts, a number becomes its digits and an object its compact JSON.
    EXPECT_EQ(TQJsonUtil::parseList<std::string>(R"(["a",1,{"k":1}])"),
              (std::vector<std::string>{"a", "1", R"({"k":1})"}));
    // A record may come as an object or as a string that itself holds the object's JSON; both
    // elements give a user.
    const auto users = TQJsonUtil::parseList<std::shared_ptr<TQUser>>(R"([{"uid":"1"},"{\"uid\":\"2\"}"])");
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0]->uid, "1");
    EXPECT_EQ(users[1]->uid, "2");
}

TEST_F(JsonMapping, KeyMarksIgnoredReadOnlyAndUnsupportedMembers) {
    ConsoleCapture console;
    Marked m;
    // "B" reaches the property through the second half of "a|b", ignoring case. The members after
    // it meet the ignore mark, the write-only name, the type without a JSON form and the
    // getter-only property.
    m.fromJson(R"({"B":"1","hidden":"h","w":"x","outOnly":"o","where":[1],"fixed":"g","tail":"t"})");
    EXPECT_EQ(m.renamed, "1");
    EXPECT_EQ(m.hidden, std::nullopt);
    EXPECT_EQ(m.outOnly, "o");  // "w" names it only when writing
    EXPECT_EQ(m.tail, "t");     // the failures before it did not stop the parse
    EXPECT_TRUE(console.Contains(LogType::Log, "TQJson not surpport type: Vector3"));
    EXPECT_TRUE(console.Contains(LogType::Log, R"(, "g") err: )"));
    EXPECT_TRUE(console.Contains(LogType::Log, "TQJson SetValue({"));
    // Refused members are reported as plain log lines, never as errors.
    EXPECT_EQ(console.Count(LogType::Error), 0u);
    // What no property took stays in the maps; the read-only member's value was refused, not kept.
    EXPECT_EQ(m.get("hidden"), "h");
    EXPECT_FALSE(m.getDictionary().Contains("fixed"));

    Marked written;
    written.renamed = "r";
    written.hidden = "h";
    written.outOnly = "o";
    // Of "a|b" the first name is used for writing. The ignored member, the vector and the unset
    // tail are left out.
    EXPECT_EQ(written.toJson(), R"({"a":"r","w":"o","fixed":"f"})");
    Marked viaA;
    viaA.fromJson(R"({"a":"2"})");
    EXPECT_EQ(viaA.renamed, "2");
}

// The mark type used for names on write can be chosen for one call through the template argument,
// or for the record through the setter, which the URL query follows as well.
TEST_F(JsonMapping, ACustomOutKeyTypeRenamesOnWrite) {
    class Record : public TQParam {
    public:
        std::optional<std::string> v = "1";
    };
    // Registered here because the class is local to this test and SetUpTestSuite cannot name it.
    Registry::Global()
        .Class<Record, TQParam>("Tests.CustomOut")
        .ScriptVisible(false)
        .Field("v", &Record::v)
        .Mark<TQSDK::JsonKeyInAttribute>("value");
    Record r;
    // A mark meant for reading does not touch the default write, so the member keeps its own name.
    EXPECT_EQ(r.toJson(), R"({"v":"1"})");
    EXPECT_EQ(r.toJson<TQSDK::JsonKeyInAttribute>(), R"({"value":"1"})");
    r.setCustomAttributeJsonKeyOut<TQSDK::JsonKeyInAttribute>();
    EXPECT_EQ(r.ToUrlQuery(), "value=1");
}

TEST_F(JsonMapping, HostileTextsNeverThrowNorOverflow) {
    ConsoleCapture console;
    // 100000 levels, enough to exhaust the stack of a parser that recurses without a bound.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string deepObject = [] {
        std::string s;
        for (int i = 0; i < 100000; ++i) s += R"({"a":)";
        s += "1";
        s += std::string(100000, '}');
        return s;
    }();
    // In turn: a text cut short, invalid UTF-8, a surplus closing brace, and deep nesting as a
    // bare list, inside an object and as objects only.
    for (const std::string& text : {std::string(R"({"x":)"), std::string("{\"x\":\"\xff\xfe\"}"),
                                    std::string("{\"x\":1}}"), deep, "{\"x\":" + deep + "}", deepObject}) {
        TQSDK::TQEntity p;
        EXPECT_NO_THROW(p.fromJson(text));
        // A refused text leaves the entity empty; not even the members before the bad spot are
        // kept.
        EXPECT_NO_THROW(EXPECT_EQ(p.toJson(), "{}"));
        EXPECT_TRUE(TQJsonUtil::parseList<std::string>(text).empty());
    }
    EXPECT_TRUE(console.Contains(LogType::Log, "nested deeper than"));

    // A chain built in code is written only down to the bound; invalid UTF-8 is replaced.
    auto root = std::make_shared<TQParam>();
    TQParam* at = root.get();
    for (int i = 0; i < 200; ++i) {
        auto next = std::make_shared<TQParam>();
        // The raw pointer is taken before the move, as next is empty afterwards. The parent then
        // owns the child, so the pointer stays valid while root lives.
        TQParam* raw = next.get();
        at->putObj("a", std::move(next));
        at = raw;
    }
    at->put("bytes", "\xff");
    std::string text;
    EXPECT_NO_THROW(text = root->toJson());
    // Written in full, 200 levels of {"a":} at six characters each would take 1200, so a shorter
    // text proves that the bound cut it.
    EXPECT_LT(text.size(), 1000u);
    TQParam bytes;
    bytes.put("b", "\xff");
    // Bad bytes refuse a whole text when parsing, but when writing each becomes U+FFFD, the bytes
    // EF BF BD.
    EXPECT_EQ(bytes.toJson(), "{\"b\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
