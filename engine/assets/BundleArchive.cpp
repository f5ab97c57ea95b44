#include "engine/assets/BundleArchive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// The consistency check rejects archives whose central directory disagrees with their entries.
constexpr int kOpenFlags = ZIP_RDONLY | ZIP_CHECKCONS;

// Record signatures and sizes of the zip format (APPNOTE 4.3).
constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr size_t kLocalSize = 30;
constexpr size_t kCentralSize = 46;
constexpr size_t kEndSize = 22;
constexpr size_t kZip64LocatorSize = 20;
// How far from the end libzip looks for the end record: the longest comment, the record and a zip64 locator.
constexpr size_t kEndSearch = 0xFFFF + kEndSize + kZip64LocatorSize;
// Encrypted, data descriptor, strong encryption, masked local headers.
constexpr uint16_t kUnplainFlags = 0x0001 | 0x0008 | 0x0040 | 0x2000;
constexpr uint16_t kStored = 0;
constexpr uint16_t kDeflated = 8;

// The first read of a bundle file, into a buffer kept per thread: most bundles are smaller and need no stat.
constexpr size_t kFirstReadBytes = size_t{64} << 10;

// Libzip may know methods with no ratio bound; their entries are read in growing steps from this size up.
constexpr size_t kFirstReadStep = size_t{64} << 10;

// False with `error` set when the entry's size is more than the cap or than its packed bytes can give with its
// method; `bounded` tells whether the method has such a bound.
bool CheckClaimedSize(const std::string& name, uint64_t size, uint64_t packed, uint16_t method, bool& bounded,
                      std::string& error) {
    if (size > BundleArchive::kMaxEntryBytes) {
        error = name + " is too large (" + std::to_string(size) + " bytes)";
        return false;
    }
    bounded = method == kStored || method == kDeflated;
    if (!bounded) return true;
    // `size` is within the cap, so a product of a smaller `packed` cannot overflow.
    const bool fits = method == kStored
                          ? size <= packed
                          : packed >= BundleArchive::kMaxEntryBytes ||
                                size <= packed * BundleArchive::kMaxDeflateRatio + BundleArchive::kDeflateSlack;
    if (!fits) {
        error = name + " is damaged: its size of " + std::to_string(size) + " bytes is more than its " +
                std::to_string(packed) + " packed bytes can hold";
        return false;
    }
    return true;
}

uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

