/*
 * Writes files so that a reader sees the old content or the new, and can imitate a full disk.
 * WriteAtomic sends the bytes through WriteAll into a temporary, flushes it, renames it over the
 * target and then syncs the folder. WriteAll charges a process-wide atomic budget before it calls
 * write.
 */
#include "engine/core/DiskWrite.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Bytes that may still be written; -1 means no limit.
std::atomic<int64_t> s_budget{-1};

// Takes n bytes from the budget: false when they do not fit, which a write reports as ENOSPC.
bool Charge(size_t n) {
    int64_t left = s_budget.load();
    while (left >= 0) {
        if (static_cast<uint64_t>(left) < n) return false;
        // A failed exchange reloads left, so the limit and the fit are tested again. With 100
        // left, a charge of 60 leaves 40, and a second 60 is refused with the 40 untouched.
        if (s_budget.compare_exchange_weak(left, left - static_cast<int64_t>(n))) return true;
    }
    return true;
}

// Makes the rename itself durable; a failure here is not worth reporting, the data is in place.
void SyncFolder(const fs::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

bool DiskWrite::WriteAll(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        size_t chunk = size - done;
        if (!Charge(chunk)) {
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes + done, chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool DiskWrite::WriteAtomic(const std::string& path, std::string_view bytes, std::string* error) {
    const fs::path target(path);
    static std::atomic<uint32_t> s_counter{0};
    // The process id and counter keep concurrent writers of one path apart. Sharing the target's
    // folder keeps the rename within one file system.
    const std::string temp = fmt::format("{}{}{}-{}", path, kTempMarker, ::getpid(), s_counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, fmt::format("cannot create {}: {}", temp, std::strerror(errno)));
    // The flush must come before the rename, or a crash could leave the new name on incomplete
    // data.
    bool written = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
    // Saved before close, which may change errno.
    std::string reason = written ? "" : std::strerror(errno);
    // Close can report a late write error; an earlier failure keeps its own reason.
    if (::close(fd) != 0 && written) {
        written = false;
        reason = std::strerror(errno);
    }
    if (!written) {
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot write {}: {}", path, reason));
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        reason = std::strerror(errno);
        ::unlink(temp.c_str());
        return Fail(error, fmt::format("cannot replace {}: {}", path, reason));
    }
    SyncFolder(target.parent_path());
    return true;
}

void DiskWrite::SetBudgetForTesting(int64_t bytes) { s_budget.store(bytes < 0 ? -1 : bytes); }

}  // namespace engine
