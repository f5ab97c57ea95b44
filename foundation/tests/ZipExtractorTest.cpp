/*
 * Checks zip extraction from a file and from memory against real archives built by ZipFixture,
 * each test in its own temporary folder. Extraction reports through a result object: success,
 * error text, refused entry names, counts and a cancelled flag, with ThrowIfFailed turning a
 * failure into an exception. Unsafe names refuse the whole archive before anything is written,
 * while trouble met later, such as a link in the target, a bad checksum or a cancel, leaves the
 * files already written in place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/Tools/ZipExtractor.h"
#include "foundation/tests/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::Tools::ZipExtractOptions;
using Assets::Plugins::Scripts::Comlib::Tools::ZipExtractor;
using Assets::Plugins::Scripts::Comlib::Tools::ZipExtractResult;
using testing::ElementsAre;
using testing::HasSubstr;
using zipfixture::BuildZip;
using zipfixture::ReadFile;
using zipfixture::WriteFile;
using zipfixture::ZipBytes;
using zipfixture::ZipEntry;

using Progress = std::tuple<int64_t, int64_t, std::string>;

// Everything under the folder, as relative paths, folders marked with a trailing "/".
std::vector<std::string> Tree(const fs::path& root) {
    std::vector<std::string> out;
    // A missing folder gives the same empty list as an empty one, so an empty result covers both
    // "never created" and "nothing inside".
    if (!fs::exists(root)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        std::string rel = entry.path().lexically_relative(root).string();
        // is_directory follows links, so a link to a folder needs the second test to be listed
        // without the slash.
        if (entry.is_directory() && !entry.is_symlink()) rel += "/";
        out.push_back(rel);
    }
    // Directory iteration has no defined order; sorting lets the tests compare against fixed
    // lists.
    std::sort(out.begin(), out.end());
    return out;
}

class ZipExtractorTest : public testing::Test {
protected:
    fs::path Root() const { return _dir.Path(); }
    // Two levels below the temporary folder, so that an entry climbing out, as "../x" to root/x,
    // would still land where the tests can see it and be cleaned up. The fixture does not create
    // it.
    fs::path Target() const { return _dir.Path() / "root" / "target"; }
    fs::path Archive() const { return _dir.Path() / "archive.zip"; }

private:
    engine::testing::TempDir _dir{"vesk-zip"};
};

TEST_F(ZipExtractorTest, ExtractsFoldersAndFilesReportingEachEntry) {
    std::string big(5000, '\0');  // more than two write chunks
    // The pattern runs through all 256 byte values, so stopping at a zero byte or translating line
    // ends would change the content.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + 3);
    BuildZip(Archive(), {{"docs/", ""},
                         {"docs/readme.txt", "read me"},
                         {"docs/deep/data.bin", big},
                         {"top.txt", "top"},
                         {"empty.txt", ""}});

    std::vector<Progress> progress;
    ZipExtractOptions options;
    options.onProgress = [&](int64_t index, int64_t count, const std::string& name) {
        progress.emplace_back(index, count, name);
    };
    const ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string(), options);

    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_TRUE(result.error.empty());
    // The folder entry "docs/" counts as an entry but not as a written file, hence 5 and 4.
    EXPECT_EQ(result.entryCount, 5);
    EXPECT_EQ(result.filesWritten, 4);
    // "docs/deep/" has no entry of its own; it is created as the parent of data.bin.
    EXPECT_THAT(Tree(Target()),
                ElementsAre("docs/", "docs/deep/", "docs/deep/data.bin", "docs/readme.txt", "empty.txt", "top.txt"));
    EXPECT_EQ(ReadFile(Target() / "docs/readme.txt"), "read me");
    EXPECT_EQ(ReadFile(Target() / "docs/deep/data.bin"), big);
    EXPECT_EQ(ReadFile(Target() / "empty.txt"), "");
    // The index starts at 0 and folder entries are reported too.
    EXPECT_THAT(progress, ElementsAre(Progress{0, 5, "docs/"}, Progress{1, 5, "docs/readme.txt"},
                                      Progress{2, 5, "docs/deep/data.bin"}, Progress{3, 5, "top.txt"},
                                      Progress{4, 5, "empty.txt"}));
    EXPECT_NO_THROW(result.ThrowIfFailed());
}

TEST_F(ZipExtractorTest, ReplacesExistingFilesWhole) {
    WriteFile(Target() / "a.txt", "a much longer old content");
    BuildZip(Archive(), {{"a.txt", "new"}});
    ASSERT_TRUE(ZipExtractor::ExtractFile(Archive().string(), Target().string()).ok);
    // Writing over the old file without truncating it would leave the old tail after "new".
    EXPECT_EQ(ReadFile(Target() / "a.txt"), "new");
}

TEST_F(ZipExtractorTest, RefusesAnArchiveWithUnsafeEntriesAndWritesNothing) {
    // good.txt is safe and comes first, so its absence afterwards shows that all names are checked
    // before the first write. The third field makes "link" a symbolic link entry with its content
    // as the link's target.
    BuildZip(Archive(), {{"good.txt", "fine"},
                         {"../x", "escaped"},
                         {"a/../../y", "escaped"},
                         {"/abs", "absolute"},
                         {"C:/drive.txt", "drive"},
                         {"link", "/etc/passwd", true}});

    std::vector<Progress> progress;
    ZipExtractOptions options;
    options.onProgress = [&](int64_t index, int64_t count, const std::string& name) {
        progress.emplace_back(index, count, name);
    };
    const ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string(), options);

    EXPECT_FALSE(result.ok);
    // Every refused name is collected in archive order, not just the first.
    EXPECT_THAT(result.refusedEntries, ElementsAre("../x", "a/../../y", "/abs", "C:/drive.txt", "link"));
    for (const char* name : {"\"../x\"", "\"a/../../y\"", "\"/abs\"", "\"C:/drive.txt\"", "\"link\""}) {
        EXPECT_THAT(result.error, HasSubstr(name));
    }
    EXPECT_THAT(result.error, HasSubstr("symbolic link"));
    EXPECT_EQ(result.filesWritten, 0);
    EXPECT_TRUE(progress.empty());
    // Nothing anywhere: not in the target, not beside it, not at the root of the file system.
    EXPECT_THAT(Tree(Root() / "root"), ElementsAre());
    EXPECT_FALSE(fs::exists(Root() / "x"));
    EXPECT_FALSE(fs::exists(Root() / "y"));
    EXPECT_FALSE(fs::exists("/abs"));
    // A try block rather than EXPECT_THROW, because the message is checked as well.
    try {
        result.ThrowIfFailed();
        FAIL() << "expected an exception";
    } catch (const Qy::IOException& e) {
        EXPECT_THAT(e.Message(), HasSubstr("\"a/../../y\""));
    }
}

TEST_F(ZipExtractorTest, NeverWritesThroughLinksAlreadyInTheTarget) {
    const fs::path outside = Root() / "outside";
    fs::create_directories(outside);
    fs::create_directories(Target());
    fs::create_directory_symlink(outside, Target() / "linked");
    // The link's target does not exist. Opening "dangling" for writing in the ordinary way would
    // follow the link and create planted.txt outside.
    fs::create_symlink(outside / "planted.txt", Target() / "dangling");
    BuildZip(Archive(), {{"linked/evil.txt", "evil"}, {"dangling", "evil"}, {"ok/fine.txt", "fine"}});

    const ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string());

    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.refusedEntries, ElementsAre("linked/evil.txt", "dangling"));
    EXPECT_THAT(result.error, HasSubstr("\"linked/evil.txt\""));
    EXPECT_THAT(Tree(outside), ElementsAre());
    EXPECT_FALSE(fs::exists(outside / "planted.txt"));
    // These names are safe in themselves and are refused only for what the target holds. Unlike an
    // unsafe name, that does not stop the other entries, so this file is written though the result
    // is not ok.
    EXPECT_EQ(ReadFile(Target() / "ok/fine.txt"), "fine");
}

TEST_F(ZipExtractorTest, FolderEntryLosesOneLeadingBackslash) {
    // The folder name becomes "assets/" and is accepted; "\rooted.txt" becomes "/rooted.txt" and
    // is refused.
    BuildZip(Archive(), {{"\\assets\\", ""}, {"assets\\ui\\main.txt", "ui"}, {"\\rooted.txt", "x"}});
    ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string());
    // A file entry keeps its leading "\", which makes it absolute.
    EXPECT_THAT(result.refusedEntries, ElementsAre("\\rooted.txt"));

    // BuildZip truncates the archive, so nothing of the first one remains at the same path.
    BuildZip(Archive(), {{"\\assets\\", ""}, {"assets\\ui\\main.txt", "ui"}});
    result = ZipExtractor::ExtractFile(Archive().string(), Target().string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_THAT(Tree(Target()), ElementsAre("assets/", "assets/ui/", "assets/ui/main.txt"));
}

TEST(ZipExtractorNames, SafePathsStayInsideTheTarget) {
    struct Case {
        const char* path;
        bool safe;
    };
    // A path is unsafe once its depth falls below zero: "a/.." goes 1, 0 and passes, "a/../../b"
    // goes 1, 0, -1 and fails. "..a" is an ordinary name, and "c:a" fails on its drive prefix even
    // without a slash.
    const Case cases[] = {
        {"a/b.txt", true}, {"./a", true},  {"a/../b", true},        {"a/..", true},       {"a//b", true},
        {"..a/b", true},   {"", false},    {"../a", false},         {"a/../../b", false}, {"/a", false},
        {"C:/a", false},   {"c:a", false}, {"a/b/../../..", false},
    };
    for (const Case& c : cases) EXPECT_EQ(ZipExtractor::IsSafeEntryPath(c.path), c.safe) << c.path;

    // A trailing separator marks a folder name, and only then is one leading backslash dropped.
    EXPECT_EQ(ZipExtractor::EntryPath("\\folder\\sub\\"), "folder/sub/");
    EXPECT_EQ(ZipExtractor::EntryPath("\\file.txt"), "/file.txt");
    // Only the separators change; ".." parts stay in the path for IsSafeEntryPath to judge.
    EXPECT_EQ(ZipExtractor::EntryPath("a\\..\\..\\b"), "a/../../b");
    EXPECT_EQ(ZipExtractor::EntryPath("plain/name.txt"), "plain/name.txt");
}

TEST_F(ZipExtractorTest, CancelStopsBeforeTheNextEntry) {
    BuildZip(Archive(), {{"1.txt", "1"}, {"2.txt", "2"}, {"3.txt", "3"}});
    int asked = 0;
    ZipExtractOptions options;
    // The first question gets 1 > 1, false, and 1.txt is written; the second gets 2 > 1, true, and
    // stops before 2.txt. Files already written stay.
    options.isCancelled = [&] { return ++asked > 1; };
    const ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string(), options);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.filesWritten, 1);
    EXPECT_THAT(Tree(Target()), ElementsAre("1.txt"));
}

// The entry's data reads to its end before libzip finds the checksum wrong: its file is already written.
TEST_F(ZipExtractorTest, ADamagedEntryLeavesNoFileUnderItsName) {
    WriteFile(Target() / "b.txt", "old");
    std::vector<uint8_t> bytes =
        ZipBytes(Root() / "scratch.zip", {{"a.txt", "fine"}, {"b.txt", std::string(5000, 'b')}});
    // Both headers' checksums of b.txt, 14 bytes into the local header and 16 into the central one.
    const std::string name = "b.txt";
    // The first occurrence of the name is in the local header, the last in the central directory.
    // The name follows a fixed part of 30 bytes in the one and 46 in the other, so subtracting
    // these gives each header's start.
    const auto local = std::search(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin();
    const auto central = std::find_end(bytes.begin(), bytes.end(), name.begin(), name.end()) - bytes.begin();
    // Both copies get the same flipped bit, so the headers still agree with each other and only
    // the data contradicts them.
    bytes[local - 30 + 14] ^= 0x01;
    bytes[central - 46 + 16] ^= 0x01;

    const ZipExtractResult result = ZipExtractor::ExtractMemory(bytes, Target().string());
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("b.txt"));
    EXPECT_EQ(result.filesWritten, 1);
    // The earlier b.txt is gone too: after a bad checksum the name holds neither the new nor the
    // old content.
    EXPECT_THAT(Tree(Target()), ElementsAre("a.txt"));
}

// "sub/.." stays inside but names the target itself: the write fails, and the target stays.
TEST_F(ZipExtractorTest, AFileEntryNamingTheTargetFailsWithoutTouchingIt) {
    BuildZip(Archive(), {{"sub/..", "x"}});
    const ZipExtractResult result = ZipExtractor::ExtractFile(Archive().string(), Target().string());
    EXPECT_FALSE(result.ok);
    // The name passes the safety check, since its depth never drops below zero, so this error
    // comes from the write itself.
    EXPECT_THAT(result.error, HasSubstr("Cannot write zip entry \"sub/..\""));
    EXPECT_TRUE(fs::is_directory(Target()));
}

TEST_F(ZipExtractorTest, ExtractsFromMemoryAndReportsBadArchives) {
    const std::vector<uint8_t> bytes = ZipBytes(Root() / "scratch.zip", {{"m/one.txt", "one"}});
    ZipExtractResult result = ZipExtractor::ExtractMemory(bytes, Target().string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(ReadFile(Target() / "m/one.txt"), "one");

    const std::vector<uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'};
    result = ZipExtractor::ExtractMemory(garbage, Target().string());
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("Cannot open zip archive from memory"));

    // Nothing exists at this path; the open failure is returned in the result and becomes an
    // exception only through ThrowIfFailed.
    result = ZipExtractor::ExtractFile((Root() / "missing.zip").string(), Target().string());
    EXPECT_FALSE(result.ok);
    EXPECT_THAT(result.error, HasSubstr("missing.zip"));
    EXPECT_THROW(result.ThrowIfFailed(), Qy::IOException);
}

}  // namespace
