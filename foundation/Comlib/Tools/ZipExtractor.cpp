/*
 * Unpacks a zip archive from disk or memory into a folder through libzip, both entry points
 * feeding one shared routine. It reads all names, refuses the whole archive if one is unsafe, then
 * writes entry by entry, checking each resolved path again because links already on disk can
 * redirect it. Failures are described in the returned result, whose ok is set only after the last
 * entry. Files written before a late failure or a cancel stay in the target.
 */
#include "foundation/Comlib/Tools/ZipExtractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/core/DiskWrite.h"
#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib::Tools {

namespace fs = std::filesystem;

namespace {

struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }  // opened read-only: nothing to save
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// The text belongs to the zip_error_t, so it is copied into a string before zip_error_fini
// releases it.
std::string ZipErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

bool IsFolderEntry(const std::string& name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

// Unix archives keep the file mode in the upper 16 bits: 0xA1FF0000 shifts to 0xA1FF, and masking
// with S_IFMT leaves 0xA000, which is S_IFLNK.
bool IsSymlinkEntry(zip_t* archive, zip_uint64_t index) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Expects a name already mapped by EntryPath, so a leading backslash shows up here as "/". A drive
// letter counts even with no slash after it: "C:x" is absolute.
bool IsAbsolute(const std::string& path) {
    if (!path.empty() && path.front() == '/') return true;
    return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

// weakly_canonical keeps a dangling symbolic link (and whatever follows it) as it is, and writing
// through one would land wherever it points.
bool PassesSymlink(const fs::path& root, const fs::path& resolved) {
    fs::path walk = root;
    std::error_code ec;
    for (const fs::path& part : resolved.lexically_relative(root)) {
        if (part == ".") continue;
        walk /= part;
        const fs::file_status status = fs::symlink_status(walk, ec);
        // Nothing can exist below a missing component, so the walk can stop without having met a
        // link.
        if (ec || status.type() == fs::file_type::not_found) return false;
        if (status.type() == fs::file_type::symlink) return true;
    }
    return false;
}

// Adds to the result without stopping, so the caller can go on and gather several refusals, their
// reasons joined by "; " in one error.
void Refuse(ZipExtractResult& result, const std::string& name, const char* reason) {
    result.refusedEntries.push_back(name);
    if (!result.error.empty()) result.error += "; ";
    result.error += "Refused zip entry \"" + name + "\": " + reason;
}

// Copies one file entry in fixed chunks through the system's disk writes; false with result.error set
// on a read or write failure (a full disk among them), and then nothing is left at the destination:
// a truncated file must not pass for the entry.
bool WriteEntry(zip_t* archive, zip_uint64_t index, const std::string& name, const fs::path& destination,
                ZipExtractResult& result) {
    EntryPtr entry(zip_fopen_index(archive, index, 0));
    if (!entry) {
        result.error = "Cannot read zip entry \"" + name + "\": " + zip_strerror(archive);
        return false;
    }
    // Reads errno when called, so it has to run before the clean-up's close or remove can
    // overwrite it.
    const auto cannotWrite = [&] {
        return "Cannot write zip entry \"" + name + "\" to " + destination.string() + ": " + std::strerror(errno);
    };
    const int fd = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        result.error = cannotWrite();  // nothing made: the destination may be a folder, even the target
        return false;
    }
    const auto fail = [&](std::string error) {
        ::close(fd);
        std::error_code ignored;
        fs::remove(destination, ignored);
        result.error = std::move(error);
        return false;
    };
    std::array<char, ZipExtractor::kWriteChunkBytes> chunk;
    for (;;) {
        // libzip verifies the checksum when the data ends, so damage may surface only on the last
        // read, after earlier chunks are on disk. An entry of 5000 bytes takes at least three
        // chunks.
        const zip_int64_t read = zip_fread(entry.get(), chunk.data(), chunk.size());
        if (read < 0) return fail("Cannot read zip entry \"" + name + "\": " + zip_file_strerror(entry.get()));
        if (read == 0) break;
        if (!engine::DiskWrite::WriteAll(fd, chunk.data(), static_cast<size_t>(read))) return fail(cannotWrite());
    }
    // Some file systems report a failed write only at close, so the file counts as written only
    // after this. The lambda fail is not used here because it would close the descriptor twice.
    if (::close(fd) != 0) {
        const std::string error = cannotWrite();
        std::error_code ignored;
        fs::remove(destination, ignored);
        result.error = error;
        return false;
    }
    ++result.filesWritten;
    return true;
}

ZipExtractResult Extract(zip_t* archive, const std::string& targetFolder, const ZipExtractOptions& options) {
    ZipExtractResult result;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    result.entryCount = count;

    std::vector<std::string> names;
    names.reserve(static_cast<size_t>(count));
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        if (!raw) {
            result.error = "Cannot read the name of zip entry " + std::to_string(i) + ": " + zip_strerror(archive);
            return result;
        }
        names.emplace_back(raw);
    }

    // The whole archive is judged before any byte lands on disk.
    for (zip_int64_t i = 0; i < count; ++i) {
        const std::string& name = names[static_cast<size_t>(i)];
        const std::string path = ZipExtractor::EntryPath(name);
        // One reason per entry, the first match. IsSafeEntryPath rejects absolute names too, but
        // those are caught before it, so its branch means ".." climbing out.
        if (IsSymlinkEntry(archive, static_cast<zip_uint64_t>(i))) {
            Refuse(result, name, "symbolic link");
        } else if (path.empty() || IsAbsolute(path)) {
            Refuse(result, name, "absolute or empty path");
        } else if (!ZipExtractor::IsSafeEntryPath(path)) {
            Refuse(result, name, "leaves the target folder");
        }
    }
    if (!result.refusedEntries.empty()) return result;

    std::error_code ec;
    const fs::path target = fs::absolute(targetFolder, ec);
    if (!ec) fs::create_directories(target, ec);
    // canonical needs an existing path, hence the creation first. A failed step leaves ec set and
    // skips the later ones, so one check covers all three.
    const fs::path root = ec ? fs::path() : fs::canonical(target, ec);
    if (ec) {
        result.error = "Cannot create the target folder " + targetFolder + ": " + ec.message();
        return result;
    }

    for (zip_int64_t i = 0; i < count; ++i) {
        if (options.isCancelled && options.isCancelled()) {
            result.cancelled = true;
            result.error = "Extraction cancelled";
            return result;
        }
        const std::string& name = names[static_cast<size_t>(i)];
        std::string path = ZipExtractor::EntryPath(name);
        // Taken from the stored name, since the trailing slashes that mark a folder are stripped
        // from path next: "a/b/" becomes "a/b".
        const bool folder = IsFolderEntry(name);
        while (!path.empty() && path.back() == '/') path.pop_back();

        // Follows links in the part that exists and appends the rest as text. If root/a links to
        // /other, "a/new.txt" resolves to /other/new.txt, which IsInside rejects.
        const fs::path resolved = path.empty() ? root : fs::weakly_canonical(root / path, ec);
        if (ec) {
            result.error = "Cannot resolve zip entry \"" + name + "\": " + ec.message();
            return result;
        }
        // IsInside goes first because PassesSymlink walks down from root. A refusal here skips
        // just this entry: the loop continues, and ok ends up false.
        if (!ZipExtractor::IsInside(resolved, root) || PassesSymlink(root, resolved)) {
            Refuse(result, name, "resolves outside the target folder");
        } else if (folder) {
            fs::create_directories(resolved, ec);
            if (ec) {
                result.error = "Cannot create folder for zip entry \"" + name + "\": " + ec.message();
                return result;
            }
        } else {
            fs::create_directories(resolved.parent_path(), ec);
            if (ec) {
                result.error = "Cannot create folder for zip entry \"" + name + "\": " + ec.message();
                return result;
            }
            if (!WriteEntry(archive, static_cast<zip_uint64_t>(i), name, resolved, result)) return result;
        }
        if (options.onProgress) options.onProgress(i, count, name);
    }
    result.ok = result.refusedEntries.empty();
    return result;
}

}  // namespace

