/*
 * Pins down the behaviour of a set of static helpers for paths, text conversion, files, user data,
 * XML, archives and object copies. Pure helpers are tested alone; those that log, read resources
 * or run as coroutines use a fixture that starts an engine with a captured console and a temporary
 * folder for each test. Two further fixtures add a file tree and a local HTTP server. Much of what
 * is checked is how a failure shows itself: some helpers throw, some log an error, and others
 * return an empty value, so callers must know which kind they are using.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/DiskBudget.h"
#include "engine/testing/Harness.h"
#include "engine/testing/HttpServer.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/FileUtil.h"
#include "foundation/Util/Md5Util.h"
#include "foundation/Util/TimeUtil.h"
#include "foundation/tests/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::GLog;
using engine::LogType;
using engine::reflect::Kind;
using engine::reflect::Value;
using engine::testing::Harness;
using engine::testing::HttpFault;
using engine::testing::HttpReply;
using engine::testing::HttpRequestRecord;
using engine::testing::HttpServer;
using Qy::FileUtil;
using Qy::SecurityElement;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using zipfixture::BuildZip;
using zipfixture::ReadFile;
using zipfixture::WriteFile;
using zipfixture::ZipBytes;

// Adds nothing to the base: the reading tests need a component on a game object to start their
// coroutines from.
class Host : public engine::Component {};

// Records as a settings object the boot code would save.
struct ConfigVo {
    std::string name = "demo";
    int32_t level = 3;
    bool debug = true;
    // As a float this must print as 0.8; widened to a double first, it would show the digits of
    // its rounding error.
    float scale = 0.8f;
    // Registered as hidden, so it must not appear in the XML that SaveXml builds.
    std::string secret = "hidden";
};

// SaveXml calls SerializeXML with the data element after it has added the registered members, so
// the extra child comes last. The method itself is not registered.
struct ExtendedConfigVo {
    std::string server = "a&b";
    void SerializeXML(SecurityElement& data) const { data.AddChild(SecurityElement("extra", "from " + server)); }
};

struct CloneInner {
    int32_t x = 0;
    std::vector<std::string> tags;
};

// Together the members cover the shapes Clone has to walk: a plain value, a nested record, a list
// of records that hold lists themselves, and a list of numbers.
struct CloneOuter {
    std::string name;
    CloneInner inner;
    std::vector<CloneInner> items;
    std::vector<double> weights;
};

// Stays out of RegisterTestTypes on purpose: SaveXml and Clone must throw an ArgumentException for
// it.
struct Unregistered {
    int32_t x = 0;
};

// The 42 tells a default-constructed object from a zeroed one. The type also stands for those
// GetValue has no conversion for.
struct Widget {
    int32_t made = 42;
};

// Without a default constructor no fallback object can be made, so FileUtil::Get has to return
// null for a missing key.
struct NoDefault {
    explicit NoDefault(int v) : value(v) {}
    int value;
};

// Equality but no hash, for the slower path of Distinct.
struct Point {
    int x, y;
    bool operator==(const Point&) const = default;
};

// The registry is global and this runs in every SetUp, so the same types are registered again for
// each test. The order of the calls for a class is also the order of its XML elements; Title is
// computed from name and has no field behind it.
void RegisterTestTypes() {
    auto& registry = engine::reflect::Registry::Global();
    registry.Class<ConfigVo>("Qy.Tests.FileUtilConfigVo")
        .Field("name", &ConfigVo::name)
        .Field("level", &ConfigVo::level)
        .Field("debug", &ConfigVo::debug)
        .Field("scale", &ConfigVo::scale)
        .Field("secret", &ConfigVo::secret)
        .Hidden()
        .Property("Title", [](const ConfigVo& c) { return c.name + "!"; });
    registry.Class<ExtendedConfigVo>("Qy.Tests.FileUtilExtendedConfigVo").Field("server", &ExtendedConfigVo::server);
    registry.Class<CloneInner>("Qy.Tests.FileUtilCloneInner")
        .Field("x", &CloneInner::x)
        .Field("tags", &CloneInner::tags);
    registry.Class<CloneOuter>("Qy.Tests.FileUtilCloneOuter")
        .Field("name", &CloneOuter::name)
        .Field("inner", &CloneOuter::inner)
        .Field("items", &CloneOuter::items)
        .Field("weights", &CloneOuter::weights);
}

// A live engine (its console captured) and a clean log for each case; file cases work in their
// own temporary folder.
class FileUtilTest : public testing::Test {
protected:
    // The log is released before the new engine is made and started once it exists, so its setup
    // runs with the harness already in place.
    void SetUp() override {
        GLog::ReleaseLog();
        _h = std::make_unique<Harness>();
        GLog::InitLog();
        RegisterTestTypes();
    }

    // Mirrors SetUp: the log lets go first, then the engine is destroyed. Starting the log again
    // leaves it usable for tests that do not use this fixture.
    void TearDown() override {
        GLog::ReleaseLog();
        _h.reset();
        GLog::InitLog();
    }

    // Valid only between SetUp and TearDown; outside that span the pointer is empty.
    Harness& H() { return *_h; }
    fs::path Dir() const { return _dir.Path(); }
    // Works on the text of the path alone, so it also serves for paths that do not exist and
    // leaves links unresolved.
    std::string Rel(const std::string& path) const { return fs::path(path).lexically_relative(_dir.Path()).string(); }

    // Keeps the order of the input, so comparisons made through it also check the order in which
    // files were listed.
    std::vector<std::string> Rels(const std::vector<std::string>& paths) const {
        std::vector<std::string> out;
        for (const std::string& p : paths) out.push_back(Rel(p));
        return out;
    }

    bool Logged(LogType type, const std::string& text) { return H().Console().Contains(type, text); }

private:
    std::unique_ptr<Harness> _h;
    // gtest makes a new fixture object for each test, so each one gets its own folder, and the
    // folder outlives the engine that TearDown destroys.
    engine::testing::TempDir _dir{"vesk-fileutil"};
};

// ---- paths and texts

TEST(FileUtilPaths, CutsNamesAndExtensions) {
    // The name is what follows the last separator: all of the text if there is none, and nothing
    // if the text ends with one.
    EXPECT_EQ(FileUtil::GetFileName("a/b/c.txt", '/'), "c.txt");
    EXPECT_EQ(FileUtil::GetFileName("c.txt"), "c.txt");
    EXPECT_EQ(FileUtil::GetFileName("a\\b\\c.txt", '\\'), "c.txt");
    EXPECT_EQ(FileUtil::GetFileName("a/b/"), "");
    EXPECT_EQ(FileUtil::GetFileNameOutExt("a/b/c.txt"), "c");
    // Only the last extension is cut, so c.tar.gz keeps its .tar, and the dot in the folder b.d
    // plays no part.
    EXPECT_EQ(FileUtil::GetFileNameOutExt("a/b.d/c.tar.gz"), "c.tar");
    EXPECT_EQ(FileUtil::GetFileNameOutExt("a\\c.txt", '\\'), "c");
    EXPECT_EQ(FileUtil::GetDirectoryName("a/b/c.txt"), "a/b");
    EXPECT_EQ(FileUtil::GetDirectoryName("/c.txt"), "");
    EXPECT_EQ(FileUtil::GetFilePathoutExt("a/b/c.txt"), "a/b/c");
    // Here the last dot of the whole path counts, even one in a folder name, so everything from
    // .b/c on is cut.
    EXPECT_EQ(FileUtil::GetFilePathoutExt("a.b/c"), "a");

    // The helpers that cut before a character need it.
    EXPECT_THROW(FileUtil::GetDirectoryName("c.txt"), Qy::ArgumentOutOfRangeException);
    EXPECT_THROW(FileUtil::GetFilePathoutExt("a/b"), Qy::ArgumentOutOfRangeException);
    // The only dot is in the folder part. The name c has none, and this helper does not fall back
    // to the whole name.
    EXPECT_THROW(FileUtil::GetFileNameOutExt("a.b/c"), Qy::ArgumentOutOfRangeException);
}

// The start index is inclusive and may equal the length: 3 on "abc" is valid and finds nothing,
// while 4 and -1 throw. A single match is replaced, so "aaa" with "aa" to "b" gives "ba".
TEST(FileUtilPaths, ReplacesTheFirstOccurrenceFromStart) {
    EXPECT_EQ(FileUtil::ReplaceFirst("a-b-a", "a", "x"), "x-b-a");
    EXPECT_EQ(FileUtil::ReplaceFirst("a-b-a", "a", "x", 1), "a-b-x");
    EXPECT_EQ(FileUtil::ReplaceFirst("aaa", "aa", "b"), "ba");
    EXPECT_EQ(FileUtil::ReplaceFirst("abc", "z", "x"), "abc");
    EXPECT_EQ(FileUtil::ReplaceFirst("abc", "c", "", 2), "ab");
    EXPECT_EQ(FileUtil::ReplaceFirst("abc", "a", "x", 3), "abc");
    EXPECT_THROW(FileUtil::ReplaceFirst("abc", "a", "x", 4), Qy::ArgumentOutOfRangeException);
    EXPECT_THROW(FileUtil::ReplaceFirst("abc", "a", "x", -1), Qy::ArgumentOutOfRangeException);
}

// Trimming comes before splitting and touches just the outer ends: " a, b ,,c \n" becomes "a, b
// ,,c", so " b " keeps its spaces. The separator is matched as a whole string, which is why a
// single | does not split when it is "||". Empty text gives no entries, not one empty entry.
TEST(FileUtilPaths, ParseListTrimsTheWholeTextAndKeepsEmptyEntries) {
    EXPECT_THAT(FileUtil::ParseList(" a, b ,,c \n", ","), ElementsAre("a", " b ", "", "c"));
    EXPECT_THAT(FileUtil::ParseList("a||b|c", "||"), ElementsAre("a", "b|c"));
    EXPECT_THAT(FileUtil::ParseList("x", ","), ElementsAre("x"));
    EXPECT_THAT(FileUtil::ParseList("", ","), IsEmpty());
}

TEST_F(FileUtilTest, ParseMapKeepsTheFirstValueAndWarnsOnBadEntries) {
    H().Console().Clear();
    // Unlike ParseList, empty entries are dropped, and before counting: a:1 is 0, b:2 is 1, a:3 is
    // 2 and c is 3. The indexes in the warnings are therefore positions among the entries that
    // remain.
    const auto map = FileUtil::ParseMap("a:1,,b:2,a:3,c", ":", ",");
    EXPECT_EQ(map, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(H().Console().Count(LogType::Warning), 2u);
    EXPECT_TRUE(Logged(LogType::Warning, "Key a already exist, index 2 of a:1,,b:2,a:3,c."));
    EXPECT_TRUE(Logged(LogType::Warning, "KeyValuePair are not match: c, index 3 of a:1,,b:2,a:3,c."));

    H().Console().Clear();
    // An entry must split into exactly two parts. x=1=2 gives three and is skipped with a warning,
    // while e= gives two, the second being empty, and is kept.
    EXPECT_EQ(FileUtil::ParseMap("k=v;x=1=2;e=", "=", ";"),
              (std::map<std::string, std::string>{{"e", ""}, {"k", "v"}}));
    EXPECT_TRUE(Logged(LogType::Warning, "KeyValuePair are not match: x=1=2, index 1 of k=v;x=1=2;e=."));
    EXPECT_TRUE(FileUtil::ParseMap("", ":", ",").empty());
    // The console was last cleared before the previous parse, so a count still at one shows that
    // empty text adds no warning.
    EXPECT_EQ(H().Console().Count(LogType::Warning), 1u);
}

TEST(FileUtilGetValue, ConvertsScalarsAsTheRuntimeDoes) {
    struct IntCase {
        const char* text;
        int32_t expected;
    };
    // Parsed as a double, then rounded to nearest with halves to even.
    for (const IntCase& c : {IntCase{"2.6", 3}, IntCase{"2.5", 2}, IntCase{"3.5", 4}, IntCase{"-2.5", -2},
                             IntCase{"-2.6", -3}, IntCase{" 7 ", 7}, IntCase{"+8", 8}, IntCase{"1e3", 1000},
                             IntCase{"-2147483648", std::numeric_limits<int32_t>::min()}}) {
        EXPECT_EQ(FileUtil::GetValue<int32_t>(c.text), c.expected) << c.text;
    }
    EXPECT_EQ(FileUtil::GetValue<uint32_t>("4294967295"), 4294967295u);
    // Rounding comes before the range check: -0.4 becomes 0 and fits an unsigned type, while -1
    // below does not.
    EXPECT_EQ(FileUtil::GetValue<uint32_t>("-0.4"), 0u);
    // This is 2 to the power of 53. Above it a double can no longer hold every integer, so larger
    // values may lose their last digits on the way through.
    EXPECT_EQ(FileUtil::GetValue<int64_t>("9007199254740992"), 9007199254740992LL);
    EXPECT_EQ(FileUtil::GetValue<uint64_t>("1.5"), 2u);

    // Text that is not a number is a format error; a number that does not fit the type is a range
    // error. 2147483648 is one past the largest int32_t.
    EXPECT_THROW(FileUtil::GetValue<int32_t>("abc"), Qy::FormatException);
    EXPECT_THROW(FileUtil::GetValue<int32_t>(""), Qy::FormatException);
    EXPECT_THROW(FileUtil::GetValue<int32_t>("1 2"), Qy::FormatException);
    EXPECT_THROW(FileUtil::GetValue<int32_t>("2147483648"), Qy::ArgumentOutOfRangeException);
    EXPECT_THROW(FileUtil::GetValue<uint32_t>("-1"), Qy::ArgumentOutOfRangeException);
    EXPECT_THROW(FileUtil::GetValue<int64_t>("9223372036854775808"), Qy::ArgumentOutOfRangeException);
    // NaN does parse as a double, but no integer can represent it, so it falls under the range
    // error.
    EXPECT_THROW(FileUtil::GetValue<int32_t>("NaN"), Qy::ArgumentOutOfRangeException);

    EXPECT_EQ(FileUtil::GetValue<float>("0.8"), 0.8f);
    EXPECT_EQ(FileUtil::GetValue<double>("2.5e-3"), 2.5e-3);
    // For a floating-point target, overflow is no error: the value becomes infinity.
    EXPECT_EQ(FileUtil::GetValue<double>("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(FileUtil::GetValue<std::string>(" as is "), " as is ");

    struct BoolCase {
        const char* text;
        bool expected;
    };
    // Just the exact texts "0" and "false" mean false. The match is case-sensitive and not
    // numeric, so "False", "00" and even empty text are true.
    for (const BoolCase& c :
         {BoolCase{"0", false}, BoolCase{"false", false}, BoolCase{"1", true}, BoolCase{"true", true},
          BoolCase{"", true}, BoolCase{"no", true}, BoolCase{"False", true}, BoolCase{"00", true}}) {
        EXPECT_EQ(FileUtil::GetValue<bool>(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(FileUtilGetValue, ConvertsListsAndMapsEntryByEntry) {
    // Each entry follows the scalar rules: " 2.5" tolerates its space and rounds to 2, and 3.5
    // rounds to 4.
    EXPECT_EQ(FileUtil::GetValue<std::vector<int32_t>>("1, 2.5,3.5"), (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(FileUtil::GetValue<std::vector<std::string>>(" a, b "), (std::vector<std::string>{"a", " b"}));
    EXPECT_EQ(FileUtil::GetValue<std::vector<bool>>("0,1,false"), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(FileUtil::GetValue<std::vector<int32_t>>(""), std::vector<int32_t>{});
    // The list parser keeps the empty middle entry, which then fails to convert as a number; the
    // whole call throws rather than skipping it.
    EXPECT_THROW(FileUtil::GetValue<std::vector<int32_t>>("1,,2"), Qy::FormatException);

    // Maps use a colon between key and value and a comma between entries, and both sides are
    // converted: in the second map the keys become integers and "yes" becomes true.
    EXPECT_EQ((FileUtil::GetValue<std::map<std::string, int32_t>>("b:2.5,a:1")),
              (std::map<std::string, int32_t>{{"a", 1}, {"b", 2}}));
    EXPECT_EQ((FileUtil::GetValue<std::map<int32_t, bool>>("1:0,2:yes")),
              (std::map<int32_t, bool>{{1, false}, {2, true}}));

    // Any other type is null.
    EXPECT_EQ(FileUtil::GetValue<Widget>("1"), std::nullopt);
    // A list is only as convertible as its elements. An unsupported type gives an empty optional,
    // whereas bad text for a supported type throws.
    EXPECT_EQ(FileUtil::GetValue<std::vector<Widget>>("1"), std::nullopt);
}

// The same conversions, with the type chosen at run time by a Kind. The result has to carry the
// requested kind, not just an equal number.
TEST(FileUtilGetValue, ConvertsByKindForScripts) {
    const Value i = FileUtil::GetValue("2.5", Kind::Int32);
    EXPECT_EQ(i.kind(), Kind::Int32);
    EXPECT_EQ(i.ToInt64(), 2);
    EXPECT_EQ(FileUtil::GetValue("-7", Kind::Int64).kind(), Kind::Int64);
    // The value stays a float inside Value, so its text is 0.8 and not the longer digits of a
    // double.
    EXPECT_EQ(FileUtil::GetValue("0.8", Kind::Float).ToText(), "0.8");
    EXPECT_EQ(FileUtil::GetValue("0.1", Kind::Double).ToDouble(), 0.1);
    EXPECT_FALSE(FileUtil::GetValue("false", Kind::Bool).ToBool());
    EXPECT_TRUE(FileUtil::GetValue("x", Kind::Bool).ToBool());
    EXPECT_EQ(FileUtil::GetValue("text", Kind::String).ToText(), "text");

    const Value list = FileUtil::GetValue("1,2.6", Kind::List, Kind::Int32);
    ASSERT_EQ(list.kind(), Kind::List);
    EXPECT_EQ(list, Value::List({Value::From(int32_t{1}), Value::From(int32_t{3})}));

    // A kind without a conversion gives a null Value and no exception. A list also needs an
    // element kind that can be converted, so List on its own and List of Record are both null.
    EXPECT_TRUE(FileUtil::GetValue("1", Kind::Vector3).IsNull());
    EXPECT_TRUE(FileUtil::GetValue("1", Kind::List).IsNull());
    EXPECT_TRUE(FileUtil::GetValue("1", Kind::List, Kind::Record).IsNull());
    EXPECT_TRUE(FileUtil::GetValue("1", Kind::None).IsNull());
}

// Input that is not valid Base64 comes back unchanged, so a caller can't tell from the result
// whether anything was decoded. "abc" fails because its length is not a multiple of four.
TEST(FileUtilTexts, DecodesBase64OrKeepsTheInput) {
    EXPECT_EQ(FileUtil::decodeBase64s("aGVsbG8g5L2g5aW9"), "hello 你好");
    EXPECT_EQ(FileUtil::decodeBase64s("not base64!"), "not base64!");
    EXPECT_EQ(FileUtil::decodeBase64s("abc"), "abc");
}

TEST(FileUtilTexts, DecodeXorsEveryStepthByteInPlace) {
    auto bytes = [](size_t n) {
        std::vector<uint8_t> data(n);
        for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i);
        return data;
    };
    struct Case {
        int32_t step;
        // The distance between changed bytes is the low byte of step: 300 gives 300 - 256 = 44,
        // and -1 gives 255.
        size_t stride;
        uint8_t key;  // max(step % 251, 17)
    };
    // The key is worked out from the full step, not from the stride: 300 % 251 is 49, while 507 %
    // 251 is 5 and is raised to 17. For -1 the remainder is negative, so 17 applies as well.
    for (const Case& c : {Case{3, 3, 17}, Case{20, 20, 20}, Case{300, 44, 49}, Case{-1, 255, 17}, Case{250, 250, 250},
                          Case{251 + 256, 251, 17}}) {
        // 600 bytes let even the widest stride, 255, hit three positions: 0, 255 and 510.
        std::vector<uint8_t> data = bytes(600);
        std::vector<uint8_t>& back = FileUtil::Decode(data, c.step);
        EXPECT_EQ(&back, &data);
        const std::vector<uint8_t> original = bytes(600);
        for (size_t i = 0; i < data.size(); ++i) {
            const uint8_t expected = i % c.stride == 0 ? original[i] ^ c.key : original[i];
            ASSERT_EQ(data[i], expected) << "step " << c.step << " at " << i;
        }
        // XOR with the same key undoes itself, so a second call with the same step restores the
        // data; there is no separate encoder.
        FileUtil::Decode(data, c.step);
        EXPECT_EQ(data, original) << "step " << c.step;
    }
    // A step whose low byte is 0 would never advance: the data comes back as it was.
    for (int32_t step : {0, 256, -256, 512}) {
        std::vector<uint8_t> data = bytes(10);
        EXPECT_EQ(FileUtil::Decode(data, step), bytes(10)) << step;
    }
    // Index 0 is otherwise the first byte to change, so empty data has to be handled without
    // touching it.
    std::vector<uint8_t> empty;
    EXPECT_TRUE(FileUtil::Decode(empty, 5).empty());
}

TEST_F(FileUtilTest, FormatRouterUrlSignsTheQueryWithTimeAndPrefix) {
    ASSERT_EQ(FileUtil::RouterSignPrefix.size(), 23u);
    const std::string time = Qy::TimeUtil::TimeStamp();
    // The signature covers the prefix, the time and then #key|value for each pair in the order
    // given, so reordering the parameters changes the md5. Values go into the URL as they are: the
    // space in "a b" is not escaped.
    const std::string url = FileUtil::FormatRouterUrl("http://router/check", {{"ver", "1.2"}, {"ch", "a b"}});
    EXPECT_EQ(url, "http://router/check?ver=1.2&ch=a b&time=" + time +
                       "&md5=" + Qy::Md5Util::CreateMd5(FileUtil::RouterSignPrefix + time + "#ver|1.2#ch|a b"));

    // Without parameters the & before time stays, giving ?&time=, and the signed text is just the
    // prefix and the time.
    const std::string bare = FileUtil::FormatRouterUrl("http://router/check", {});
    EXPECT_EQ(bare, "http://router/check?&time=" + time +
                        "&md5=" + Qy::Md5Util::CreateMd5(FileUtil::RouterSignPrefix + time));

    // The prefix is a setting, read at each call.
    const std::string saved = FileUtil::RouterSignPrefix;
    FileUtil::RouterSignPrefix = "another-23-char-prefix!";
    EXPECT_EQ(FileUtil::FormatRouterUrl("u", {}),
              "u?&time=" + time + "&md5=" + Qy::Md5Util::CreateMd5("another-23-char-prefix!" + time));
    // The prefix is shared by the whole process, so it must be put back for later tests. The check
    // above is an EXPECT, which lets the test go on after a failure and still reach this line.
    FileUtil::RouterSignPrefix = saved;
    // Building a URL must not print the signing prefix to the console.
    for (const auto& entry : H().Console().Entries()) EXPECT_THAT(entry.message, testing::Not(HasSubstr(saved)));
}

// ---- files

TEST_F(FileUtilTest, LoadsFilesAsBytesAndText) {
    const fs::path file = Dir() / "a.txt";
    WriteFile(file, "\xEF\xBB\xBFhello\n");
    // The bytes include the three of the UTF-8 byte order mark, and so does the size: 3 + 5 + 1 =
    // 9. Loading as text strips the mark.
    EXPECT_EQ(FileUtil::LoadFileToByte(file.string()),
              (std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 'h', 'e', 'l', 'l', 'o', '\n'}));
    EXPECT_EQ(FileUtil::LoadFileToString(file.string()), "hello\n");
    EXPECT_EQ(FileUtil::GetFileSize(file.string()), 9);

    // A missing file is reported differently by each helper: no value for bytes, empty text for a
    // string and 0 for the size. Empty text or 0 alone therefore doesn't prove that the file
    // exists.
    EXPECT_EQ(FileUtil::LoadFileToByte((Dir() / "missing").string()), std::nullopt);
    EXPECT_EQ(FileUtil::LoadFileToString((Dir() / "missing").string()), "");
    EXPECT_EQ(FileUtil::LoadFileToString(Dir().string()), "");  // a folder is not a file
    EXPECT_EQ(FileUtil::GetFileSize((Dir() / "missing").string()), 0);
}

TEST_F(FileUtilTest, SaveFileCreatesTheFolderReplacesTheFileThenCallsBack) {
    const std::string folder = (Dir() / "save" / "here").string();
    // The old content is 16 bytes and the new one 3, so leftovers would show if the file were
    // overwritten without being cut.
    WriteFile(fs::path(folder) / "f.bin", "older and longer");
    int called = 0;
    const std::vector<uint8_t> bytes = {1, 2, 3};
    FileUtil::SaveFile(bytes, folder, "f.bin", [&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ReadFile(fs::path(folder) / "f.bin"), std::string("\1\2\3"));

    FileUtil::SaveFile(bytes, (Dir() / "fresh").string(), "g.bin");
    EXPECT_EQ(FileUtil::GetFileSize((Dir() / "fresh" / "g.bin").string()), 3);
    // A folder inside fileUrl is not created: the failure reaches the caller.
    EXPECT_THROW(FileUtil::SaveFile(bytes, folder, "no/such.bin"), Qy::IOException);
}

TEST_F(FileUtilTest, CreatesAndDeletesFilesAndFolders) {
    const fs::path deep = Dir() / "x" / "y" / "z";
    FileUtil::CreateDirectory(deep.string());
    EXPECT_TRUE(fs::is_directory(deep));
    // Creating a folder that exists must succeed quietly, so callers need not check first.
    FileUtil::CreateDirectory(deep.string());  // already there

    FileUtil::CreateDirByFileName((Dir() / "p" / "q" / "file.txt").string());
    EXPECT_TRUE(fs::is_directory(Dir() / "p" / "q"));
    EXPECT_FALSE(fs::exists(Dir() / "p" / "q" / "file.txt"));
    // A bare name has no folder part, so there is nothing to create and no error; the check looks
    // in the working directory.
    FileUtil::CreateDirByFileName("file-without-folder.txt");
    EXPECT_FALSE(fs::exists("file-without-folder.txt"));

    WriteFile(Dir() / "del.txt", "x");
    FileUtil::DelFile((Dir() / "del.txt").string());
    EXPECT_FALSE(fs::exists(Dir() / "del.txt"));
    FileUtil::DelFile((Dir() / "del.txt").string());  // missing: nothing to do
}

class FileUtilTreeTest : public FileUtilTest {
protected:
    // The base SetUp runs first to bring up the engine and log. The tree has matching files at
    // several depths, a name without an extension, a name that is all extension and a folder
    // without files.
    void SetUp() override {
        FileUtilTest::SetUp();
        for (const char* f :
             {"tree/a.txt", "tree/b.lua", "tree/c.bak", "tree/sub/d.txt", "tree/sub/e.png", "tree/sub/deeper/f.txt",
              "tree/sub/deeper/h.png", "tree/other/g.txt", "tree/noext", "tree/.hidden"}) {
            WriteFile(Dir() / f, f);
        }
        fs::create_directories(Dir() / "tree" / "empty");
    }
    std::string Tree() const { return (Dir() / "tree").string(); }
    // An absent ext means every extension and an absent exclude means no exclusion.
    std::vector<std::string> Files(const std::optional<std::vector<std::string>>& ext, bool deep,
                                   const std::optional<std::vector<std::string>>& exclude, bool first) {
        return Rels(FileUtil::GetFiles(Tree(), ext, deep, exclude, first));
    }
    // Lists the whole tree without a filter, so the deletion tests see exactly which files
    // survived. Folders are not listed.
    std::vector<std::string> Remaining() { return Files(std::nullopt, true, std::nullopt, false); }
};

TEST_F(FileUtilTreeTest, GetFilesFiltersByExtensionDepthAndFirstHit) {
    using V = std::vector<std::string>;
    // Exclusion wins over inclusion, extensions include the dot and are compared with case, and
    // .hidden counts as an extension rather than as a name without one.
    struct Case {
        const char* what;
        std::optional<V> ext;
        bool deep;
        std::optional<V> exclude;
        // Ends the search at the first hit only in the starting folder. If nothing there passes
        // the filters, the subfolders are searched and all their hits are returned, which is why
        // one case expects both .png files.
        bool first;
        V expected;
    };
    // The expected order is part of the test: a folder's own files come sorted before those of its
    // subfolders, so sub/e.png stands ahead of sub/deeper/h.png although plain text order would
    // reverse them.
    const Case cases[] = {
        {"top only",
         std::nullopt,
         false,
         std::nullopt,
         false,
         {"tree/.hidden", "tree/a.txt", "tree/b.lua", "tree/c.bak", "tree/noext"}},
        {"deep txt",
         V{".txt"},
         true,
         std::nullopt,
         false,
         {"tree/a.txt", "tree/other/g.txt", "tree/sub/d.txt", "tree/sub/deeper/f.txt"}},
        {"deep, txt and lua excluded",
         std::nullopt,
         true,
         V{".txt", ".lua", ".hidden"},
         false,
         {"tree/c.bak", "tree/noext", "tree/sub/e.png", "tree/sub/deeper/h.png"}},
        {"no extension", V{""}, true, std::nullopt, false, {"tree/noext"}},
        {"included and excluded", V{".txt"}, true, V{".txt"}, false, {}},
        {"first hit at the top ends the search", V{".txt"}, true, std::nullopt, true, {"tree/a.txt"}},
        {"no hit at the top: subfolders in full",
         V{".png", ".txt"},
         true,
         V{".txt"},
         true,
         {"tree/sub/e.png", "tree/sub/deeper/h.png"}},
        {"first hit, not deep", std::nullopt, false, std::nullopt, true, {"tree/.hidden"}},
        {"an empty exclusion list excludes nothing",
         V{".png"},
         true,
         V{},
         false,
         {"tree/sub/e.png", "tree/sub/deeper/h.png"}},
        {"case matters", V{".TXT"}, true, std::nullopt, false, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Files(c.ext, c.deep, c.exclude, c.first), c.expected) << c.what;

    EXPECT_THAT(FileUtil::GetFiles((Dir() / "missing").string(), std::nullopt, true), IsEmpty());
    // Only direct subfolders are returned, so sub/deeper is not among them.
    EXPECT_EQ(Rels(FileUtil::GetCurDirs(Tree())), (V{"tree/empty", "tree/other", "tree/sub"}));
    EXPECT_THAT(FileUtil::GetCurDirs((Dir() / "missing").string()), IsEmpty());
}

TEST_F(FileUtilTreeTest, GetFilesTurnsBackslashesIntoSlashes) {
    // The backslash is an ordinary character of this one file's name, not a separator. The listing
    // still turns it into a slash, so the result reads as if there were a folder called win.
    WriteFile(Dir() / "tree" / "empty" / "win\\name.txt", "x");
    EXPECT_THAT(Rels(FileUtil::GetFiles((Dir() / "tree" / "empty").string())), ElementsAre("tree/empty/win/name.txt"));
}

TEST_F(FileUtilTreeTest, DeleteRemovesMatchingFilesAndKeepsFolders) {
    using V = std::vector<std::string>;
    // Without the deep flag only tree/a.txt goes; the .txt files further down stay.
    FileUtil::Delete(Tree(), V{".txt"}, false);
    EXPECT_EQ(Remaining(), (V{"tree/.hidden", "tree/b.lua", "tree/c.bak", "tree/noext", "tree/other/g.txt",
                              "tree/sub/d.txt", "tree/sub/e.png", "tree/sub/deeper/f.txt", "tree/sub/deeper/h.png"}));

    FileUtil::Delete(Tree(), V{".txt", ".png"}, true);
    EXPECT_EQ(Remaining(), (V{"tree/.hidden", "tree/b.lua", "tree/c.bak", "tree/noext"}));

    // No extension list means every file, but the folders remain, even those left with nothing
    // inside.
    FileUtil::Delete(Tree(), std::nullopt, true);
    EXPECT_THAT(Remaining(), IsEmpty());
    EXPECT_TRUE(fs::is_directory(Dir() / "tree" / "sub" / "deeper"));
    EXPECT_TRUE(fs::is_directory(Dir() / "tree" / "empty"));

    // GetFiles returns an empty list for a missing folder, but Delete throws.
    EXPECT_THROW(FileUtil::Delete((Dir() / "missing").string()), Qy::IOException);
}

// The link leads out of the tree. If the deep delete walked through it, it would remove files in a
// folder that the caller never named.
TEST_F(FileUtilTreeTest, DeleteDoesNotFollowLinkedFolders) {
    WriteFile(Dir() / "elsewhere" / "keep.txt", "keep");
    fs::create_directory_symlink(Dir() / "elsewhere", Dir() / "tree" / "link");
    FileUtil::Delete(Tree(), std::nullopt, true);
    EXPECT_EQ(ReadFile(Dir() / "elsewhere" / "keep.txt"), "keep");
}

TEST_F(FileUtilTest, CopyMemCopiesEveryByteAcrossChunks) {
    std::string data(10000, '\0');
    // The pattern includes zero and newline bytes, so a copy that treated the data as text or
    // stopped at a terminator would fail.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 31);
    std::istringstream in(data);
    std::ostringstream out;
    FileUtil::CopyMem(in, out);
    EXPECT_EQ(out.str(), data);

    std::istringstream none("");
    std::ostringstream nothing;
    FileUtil::CopyMem(none, nothing);
    EXPECT_EQ(nothing.str(), "");
}

TEST_F(FileUtilTest, EngineTempTextFileRoundTripsItsLines) {
    const std::string path = (Dir() / "tmp" / "list.txt").string();
    // Reading has a side effect: a missing file is created empty, together with its folder, so
    // that later calls find it.
    EXPECT_THAT(FileUtil::ReadEngineTempTxtFile(path), IsEmpty());
    EXPECT_TRUE(fs::is_regular_file(path));  // made, with its folder
    EXPECT_EQ(FileUtil::GetFileSize(path), 0);

    const std::vector<std::string> lines = {"first", "second line", "3"};
    FileUtil::SaveEngineTempTxtFile(path, lines);
    EXPECT_EQ(FileUtil::ReadEngineTempTxtFile(path), lines);
    EXPECT_EQ(ReadFile(path), "first\nsecond line\n3\n");

    FileUtil::SaveEngineTempTxtFile((Dir() / "new" / "dir" / "x.txt").string(), {"only"});
    EXPECT_THAT(FileUtil::ReadEngineTempTxtFile((Dir() / "new" / "dir" / "x.txt").string()), ElementsAre("only"));

    // Blank lines are dropped on reading and just the newline is cut, so a carriage return stays
    // in the text. A list that holds empty strings would not survive a round trip.
    WriteFile(path, "a\n\n\nb\r\n");
    EXPECT_THAT(FileUtil::ReadEngineTempTxtFile(path), ElementsAre("a", "b\r"));
}

TEST_F(FileUtilTest, LoadAndSaveFallsBackToThePackagedResource) {
    WriteFile(fs::path(H().GameFolder()) / "Resources" / "syscfg.txt", "packaged");
    const fs::path local = Dir() / "config" / "syscfg.json";

    EXPECT_EQ(FileUtil::LoadAndSave(local.string()), "packaged");
    // An empty local file counts as missing, so the packaged text is used until the local file has
    // content.
    WriteFile(local, "");
    EXPECT_EQ(FileUtil::LoadAndSave(local.string()), "packaged");
    WriteFile(local, "local");
    EXPECT_EQ(FileUtil::LoadAndSave(local.string()), "local");

    EXPECT_EQ(FileUtil::LoadResToString("syscfg"), "packaged");
    EXPECT_EQ(FileUtil::LoadResToString("nothing"), "");
    EXPECT_EQ(FileUtil::LoadAndSave((Dir() / "nothing.txt").string()), "");
}

TEST_F(FileUtilTest, UserTextLivesInThePersistentFolder) {
    FileUtil::WriteUserText("extcfg.json", "{\"a\":1}");
    EXPECT_EQ(ReadFile(fs::path(engine::Application::PersistentDataPath()) / "extcfg.json"), "{\"a\":1}");
    EXPECT_EQ(FileUtil::ReadUserText("extcfg.json"), "{\"a\":1}");

    H().Console().Clear();
    // A missing user file is a normal case, so it is logged as plain information and not as an
    // error.
    EXPECT_EQ(FileUtil::ReadUserText("missing.txt"), "");
    EXPECT_TRUE(Logged(LogType::Log, "missing.txt not found"));
    EXPECT_EQ(H().Console().Count(LogType::Error), 0u);

    // A failed write is logged and returned, never thrown.
    EXPECT_FALSE(FileUtil::WriteUserText("no/such/folder.txt", "x"));
    EXPECT_TRUE(Logged(LogType::Error, "no/such/folder.txt"));
}

TEST_F(FileUtilTest, UserTextOnAFullDiskKeepsTheOldCopy) {
    const fs::path persistent = engine::Application::PersistentDataPath();
    ASSERT_TRUE(FileUtil::WriteUserText("notes.txt", "the old copy"));
    {
        // With room for four bytes the write starts but can't finish. The budget lasts only for
        // this block, so the checks after it run with normal disk space.
        const engine::testing::DiskBudget room(4);
        EXPECT_FALSE(FileUtil::WriteUserText("notes.txt", "a longer new copy"));
    }
    EXPECT_TRUE(Logged(LogType::Error, "No space left on device"));
    EXPECT_EQ(FileUtil::ReadUserText("notes.txt"), "the old copy");
    // The old text must survive a failed write, and no partly written file whose name extends
    // notes.txt may be left beside it.
    for (const auto& entry : fs::directory_iterator(persistent)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("notes.txt.")) << entry.path() << " was left";
    }

    const std::string folder = (persistent / "saved").string();
    FileUtil::SaveFile(std::vector<uint8_t>{1, 2, 3}, folder, "f.bin");
    {
        const engine::testing::DiskBudget full(0);
        // The same promise for SaveFile, except that here the failure is thrown and not returned:
        // the old three bytes stay and f.bin is the only entry in the folder.
        EXPECT_THROW(FileUtil::SaveFile(std::vector<uint8_t>{4, 5, 6, 7}, folder, "f.bin"), Qy::IOException);
    }
    EXPECT_EQ(ReadFile(fs::path(folder) / "f.bin"), std::string("\1\2\3"));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), 1);
}

TEST_F(FileUtilTest, ScriptPathsStayInsideThePersistentFolder) {
    const fs::path persistent = engine::Application::PersistentDataPath();
    const fs::path outside = Dir() / "outside";
    fs::create_directories(outside);
    // These names leave the folder by climbing, by climbing after a harmless first step, or by
    // being absolute. a/../../x shows that the path as a whole counts, not just how it begins. The
    // empty name is refused too.
    for (const std::string& name : std::vector<std::string>{"../x", "a/../../x", "/etc/x", (outside / "x").string(), ""}) {
        SCOPED_TRACE(name);
        H().Console().Clear();
        EXPECT_FALSE(FileUtil::WriteUserText(name, "escaped"));
        EXPECT_EQ(FileUtil::ReadUserText(name), "");
        EXPECT_TRUE(Logged(LogType::Error, "must stay inside the persistent folder"));
    }
    EXPECT_FALSE(fs::exists(persistent.parent_path() / "x"));
    EXPECT_FALSE(fs::exists(outside / "x"));
    // Climbing within the folder is fine.
    fs::create_directories(persistent / "a");
    // The path resolves to inside.txt in the persistent folder itself, so the .. in it is no
    // reason to refuse.
    EXPECT_TRUE(FileUtil::WriteUserText("a/../inside.txt", "kept"));
    EXPECT_EQ(ReadFile(persistent / "inside.txt"), "kept");

    H().Console().Clear();
    const std::vector<uint8_t> bytes = {1};
    // Both arguments are checked: first a folder that is itself outside, then a permitted folder
    // with a name that climbs out of it. Neither call throws; the refusal is only logged.
    FileUtil::SaveScriptFile(bytes, outside.string(), "f.bin");
    FileUtil::SaveScriptFile(bytes, (persistent / "s").string(), "../../f.bin");
    EXPECT_TRUE(Logged(LogType::Error, "scripts write under the persistent folder only"));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_FALSE(fs::exists(persistent.parent_path() / "f.bin"));
    bool saved = false;
    FileUtil::SaveScriptFile(bytes, (persistent / "s").string(), "f.bin", [&saved] { saved = true; });
    EXPECT_TRUE(saved);
    EXPECT_TRUE(fs::exists(persistent / "s" / "f.bin"));
}

// ---- reading by standard path

class FileUtilReadTest : public FileUtilTest {
protected:
    // The base SetUp comes first, since creating the game object needs the engine. The /drop route
    // needs a handler as well as the fault that cuts its connection.
    void SetUp() override {
        FileUtilTest::SetUp();
        _server.Handle("GET", "/ok", [](const HttpRequestRecord&) {
            HttpReply reply;
            reply.body = "hello from http";
            return reply;
        });
        _server.Handle("GET", "/missing", [](const HttpRequestRecord&) {
            HttpReply reply;
            reply.status = 404;
            reply.body = "not here";
            return reply;
        });
        _server.Handle("GET", "/drop", [](const HttpRequestRecord&) { return HttpReply{}; });
        HttpFault drop;
        drop.dropConnection = true;
        _server.SetFault("/drop", drop);
        _host = engine::GameObject::Create("reader")->AddComponent<Host>();
    }

    // Runs the routine to its end; the text it delivered.
    std::string Read(const std::string& path) {
        bool done = false;
        std::string text = "unset";
        _host->StartCoroutine(FileUtil::ReadFileStrWithStandardPath(path, [&](const std::string& t) {
            text = t;
            done = true;
        }));
        // Frames are cheap and a transfer may take many: the wall-clock cap is the real bound.
        EXPECT_TRUE(H().RunUntil([&] { return done; })) << path;
        return text;
    }

    HttpServer _server;
    // Not owned here: the component belongs to the game object made in SetUp.
    Host* _host = nullptr;
};

TEST_F(FileUtilReadTest, ReadsOverHttp) {
    EXPECT_EQ(Read(_server.Url("/ok")), "hello from http");
    EXPECT_EQ(H().Console().Count(LogType::Error), 0u);
}

TEST_F(FileUtilReadTest, HttpErrorsAndDroppedConnectionsGiveEmptyTextAndAnError) {
    for (const char* path : {"/missing", "/drop"}) {
        H().Console().Clear();
        const std::string url = _server.Url(path);
        EXPECT_EQ(Read(url), "") << path;
        // Each failure gives exactly one error, naming the URL and followed by a blank line and
        // the stack. The body of the 404 reply reaches neither the caller nor the log.
        ASSERT_EQ(H().Console().Count(LogType::Error), 1u) << path;
        const std::string message = H().Console().Entries().back().message;
        EXPECT_THAT(message, HasSubstr(url));
        EXPECT_THAT(message, HasSubstr("\n\n"));  // with the stack
        EXPECT_THAT(message, testing::Not(HasSubstr("not here")));
    }
}

TEST_F(FileUtilReadTest, ReadsPlainFilesAndFileUrls) {
    const fs::path file = Dir() / "plain.txt";
    WriteFile(file, "plain text");
    EXPECT_EQ(Read(file.string()), "plain text");
    // A file URL and a bare path must lead to the same file and give the same text.
    EXPECT_EQ(Read("file://" + file.string()), "plain text");

    H().Console().Clear();
    EXPECT_EQ(Read((Dir() / "absent.txt").string()), "");
    EXPECT_TRUE(Logged(LogType::Error, "absent.txt"));

    // Without a callback the routine still runs to its end.
    _host->StartCoroutine(FileUtil::ReadFileStrWithStandardPath(file.string(), nullptr));
    H().Step();
}

TEST_F(FileUtilReadTest, ReadsThePackagedAssetsFolderByItsJarAddress) {
    const std::string streaming = engine::Application::StreamingAssetsPath();
    WriteFile(fs::path(streaming) / "config" / "preload.json", "[\"ui\"]");
    // The address combines the application's data path with !/assets/. That prefix is replaced by
    // the streaming assets folder, and the rest, config/preload.json, is kept.
    const std::string jar = "jar:file://" + engine::Application::DataPath() + "!/assets/config/preload.json";

    EXPECT_EQ(FileUtil::ResolvePackagedPath(jar), streaming + "/config/preload.json");
    // An archive other than the application's own is not mapped; like web and plain paths, its
    // address comes back unchanged.
    EXPECT_EQ(FileUtil::ResolvePackagedPath("jar:file:///elsewhere.apk!/assets/x"),
              "jar:file:///elsewhere.apk!/assets/x");
    EXPECT_EQ(FileUtil::ResolvePackagedPath("http://host/a"), "http://host/a");
    EXPECT_EQ(FileUtil::ResolvePackagedPath("/plain/path"), "/plain/path");

    EXPECT_EQ(Read(jar), "[\"ui\"]");
    EXPECT_EQ(H().Console().Count(LogType::Error), 0u);
}

// ---- XML

TEST_F(FileUtilTest, SaveXmlWritesScriptVisibleMembersUnderData) {
    ConfigVo config;
    config.name = "a<b";
    const fs::path path = Dir() / "config.xml";
    const SecurityElement root = FileUtil::SaveXml(config, path.string());

    // Members follow in registration order, with the computed Title last and the hidden member
    // absent. Markup characters are escaped, and a bool is written as True with a capital.
    EXPECT_EQ(root.ToString(),
              "<root>\n"
              "<data>\n"
              "<name>a&lt;b</name>\n"
              "<level>3</level>\n"
              "<debug>True</debug>\n"
              "<scale>0.8</scale>\n"
              "<Title>a&lt;b!</Title>\n"
              "</data>\n"
              "</root>\n");
    // Despite the path it receives, SaveXml only builds and returns the tree; the caller has to
    // write it out.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(FileUtilTest, SaveXmlLetsTheConfigAddItsOwnData) {
    const ExtendedConfigVo config;
    const SecurityElement root = FileUtil::SaveXml(config, "");
    ASSERT_EQ(root.Children().size(), 1u);
    const SecurityElement& data = root.Children()[0];
    EXPECT_EQ(data.Tag(), "data");
    ASSERT_EQ(data.Children().size(), 2u);
    EXPECT_EQ(data.Children()[0].Tag(), "server");
    EXPECT_EQ(data.Children()[1].Tag(), "extra");
    // Text returns the raw content; the escaping seen in the previous test happens when the tree
    // is turned into a string.
    EXPECT_EQ(data.Children()[1].Text(), "from a&b");

    Unregistered unknown;
    EXPECT_THROW(FileUtil::SaveXml(unknown, ""), Qy::ArgumentException);
}

TEST(FileUtilXml, GetXmlDataTakesTheFirstMatchOut) {
    std::vector<SecurityElement> list = {SecurityElement("a", "1"), SecurityElement("b", "2"),
                                         SecurityElement("a", "3")};
    // The match is removed from the caller's list, so asking again for the same tag moves on to
    // the next one: "1", then "3", then empty. A tag that isn't found leaves the list as it was.
    EXPECT_EQ(FileUtil::GetXmlData("a", list), "1");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Tag(), "b");
    EXPECT_EQ(FileUtil::GetXmlData("a", list), "3");
    EXPECT_EQ(FileUtil::GetXmlData("a", list), "");
    EXPECT_EQ(FileUtil::GetXmlData("zz", list), "");
    EXPECT_EQ(list.size(), 1u);
}

// ---- archives

TEST_F(FileUtilTest, DecompressToDirectoryExtractsOrLogsAMissingArchive) {
    const fs::path zip = Dir() / "patch.zip";
    BuildZip(zip, {{"res/", ""}, {"res/a.txt", "A"}, {"b.txt", "B"}});
    const fs::path target = Dir() / "out";
    FileUtil::DecompressToDirectory(target.string(), zip.string());
    EXPECT_EQ(ReadFile(target / "res" / "a.txt"), "A");
    EXPECT_EQ(ReadFile(target / "b.txt"), "B");

    H().Console().Clear();
    const std::string missing = (Dir() / "none.zip").string();
    // A missing archive is logged and the call returns normally, so the caller gets no signal that
    // nothing was unpacked.
    FileUtil::DecompressToDirectory(target.string(), missing);
    EXPECT_TRUE(Logged(LogType::Error, "Zip not found: " + missing));

    // Joined to the out folder this entry would land one level above it, in Dir(). The call must
    // throw and must not write the file there.
    BuildZip(zip, {{"../evil.txt", "x"}});
    EXPECT_THROW(FileUtil::DecompressToDirectory(target.string(), zip.string()), Qy::IOException);
    EXPECT_FALSE(fs::exists(Dir() / "evil.txt"));

    const std::vector<uint8_t> bytes = ZipBytes(Dir() / "mem.zip", {{"m.txt", "M"}});
    // The overload for archives in memory unpacks into the same folder, which already holds files
    // from the first call.
    FileUtil::DecompressToDirectory(target.string(), std::span<const uint8_t>(bytes));
    EXPECT_EQ(ReadFile(target / "m.txt"), "M");
}

// ---- generic helpers

TEST(FileUtilGeneric, GetFallsBackToANewValueAndGetValueOrDefaultToTheDefault) {
    const std::map<std::string, int32_t> numbers = {{"a", 1}};
    EXPECT_EQ(FileUtil::Get(numbers, "a"), 1);
    // The value for a missing key is made on the spot and handed back; the map is const, so
    // nothing is stored in it.
    EXPECT_EQ(FileUtil::Get(numbers, "b"), 0);
    EXPECT_EQ((FileUtil::Get<std::map<std::string, int32_t>>(nullptr, "a")), 0);

    const std::map<std::string, std::shared_ptr<Widget>> widgets = {{"w", std::make_shared<Widget>()}};
    EXPECT_EQ(FileUtil::Get(widgets, "w"), widgets.at("w"));
    // Get builds a new Widget for the missing key, whereas GetValueOrDefault below returns a null
    // pointer for the same key.
    const std::shared_ptr<Widget> made = FileUtil::Get(widgets, "missing");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->made, 42);
    EXPECT_EQ(FileUtil::GetValueOrDefault(widgets, "missing"), nullptr);
    EXPECT_EQ(FileUtil::GetValueOrDefault(&numbers, "a"), 1);
    // A null map acts like an empty one. The map type has to be spelled out because it can't be
    // deduced from nullptr.
    EXPECT_EQ((FileUtil::GetValueOrDefault<std::map<std::string, int32_t>>(nullptr, "a")), 0);

    const std::map<int, std::shared_ptr<NoDefault>> none;
    EXPECT_EQ(FileUtil::Get(none, 1), nullptr);
    EXPECT_EQ(FileUtil::GetDefaultValue<std::string>(), "");
}

TEST(FileUtilGeneric, ToListAndDistinctKeepFirstSeenOrder) {
    const std::set<int> set = {3, 1, 2};
    // The list takes the iteration order of its source, which for a std::set is sorted and not the
    // order of insertion.
    EXPECT_EQ(FileUtil::ToList(set), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(FileUtil::ToList<std::vector<int>>(nullptr), std::vector<int>{});

    const std::vector<int> repeats = {3, 1, 3, 2, 1, 3};
    // The first of each group of equal values stays in its place and later ones are dropped, so
    // the result is not sorted.
    EXPECT_EQ(FileUtil::Distinct(repeats), (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(FileUtil::Distinct<std::vector<int>>(nullptr), std::vector<int>{});
    const std::vector<Point> points = {{1, 2}, {0, 0}, {1, 2}, {2, 1}};
    EXPECT_EQ(FileUtil::Distinct(points), (std::vector<Point>{{1, 2}, {0, 0}, {2, 1}}));
    const std::vector<std::string> words = {"b", "a", "b"};
    EXPECT_EQ(FileUtil::Distinct(words), (std::vector<std::string>{"b", "a"}));
}

TEST_F(FileUtilTest, CloneCopiesDeeplyThroughTheRegistry) {
    CloneOuter source;
    source.name = "outer";
    source.inner = {7, {"x", "y"}};
    // The second item has an empty list, so Clone must also cope with nested lists that hold
    // nothing.
    source.items = {{1, {"one"}}, {2, {}}};
    source.weights = {0.5, 2};

    CloneOuter copy = FileUtil::Clone(source);
    EXPECT_EQ(copy.name, "outer");
    EXPECT_EQ(copy.inner.x, 7);
    EXPECT_EQ(copy.inner.tags, (std::vector<std::string>{"x", "y"}));
    ASSERT_EQ(copy.items.size(), 2u);
    EXPECT_EQ(copy.items[0].tags, std::vector<std::string>{"one"});
    EXPECT_EQ(copy.items[1].x, 2);
    EXPECT_EQ(copy.weights, (std::vector<double>{0.5, 2}));

    // Changing the copy at two depths and then looking at the source shows that no nested list or
    // record is shared between them.
    copy.inner.tags.push_back("z");
    copy.items[0].x = 99;
    EXPECT_EQ(source.inner.tags.size(), 2u);
    EXPECT_EQ(source.items[0].x, 1);

    const auto shared = std::make_shared<CloneOuter>(source);
    // For a shared pointer the object is cloned, not the pointer, so the result is a different
    // address with equal content. A null pointer stays null.
    const std::shared_ptr<CloneOuter> sharedCopy = FileUtil::Clone(shared);
    ASSERT_NE(sharedCopy, nullptr);
    EXPECT_NE(sharedCopy, shared);
    EXPECT_EQ(sharedCopy->inner.x, 7);
    EXPECT_EQ(FileUtil::Clone(std::shared_ptr<CloneOuter>()), nullptr);

    EXPECT_THROW(FileUtil::Clone(Unregistered{}), Qy::ArgumentException);
}

TEST(FileUtilGeneric, GetObjectFromXmlYieldsTheDefault) {
    // The 1 inside the element has no influence on the result, which is the default of the
    // requested type: 0 for a number and null for a pointer.
    EXPECT_EQ(FileUtil::GetObjectFromXml<int32_t>("<a>1</a>"), 0);
    EXPECT_EQ(FileUtil::GetObjectFromXml<std::shared_ptr<Widget>>("<a/>"), nullptr);
}

}  // namespace
