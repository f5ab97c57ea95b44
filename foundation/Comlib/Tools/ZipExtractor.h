#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Assets::Plugins::Scripts::Comlib::Tools {

// What an extraction did. Failures never throw from Extract*: they come back here, and a caller
// that wants an exception calls ThrowIfFailed.
struct ZipExtractResult {
    bool ok = false;
    bool cancelled = false;
    // Empty on success; otherwise the reason, naming every refused entry.
    std::string error;
    // Entry names refused as unsafe (absolute, leaving the target, symbolic links), in archive order.
    std::vector<std::string> refusedEntries;
    int64_t entryCount = 0;
    int64_t filesWritten = 0;

    // Throws Qy::IOException with `error` unless ok.
    void ThrowIfFailed() const;
};

struct ZipExtractOptions {
    // After each entry is handled: its zero-based index, the archive's entry count, its name.
    std::function<void(int64_t entryIndex, int64_t entryCount, const std::string& entryName)> onProgress;
    // Asked before each entry; true stops the extraction (cancelled, not ok). Entries already
    // written stay.
    std::function<bool()> isCancelled;
};

// The one zip extractor of the system. Every entry name is checked before anything is written:
// an archive holding an absolute name (leading "/" or "\", or a drive letter), a name whose ".."
// segments leave the target, or a symbolic link is refused whole, naming each such entry, and
// nothing is extracted. While writing, each entry's resolved path (symbolic links already on disk
// followed) must still lie inside the canonical target, or that entry is refused and skipped.
//
// A folder entry whose name starts with "\" loses that first "\". The folders of each entry's path
// are created; a file entry replaces any file at target/name and is written in chunks of 2048
// bytes. An entry that fails to read back (damaged data, a wrong checksum) ends the extraction and
// leaves no file at its name. Any thread; one extraction per call.
class ZipExtractor {
public:
    static constexpr size_t kWriteChunkBytes = 2048;

    // The target folder is made absolute and created when missing.
    static ZipExtractResult ExtractFile(const std::string& archivePath, const std::string& targetFolder,
                                        const ZipExtractOptions& options = {});
    // The archive's bytes must stay alive for the call only.
    static ZipExtractResult ExtractMemory(std::span<const uint8_t> archive, const std::string& targetFolder,
                                          const ZipExtractOptions& options = {});

    // The name an entry is written under, after the leading "\" rule for folder entries.
    static std::string EntryPath(const std::string& entryName);
    // True when the (already mapped) name is relative and never climbs above its root.
    static bool IsSafeEntryPath(const std::string& path);
    // Component-wise, so "/tmp/ab" is not inside "/tmp/a"; the root itself counts as inside. Both
    // paths should be normalised alike (canonical, or lexically normal).
    static bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root);
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
