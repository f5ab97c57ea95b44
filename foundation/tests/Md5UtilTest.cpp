/*
 * Pins Md5Util to known digests for text, bytes and files, and to its results for unreadable files
 * and malformed digests. The fixture starts the log and empties the harness console before a test
 * body, so tests can count the lines that a failed read leaves there. Files go into a temporary
 * directory, and their paths are passed to BuildFileMd5 or CheckMd5.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/Md5Util.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Qy::Md5Util;

const std::string kAbcMd5 = "900150983cd24fb0d6963f7d28e17f72";

class Md5UtilTest : public testing::Test {
protected:
    void SetUp() override {
        GLog::InitLog();
        // Lines logged during setup would upset the exact counts taken through InfoLines.
        h.Console().Clear();
    }

    void TearDown() override { GLog::ReleaseLog(); }

    // Binary mode keeps newline translation from changing the hashed bytes. The stream closes on
    // return, which flushes the content before a caller opens the path.
    std::string WriteFile(const std::string& name, const std::string& content) const {
        const std::string path = (dir.Path() / name).string();
        std::ofstream out(path, std::ios::binary);
        out << content;
        return path;
    }

    std::vector<std::string> InfoLines() {
        std::vector<std::string> lines;
        for (const engine::ConsoleEntry& entry : h.Console().Entries()) {
            // A failure logged as a warning or an error is skipped here and would fail the
            // expected count of 1.
            if (entry.type == engine::LogType::Log) lines.push_back(entry.message);
        }
        return lines;
    }

    engine::testing::Harness h;
    engine::testing::TempDir dir{"vesk-md5"};
};

TEST_F(Md5UtilTest, TextDigestsMatchKnownVectors) {
    EXPECT_EQ(Md5Util::CreateMd5(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5Util::CreateMd5(std::string_view("abc")), kAbcMd5);
    EXPECT_EQ(Md5Util::CreateMd5(std::string_view("你好")), "7eca689f0d3389d9dea66ae112e5cfd7");
}

TEST_F(Md5UtilTest, RawDigestIsSixteenBytesAndFormatsAsLowerHex) {
    const std::vector<uint8_t> abc = {'a', 'b', 'c'};
    const std::vector<uint8_t> raw = Md5Util::CreateMd5(abc);
    ASSERT_EQ(raw.size(), 16u);
    EXPECT_EQ(raw[0], 0x90);
    EXPECT_EQ(raw[15], 0x72);
    EXPECT_EQ(Md5Util::FormatMd5(raw), kAbcMd5);
    // Formatting is not tied to sixteen bytes and keeps leading zeros, so 0x0F gives 0f.
    EXPECT_EQ(Md5Util::FormatMd5(std::vector<uint8_t>{0x00, 0x0F, 0xAB, 0xFF}), "000fabff");
    EXPECT_EQ(Md5Util::FormatMd5(std::vector<uint8_t>{}), "");
}

TEST_F(Md5UtilTest, FileDigestCoversTheWholeFile) {
    EXPECT_EQ(Md5Util::BuildFileMd5(WriteFile("abc.txt", "abc")), kAbcMd5);
    // An empty file has a real digest, unlike a failed read, which gives an empty string.
    EXPECT_EQ(Md5Util::BuildFileMd5(WriteFile("empty.bin", "")), "d41d8cd98f00b204e9800998ecf8427e");

    // Larger than one read chunk, with every byte value, so a lost or repeated chunk shows.
    std::string content;
    // Since 7 is odd, a block of 256 steps gives 256 different values, and i / 256 shifts the next
    // block by one: index 0 gives 0, index 256 gives 1.
    for (int i = 0; i < 300'001; ++i) content += static_cast<char>((i * 7 + i / 256) & 0xFF);
    const std::vector<uint8_t> bytes(content.begin(), content.end());
    EXPECT_EQ(Md5Util::BuildFileMd5(WriteFile("big.bin", content)), Md5Util::FormatMd5(Md5Util::CreateMd5(bytes)));
    EXPECT_TRUE(InfoLines().empty());
}

TEST_F(Md5UtilTest, UnreadableFileLogsItsFailureAndGivesEmpty) {
    const std::string missing = (dir.Path() / "missing.bin").string();
    EXPECT_EQ(Md5Util::BuildFileMd5(missing), "");
    std::vector<std::string> lines = InfoLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("-===== Build File Md5 Error:System.IO.IOException: "), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(missing), std::string::npos) << lines[0];

    h.Console().Clear();
    // A directory exists but cannot be read as a file, so this reaches a failure other than a
    // missing path.
    EXPECT_EQ(Md5Util::BuildFileMd5(dir.Str()), "");
    lines = InfoLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("===== Build File Md5 Error:"), std::string::npos) << lines[0];
}

// The name becomes part of the test name, so it must be unique and use only ASCII letters, digits
// or underscores.
struct CheckCase {
    const char* name;
    bool fileExists;
    std::string expected;
    bool result;
};

// WithParamInterface adds the parameter without a second testing::Test base, which TestWithParam
// would bring in beside the fixture.
class Md5UtilCheck : public Md5UtilTest, public testing::WithParamInterface<CheckCase> {};

TEST_P(Md5UtilCheck, PassesOnlyTheFilesDigestInEitherCase) {
    const CheckCase& c = GetParam();
    const std::string path = c.fileExists ? WriteFile("abc.txt", "abc") : (dir.Path() / "missing.txt").string();
    EXPECT_EQ(Md5Util::CheckMd5(path, c.expected), c.result);
}

std::string Repeat(const std::string& unit, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += unit;
    return text;
}

// A missing file hashes to an empty string, so a bare comparison would accept
// EmptyOnMissingFileFails. The wide text case repeats a character of two UTF-8 bytes 16 times: its
// 32 bytes pass a length test, yet none is a hex digit.
INSTANTIATE_TEST_SUITE_P(Md5Util, Md5UtilCheck,
                         testing::Values(CheckCase{"Correct", true, kAbcMd5, true},
                                         CheckCase{"UpperCaseMatches", true, "900150983CD24FB0D6963F7D28E17F72", true},
                                         CheckCase{"WrongDigestFails", true, "00000000000000000000000000000000", false},
                                         CheckCase{"FullLengthOnMissingFileFails", false, kAbcMd5, false},
                                         // No digest proves nothing: each fails, whatever the file holds.
                                         CheckCase{"EmptyFails", true, "", false},
                                         CheckCase{"EmptyOnMissingFileFails", false, "", false},
                                         CheckCase{"ThirtyOneDigitsFail", true, kAbcMd5.substr(0, 31), false},
                                         CheckCase{"ThirtyThreeDigitsFail", true, kAbcMd5 + "0", false},
                                         CheckCase{"NotHexFails", true, std::string(32, 'g'), false},
                                         CheckCase{"ThirtyTwoBytesOfWideTextFail", true, Repeat("é", 16), false}),
                         [](const testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

}  // namespace