void ZipExtractResult::ThrowIfFailed() const {
    if (!ok) throw Qy::IOException(error.empty() ? std::string("Zip extraction failed") : error);
}

std::string ZipExtractor::EntryPath(const std::string& entryName) {
    std::string path = entryName;
    // Must come before the replacement, which hides which slash was stored. "\data\" becomes
    // "data/", while the file "\data\a.txt" becomes "/data/a.txt" and is later refused as
    // absolute.
    if (IsFolderEntry(path) && path.front() == '\\') path.erase(0, 1);
    // Archives made on Windows may use "\" between folders.
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Counts depth by text alone: "a/../b" goes 1, 0, 1 and passes; "a/../../b" goes 1, 0, -1 and
// fails.
bool ZipExtractor::IsSafeEntryPath(const std::string& path) {
    if (path.empty() || IsAbsolute(path)) return false;
    int depth = 0;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part(path.data() + start, end - start);
        if (part == "..") {
            if (--depth < 0) return false;
        } else if (!part.empty() && part != ".") {
            ++depth;
        }
        start = end + 1;
    }
    return true;
}

ZipExtractResult ZipExtractor::ExtractFile(const std::string& archivePath, const std::string& targetFolder,
                                           const ZipExtractOptions& options) {
    int code = 0;
    ArchivePtr archive(zip_open(archivePath.c_str(), ZIP_RDONLY, &code));
    if (!archive) {
        ZipExtractResult result;
        result.error = "Cannot open zip archive " + archivePath + ": " + ZipErrorText(code);
        return result;
    }
    return Extract(archive.get(), targetFolder, options);
}

ZipExtractResult ZipExtractor::ExtractMemory(std::span<const uint8_t> bytes, const std::string& targetFolder,
                                             const ZipExtractOptions& options) {
    ZipExtractResult result;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 leaves ownership of the bytes with the caller, so libzip will not free them; the
    // archive reading them is closed before this method returns.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        result.error = std::string("Cannot read zip archive from memory: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return result;
    }
    ArchivePtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!archive) {
        // An opened archive owns its source and zip_discard releases it; after a failed open the
        // source still has to be freed here.
        zip_source_free(source);
        result.error = std::string("Cannot open zip archive from memory: ") + zip_error_strerror(&error);
        zip_error_fini(&error);
        return result;
    }
    zip_error_fini(&error);
    return Extract(archive.get(), targetFolder, options);
}

// mismatch stops at the shorter path, so root is a prefix only when it is used up. For root
// /tmp/a, the path /tmp runs out at "a" and gives false.
bool ZipExtractor::IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    const auto [rootEnd, pathAt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
