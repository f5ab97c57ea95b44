/*
 * Checks how JsonUtil reads members and elements from JSON documents, and which traces a failed
 * read leaves. There are three: a report through the lose-report hook, an info line and an error
 * line with a stack. The fixture records the reports and reads the lines from the harness console,
 * so each test can state the returned value and then the exact traces, or their absence. The mode
 * text passed to a read decides which traces a missing value causes; values of the wrong kind
 * follow rules of their own.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoseReportHook.h"
#include "foundation/Util/Base64.h"
#include "foundation/Util/JsonUtil.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Json = nlohmann::ordered_json;
using Qy::JsonUtil;

// The three mode texts. JsonUtil holds its current ones in static strings that can be changed, and
// TearDown restores them from these constants.
const std::string kRequired = "JASON_NOT_NULL";
const std::string kOptional = "JSON_OPTION";
const std::string kNoAlert = "JSON_OPTION_NOT_ALERT";

// One call of the report hook. The record is reduced to whether it was given, because the pointer
// need not stay valid after the call.
struct Report {
    std::string code;
    std::string type;
    bool hasRecord;
};

class JsonUtilTest : public testing::Test {
protected:
    void SetUp() override {
        GLog::InitLog();
        // Removes whatever start-up left on the console, since ExpectQuiet demands that it be
        // empty.
        h.Console().Clear();
        Qy::LoseReportHook::Install([this](const std::string& code, const Json* record, const std::string& type) {
            reports.push_back({code, type, record != nullptr});
        });
    }

    // The hook captures this and has to go before the fixture does. The mode texts are static, so
    // a changed one would otherwise reach the next test.
    void TearDown() override {
        Qy::LoseReportHook::Install(nullptr);
        JsonUtil::jsonNotNull = kRequired;
        JsonUtil::jsonOption = kOptional;
        JsonUtil::jsonOptionNotAlert = kNoAlert;
        GLog::ReleaseLog();
    }

    // The messages of the log lines of one console type, without the "[Level](time)-" head.
    std::vector<std::string> Lines(engine::LogType type) {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h.Console().Entries()) {
            if (entry.type != type) continue;
            std::string line = entry.message;
            if (line.ends_with('\n')) line.pop_back();  // the log ends each console line
            // Cuts at the first ")-", the end of the time: "[Info](08:00:00:0)-text" gives "text".
            // A later ")-" inside the message stays, and an entry without this head is returned
            // whole.
            const size_t head = line.find(")-");
            lines.push_back(head == std::string::npos ? line : line.substr(head + 2));
        }
        return lines;
    }

    std::vector<std::string> InfoLines() { return Lines(engine::LogType::Log); }

    // The one error line, which must start with text and carry a stack after it.
    void ExpectOneErrorStartingWith(const std::string& text) {
        const std::vector<std::string> errors = Lines(engine::LogType::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind(text, 0), 0u) << errors[0];
        // The search starts behind the expected text, so that text cannot satisfy it. What is
        // found must come from the stack, which names the source file.
        EXPECT_NE(errors[0].find("JsonUtil.cpp:", text.size()), std::string::npos) << errors[0];
    }

    // Demands exactly one report without a record and exactly one info line ending in the given
    // name. Error lines are not looked at, so callers check those separately.
    void ExpectOneJsonReport(const std::string& infoName) {
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, "3102");
        EXPECT_EQ(reports[0].type, "loseCode");
        EXPECT_FALSE(reports[0].hasRecord);
        EXPECT_EQ(InfoLines(), std::vector<std::string>{"解析JSON出错，属性" + infoName});
    }

    // Stricter than the absence of errors: no report and no console entry of any type.
    void ExpectQuiet() {
        EXPECT_TRUE(reports.empty());
        EXPECT_TRUE(h.Console().Entries().empty());
    }

    engine::testing::Harness h;
    std::vector<Report> reports;
};

TEST_F(JsonUtilTest, MissingMemberIsReportedOnlyWhenRequired) {
    const Json doc = {{"b", "x"}};

    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "a", kOptional), "");
    EXPECT_EQ(JsonUtil::GetJsonString(nullptr, "a", kOptional), "");
    // An optional read that does not alert is still optional: nothing to report.
    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "a", kNoAlert), "");
    ExpectQuiet();

    // A required member that is missing causes the report and the info line but no error line.
    // That one is kept for reads that fail.
    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "a", kRequired), "");
    ExpectOneJsonReport("a");
    EXPECT_TRUE(Lines(engine::LogType::Error).empty());
}

TEST_F(JsonUtilTest, RequiredReadOfNullNodeIsReported) {
    // A null node counts as a missing member and not as a failure, so the traces are the same.
    EXPECT_EQ(JsonUtil::GetJsonString(nullptr, "ver", kRequired), "");
    ExpectOneJsonReport("ver");
}

TEST_F(JsonUtilTest, NoAlertReportSendsTheCodeButLogsNothing) {
    const Json doc = Json::object();
    // Called directly, JsonException sends the report in this mode too; the mode just silences the
    // console. Whether a missing value gets this far is decided by the reading methods.
    JsonUtil::JsonException("a", &doc, kNoAlert);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].code, "3102");
    EXPECT_EQ(reports[0].type, "loseCode");
    EXPECT_TRUE(h.Console().Entries().empty());

    reports.clear();
    // The optional mode does log when JsonException is called directly, and a null node is
    // accepted.
    JsonUtil::JsonException("", nullptr, kOptional);
    ExpectOneJsonReport("");
}

struct TextCase {
    const char* name;
    Json member;
    std::string expected;
};

class JsonUtilTextForm : public JsonUtilTest, public testing::WithParamInterface<TextCase> {};

TEST_P(JsonUtilTextForm, MemberReadsAsItsText) {
    const TextCase& c = GetParam();
    // Another member stands in front, so the value has to be found by name and not by position.
    const Json doc = {{"first", 0}, {"m", c.member}};
    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "m", kOptional), c.expected);
    ExpectQuiet();
}

// Scalars have text forms of their own: 3.0 loses its fraction, 1e-05 becomes "1E-05", and
// booleans are capitalised. Inside an array or object the JSON spelling stays, so true prints as
// "true" there. The unsigned value is the largest of 64 bits and would not survive a signed
// conversion.
INSTANTIATE_TEST_SUITE_P(
    JsonUtil, JsonUtilTextForm,
    testing::Values(TextCase{"String", "汉字 text", "汉字 text"}, TextCase{"EmptyString", "", ""},
                    TextCase{"Integer", 42, "42"}, TextCase{"Negative", -7, "-7"},
                    TextCase{"BigUnsigned", UINT64_C(18446744073709551615), "18446744073709551615"},
                    TextCase{"Float", 0.8, "0.8"}, TextCase{"WholeFloat", 3.0, "3"},
                    TextCase{"TinyFloat", 1e-05, "1E-05"}, TextCase{"True", true, "True"},
                    TextCase{"False", false, "False"},
                    // Key order is kept and the dump is compact.
                    TextCase{"Object", Json::parse(R"({"z": 1, "a": [1, "x"]})"), R"({"z":1,"a":[1,"x"]})"},
                    TextCase{"Array", Json::parse(R"([true, null, 2.5])"), "[true,null,2.5]"}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

TEST_F(JsonUtilTest, NullMemberIsEmptyAndReportedWhenRequired) {
    const Json doc = Json::parse(R"({"a": null})");
    // A member that is present but null reads like one that is absent: quiet when optional,
    // reported when required.
    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "a", kOptional), "");
    ExpectQuiet();
    EXPECT_EQ(JsonUtil::GetJsonString(&doc, "a", kRequired), "");
    ExpectOneJsonReport("a");
}

TEST_F(JsonUtilTest, ReadingMemberOfNonObjectLogsErrorWithStack) {
    const Json array = Json::array({1, 2});
    // A node of the wrong kind is a failure and not a missing value, so the error line appears
    // even for an optional read. The report still depends on the mode.
    EXPECT_EQ(JsonUtil::GetJsonString(&array, "a", kOptional), "");
    EXPECT_TRUE(reports.empty());
    ExpectOneErrorStartingWith("a==>The JSON node is not an object.\n");

    // The error of the first read has to go, or it would still be on the console during the second
    // part. The report list is already empty.
    h.Console().Clear();
    EXPECT_EQ(JsonUtil::GetJsonString(&array, "a", kRequired), "");
    ExpectOneJsonReport("a");
}

TEST_F(JsonUtilTest, Base64MemberIsDecodedAsUtf8) {
    // Encodes the UTF-8 bytes of the text. "aGk=" is the fixed encoding of "hi", which checks
    // decoding without relying on the encoder.
    const Json doc = {{"zh", Qy::Base64::Encode(std::string_view("你好"))}, {"hi", "aGk="}};
    EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "zh", kRequired), "你好");
    EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "hi", kOptional), "hi");
    EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "none", kOptional), "");
    ExpectQuiet();
}

TEST_F(JsonUtilTest, Base64MemberWithInvalidUtf8GetsReplacementCharacters) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    struct Case {
        std::string bytes;
        std::string expected;
    };
    // The count of replacement characters is the point. E4 BD is a correct start that ends too
    // soon and gives one. After ED a byte of A0 is not allowed, so ED, A0 and 80 each give one. C0
    // cannot start a sequence and AF cannot stand alone, which gives two.
    const std::vector<Case> cases = {
        {"\xFF!", r + "!"},                          // cannot start a sequence
        {"\xC3(", r + "("},                          // a broken sequence keeps the byte that broke it
        {"\xED\xA0\x80", r + r + r},                 // a surrogate is three invalid bytes
        {"\xE4\xBD", r},                             // a truncated sequence is one
        {"\xC0\xAF", r + r},                         // an overlong form
        {"a\xF0\x9F\x98\x80", "a\xF0\x9F\x98\x80"},  // a valid four-byte character stays
    };
    for (const Case& c : cases) {
        const Json doc = {{"m", Qy::Base64::Encode(std::string_view(c.bytes))}};
        EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "m", kOptional), c.expected) << c.bytes.size();
    }
    ExpectQuiet();
}

TEST_F(JsonUtilTest, BadBase64MemberLogsErrorAndReadsEmpty) {
    // The first text has a valid length of four but holds "@", which is outside the alphabet. The
    // second has three characters, not a multiple of four. Each takes a different error path.
    const Json doc = {{"b", "a@k="}, {"short", "aGk"}};
    EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "b", kOptional), "");
    EXPECT_TRUE(reports.empty());
    ExpectOneErrorStartingWith("b==>The input is not a valid Base-64 string");

    h.Console().Clear();
    EXPECT_EQ(JsonUtil::GetJsonStringByBase64(&doc, "short", kRequired), "");
    // A required read that cannot be decoded causes both the report and the error line; the
    // optional one above causes the error alone.
    ExpectOneJsonReport("short");
    ASSERT_EQ(Lines(engine::LogType::Error).size(), 1u);
    EXPECT_EQ(Lines(engine::LogType::Error)[0].rfind("short==>Invalid length for a Base-64 char array or string.", 0),
              0u);
}

TEST_F(JsonUtilTest, ModesAreComparedWithTheCurrentModeTexts) {
    JsonUtil::jsonNotNull = "MUST";  // put back by TearDown
    // The old text no longer equals the current one, so this read is not treated as required and
    // nothing is reported.
    EXPECT_EQ(JsonUtil::GetJsonString(nullptr, "a", kRequired), "");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(JsonUtil::GetJsonString(nullptr, "a", "MUST"), "");
    EXPECT_EQ(reports.size(), 1u);
}

struct ArrCase {
    const char* name;
    int32_t index;
    std::string require;
    std::string expected;
    bool reported;
};

class JsonUtilStringByArr : public JsonUtilTest, public testing::WithParamInterface<ArrCase> {};

TEST_P(JsonUtilStringByArr, ReadsElementText) {
    const ArrCase& c = GetParam();
    // Valid indexes are 0 to 3, so the cases with 4 and -1 fall just outside at either end.
    const Json doc = Json::parse(R"(["x", 5, null, ""])");
    EXPECT_EQ(JsonUtil::GetJsonStringByArr(&doc, c.index, "tip", c.require), c.expected);
    // A refused element leaves all three traces: the report, the info line with the tip, and an
    // error line that names no member, as there is only an index.
    if (c.reported) {
        ExpectOneJsonReport("tip");
        ExpectOneErrorStartingWith("==>属性不允许为空\n");
    } else {
        ExpectQuiet();
    }
}

INSTANTIATE_TEST_SUITE_P(JsonUtil, JsonUtilStringByArr,
                         testing::Values(ArrCase{"Text", 0, kRequired, "x", false},
                                         ArrCase{"Number", 1, kRequired, "5", false},
                                         ArrCase{"NullOptional", 2, kOptional, "", false},
                                         ArrCase{"NullRequired", 2, kRequired, "", true},
                                         ArrCase{"EmptyRequired", 3, kRequired, "", true},
                                         ArrCase{"PastEndOptional", 4, kOptional, "", false},
                                         ArrCase{"PastEndRequired", 4, kRequired, "", true},
                                         ArrCase{"NegativeRequired", -1, kRequired, "", true}),
                         [](const testing::TestParamInfo<ArrCase>& info) { return std::string(info.param.name); });

TEST_F(JsonUtilTest, StringByArrOfNonArrayIsMissing) {
    const Json doc = {{"a", 1}};
    // An object is treated as holding no such element, without an error line. GetJsonDataByArr
    // differs here: it logs an error when the member is not an array.
    EXPECT_EQ(JsonUtil::GetJsonStringByArr(&doc, 0, "tip", kOptional), "");
    EXPECT_EQ(JsonUtil::GetJsonStringByArr(nullptr, 0, "tip", kOptional), "");
    ExpectQuiet();
}

TEST_F(JsonUtilTest, GetJsonDataPointsIntoTheDocument) {
    const Json doc = Json::parse(R"({"cfg": {"v": 1}, "n": null})");
    // Comparing addresses proves that no copy is made. The result therefore points into doc and
    // must not be used after doc is changed or destroyed.
    EXPECT_EQ(JsonUtil::GetJsonData(&doc, "cfg", kRequired, ""), &doc["cfg"]);
    EXPECT_EQ(JsonUtil::GetJsonData(&doc, "none", kOptional, ""), nullptr);
    // A JSON null comes back as nullptr, so callers need not tell it from an absent member.
    EXPECT_EQ(JsonUtil::GetJsonData(&doc, "n", kOptional, ""), nullptr);
    EXPECT_EQ(JsonUtil::GetJsonData(nullptr, "cfg", kOptional, ""), nullptr);
    ExpectQuiet();
}

struct DataCase {
    const char* name;
    std::string tip;
    std::string reportedName;
};

class JsonUtilRequiredData : public JsonUtilTest, public testing::WithParamInterface<DataCase> {};

TEST_P(JsonUtilRequiredData, MissingMemberLogsAndReports) {
    const DataCase& c = GetParam();
    const Json doc = {{"b", 1}};
    EXPECT_EQ(JsonUtil::GetJsonData(&doc, "a", kRequired, c.tip), nullptr);
    // The error line names the member whatever the tip is, while the report uses the tip when
    // there is one: with "server reply" the error still says "a".
    ExpectOneErrorStartingWith("==>属性:a不允许为空\n");
    ExpectOneJsonReport(c.reportedName);
}

INSTANTIATE_TEST_SUITE_P(JsonUtil, JsonUtilRequiredData,
                         testing::Values(DataCase{"ReportsTheName", "", "a"},
                                         DataCase{"ReportsTheTip", "server reply", "server reply"}),
                         [](const testing::TestParamInfo<DataCase>& info) { return std::string(info.param.name); });

TEST_F(JsonUtilTest, GetJsonDataFailureIsReportedWhateverTheMode) {
    const Json text = "not an object";
    // Unlike GetJsonString, this method reports a node of the wrong kind in optional mode as well.
    EXPECT_EQ(JsonUtil::GetJsonData(&text, "a", kOptional, "tip"), nullptr);
    ExpectOneErrorStartingWith("==>The JSON node is not an object.\n");
    ExpectOneJsonReport("tip");

    h.Console().Clear();
    reports.clear();
    EXPECT_EQ(JsonUtil::GetJsonData(&text, "a", kNoAlert, "tip"), nullptr);
    ExpectOneErrorStartingWith("==>The JSON node is not an object.\n");
    EXPECT_EQ(reports.size(), 1u);
    // In the no-alert mode the error line and the report remain; just the info line is left out.
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(JsonUtilTest, GetJsonDataByArrReadsElementOfMember) {
    const Json doc = Json::parse(R"({"list": [{"id": 1}, {"id": 2}], "one": {"id": 3}})");
    // Two steps in one call: the member "list" is looked up first, then its element 1, the second
    // object.
    EXPECT_EQ(JsonUtil::GetJsonDataByArr(&doc, "list", 1, kRequired), &doc["list"][1]);
    // The list has two elements, so index 2 is the first one past the end. It counts as missing
    // and is quiet when optional.
    EXPECT_EQ(JsonUtil::GetJsonDataByArr(&doc, "list", 2, kOptional), nullptr);
    EXPECT_EQ(JsonUtil::GetJsonDataByArr(&doc, "none", 0, kOptional), nullptr);
    ExpectQuiet();

    EXPECT_EQ(JsonUtil::GetJsonDataByArr(&doc, "list", 2, kRequired), nullptr);
    ExpectOneErrorStartingWith("==>属性:list不允许为空\n");
    ExpectOneJsonReport("list");

    h.Console().Clear();
    reports.clear();
    // The member exists but is an object. That is a failure, so it is logged and reported in spite
    // of the optional mode.
    EXPECT_EQ(JsonUtil::GetJsonDataByArr(&doc, "one", 0, kOptional), nullptr);
    ExpectOneErrorStartingWith("==>The JSON node is not an array.\n");
    ExpectOneJsonReport("one");
}

TEST_F(JsonUtilTest, GetJsonDataByArrOnlyIndexReadsElementOfNode) {
    const Json doc = Json::parse(R"([{"id": 1}, [2]])");
    // Here the node itself is the array, and the tip is the sole name a report can carry.
    EXPECT_EQ(JsonUtil::GetJsonDataByArrOnlyIndex(&doc, 1, kRequired, "t"), &doc[1]);
    EXPECT_EQ(JsonUtil::GetJsonDataByArrOnlyIndex(&doc, 2, kOptional, "t"), nullptr);
    ExpectQuiet();

    EXPECT_EQ(JsonUtil::GetJsonDataByArrOnlyIndex(&doc, 2, kRequired, "t"), nullptr);
    ExpectOneErrorStartingWith("==>属性不允许为空\n");
    ExpectOneJsonReport("t");
}

// One document is read by both methods, so each row also shows that a value of one type leaves the
// other method with its default.
struct TryCase {
    const char* name;
    const char* doc;
    int32_t expectedInt;
    std::string expectedString;
};

class JsonUtilTryGet : public JsonUtilTest, public testing::WithParamInterface<TryCase> {};

TEST_P(JsonUtilTryGet, TakesOnlyTheRightType) {
    const TryCase& c = GetParam();
    const Json doc = Json::parse(c.doc);
    EXPECT_EQ(JsonUtil::TryGetInt(&doc, "k", -1), c.expectedInt);
    EXPECT_EQ(JsonUtil::TryGetString(&doc, "k", "def"), c.expectedString);
    ExpectQuiet();
}

// The limits of int32 are taken, while 3000000000 gives the default instead of wrapping around.
// 1.0 is refused although it is whole, and the text "5" is not converted to a number.
INSTANTIATE_TEST_SUITE_P(
    JsonUtil, JsonUtilTryGet,
    testing::Values(TryCase{"Integer", R"({"k": 5})", 5, "def"}, TryCase{"Negative", R"({"k": -3})", -3, "def"},
                    TryCase{"Int32Max", R"({"k": 2147483647})", 2147483647, "def"},
                    TryCase{"Int32Min", R"({"k": -2147483648})", INT32_MIN, "def"},
                    TryCase{"TooBig", R"({"k": 3000000000})", -1, "def"},
                    TryCase{"TooSmall", R"({"k": -3000000000})", -1, "def"},
                    TryCase{"Float", R"({"k": 1.0})", -1, "def"}, TryCase{"Bool", R"({"k": true})", -1, "def"},
                    TryCase{"String", R"({"k": "5"})", -1, "5"}, TryCase{"EmptyString", R"({"k": ""})", -1, ""},
                    TryCase{"Null", R"({"k": null})", -1, "def"}, TryCase{"Missing", R"({"j": 5})", -1, "def"},
                    TryCase{"NodeIsArray", R"([5])", -1, "def"}),
    [](const testing::TestParamInfo<TryCase>& info) { return std::string(info.param.name); });

TEST_F(JsonUtilTest, TryGetOnNullNodeGivesDefault) {
    // The default differs from the -1 used above, so it has to come from the argument.
    EXPECT_EQ(JsonUtil::TryGetInt(nullptr, "k", 9), 9);
    EXPECT_EQ(JsonUtil::TryGetString(nullptr, "k", "d"), "d");
}

TEST_F(JsonUtilTest, HasKeyNeedsANonNullMember) {
    const Json doc = Json::parse(R"({"f": false, "z": 0, "e": "", "n": null})");
    // The value does not matter as long as it is not null: false and 0 count as present.
    EXPECT_TRUE(JsonUtil::HasKey(&doc, "f"));
    EXPECT_TRUE(JsonUtil::HasKey(&doc, "z"));
    EXPECT_TRUE(JsonUtil::HasKey(&doc, "e"));
    EXPECT_FALSE(JsonUtil::HasKey(&doc, "n"));
    EXPECT_FALSE(JsonUtil::HasKey(&doc, "missing"));
    EXPECT_FALSE(JsonUtil::HasKey(nullptr, "f"));
    // The array holds "f" as an element, not as a key, so the answer is no, and no error is logged
    // for the wrong kind of node.
    const Json array = Json::array({"f"});
    EXPECT_FALSE(JsonUtil::HasKey(&array, "f"));
    ExpectQuiet();
}

}  // namespace
