/*
 * Checks Zip::UnZip, which reports through three callbacks: progress per entry, then either the
 * list of file entries or an error text. The Unzip helper records these into an Outcome and fails
 * the test if a second outcome arrives. The main rule under test is all or nothing: after a full
 * disk, a blocked file or an unsafe name, the target holds what it held before and no staging
 * folder remains beside it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/DiskBudget.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Tools/Zip.h"
#include "foundation/tests/ZipFixture.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::Tools::Zip;
using testing::ElementsAre;
using testing::HasSubstr;
using zipfixture::BuildZip;
using zipfixture::ReadFile;
using zipfixture::WriteFile;

// What one UnZip call reported, in the order the callbacks came.
struct Outcome {
    std::vector<std::pair<int64_t, int64_t>> progress;  // (count, index)
    // An optional, because an empty archive succeeds with an empty list, which must differ from
    // the callback never being called.
    std::optional<std::vector<std::string>> entries;
    std::optional<std::string> error;
};

class ZipTest : public testing::Test {
protected:
    fs::path Archive() const { return _dir.Path() / "patch.zip"; }
    // Its parent "out" holds nothing else, so any staging left beside the target shows up as a
    // second name there.
    fs::path Target() const { return _dir.Path() / "out" / "packout"; }
    fs::path Root() const { return _dir.Path(); }

    // The callbacks write to a local by reference, so the tests rely on UnZip having made all its
    // calls by the time it returns.
    Outcome Unzip() const {
        Outcome out;
        Zip::UnZip(
            Archive().string(), Target().string(),
            [&](int64_t count, int64_t index) { out.progress.emplace_back(count, index); },
            [&](const std::vector<std::string>& entries) {
                EXPECT_FALSE(out.entries || out.error) << "a second outcome";
                out.entries = entries;
            },
            [&](const std::string& error) {
                EXPECT_FALSE(out.entries || out.error) << "a second outcome";
                out.error = error;
            });
        return out;
    }

private:
    engine::testing::TempDir _dir{"vesk-unzip"};
};

using P = std::pair<int64_t, int64_t>;

// Lists one level only, sorted because directory order is undefined. It throws if the folder does
// not exist.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ZipTest, ReportsEachEntryAndReturnsTheFileEntriesAsStored) {
    BuildZip(Archive(), {{"lua/", ""}, {"lua/main.lua", "print(1)"}, {"ui/a.ab", "bundle"}, {"res.ab", ""}});
    const Outcome out = Unzip();
    ASSERT_FALSE(out.error) << *out.error;
    // The total comes first and the index starts at 1. The folder entry "lua/" is counted here but
    // left out of the list below: four reports, three names.
    EXPECT_THAT(out.progress, ElementsAre(P{4, 1}, P{4, 2}, P{4, 3}, P{4, 4}));
    EXPECT_THAT(*out.entries, ElementsAre("lua/main.lua", "ui/a.ab", "res.ab"));
    EXPECT_EQ(ReadFile(Target() / "lua/main.lua"), "print(1)");
    EXPECT_EQ(ReadFile(Target() / "ui/a.ab"), "bundle");
    EXPECT_TRUE(fs::exists(Target() / "res.ab"));
}

TEST_F(ZipTest, EdgeArchives) {
    struct Case {
        const char* name;
        std::vector<zipfixture::ZipEntry> entries;
        std::vector<P> progress;
        std::vector<std::string> files;
    };
    const std::vector<Case> cases = {
        {"empty archive: no progress, empty list", {}, {}, {}},
        {"a folder and a file in it", {{"cfg/", ""}, {"cfg/a.json", "{}"}}, {{2, 1}, {2, 2}}, {"cfg/a.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The 4-byte signature and 18 zero bytes make the 22-byte end record, with no entries and
        // no archive comment. The explicit length 4 keeps the literal's terminating zero out.
        if (c.entries.empty()) {
            // libzip writes no file for an archive without entries: the end record alone is one.
            WriteFile(Archive(), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
        } else {
            BuildZip(Archive(), c.entries);
        }
        const Outcome out = Unzip();
        ASSERT_TRUE(out.entries) << out.error.value_or("");
        EXPECT_EQ(out.progress, c.progress);
        EXPECT_EQ(*out.entries, c.files);
    }
}

TEST_F(ZipTest, ReplacesFilesAlreadyThere) {
    WriteFile(Target() / "a.txt", "an older and longer content");
    BuildZip(Archive(), {{"a.txt", "new"}});
    ASSERT_TRUE(Unzip().entries);
    EXPECT_EQ(ReadFile(Target() / "a.txt"), "new");
}

TEST_F(ZipTest, AFullDiskLeavesTheInstalledFilesWholeAndNoStaging) {
    WriteFile(Target() / "a.txt", "installed a");
    WriteFile(Target() / "sub" / "b.txt", "installed b");
    // 65536 equal letters pack into a small archive but need their full size when unpacked.
    const std::string big(64 * 1024, 'n');
    BuildZip(Archive(), {{"a.txt", "new a"}, {"sub/b.txt", big}, {"c.txt", "new c"}});
    // Room for the first entry and part of the second: the unpack fails mid-archive.
    Outcome out;
    {
        // The budget starts after the archive is built, so it limits only the unpacking, and it
        // ends with this block so the second attempt has room. The 5 bytes of "new a" fit into
        // 1000; the 65536 of sub/b.txt do not.
        const engine::testing::DiskBudget room(1000);
        out = Unzip();
    }
    ASSERT_TRUE(out.error);
    EXPECT_THAT(*out.error, HasSubstr("No space left on device"));
    EXPECT_FALSE(out.entries);
    // The new a.txt had room to unpack, yet the installed one is intact: no file of a failed
    // archive may replace an installed one.
    EXPECT_EQ(ReadFile(Target() / "a.txt"), "installed a");
    EXPECT_EQ(ReadFile(Target() / "sub" / "b.txt"), "installed b");
    EXPECT_FALSE(fs::exists(Target() / "c.txt"));
    EXPECT_THAT(Names(Target().parent_path()), ElementsAre("packout"));

    // With room, the same archive goes in whole.
    out = Unzip();
    ASSERT_TRUE(out.entries);
    EXPECT_EQ(ReadFile(Target() / "a.txt"), "new a");
    EXPECT_EQ(ReadFile(Target() / "sub" / "b.txt"), big);
    EXPECT_EQ(ReadFile(Target() / "c.txt"), "new c");
    EXPECT_THAT(Names(Target().parent_path()), ElementsAre("packout"));
}

TEST_F(ZipTest, AFileThatCannotBePutInPlaceRollsTheWholeArchiveBack) {
    WriteFile(Target() / "a.txt", "installed a");
    // The folder z.txt is not empty, so a file cannot take its place. Its entry comes last, which
    // leaves a.txt and b.txt ahead of it in the archive.
    fs::create_directories(Target() / "z.txt" / "a folder where a file goes");
    BuildZip(Archive(), {{"a.txt", "new a"}, {"b.txt", "new b"}, {"z.txt", "new z"}});
    const Outcome out = Unzip();
    ASSERT_TRUE(out.error);
    EXPECT_THAT(*out.error, HasSubstr("z.txt"));
    // Rolling back means two things: a replaced file gets its old content again, and a file that
    // was new, like b.txt, is gone.
    EXPECT_EQ(ReadFile(Target() / "a.txt"), "installed a");
    EXPECT_FALSE(fs::exists(Target() / "b.txt"));
    EXPECT_TRUE(fs::is_directory(Target() / "z.txt"));
    EXPECT_THAT(Names(Target().parent_path()), ElementsAre("packout"));
}

TEST_F(ZipTest, AnEntryLeavingTheTargetIsAnErrorAndNothingIsWritten) {
    // From out/packout, "../x" would land in out, and "a/../../../y" climbs past packout and out
    // to the temporary folder itself. The last two checks look in those places.
    BuildZip(Archive(), {{"good.txt", "fine"}, {"../x", "escaped"}, {"a/../../../y", "escaped"}});
    const Outcome out = Unzip();
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.entries);
    EXPECT_THAT(*out.error, HasSubstr("\"../x\""));
    EXPECT_THAT(*out.error, HasSubstr("\"a/../../../y\""));
    // The refusal comes before the first progress report, so good.txt is not unpacked either.
    EXPECT_TRUE(out.progress.empty());
    EXPECT_FALSE(fs::exists(Target() / "good.txt"));
    EXPECT_FALSE(fs::exists(Target().parent_path() / "x"));
    EXPECT_FALSE(fs::exists(Root() / "y"));
}

TEST_F(ZipTest, OpenFailuresReachTheErrorCallback) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no archive file at all
    };
    for (const Case& c : {Case{"missing", std::nullopt}, Case{"not a zip", std::string("PK but not really")}}) {
        SCOPED_TRACE(c.name);
        // Removing a file that is not there is no error, so the first round passes here too.
        fs::remove(Archive());
        if (c.bytes) WriteFile(Archive(), *c.bytes);
        const Outcome out = Unzip();
        ASSERT_TRUE(out.error);
        EXPECT_THAT(*out.error, HasSubstr(Archive().string()));
        EXPECT_TRUE(out.progress.empty());
    }
}

TEST_F(ZipTest, CallbacksMayBeNullAndAThrowingOneDoesNotStopTheUnpacking) {
    BuildZip(Archive(), {{"a.txt", "a"}, {"b.txt", "b"}});
    // Success with no callbacks can be seen only in the files written.
    Zip::UnZip(Archive().string(), Target().string(), nullptr, nullptr, nullptr);
    EXPECT_EQ(ReadFile(Target() / "b.txt"), "b");

    // Without this, b.txt from the first call would satisfy the last check even if the second call
    // wrote nothing.
    fs::remove_all(Target());
    std::vector<std::string> entries;
    // The progress callback throws on each call; the exception must stay inside UnZip, and the
    // entry list must still arrive complete.
    Zip::UnZip(
        Archive().string(), Target().string(), [](int64_t, int64_t) { throw std::runtime_error("progress broke"); },
        [&](const std::vector<std::string>& names) { entries = names; }, nullptr);
    EXPECT_THAT(entries, ElementsAre("a.txt", "b.txt"));
    EXPECT_EQ(ReadFile(Target() / "b.txt"), "b");
}

}  // namespace
