#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// The one road by which the system's own files reach the disk. A whole-file write is atomic: the
// bytes go to a temporary beside the target, are flushed to disk and renamed over it, so a reader
// (or the next start, after a crash or with a full disk) finds the old copy or the new one, never
// a part. Thread-safe.
class DiskWrite {
public:
    // What a temporary's name adds to its target's: "<target>.tmp-<pid>-<n>".
    static constexpr std::string_view kTempMarker = ".tmp-";

    // Replaces (or creates) the file at path, in a folder that must exist. On failure: false, the
    // reason in *error, no temporary left and the old copy as it was.
    static bool WriteAtomic(const std::string& path, std::string_view bytes, std::string* error = nullptr);

    // Writes every byte to an open descriptor, retrying short writes; false with errno set. Charges
    // the write budget, so streamed writes (unpacking, downloads) meet the same full disk.
    static bool WriteAll(int fd, const void* data, size_t size);

    // Test seam: from now on writes may put at most this many more bytes on disk, then fail as a
    // full disk does (ENOSPC); negative lifts the limit. Process-wide.
    static void SetBudgetForTesting(int64_t bytes);
};

}  // namespace engine