std::string ZipErrorText(zip_error_t& error) {
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// libzip over bytes that stay the caller's; null with `error` set when they are no sound archive.
zip_t* OpenFromMemory(const uint8_t* bytes, size_t size, std::string& error) {
    zip_error_t failure;
    zip_error_init(&failure);
    zip_source_t* source = zip_source_buffer_create(bytes, size, 0, &failure);
    zip_t* archive = source ? zip_open_from_source(source, kOpenFlags, &failure) : nullptr;
    if (!archive) {
        // The source is the caller's until an open succeeds.
        if (source) zip_source_free(source);
        error = ZipErrorText(failure);
        return nullptr;
    }
    zip_error_fini(&failure);
    return archive;
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::Open(const std::string& path, std::string& error, bool* missing) {
    if (missing) *missing = false;
    std::unique_ptr<BundleArchive> archive(new BundleArchive());
    const auto fromFile = [&]() -> std::unique_ptr<BundleArchive> {
        int code = 0;
        archive->_archive = zip_open(path.c_str(), kOpenFlags, &code);
        if (!archive->_archive) {
            error = ErrorText(code);
            return nullptr;
        }
        return std::move(archive);
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (missing) *missing = why == ENOENT || why == ENOTDIR;
        zip_error_t failure;
        zip_error_init(&failure);
        zip_error_set(&failure, why == ENOENT ? ZIP_ER_NOENT : ZIP_ER_OPEN, why);
        error = ZipErrorText(failure);
        return nullptr;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    // The usual bundle is read with one read into a scratch buffer, without a stat: a read that stops short of the
    // buffer has met the end of the file. Anything else (an empty read, a large file, a failed read, a folder) is
    // judged by the stat as below.
    {
        thread_local std::unique_ptr<uint8_t[]> scratch(new uint8_t[kFirstReadBytes]);
        ssize_t n;
        do {
            n = ::read(fd, scratch.get(), kFirstReadBytes);
        } while (n < 0 && errno == EINTR);
        if (n > 0 && static_cast<size_t>(n) < kFirstReadBytes) {
            const size_t size = static_cast<size_t>(n);
            archive->_bytes.reset(new uint8_t[size]);
            std::memcpy(archive->_bytes.get(), scratch.get(), size);
            archive->_size = size;
            return FromMemory(std::move(archive), error);
        }
        if (n != 0 && ::lseek(fd, 0, SEEK_SET) != 0) return fromFile();
    }
    struct stat info {};
    const bool stated = ::fstat(fd, &info) == 0;
    // A folder or a device where a bundle was looked for counts as no bundle there, for a caller with another place.
    if (stated && !S_ISREG(info.st_mode) && missing) {
        *missing = true;
        error = "not a file";
        return nullptr;
    }
    // Anything else but a small regular file (a large bundle, a pipe) goes the file's way, errors included.
    if (!stated || !S_ISREG(info.st_mode) || info.st_size < 0 ||
        static_cast<uint64_t>(info.st_size) > kMaxInMemoryBytes) {
        return fromFile();
    }
    const size_t size = static_cast<size_t>(info.st_size);
    archive->_bytes.reset(new uint8_t[size == 0 ? 1 : size]);
    archive->_size = size;
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, archive->_bytes.get() + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        // Shrunk or unreadable under us: libzip reports it as it would for any file.
        if (n <= 0) {
            archive->_bytes.reset();
            return fromFile();
        }
        done += static_cast<size_t>(n);
    }
    return FromMemory(std::move(archive), error);
}

std::unique_ptr<BundleArchive> BundleArchive::FromMemory(std::unique_ptr<BundleArchive> archive, std::string& error) {
    switch (archive->ReadDirectory(archive->_size)) {
        case Directory::Plain:
            archive->_plain = true;
            return archive;
        case Directory::Inconsistent:
            error = ErrorText(ZIP_ER_INCONS);
            return nullptr;
        case Directory::Other:
            break;
    }
    archive->_archive = OpenFromMemory(archive->_bytes.get(), archive->_size, error);
    if (!archive->_archive) return nullptr;
    return archive;
}

BundleArchive::~BundleArchive() {
    if (_archive) zip_discard(_archive);
}

BundleArchive::Directory BundleArchive::ReadDirectory(size_t size) {
    const uint8_t* const bytes = _bytes.get();
    if (size < kEndSize) return Directory::Other;
    // The end record must close the file, its comment running exactly to the end.
    size_t end = size - kEndSize;
    const size_t searchFrom = size > kEndSearch ? size - kEndSearch : 0;
    for (;; --end) {
        if (Get32(bytes + end) == kEndSignature && end + kEndSize + Get16(bytes + end + 20) == size) break;
        if (end == searchFrom) return Directory::Other;
    }
    // libzip weighs every end record it finds; only an archive with one is unambiguous.
    for (const uint8_t* p = bytes + searchFrom; p + 4 <= bytes + size; ++p) {
        p = static_cast<const uint8_t*>(std::memchr(p, 'P', static_cast<size_t>(bytes + size - p)));
        if (!p || p + 4 > bytes + size) break;
        if (p != bytes + end && Get32(p) == kEndSignature) return Directory::Other;
    }
    if (end >= kZip64LocatorSize && Get32(bytes + end - kZip64LocatorSize) == kZip64LocatorSignature)
        return Directory::Other;
    const uint16_t disk = Get16(bytes + end + 4);
    const uint16_t directoryDisk = Get16(bytes + end + 6);
    const uint16_t count = Get16(bytes + end + 10);
    const uint32_t directorySize = Get32(bytes + end + 12);
    const uint32_t directoryOffset = Get32(bytes + end + 16);
    if (disk != 0 || directoryDisk != 0 || Get16(bytes + end + 8) != count || directorySize == 0xFFFFFFFF ||
        directoryOffset == 0xFFFFFFFF || uint64_t{directoryOffset} + directorySize != end) {
        return Directory::Other;
    }
    // Each record takes kCentralSize bytes at least. libzip would first make room for every claimed entry (65535
    // too, without a zip64 record), then find the directory short.
    if (count > directorySize / kCentralSize) return Directory::Inconsistent;
    if (count == 0xFFFF) return Directory::Other;
    std::vector<Entry> entries;
    entries.reserve(count);
    size_t at = directoryOffset;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + kCentralSize > end || Get32(bytes + at) != kCentralSignature) return Directory::Other;
        const uint8_t* central = bytes + at;
        const uint16_t flags = Get16(central + 8);
        const uint16_t method = Get16(central + 10);
        const uint32_t crc = Get32(central + 16);
        const uint32_t packedSize = Get32(central + 20);
        const uint32_t fullSize = Get32(central + 24);
        const uint16_t nameLength = Get16(central + 28);
        const uint16_t extraLength = Get16(central + 30);
        const uint16_t commentLength = Get16(central + 32);
        const uint32_t localOffset = Get32(central + 42);
        // An entry comment is left to libzip too: under the UTF-8 flag it must be valid UTF-8, or libzip
        // refuses the whole archive.
        if ((flags & kUnplainFlags) != 0 || (method != kStored && method != kDeflated) || nameLength == 0 ||
            extraLength != 0 || commentLength != 0 || Get16(central + 34) != 0 || packedSize == 0xFFFFFFFF ||
            fullSize == 0xFFFFFFFF || localOffset == 0xFFFFFFFF) {
            return Directory::Other;
        }
        const size_t next = at + kCentralSize + nameLength + commentLength;
        if (next > end) return Directory::Other;
        const std::string_view name(reinterpret_cast<const char*>(central + kCentralSize), nameLength);
        // Plain ASCII names read the same under every encoding libzip may guess.
        if (std::any_of(name.begin(), name.end(), [](char c) { return c < 0x20 || c > 0x7E; })) return Directory::Other;
        // The local header must agree with the central one, and the data end before the directory.
        const uint64_t dataOffset = uint64_t{localOffset} + kLocalSize + nameLength;
        if (dataOffset + packedSize > directoryOffset) return Directory::Other;
        const uint8_t* local = bytes + localOffset;
        if (Get32(local) != kLocalSignature || Get16(local + 4) > Get16(central + 6) ||
            (Get16(local + 6) & kUnplainFlags) != 0 || Get16(local + 8) != method ||
            Get32(local + 10) != Get32(central + 12) || Get32(local + 14) != crc || Get32(local + 18) != packedSize ||
            Get32(local + 22) != fullSize || Get16(local + 26) != nameLength || Get16(local + 28) != 0 ||
            std::memcmp(local + kLocalSize, name.data(), nameLength) != 0) {
            return Directory::Other;
        }
        entries.push_back(
            Entry{name, crc, packedSize, fullSize, static_cast<uint32_t>(dataOffset), method == kDeflated});
        at = next;
    }
    if (at != end) return Directory::Other;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    // libzip's consistency check refuses two entries of one name.
    for (size_t i = 1; i < entries.size(); ++i) {
        if (entries[i - 1].name == entries[i].name) return Directory::Other;
    }
    _entries = std::move(entries);
    return Directory::Plain;
}

