/*
 * Checks that DiskWrite::WriteAtomic either replaces a file completely or leaves the old one
 * untouched, and that PrefsStore keeps its data through a failed save. The fixture gives each test
 * a temporary folder, and a DiskBudget in scope limits how much can be written. After a write,
 * ReadFile shows which copy survived and Names shows whether a temporary file was left beside it.
 */
#include "engine/core/DiskWrite.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Prefs.h"
#include "engine/testing/DiskBudget.h"
#include "engine/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::DiskWrite;

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory order is unspecified, so the names are sorted before they are compared with a list.
std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class DiskWriteTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir{"diskwrite"};
    fs::path File() const { return dir.Path() / "save.json"; }
};

TEST_F(DiskWriteTest, ReplacesTheFileWholeAndLeavesNoTemporary) {
    // The first text is longer, so writing over it without truncating would leave its tail behind
    // "second".
    ASSERT_TRUE(DiskWrite::WriteAtomic(File().string(), "first, and longer"));
    ASSERT_TRUE(DiskWrite::WriteAtomic(File().string(), "second"));
    EXPECT_EQ(ReadFile(File()), "second");
    EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
}

TEST_F(DiskWriteTest, AFullDiskKeepsTheOldCopyAndSaysWhy) {
    ASSERT_TRUE(DiskWrite::WriteAtomic(File().string(), "old copy"));
    // Room for part of the new copy only: the part must never replace the old one.
    for (const int64_t room : {0, 3}) {
        SCOPED_TRACE(room);
        // The limit ends with this loop pass, which is why the write after the loop can succeed.
        const engine::testing::DiskBudget budget(room);
        std::string error;
        EXPECT_FALSE(DiskWrite::WriteAtomic(File().string(), "a new copy that does not fit", &error));
        EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
        EXPECT_EQ(ReadFile(File()), "old copy");
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"save.json"});
    }
    EXPECT_TRUE(DiskWrite::WriteAtomic(File().string(), "fits once there is room"));
    EXPECT_EQ(ReadFile(File()), "fits once there is room");
}

TEST_F(DiskWriteTest, AMissingFolderIsAFailureNotCreated) {
    std::string error;
    EXPECT_FALSE(DiskWrite::WriteAtomic((dir.Path() / "absent" / "f").string(), "x", &error));
    // The message has to name the path that failed, not just the kind of error.
    EXPECT_NE(error.find("absent"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir.Path() / "absent"));
}

TEST_F(DiskWriteTest, PrefsThatCannotBeSavedKeepTheirFileAndTryAgain) {
    {
        engine::PrefsStore prefs(dir.Str());
        prefs.SetString("k", "saved");
        prefs.Save();
    }
    const std::string before = ReadFile(dir.Path() / "prefs.json");
    engine::PrefsStore prefs(dir.Str());
    prefs.SetString("k", "changed");
    {
        // The budget covers the first Save alone; the store outlives it and must still remember
        // that "changed" is unsaved.
        const engine::testing::DiskBudget full(0);
        prefs.Save();
        EXPECT_EQ(ReadFile(dir.Path() / "prefs.json"), before);
        EXPECT_EQ(Names(dir.Path()), std::vector<std::string>{"prefs.json"});
    }
    prefs.Save();  // still unsaved, so it is written now
    // A new store has to load from disk, so this proves the file was written and not merely the
    // value in memory.
    EXPECT_EQ(engine::PrefsStore(dir.Str()).GetString("k", ""), "changed");
}

}  // namespace
