/*
 * Builds small zip files with libzip in a temporary folder, sometimes alters raw bytes of the
 * result, and then opens them through `BundleArchive` to compare contents or error text.
 * `WriteZip` makes a well-formed archive; `ReadAll` and `WriteAll` carry its bytes through a
 * string where a test wants to patch a header or cut the end. `Noise` supplies enough data to push
 * an archive past `kMaxInMemoryBytes`. Where a header lies about sizes or counts, the opening
 * happens inside `RunInChild`, whose result carries both the outcome as text and the peak memory
 * growth.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "AssetTestSupport.h"
#include "engine/assets/BundleArchive.h"
#include "engine/testing/TempDir.h"

namespace {

using engine::BundleArchive;
using ::testing::EndsWith;
using ::testing::StartsWith;
namespace fs = std::filesystem;

struct File {
    std::string name;
    std::string bytes;
    bool store = false;
};

// Writes the files with libzip itself, `shape` adding what a case needs before the archive is closed.
std::string WriteZip(const fs::path& path, const std::vector<File>& files,
                     const std::function<void(zip_t*)>& shape = nullptr) {
    int code = 0;
    // `ZIP_TRUNCATE` discards an existing file, which lets a test write the same path again, as
    // the size test does with good.ab.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    EXPECT_TRUE(archive);
    // A fatal gtest assertion cannot be used in a function that returns a value, so the check
    // above is non-fatal and this return keeps a null handle out of libzip.
    if (!archive) return path.string();
    for (const File& file : files) {
        // libzip does not copy the buffer and reads it when the archive is closed, so `files` must
        // stay alive and unchanged until `zip_close`. The final 0 leaves ownership with the
        // strings.
        zip_source_t* source = zip_source_buffer(archive, file.bytes.data(), file.bytes.size(), 0);
        const zip_int64_t at = zip_file_add(archive, file.name.c_str(), source, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(at, 0) << file.name;
        if (file.store) zip_set_file_compression(archive, static_cast<zip_uint64_t>(at), ZIP_CM_STORE, 0);
    }
    // The hook runs after the entries are added, so it can address them by index in the order of
    // `files`.
    if (shape) shape(archive);
    // A failed `zip_close` leaves the handle valid, which is why its error text can still be read
    // here.
    EXPECT_EQ(zip_close(archive), 0) << zip_strerror(archive);
    return path.string();
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file can be reopened at once.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Incompressible bytes, so that a deflated entry is as large as a stored one.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on each run, and unsigned arithmetic wraps without
    // undefined behaviour. The top byte is taken because the low bits of such a generator repeat
    // after short periods.
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

TEST(BundleArchive, EveryShapeOfArchiveReadsItsEntriesAlike) {
    engine::testing::TempDir dir("vesk-archive");
    const std::string text(3000, 'a');
    // The order matters: the hooks below address assets/a.txt as index 1. The fake end record is 4
    // signature bytes plus 18 zeros, 22 in total, the length of a real one without a comment.
    const std::vector<File> files = {
        {"bundle.json", R"({"v":1,"assets":[]})"},
        {"assets/a.txt", text},
        {"assets/empty.txt", ""},
        // Bytes that look like the end record, stored as they are.
        {"assets/fake.bin", std::string("PK\x05\x06", 4) + std::string(18, '\0'), true},
    };
    struct Case {
        const char* label;
        std::function<void(zip_t*)> shape;
        // Appended after the shared files, so it does not shift the indexes used by `shape`.
        std::vector<File> more;
    };
    const uint8_t extra[] = {1, 2, 3, 4};
    const Case cases[] = {
        {"as the bundle writer makes them", nullptr, {}},
        {"with an archive comment", [](zip_t* z) { zip_set_archive_comment(z, "made by hand", 12); }, {}},
        {"with an extra field on one entry",
         [&extra](zip_t* z) {
             // Sets the field in both the local header and the central record of entry 1, so the
             // two copies agree.
             zip_file_extra_field_set(z, 1, 0x6666, ZIP_EXTRA_FIELD_NEW, extra, sizeof extra,
                                      ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
         },
         {}},
        {"with an entry comment", [](zip_t* z) { zip_file_set_comment(z, 1, "a note", 6, 0); }, {}},
        {"larger than what is read into memory",
         nullptr,
         {{"assets/big.bin", Noise(BundleArchive::kMaxInMemoryBytes + 1000), true}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::vector<File> all = files;
        all.insert(all.end(), c.more.begin(), c.more.end());
        const std::string path = WriteZip(dir.Path() / ("a" + std::to_string(++n) + ".ab"), all, c.shape);
        std::string error;
        const auto archive = BundleArchive::Open(path, error);
        ASSERT_TRUE(archive) << error;
        for (const File& file : all) {
            EXPECT_TRUE(archive->Contains(file.name)) << file.name;
            std::vector<uint8_t> bytes;
            EXPECT_TRUE(archive->Read(file.name, bytes, error)) << file.name << ": " << error;
            EXPECT_EQ(Text(bytes), file.bytes) << file.name;
        }
        // "assets" is just a prefix of entry names here; no entry has that name by itself.
        EXPECT_FALSE(archive->Contains("assets"));
        EXPECT_FALSE(archive->Contains("ASSETS/A.TXT"));  // names are exact
        std::vector<uint8_t> bytes;
        EXPECT_FALSE(archive->Read("none.txt", bytes, error));
        EXPECT_EQ(error, "the archive has no none.txt");
    }
}

TEST(BundleArchive, AnOpenArchiveKeepsTheBytesItOpenedWhenItsFileChanges) {
    engine::testing::TempDir dir("vesk-archive");
    const std::string path = WriteZip(dir.Path() / "a.ab", {{"a.txt", "first words"}});
    std::string error;
    const auto archive = BundleArchive::Open(path, error);
    ASSERT_TRUE(archive) << error;
    // `ReadAll` finishes before `WriteAll` truncates the file. The replacement has the same
    // length, so a change of size cannot give it away and just the contents differ.
    WriteAll(path, std::string(ReadAll(path).size(), 'z'));
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(archive->Read("a.txt", bytes, error)) << error;
    EXPECT_EQ(Text(bytes), "first words");
}

TEST(BundleArchive, DamagedEntriesAndFilesFailWithLibzipsWords) {
    engine::testing::TempDir dir("vesk-archive");
    const std::string text = "a line of text that deflate squeezes, " + std::string(200, 'q');
    const std::string good = ReadAll(WriteZip(dir.Path() / "good.ab", {{"a.txt", text}, {"b.txt", "bee"}}));
    std::string error;
    std::vector<uint8_t> bytes;

    // A byte of the deflated data flipped: the entry is damaged, its neighbour reads on.
    std::string flipped = good;
    // The offset is 38: 30 fixed header bytes, 5 for "a.txt", then 3 into the packed data. It
    // holds because this local header has no extra field.
    flipped[30 + 5 + 3] ^= 0x21;  // past the first local header and its name
    WriteAll(dir.Path() / "flipped.ab", flipped);
    auto archive = BundleArchive::Open((dir.Path() / "flipped.ab").string(), error);
    ASSERT_TRUE(archive) << error;
    EXPECT_FALSE(archive->Read("a.txt", bytes, error));
    EXPECT_NE(error.find("a.txt is damaged"), std::string::npos) << error;
    ASSERT_TRUE(archive->Read("b.txt", bytes, error)) << error;
    EXPECT_EQ(Text(bytes), "bee");

    // A central record that disagrees with its local header fails the consistency check.
    std::string inconsistent = good;
    // The central record keeps the old time, so the two copies now differ by one bit while the
    // packed data stays intact.
    inconsistent[10] ^= 0x01;  // the first local header's time
    WriteAll(dir.Path() / "inconsistent.ab", inconsistent);
    EXPECT_FALSE(BundleArchive::Open((dir.Path() / "inconsistent.ab").string(), error));
    EXPECT_FALSE(error.empty());

    // An entry comment that is no UTF-8 under the UTF-8 flag: libzip refuses the archive, and so does the bundle.
    std::string commented = ReadAll(WriteZip(dir.Path() / "commented.ab", {{"a.txt", text}},
                                             [](zip_t* z) { zip_file_set_comment(z, 0, "ab", 2, 0); }));
    // The first match is the central record of the one entry, provided the signature does not
    // occur earlier in the packed data.
    const size_t central = commented.find("PK\x01\x02");
    // The flags are two little-endian bytes at offset 8, so bit 11 is bit 3 of the byte at offset
    // 9, which is 0x08.
    commented[central + 9] |= 0x08;        // flag bit 11: names and comments are UTF-8
    // The comment follows 46 fixed bytes, the 5-byte name and an empty extra field. 0xFE cannot
    // occur in valid UTF-8.
    commented[central + 46 + 5] = '\xFE';  // the comment's first byte, after the name "a.txt"

    struct Case {
        const char* label;
        std::string bytes;
    };
    // Cutting 10 bytes leaves 12 of the 22-byte end record, so its signature is there but the
    // record is incomplete.
    const Case cases[] = {
        {"an entry comment that is no UTF-8", commented},
        {"cut short", good.substr(0, good.size() - 10)},
        {"not a zip", "just some text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(dir.Path() / "bad.ab", c.bytes);
        // Clearing it proves that the text checked below was set by this case and not left by the
        // previous one.
        error.clear();
        EXPECT_FALSE(BundleArchive::Open((dir.Path() / "bad.ab").string(), error));
        EXPECT_FALSE(error.empty());
    }

    EXPECT_FALSE(BundleArchive::Open((dir.Path() / "none.ab").string(), error));
    EXPECT_EQ(error, "No such file");
    bool missing = false;
    EXPECT_FALSE(BundleArchive::Open((dir.Path() / "none.ab").string(), error, &missing));
    EXPECT_TRUE(missing);
    fs::create_directories(dir.Path() / "folder.ab");
    EXPECT_FALSE(BundleArchive::Open((dir.Path() / "folder.ab").string(), error, &missing));
    EXPECT_TRUE(missing);
    // A folder in place of the file must give some message; its wording is left open, unlike that
    // for an absent file.
    EXPECT_FALSE(BundleArchive::Open((dir.Path() / "folder.ab").string(), error));
    EXPECT_FALSE(error.empty());
}

TEST(BundleArchive, ASizeItsPackedBytesCannotHoldIsRefusedBeforeAnythingIsAllocated) {
    engine::testing::TempDir dir("vesk-archive");
    // Well below the cap, far above what either entry's packed bytes give.
    constexpr uint32_t kClaim = 0x3FFFFFF0;
    // 8 << 20 is 8388608 bytes, about 1/128 of the claimed 1073741808, so a buffer filled to the
    // claimed size would break the limit clearly.
    constexpr int64_t kMostGrowth = int64_t{8} << 20;
    const std::vector<File> files = {
        {"bundle.json", R"({"v":1,"assets":[]})"},
        {"deflated.txt", std::string(3000, 'a')},
        {"stored.bin", "stored as it is", true},
    };
    const uint8_t extra[] = {1, 2, 3, 4};
    struct Shape {
        const char* label;  // and the reader that meets it
        std::function<void(zip_t*)> shape;
        std::vector<File> more;
    };
    const Shape shapes[] = {
        {"plain, read from memory", nullptr, {}},
        {"with an extra field, libzip from memory",
         [&extra](zip_t* z) {
             zip_file_extra_field_set(z, 0, 0x6666, ZIP_EXTRA_FIELD_NEW, extra, sizeof extra,
                                      ZIP_FL_LOCAL | ZIP_FL_CENTRAL);
         },
         {}},
        {"large, libzip from the file", nullptr, {{"big.bin", Noise(BundleArchive::kMaxInMemoryBytes + 1000), true}}},
    };
    int n = 0;
    for (const Shape& s : shapes) {
        std::vector<File> all = files;
        all.insert(all.end(), s.more.begin(), s.more.end());
        const std::string good = ReadAll(WriteZip(dir.Path() / "good.ab", all, s.shape));
        for (const char* entry : {"deflated.txt", "stored.bin"}) {
            SCOPED_TRACE(std::string(s.label) + ": " + entry);
            // Starts from the good bytes again, so one entry lies at a time and its neighbours can
            // still be read.
            std::string lying = good;
            ASSERT_TRUE(assettest::ClaimSize(lying, entry, kClaim));
            const fs::path path = dir.Path() / ("lying" + std::to_string(++n) + ".ab");
            WriteAll(path, lying);
            // The returned text names the step that was reached: "no archive", "read" and "no
            // index" are failures of the test, and a bare error is the expected refusal.
            const assettest::InChild read = assettest::RunInChild([&] {
                std::string error;
                const auto archive = BundleArchive::Open(path.string(), error);
                if (!archive) return "no archive: " + error;
                std::vector<uint8_t> bytes;
                if (archive->Read(entry, bytes, error)) return std::string("read");
                // The neighbours read on.
                if (!archive->Read("bundle.json", bytes, error)) return "no index: " + error;
                // Still the message from the refused entry: the checks below rely on the
                // successful read of bundle.json leaving `error` untouched.
                return error;
            });
            EXPECT_THAT(read.result,
                        StartsWith(std::string(entry) + " is damaged: its size of 1073741808 bytes is more"));
            EXPECT_THAT(read.result, EndsWith("packed bytes can hold"));
            // A negative value would pass the upper limit below, so it is ruled out separately.
            EXPECT_GE(read.peakGrowth, 0);
            EXPECT_LT(read.peakGrowth, kMostGrowth);
        }
    }

    // An entry count the directory cannot hold.
    std::string counted = ReadAll(WriteZip(dir.Path() / "good.ab", files));
    // The end record is the last 22 bytes, as there is no archive comment. Its two entry counts
    // sit at offsets 8 and 10, two bytes each, and become 65535 although three entries were
    // written.
    for (const size_t at : {counted.size() - 22 + 8, counted.size() - 22 + 10}) counted[at] = counted[at + 1] = '\xFF';
    WriteAll(dir.Path() / "counted.ab", counted);
    const assettest::InChild open = assettest::RunInChild([&] {
        std::string error;
        return BundleArchive::Open((dir.Path() / "counted.ab").string(), error) ? std::string("opened") : error;
    });
    // Any refusal with a message will do here, since the exact words are not fixed by this test.
    EXPECT_NE(open.result, "opened");
    EXPECT_FALSE(open.result.empty());
    EXPECT_GE(open.peakGrowth, 0);
    EXPECT_LT(open.peakGrowth, kMostGrowth);
}

}  // namespace
