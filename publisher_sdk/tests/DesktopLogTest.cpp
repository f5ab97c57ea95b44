#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"

namespace {

namespace fs = std::filesystem;
using engine::LogType;

// An engine whose current directory is a fresh folder, with the log's once-per-process state reset.
class DesktopLog : public ::testing::Test {
protected:
    void SetUp() override {
        TQPCLog::ResetForTests();
        h.GetEngine().GetFacts().currentDirectory = dir.Path().string();
    }
    void TearDown() override { TQPCLog::ResetForTests(); }

    void PlaceMarker() {
        fs::create_directories(dir.Path() / "tqpclog");
        std::ofstream(dir.Path() / "tqpclog" / "tqpc.debug");
    }
    // The harness's clock starts at 2026-01-01 08:00 local time.
    fs::path DayFile() const { return dir.Path() / "tqpclog" / "tqpc_20260101.log"; }
    std::vector<std::string> Lines() const {
        std::ifstream in(DayFile());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    engine::testing::TempDir dir;
    engine::testing::Harness h;
};

TEST_F(DesktopLog, WithoutTheMarkerOnlyConsoleLinesAndNoFolder) {
    TQPCLog::LogAlways("hello");
    TQPCLog::Error("bad");
    EXPECT_FALSE(TQPCLog::IsFileLogEnabled());
    EXPECT_FALSE(TQPCLog::IsWriteLog);
    EXPECT_FALSE(fs::exists(dir.Path() / "tqpclog"));
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "tqpc: hello"));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "tqpc-err: bad"));

    // Checked once per process: a marker placed later changes nothing.
    PlaceMarker();
    TQPCLog::LogAlways("later");
    EXPECT_FALSE(fs::exists(DayFile()));
}

TEST_F(DesktopLog, WithTheMarkerLinesAppendToOneDayFileAfterOneStartMarker) {
    PlaceMarker();
    h.Step(1.5f);
    TQPCLog::LogAlways("first");
    TQPCLog::Error("second");
    EXPECT_TRUE(TQPCLog::IsWriteLog);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "========== <START> ==========");
    EXPECT_EQ(lines[2], "[08:00:01.500] [I] first");
    EXPECT_EQ(lines[3], "[08:00:01.500] [E] second");
}

TEST_F(DesktopLog, DeveloperLinesReachTheConsoleOnlyWhileSwitchedOnButAlwaysTheFile) {
    PlaceMarker();
    TQPCLog::Log("quiet");
    EXPECT_FALSE(h.Console().Contains(LogType::Log, "quiet"));
    TQPCLog::isLog = true;
    TQPCLog::Log("loud");
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "tqpc-dev: loud"));
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[2], "[08:00:00.000] [D] quiet");
    EXPECT_EQ(lines[3], "[08:00:00.000] [D] loud");
}

// "[08:00:00.000] [A] line 12" with tag A or B and a number below 1000.
bool IsWholeLine(std::string_view line) {
    constexpr std::string_view head = "[08:00:00.000] [";
    constexpr std::string_view middle = "] line ";
    if (!line.starts_with(head) || line.size() < head.size() + 1 + middle.size() + 1) return false;
    const char tag = line[head.size()];
    std::string_view rest = line.substr(head.size() + 1);
    if ((tag != 'A' && tag != 'B') || !rest.starts_with(middle)) return false;
    rest.remove_prefix(middle.size());
    return rest.size() <= 3 && rest.find_first_not_of("0123456789") == std::string_view::npos;
}

TEST_F(DesktopLog, TwoThreadsWriteWholeLinesAndOneStartMarker) {
    PlaceMarker();
    auto write = [](char tag) {
        for (int i = 0; i < 1000; ++i) TQPCLog::WriteLog(std::string(1, tag), "line " + std::to_string(i));
    };
    std::thread a(write, 'A'), b(write, 'B');
    a.join();
    b.join();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 2002u);
    EXPECT_EQ(lines[1], "========== <START> ==========");
    int markers = 0;
    for (size_t i = 2; i < lines.size(); ++i) {
        EXPECT_TRUE(IsWholeLine(lines[i])) << lines[i];
        markers += lines[i].find("<START>") != std::string::npos;
    }
    EXPECT_EQ(markers, 0);
}

TEST_F(DesktopLog, AFileThatCannotOpenIsOneEngineErrorLine) {
    PlaceMarker();
    fs::create_directories(DayFile());  // a folder where the day file should be
    TQPCLog::WriteLog("I", "lost");
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "tqpc: WriteLog error: system_error, "));
}

// JSON written with single quotes, for readability.
std::string Q(std::string text) {
    for (char& c : text) c = c == '\'' ? '"' : c;
    return text;
}

TEST(DesktopLogRedaction, SecretValuesPrintAsTheirLengthAtAnyDepth) {
    const std::string oauthField = TQPCStored::Get(TQPCText::OauthTextField);
    const std::string json = Q("{'uid':'u1','" + TQKey::KEY_oauthData + "':{'code':1},'" + TQKey::KEY_tqgkey +
                               "':'k3y','" + oauthField + "':'中文','list':[{'AccessToken':'abcdef'}]," +
                               "'nested':{'user_password':'pw','Sign':12345,'mySecretKey':null,'plain':'ok'}}");
    EXPECT_EQ(TQPCLog::Redact(json),
              Q("{'uid':'u1','" + TQKey::KEY_oauthData + "':'***(10)','" + TQKey::KEY_tqgkey + "':'***(3)','" +
                oauthField + "':'***(2)','list':[{'AccessToken':'***(6)'}]," +
                "'nested':{'user_password':'***(2)','Sign':'***(5)','mySecretKey':'***(4)','plain':'ok'}}"));
    EXPECT_EQ(TQPCLog::Redact("not json, token=1"), "not json, token=1");
    EXPECT_EQ(TQPCLog::Redact(Q("'token'")), Q("'token'"));
}

}  // namespace
