/*
 * Checks how PrefsStore keeps typed values on disk. Opening a store loads prefs.json from its
 * folder, setters change memory only, and Save writes the changes, so a restart is played by
 * opening another store on the same folder. Several tests also plant broken, leftover or foreign
 * files there and look at what remains. Where load errors matter, ConsoleCapture is created before
 * the store, because they are logged while the store is being built.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <climits>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/Prefs.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        static std::atomic<int> counter{0};
        // The process id keeps test processes that run at once apart, and the counter does the
        // same for tests within one process.
        _folder =
            fs::temp_directory_path() / ("vesk-prefs-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Process ids come round again, so a folder left behind by an earlier run is cleared
        // first.
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    std::string Folder() const { return _folder.string(); }
    fs::path PrefsFile() const { return _folder / "prefs.json"; }
    // Where a save that crashed before its rename leaves its data.
    fs::path TempFile() const { return _folder / "prefs.json.tmp-4242-0"; }

    void WriteFile(const fs::path& path, const std::string& text) const {
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete when this returns.
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::set<std::string> FileNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(_folder)) names.insert(entry.path().filename().string());
        return names;
    }
    std::vector<fs::path> CorruptFiles() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(_folder)) {
            // rfind with position 0 can match only at the start of the name, which makes this a
            // prefix test.
            if (entry.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) found.push_back(entry.path());
        }
        return found;
    }

private:
    fs::path _folder;
};

// Lets floats be compared by their bits, since == takes -0.0 for 0.0 and never finds a NaN equal
// to itself.
uint32_t Bits(float f) { return std::bit_cast<uint32_t>(f); }

TEST_F(PrefsTest, EveryTypeRoundTripsExactlyAcrossRestart) {
    // 16777217 is 2^24 + 1, which a float cannot hold, so that literal is already 16777216. The
    // last value is a NaN with extra bits set, and those bits must come back too.
    const std::vector<float> floats = {0.0f,
                                       -0.0f,
                                       0.1f,
                                       1.0f / 3.0f,
                                       16777217.0f,
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x7fc01234u)};
    const std::vector<int32_t> ints = {0, 1, -1, INT32_MAX, INT32_MIN};
    // The length 10 is needed because the constructor would otherwise stop at the nul and keep
    // only three characters.
    const std::vector<std::string> strings = {"", "1", "héllo \"quoted\"\n\ttab", std::string("nul\0inside", 10)};
    {
        // This folder does not exist yet, so Save has to create it.
        PrefsStore store(Folder() + "/not-yet-made");
        for (size_t i = 0; i < floats.size(); ++i) store.SetFloat("f" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < ints.size(); ++i) store.SetInt("i" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < strings.size(); ++i) store.SetString("s" + std::to_string(i), strings[i]);
        // One spelling, three types: each must come back as the type it was stored as.
        store.SetInt("one-int", 1);
        store.SetFloat("one-float", 1);
        store.SetString("one-string", "1");
        store.Save();
    }
    ConsoleCapture capture;
    PrefsStore reopened(Folder() + "/not-yet-made");
    // JSON has no number for infinity or NaN, so this also shows that whatever form they were
    // saved in loads without complaint.
    EXPECT_EQ(capture.Count(LogType::Error), 0u);
    for (size_t i = 0; i < floats.size(); ++i) {
        // The default 99 is not among the stored values, so a lost key cannot pass for a stored
        // one.
        EXPECT_EQ(Bits(reopened.GetFloat("f" + std::to_string(i), 99)), Bits(floats[i])) << "float #" << i;
    }
    for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.GetInt("i" + std::to_string(i), 99), ints[i]);
    for (size_t i = 0; i < strings.size(); ++i) {
        EXPECT_EQ(reopened.GetString("s" + std::to_string(i), "x"), strings[i]) << "string #" << i;
    }
    EXPECT_EQ(reopened.GetInt("one-int"), 1);
    // Asking for another type gives the caller's default; the stored 1 is not converted to 1.0.
    EXPECT_EQ(reopened.GetFloat("one-int", -5), -5);
    EXPECT_EQ(reopened.GetFloat("one-float"), 1.0f);
    EXPECT_EQ(reopened.GetInt("one-float", -5), -5);
    EXPECT_EQ(reopened.GetString("one-string"), "1");
    EXPECT_EQ(reopened.GetInt("one-string", -5), -5);
}

TEST_F(PrefsTest, FileRecordsTypesAndReadableFloats) {
    PrefsStore store(Folder());
    store.SetInt("k", 1);
    store.SetFloat("ratio", 0.1f);
    store.SetString("name", "ann");
    store.Save();

    const auto root = nlohmann::json::parse(ReadFile(PrefsFile()));
    EXPECT_EQ(root["version"], 1);
    EXPECT_EQ(root["entries"]["k"], nlohmann::json({{"t", "int"}, {"v", 1}}));
    EXPECT_EQ(root["entries"]["name"], nlohmann::json({{"t", "string"}, {"v", "ann"}}));
    EXPECT_EQ(root["entries"]["ratio"]["t"], "float");
    // Widened to a double, 0.1f would print as 0.10000000149011612, so the store must write the
    // short form, which still reads back as the same float.
    EXPECT_EQ(root["entries"]["ratio"]["v"].dump(), "0.1");
}

TEST_F(PrefsTest, OtherTypeGivesDefaultAndSettingOtherTypeReplaces) {
    PrefsStore store(Folder());
    store.SetInt("k", 5);
    EXPECT_EQ(store.GetFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(store.GetString("k", "dflt"), "dflt");
    // HasKey looks at the name alone, so it is true even where a getter of another type falls back
    // to its default.
    EXPECT_TRUE(store.HasKey("k"));

    store.SetString("k", "text");
    // A key holds one value of one type: storing the string replaced the int, so the result is the
    // default 7 and not the old 5.
    EXPECT_EQ(store.GetInt("k", 7), 7);
    EXPECT_EQ(store.GetString("k"), "text");
    EXPECT_EQ(store.GetInt("missing", 3), 3);
    EXPECT_FALSE(store.HasKey("missing"));
    store.Save();

    PrefsStore reopened(Folder());
    EXPECT_EQ(reopened.GetString("k"), "text");
    EXPECT_EQ(reopened.GetInt("k", 7), 7);
}

TEST_F(PrefsTest, DeletionsSurviveRestartAfterSave) {
    {
        PrefsStore store(Folder());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("c", 3);
        store.Save();
    }
    {
        PrefsStore store(Folder());
        store.DeleteKey("b");
        // Deleting a key that is absent is allowed and must leave the other entries as they are.
        store.DeleteKey("never-there");
        store.Save();
    }
    {
        PrefsStore store(Folder());
        EXPECT_EQ(store.GetInt("a"), 1);
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_EQ(store.GetInt("c"), 3);
        store.DeleteAll();
        store.Save();
    }
    PrefsStore store(Folder());
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_FALSE(store.HasKey("c"));
}

TEST_F(PrefsTest, UnsavedChangesAreLostOnRestart) {
    {
        PrefsStore store(Folder());
        store.SetInt("kept", 1);
        store.Save();
        // Destroying the store does not save, so this value is gone when the block ends.
        store.SetInt("dropped", 2);
    }
    PrefsStore store(Folder());
    EXPECT_TRUE(store.HasKey("kept"));
    EXPECT_FALSE(store.HasKey("dropped"));
}

TEST_F(PrefsTest, UnreadableFileIsSetAsideLoggedAndTheStoreStartsEmpty) {
    // One bad entry condemns the whole file: in the last row "a" is valid and still must not load.
    // 4294967296 is 2^32, past the int32 range, and 1e300 is past the largest float, about 3.4e38.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "this is not json"},
        {"truncated", R"({"version":1,"entries":{"k":{"t":"int","v":1},"name":{"t":"str)"},
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"no entries", R"({"version":1})"},
        {"unknown version", R"({"version":2,"entries":{}})"},
        {"entry not an object", R"({"version":1,"entries":{"k":1}})"},
        {"int given as text", R"({"version":1,"entries":{"k":{"t":"int","v":"1"}}})"},
        {"int with a fraction", R"({"version":1,"entries":{"k":{"t":"int","v":1.5}}})"},
        {"int out of range", R"({"version":1,"entries":{"k":{"t":"int","v":4294967296}}})"},
        {"float given as text", R"({"version":1,"entries":{"k":{"t":"float","v":"fast"}}})"},
        {"float out of range", R"({"version":1,"entries":{"k":{"t":"float","v":1e300}}})"},
        {"string given as number", R"({"version":1,"entries":{"k":{"t":"string","v":3}}})"},
        {"unknown type", R"({"version":1,"entries":{"k":{"t":"bool","v":true}}})"},
        {"one good one bad", R"({"version":1,"entries":{"a":{"t":"int","v":1},"b":{"t":"int"}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files set aside by earlier rows are removed so that the count of one below speaks for
        // this row alone.
        for (const fs::path& old : CorruptFiles()) fs::remove(old);
        WriteFile(PrefsFile(), c.text);

        ConsoleCapture capture;
        PrefsStore store(Folder());
        EXPECT_FALSE(store.HasKey("k"));
        EXPECT_FALSE(store.HasKey("a"));

        const std::vector<fs::path> aside = CorruptFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(ReadFile(aside[0]), c.text);
        // The bad file is moved, not copied, so prefs.json is absent until the next save.
        EXPECT_FALSE(fs::exists(PrefsFile()));
        // The error must name the new path, so that a user can find the old data.
        EXPECT_TRUE(capture.Contains(LogType::Error, aside[0].string()));

        store.SetInt("k", 9);
        store.Save();
        EXPECT_EQ(PrefsStore(Folder()).GetInt("k"), 9);
        EXPECT_EQ(CorruptFiles().size(), 1u) << "a later save must not touch the set-aside file";
    }
}

TEST_F(PrefsTest, EverySetAsideFileIsKept) {
    // Each round only opens a store and never saves, so loading alone moves the file. Loads in
    // quick succession must choose different names, or a later file would overwrite an earlier
    // one.
    for (int i = 0; i < 3; ++i) {
        WriteFile(PrefsFile(), "broken #" + std::to_string(i));
        ConsoleCapture capture;
        PrefsStore store(Folder());
    }
    // Contents are gathered in a set because a directory listing comes in no fixed order.
    std::set<std::string> contents;
    for (const fs::path& p : CorruptFiles()) contents.insert(ReadFile(p));
    EXPECT_EQ(contents, (std::set<std::string>{"broken #0", "broken #1", "broken #2"}));
}

TEST_F(PrefsTest, SaveLeavesOnlyThePrefsFile) {
    PrefsStore store(Folder());
    for (int i = 0; i < 5; ++i) {
        store.SetInt("n", i);
        store.Save();
    }
    // A temporary file left by any of the five saves would show up in this listing.
    EXPECT_EQ(FileNames(), std::set<std::string>{"prefs.json"});
    EXPECT_EQ(store.FilePath(), PrefsFile().string());
}

TEST_F(PrefsTest, LeftoverTempFileIsNeitherLoadedNorSetAside) {
    // The text breaks off inside an entry, so a store that tried to load it would log an error.
    const std::string halfWritten = R"({"version":1,"entries":{"ghost":{"t":"int","v":1)";
    WriteFile(TempFile(), halfWritten);
    {
        ConsoleCapture capture;
        PrefsStore store(Folder());
        EXPECT_FALSE(store.HasKey("ghost"));
        EXPECT_EQ(capture.Count(LogType::Error), 0u);
        store.SetInt("real", 1);
        store.Save();
    }
    // Planted again after the save, and the next store is only opened, so it is the opening that
    // clears the leftover away.
    WriteFile(TempFile(), halfWritten);
    PrefsStore store(Folder());
    EXPECT_EQ(store.GetInt("real"), 1);
    EXPECT_EQ(FileNames(), std::set<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, SaveWithoutChangesLeavesTheFileAlone) {
    PrefsStore store(Folder());
    store.SetInt("n", 1);
    store.SetFloat("f", 0.5f);
    store.Save();

    const std::string outside = R"({"version":1,"entries":{"n":{"t":"int","v":77}}})";
    // The file is changed behind the store's back, so its text tells whether a later Save wrote
    // anything.
    WriteFile(PrefsFile(), outside);
    store.Save();
    // Setting equal values and deleting an absent key do not count as changes, so the Save below
    // has nothing to write and the 77 stays.
    store.SetInt("n", 1);
    store.SetFloat("f", 0.5f);
    store.DeleteKey("missing");
    store.Save();
    EXPECT_EQ(ReadFile(PrefsFile()), outside);

    store.SetFloat("f", -0.5f);
    store.Save();
    // A real change writes out the store's own entries, so n is 1 again although only f was
    // changed.
    EXPECT_EQ(PrefsStore(Folder()).GetInt("n"), 1);
}

TEST_F(PrefsTest, FailedSaveIsLoggedAndRetriedByTheNextSave) {
    const fs::path blocked = fs::path(Folder()) / "blocked";
    // A plain file in the folder's place makes creating the folder fail.
    WriteFile(blocked, "a file where the folder should be");
    ConsoleCapture capture;
    PrefsStore store(blocked.string());
    store.SetInt("n", 1);
    store.Save();
    EXPECT_TRUE(capture.Contains(LogType::Error, "prefs: cannot create"));

    fs::remove(blocked);
    // Nothing was set since the failed save, so this one writes only if the failure left the
    // change pending.
    store.Save();
    EXPECT_EQ(PrefsStore(blocked.string()).GetInt("n"), 1);
}

}  // namespace
}  // namespace engine
