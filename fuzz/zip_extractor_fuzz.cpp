// A zip from a download, extracted into <scratch>/a/target. Nothing lands outside the target: afterwards
// <scratch> holds only a, and a only target, and nothing in the target is a symbolic link. An archive with
// an unsafe name (absolute, a drive letter, ".." climbing out, a symbolic link) is refused whole, with
// nothing written; every file in the target is one the extraction counts as written.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "foundation/Comlib/Tools/ZipExtractor.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using Assets::Plugins::Scripts::Comlib::Tools::ZipExtractor;

fs::path MakeScratch() {
    const char* dir = std::getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/zip_extractor_fuzz.XXXXXX";
    FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "the scratch folder is made");
    return pattern;
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool Unsafe(const std::string& entryName) {
    const std::string path = ZipExtractor::EntryPath(entryName);
    return !ZipExtractor::IsSafeEntryPath(path);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path scratch = MakeScratch();
    const fs::path outer = scratch / "a";
    const fs::path target = outer / "target";
    fs::remove_all(outer);
    fs::create_directories(target);

    // Entries stream through a fixed chunk, so no allocation bound here: only libzip sizes its tables by headers.
    const auto result = ZipExtractor::ExtractMemory(std::span<const uint8_t>(data, size), target.string());

    FUZZ_CHECK(Names(scratch) == std::set<std::string>{"a"}, "nothing lands beside the target's folder");
    FUZZ_CHECK(Names(outer) == std::set<std::string>{"target"}, "nothing lands beside the target");
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(target)) {
        FUZZ_CHECK(!entry.is_symlink(), "no symbolic link is made");
        if (entry.is_regular_file()) ++files;
    }
    FUZZ_CHECK(result.ok == result.error.empty(), "a failed extraction says why");
    FUZZ_CHECK(static_cast<int64_t>(files) <= result.filesWritten, "every file on disk was written by the extraction");
    bool refusedWhole = false;
    for (const std::string& name : result.refusedEntries) refusedWhole = refusedWhole || Unsafe(name);
    if (refusedWhole) FUZZ_CHECK(files == 0 && result.filesWritten == 0, "an unsafe archive is refused whole");
    fs::remove_all(outer);
    return 0;
}
