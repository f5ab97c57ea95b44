#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/HostPrograms.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCDeviceUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCFileUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCRefUtil.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQParam.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;
using Bytes = std::vector<uint8_t>;

class DesktopFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }
    engine::testing::TempDir dir;
    engine::testing::Harness h;
};

TEST_F(DesktopFiles, SmallFilesAreReadUpToTwentyMebibytes) {
    const std::string atLimit = Path("limit.bin"), above = Path("above.bin");
    ASSERT_TRUE(TQPCFileUtil::SaveFile(atLimit, Bytes(20'971'520, 7)));
    ASSERT_TRUE(TQPCFileUtil::SaveFile(above, Bytes(20'971'521, 7)));
    EXPECT_EQ(TQPCFileUtil::ReadSmallFile(atLimit).size(), 20'971'520u);
    EXPECT_TRUE(TQPCFileUtil::ReadSmallFile(above).empty());
    EXPECT_TRUE(TQPCFileUtil::ReadSmallFile(Path("missing")).empty());
    EXPECT_TRUE(TQPCFileUtil::ReadSmallFile(dir.Path().string()).empty());
}

TEST_F(DesktopFiles, SavingMakesTheFolderAndReplacesTheFileWhole) {
    const std::string path = Path("a/b/c.txt");
    EXPECT_TRUE(TQPCFileUtil::SaveFileStr(path, "a longer first text"));
    EXPECT_TRUE(TQPCFileUtil::SaveFileStr(path, "short"));
    EXPECT_EQ(TQPCFileUtil::ReadSmallFileString(path), "short");
    EXPECT_FALSE(TQPCFileUtil::SaveFile(Path("none.bin"), std::nullopt));
    EXPECT_FALSE(fs::exists(Path("none.bin")));
    std::ofstream(Path("plain")) << "x";
    EXPECT_FALSE(TQPCFileUtil::SaveFileStr(Path("plain/under.txt"), "y"));  // a file where the folder goes
}