const BundleArchive::Entry* BundleArchive::FindEntry(std::string_view file) const {
    const auto it = std::lower_bound(_entries.begin(), _entries.end(), file,
                                     [](const Entry& entry, std::string_view name) { return entry.name < name; });
    return it != _entries.end() && it->name == file ? &*it : nullptr;
}

bool BundleArchive::ReadPlain(const Entry& entry, std::vector<uint8_t>& out) const {
    const uint8_t* data = _bytes.get() + entry.dataOffset;
    std::vector<uint8_t> bytes;
    if (!entry.deflated) {
        if (entry.packedSize != entry.size) return false;
        bytes.assign(data, data + entry.size);
    } else {
        bytes.resize(entry.size);
        // One inflater per thread, reset per entry: its state and window are allocated once, not per read.
        struct Inflater {
            z_stream stream{};
            bool ready = false;
            ~Inflater() {
                if (ready) inflateEnd(&stream);
            }
        };
        thread_local Inflater inflater;
        if (!inflater.ready) {
            if (inflateInit2(&inflater.stream, -MAX_WBITS) != Z_OK) return false;
            inflater.ready = true;
        } else if (inflateReset(&inflater.stream) != Z_OK) {
            return false;
        }
        z_stream& stream = inflater.stream;
        uint8_t scratch = 0;
        stream.next_in = const_cast<Bytef*>(data);
        stream.avail_in = entry.packedSize;
        stream.next_out = entry.size == 0 ? &scratch : bytes.data();
        stream.avail_out = entry.size;
        const int status = inflate(&stream, Z_FINISH);
        if (status != Z_STREAM_END || stream.total_out != entry.size) return false;
    }
    if (crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != entry.crc) return false;
    out = std::move(bytes);
    return true;
}

zip* BundleArchive::Libzip(std::string& error) const {
    if (!_archive && _bytes) _archive = OpenFromMemory(_bytes.get(), _size, error);
    return _archive;
}

bool BundleArchive::Contains(std::string_view file) const {
    if (_plain) return FindEntry(file) != nullptr;
    return zip_name_locate(_archive, std::string(file).c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

bool BundleArchive::Read(std::string_view file, std::vector<uint8_t>& out, std::string& error) const {
    if (!_plain) return ReadWithLibzip(file, out, error);
    const Entry* entry = FindEntry(file);
    if (!entry) {
        error = "the archive has no " + std::string(file);
        return false;
    }
    bool bounded = false;
    if (!CheckClaimedSize(std::string(file), entry->size, entry->packedSize, entry->deflated ? kDeflated : kStored,
                          bounded, error)) {
        return false;
    }
    // A damaged entry gets libzip's own verdict and words.
    return ReadPlain(*entry, out) || ReadWithLibzip(file, out, error);
}

bool BundleArchive::View(std::string_view file, std::string_view& out, std::vector<uint8_t>& storage,
                         std::string& error) const {
    if (_plain) {
        const Entry* entry = FindEntry(file);
        if (entry && !entry->deflated && entry->packedSize == entry->size) {
            const uint8_t* data = _bytes.get() + entry->dataOffset;
            if (crc32(0, data, entry->size) == entry->crc) {
                out = std::string_view(reinterpret_cast<const char*>(data), entry->size);
                return true;
            }
        }
    }
    if (!Read(file, storage, error)) return false;
    out = std::string_view(reinterpret_cast<const char*>(storage.data()), storage.size());
    return true;
}

bool BundleArchive::ReadWithLibzip(std::string_view file, std::vector<uint8_t>& out, std::string& error) const {
    zip* archive = Libzip(error);
    if (!archive) return false;
    const std::string name(file);
    const zip_int64_t index = zip_name_locate(archive, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        error = "the archive has no " + name;
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = name + ": " + zip_strerror(archive);
        return false;
    }
    bool bounded = false;
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_COMP_METHOD)) {
        if (!CheckClaimedSize(name, stat.size, stat.comp_size, stat.comp_method, bounded, error)) return false;
    } else if (stat.size > kMaxEntryBytes) {
        error = name + " is too large (" + std::to_string(stat.size) + " bytes)";
        return false;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        error = name + ": " + zip_strerror(archive);
        return false;
    }
    // Without a bound on what the packed bytes give, memory grows with the bytes that really come.
    std::vector<uint8_t> bytes(bounded ? stat.size : std::min<zip_uint64_t>(stat.size, kFirstReadStep));
    zip_uint64_t done = 0;
    while (done < stat.size) {
        if (done == bytes.size()) bytes.resize(std::min<zip_uint64_t>(stat.size, zip_uint64_t{bytes.size()} * 2));
        const zip_int64_t n = zip_fread(entry.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            error = name + " is damaged: " + zip_file_strerror(entry.get());
            return false;
        }
        if (n == 0) break;
        done += static_cast<zip_uint64_t>(n);
    }
    // A read to the end lets libzip compare the checksum.
    uint8_t extra = 0;
    if (done != stat.size || zip_fread(entry.get(), &extra, 1) != 0) {
        error = name + " is damaged: its size does not match the archive's";
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