TEST_F(DesktopFiles, Md5OfAFileIsLowerCaseHexAndEmptyWhenThereIsNone) {
    ASSERT_TRUE(TQPCFileUtil::SaveFileStr(Path("abc"), "abc"));
    EXPECT_EQ(TQPCFileUtil::MD5File(Path("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TQPCUtil::MD5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(TQPCFileUtil::MD5File(Path("missing")), "");
    EXPECT_EQ(TQPCFileUtil::MD5File(""), "");
}

TEST(DesktopFileSizes, SizeTextUsesTwoDecimalsOfTheLargestUnitBelowTheSize) {
    const std::pair<int64_t, std::string> cases[] = {
        {0, "0B"},          {1024, "1024B"},        {1025, "1KB"},
        {1536, "1.5KB"},    {1300, "1.26KB"},       {1'048'576, "1024KB"},
        {3'145'728, "3MB"}, {1'073'741'825, "1GB"}, {5'637'144'576, "5.25GB"},
    };
    for (const auto& [size, text] : cases) EXPECT_EQ(TQPCFileUtil::FileSizeToStr(size), text) << size;
}

TEST_F(DesktopFiles, CopyDeleteAndFolderCopyReplaceAndLogTheirFailures) {
    ASSERT_TRUE(TQPCFileUtil::SaveFileStr(Path("src/one.txt"), "1"));
    ASSERT_TRUE(TQPCFileUtil::SaveFileStr(Path("src/sub/two.txt"), "2"));
    ASSERT_TRUE(TQPCFileUtil::SaveFileStr(Path("dst/one.txt"), "old"));
    ASSERT_TRUE(TQPCFileUtil::SaveFileStr(Path("dst/keep.txt"), "k"));
    TQPCFileUtil::CopyAndReplaceDirectory(Path("src"), Path("dst"));
    EXPECT_EQ(TQPCFileUtil::ReadSmallFileString(Path("dst/one.txt")), "1");
    EXPECT_EQ(TQPCFileUtil::ReadSmallFileString(Path("dst/sub/two.txt")), "2");
    EXPECT_EQ(TQPCFileUtil::ReadSmallFileString(Path("dst/keep.txt")), "k");

    TQPCFileUtil::Copy(Path("src/one.txt"), Path("dst/keep.txt"));
    EXPECT_EQ(TQPCFileUtil::ReadSmallFileString(Path("dst/keep.txt")), "1");
    TQPCFileUtil::Delete(Path("dst"));
    EXPECT_FALSE(fs::exists(Path("dst")));

    // Failures are developer lines: with the switch on they show on the console.
    TQPCLog::isLog = true;
    TQPCFileUtil::Copy(Path("missing"), Path("x"));
    TQPCLog::isLog = false;
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "tqpc-dev: " + TQPCStored::Get(TQPCText::CopyFailed)));
}

// ---- the device id

constexpr const char* kShell = "C:\\Windows\\System32\\cmd.exe";

// The shell's adapter list: a disconnected adapter, then the one in use, then a virtual one.
constexpr const char* kAdapterList =
    "Windows IP Configuration\r\n"
    "\r\n"
    "Ethernet adapter Ethernet 2:\r\n"
    "\r\n"
    "   Media State . . . . . . . . . . . : Media disconnected\r\n"
    "   Physical Address. . . . . . . . . : 11-11-11-11-11-11\r\n"
    "\r\n"
    "Wireless LAN adapter Wi-Fi:\r\n"
    "\r\n"
    "   Physical Address. . . . . . . . . : 00-1A-2B-3C-4D-5E\r\n"
    "   IPv4 Address. . . . . . . . . . . : 192.168.1.5(Preferred)\r\n"
    "\r\n"
    "Ethernet adapter vEthernet:\r\n"
    "   Physical Address. . . . . . . . . : 22-22-22-22-22-22\r\n";

class DesktopDevice : public ::testing::Test {
protected:
    void SetUp() override { facts().platform = engine::RuntimePlatform::WindowsPlayer; }
    void TearDown() override { engine::HostPrograms::ClearStandIns(); }
    engine::Facts& facts() { return h.GetEngine().GetFacts(); }
    engine::testing::Harness h;
};

TEST_F(DesktopDevice, FirstInterfaceWithANonZeroAddressIsTheId) {
    facts().networkInterfaces = std::vector<engine::NetworkInterfaceInfo>{
        {"lo", true, {}, {}, {}, {0, 0, 0, 0, 0, 0}, true},
        {"eth0", true, {}, {}, {}, {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, false},
        {"eth1", true, {}, {}, {}, {0x22, 0x22, 0x22, 0x22, 0x22, 0x22}, false}};
    EXPECT_EQ(TQPCDeviceUtil::GetMacByNetworkInterface(), "001A2B3C4D5E");
    EXPECT_EQ(TQPCDeviceUtil::GetMacAddr(), "001A2B3C4D5E");
}

TEST_F(DesktopDevice, WithoutInterfacesTheShellsAdapterListGivesTheAdapterInUse) {
    facts().networkInterfaces = std::vector<engine::NetworkInterfaceInfo>{};
    std::string input;
    engine::HostPrograms::SetStandIn(kShell, [&](const std::string& in) {
        input = in;
        return engine::HostProgramResult{0, kAdapterList, ""};
    });
    EXPECT_EQ(TQPCDeviceUtil::GetMacAddr(), "00-1A-2B-3C-4D-5E");
    EXPECT_EQ(input, TQPCStored::Get(TQPCText::MacCommand) + TQPCStored::Get(TQPCText::CmdEnding) + "\r\n");

    // Without a selected adapter the first address that was not cleared stands.
    engine::HostPrograms::SetStandIn(kShell, [](const std::string&) {
        return engine::HostProgramResult{0,
                                         "   Physical Address. . . . . . . . . : 33-33-33-33-33-33\r\n"
                                         "   Physical Address. . . . . . . . . : 44-44-44-44-44-44\r\n",
                                         ""};
    });
    EXPECT_EQ(TQPCDeviceUtil::GetMacByIpConfig(), "33-33-33-33-33-33");
    engine::HostPrograms::SetStandIn(kShell, [](const std::string&) { return engine::HostProgramResult{}; });
    EXPECT_EQ(TQPCDeviceUtil::GetMacByIpConfig(), std::nullopt);
}

TEST_F(DesktopDevice, AShellThatCannotStartGivesNoneAndOneErrorLine) {
    facts().networkInterfaces = std::vector<engine::NetworkInterfaceInfo>{};
    EXPECT_EQ(TQPCDeviceUtil::GetMacByIpConfig(), std::nullopt);
    EXPECT_EQ(TQPCDeviceUtil::GetMacAddr(), "");
    EXPECT_EQ(h.Console().Count(LogType::Error), 2u);  // one for each of the two calls
    EXPECT_TRUE(h.Console().Contains(LogType::Error, TQPCStored::Get(TQPCText::MacCommandFailed)));
}

TEST_F(DesktopDevice, OffWindowsTheStoredFallbackAndNoShell) {
    facts().platform = engine::RuntimePlatform::Android;
    bool ran = false;
    engine::HostPrograms::SetStandIn(kShell, [&](const std::string&) {
        ran = true;
        return engine::HostProgramResult{};
    });
    EXPECT_FALSE(TQPCDeviceUtil::IsWindows());
    EXPECT_EQ(TQPCDeviceUtil::GetMacAddr(), TQPCStored::Get(TQPCText::FallbackDeviceId));
    EXPECT_EQ(TQPCDeviceUtil::GetMacByNetworkInterface(), "");
    EXPECT_EQ(TQPCDeviceUtil::GetMacByIpConfig(), std::nullopt);
    EXPECT_FALSE(ran);
    facts().platform = engine::RuntimePlatform::WindowsEditor;
    EXPECT_TRUE(TQPCDeviceUtil::IsWindows());
}

// ---- general helpers

TEST(DesktopUtil, QueryKeepsEmptyValuesEscapesTheRestAndJoinsAfterTheUrl) {
    TQSDK::TQParam param;
    param.put("b", "");
    param.put("c", "x y");
    param.putObj("n", engine::reflect::Value::From(int32_t{5}));
    param.putObj("", engine::reflect::Value::From("dropped"));
    EXPECT_EQ(TQPCUtil::ToUrlQuery(&param), "b=&c=x+y&n=5");
    EXPECT_EQ(TQPCUtil::ToUrlQuery(nullptr), "");
    EXPECT_EQ(TQPCUtil::ToUrlFull("http://h/p", &param), "http://h/p?b=&c=x+y&n=5");
    EXPECT_EQ(TQPCUtil::ToUrlFull("http://h/p?a=1", &param), "http://h/p?a=1&b=&c=x+y&n=5");
    EXPECT_EQ(TQPCUtil::ToUrlFull("http://h/p", nullptr), "http://h/p");
    EXPECT_EQ(TQPCUtil::UrlDecode(TQPCUtil::UrlEncode("a b&c=中")), "a b&c=中");
    EXPECT_EQ(TQPCUtil::UrlEncode(std::nullopt), "");
}

TEST(DesktopUtil, RandomCharsDrawFromTheLettersAsWrittenAndDigitsWhenAsked) {
    std::string letters, withDigits;
    for (int i = 0; i < 1000; ++i) letters += TQPCUtil::RandomChars(8, false);
    for (int i = 0; i < 1000; ++i) withDigits += TQPCUtil::RandomChars(8, true);
    EXPECT_EQ(letters.size(), 8000u);
    EXPECT_EQ(letters.find_first_of("jJ0123456789"), std::string::npos);
    EXPECT_NE(letters.find('g'), std::string::npos);
    EXPECT_EQ(withDigits.find_first_of("jJ"), std::string::npos);
    EXPECT_NE(withDigits.find_first_of("0123456789"), std::string::npos);
    EXPECT_EQ(TQPCUtil::RandomChars(0, true), "");
}

TEST(DesktopUtil, BytesAreBigEndianAndShortInputIsMinusOne) {
    EXPECT_EQ(TQPCUtil::IntToByte(1), (std::array<uint8_t, 4>{0, 0, 0, 1}));
    EXPECT_EQ(TQPCUtil::IntToByte(-2), (std::array<uint8_t, 4>{0xFF, 0xFF, 0xFF, 0xFE}));
    const std::array<uint8_t, 4> bytes = TQPCUtil::IntToByte(0x12345678);
    EXPECT_EQ(TQPCUtil::ByteToInt(bytes), 0x12345678);
    EXPECT_EQ(TQPCUtil::ByteToInt(Bytes{1, 2, 3}), -1);
    EXPECT_EQ(TQPCUtil::ByteToInt({}), -1);
}

TEST(DesktopUtil, ListsDictionariesAndBooleansParseAsTheConfigurationWritesThem) {
    EXPECT_EQ(TQPCUtil::ParseList(" a | b "), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TQPCUtil::ParseList("a||b|"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(TQPCUtil::ParseList(R"(  ["x|y", "z"] )"), (std::vector<std::string>{"x|y", "z"}));
    EXPECT_TRUE(TQPCUtil::ParseList("[broken").empty());
    EXPECT_TRUE(TQPCUtil::ParseList(std::nullopt).empty());
    const std::map<std::string, std::string> dict = TQPCUtil::ParseDictionary(R"({"a":"1","b":2})");
    EXPECT_EQ(dict, (std::map<std::string, std::string>{{"a", "1"}, {"b", "2"}}));
    EXPECT_EQ(TQPCUtil::DictToJsonStr(dict), R"({"a":"1","b":"2"})");
    EXPECT_EQ(TQPCUtil::ListToJsonStr({"a", "b"}), R"(["a","b"])");
    EXPECT_TRUE(TQPCUtil::ParseDictionary("[1]").empty());

    const std::pair<std::optional<std::string>, bool> bools[] = {
        {"true", true}, {"TRUE", true}, {"1", true}, {"", false}, {std::nullopt, false}, {"yes", false}, {"0", false}};
    for (const auto& [text, value] : bools) EXPECT_EQ(TQPCUtil::IsBool(text), value) << text.value_or("none");

    TQSDK::TQParam param;
    param.put("second", "2");
    param.put("empty", "");
    param.put("_id_", "9");
    param.put("_api_", "x");
    EXPECT_EQ(TQPCUtil::GetParamGuessKV(&param, {"missing", "empty", "second"}), "2");
    EXPECT_EQ(TQPCUtil::GetParamGuessKV(&param, {"missing"}), "");
    TQPCUtil::RemoveTQParamInnerKey(&param);
    EXPECT_EQ(param.toJson(), R"({"second":"2","empty":""})");
}

TEST(DesktopUtil, TimesComeFromTheEnginesWallClockAndLocalZone) {
    engine::testing::Harness h;  // 2026-01-01 00:00:00 UTC, eight hours east
    h.Step(1.25f);
    EXPECT_EQ(TQPCUtil::GetMilliseconds(), 1'767'225'601'250);
    EXPECT_EQ(TQPCUtil::GetSeconds(), 1'767'225'601);
    EXPECT_EQ(TQPCUtil::GetDateTimeNowStr("yyyyMMdd"), "20260101");
    EXPECT_EQ(TQPCUtil::GetDateTimeNowStr("[HH:mm:ss.fff]"), "[08:00:01.250]");
    EXPECT_EQ(TQPCUtil::GetConsumeTimeStr(1'767'225'601'000), "250ms");
    EXPECT_EQ(TQPCUtil::GetConsumeTimeStr(1'767'225'600'000), "1.25s");
    h.GetEngine().GetFacts().systemLanguage = "zh";
    EXPECT_EQ(TQPCUtil::GetLangCode(), "zh");
    h.GetEngine().GetFacts().systemLanguage = "";
    EXPECT_EQ(TQPCUtil::GetLangCode(), TQPCStored::Get(TQPCText::LangFallback));
    EXPECT_EQ(TQPCUtil::TQCodeToTag(-2), "cancel");
}

TEST(DesktopUtil, CommandsAreTrimmedOfTrailingAmpersandsAndAMissingShellIsRaised) {
    engine::testing::Harness h;
    EXPECT_THROW(TQPCUtil::RunCmd("ver"), engine::HostProgramError);
    std::string input;
    engine::HostPrograms::SetStandIn(kShell, [&](const std::string& in) {
        input = in;
        return engine::HostProgramResult{0, "out", "chatter"};
    });
    EXPECT_EQ(TQPCUtil::RunCmd("  ver & & "), "out");
    EXPECT_EQ(input, "ver" + TQPCStored::Get(TQPCText::CmdEnding) + "\r\n");
    engine::HostPrograms::ClearStandIns();
}

// ---- calls by name

struct RefTarget {
    int32_t value = 1;
    static inline std::string label = "static";
    int32_t Add(int32_t n) { return value += n; }
    static std::string Echo(std::string text) { return text + "!"; }
    static int32_t Fail() { throw std::runtime_error("inside"); }
};
struct RefOther {};

class DesktopRef : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        auto& registry = engine::reflect::Registry::Global();
        registry.Class<RefTarget>("Vesk.Tests.RefTarget")
            .ScriptVisible(false)
            .Field("value", &RefTarget::value)
            .Method("Add", &RefTarget::Add)
            .StaticMethod("Echo", &RefTarget::Echo)
            .StaticMethod("Fail", &RefTarget::Fail)
            .StaticProperty("label", [] { return RefTarget::label; });
        registry.Class<RefOther>("Vesk.Tests.RefOther").ScriptVisible(false);
    }
    engine::testing::Harness h;
};

TEST_F(DesktopRef, CallsReachTheRegisteredMembersByName) {
    using engine::reflect::Value;
    EXPECT_EQ(TQPCRefUtil::TryGetType("Vesk.Tests.RefTarget"), engine::reflect::Registry::Global().Of<RefTarget>());
    EXPECT_EQ(TQPCRefUtil::TryGetType(""), nullptr);
    const Value args[] = {Value::From("hi")};
    EXPECT_EQ(TQPCRefUtil::InvokeStatic("Vesk.Tests.RefTarget", "Echo", args).ToText(), "hi!");
    EXPECT_EQ(TQPCRefUtil::GetPropertyStatic("Vesk.Tests.RefTarget", "label").ToText(), "static");

    auto target = std::make_shared<RefTarget>();
    const Value object = Value::Shared(target, engine::reflect::Registry::Global().Of<RefTarget>());
    const Value two[] = {Value::From(int32_t{2})};
    EXPECT_EQ(TQPCRefUtil::Invoke(object, "Vesk.Tests.RefTarget", "Add", two).ToInt64(), 3);
    TQPCRefUtil::SetProperty(object, "Vesk.Tests.RefTarget", "value", Value::From(int32_t{10}));
    EXPECT_EQ(target->value, 10);
    EXPECT_EQ(TQPCRefUtil::GetProperty(object, "Vesk.Tests.RefTarget", "value").ToInt64(), 10);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

TEST_F(DesktopRef, EveryFailureIsOneErrorLineAndNone) {
    using engine::reflect::Value;
    auto target = std::make_shared<RefTarget>();
    const Value object = Value::Shared(target, engine::reflect::Registry::Global().Of<RefTarget>());
    const Value other = Value::Shared(std::make_shared<RefOther>(), engine::reflect::Registry::Global().Of<RefOther>());
    const Value one[] = {Value::From(int32_t{1})};
    EXPECT_TRUE(TQPCRefUtil::InvokeStatic("Vesk.Tests.Missing", "Echo", one).IsNull());
    EXPECT_TRUE(TQPCRefUtil::InvokeStatic("Vesk.Tests.RefTarget", "Nope", one).IsNull());
    EXPECT_TRUE(TQPCRefUtil::InvokeStatic("Vesk.Tests.RefTarget", "Fail", {}).IsNull());
    EXPECT_TRUE(TQPCRefUtil::InvokeStatic("Vesk.Tests.RefTarget", "Echo", {}).IsNull());  // wrong count
    EXPECT_TRUE(TQPCRefUtil::Invoke(other, "Vesk.Tests.RefTarget", "Add", one).IsNull());
    EXPECT_TRUE(TQPCRefUtil::Invoke(Value(), "Vesk.Tests.RefTarget", "Add", one).IsNull());
    EXPECT_TRUE(TQPCRefUtil::GetProperty(object, "Vesk.Tests.RefTarget", "nope").IsNull());
    EXPECT_TRUE(TQPCRefUtil::GetPropertyStatic("Vesk.Tests.RefTarget", "nope").IsNull());
    TQPCRefUtil::SetProperty(object, "Vesk.Tests.RefTarget", "value", Value::From("not a number"));
    EXPECT_EQ(target->value, 1);
    EXPECT_EQ(h.Console().Count(LogType::Error), 9u);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "Vesk.Tests.RefTarget.Fail, inside"));
}

}  // namespace
