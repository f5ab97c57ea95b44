#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace engine {

// A bundle's zip archive, open for reading for as long as the bundle is loaded. Entries are read
// into memory by exact name; nothing is ever written out, so entry names need no checking.
//
// An archive up to kMaxInMemoryBytes (every usual bundle) is read whole with one read at open. When
// it is of the plain form the bundle writer makes (one disk, no zip64, stored or deflated entries,
// no encryption, data descriptors, extra fields or entry comments, local headers that agree with
// the central directory), its directory is read here and its entries inflated with zlib straight from memory:
// no seeks, no file descriptor held while loaded, and none of libzip's per-entry time conversions
// (each one a stat of the time-zone file). Anything else, and any entry that does not read back
// cleanly, goes to libzip with its consistency check, so odd or damaged archives are judged and
// reported exactly as libzip does. A larger archive is read by libzip from its file.
class BundleArchive {
public:
    static constexpr size_t kMaxInMemoryBytes = size_t{256} << 10;
    // The most one entry may hold. An entry's sizes are claims of its headers, so before anything is
    // allocated for it, its size must also be what its packed bytes can give: exactly their number when
    // stored, at most kMaxDeflateRatio times as many (and kDeflateSlack more) when deflated. Memory for
    // reading a bundle so stays proportional to the bytes really in it, whatever its headers say.
    static constexpr uint64_t kMaxEntryBytes = uint64_t{1} << 30;
    // Deflate's densest code gives a 258-byte match for every two bits.
    static constexpr uint64_t kMaxDeflateRatio = 1032;
    static constexpr uint64_t kDeflateSlack = 1024;

    // Null with `error` set when the file is missing or not a sound zip archive; `missing` (when given) tells
    // whether that was for want of a regular file at the path.
    static std::unique_ptr<BundleArchive> Open(const std::string& path, std::string& error, bool* missing = nullptr);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    bool Contains(std::string_view file) const;
    // False with `error` set when the entry is missing, too large, claims more than its packed bytes can
    // give, or its data is damaged.
    bool Read(std::string_view file, std::vector<uint8_t>& out, std::string& error) const;
    // The same bytes as Read, seen where they are: in the archive's own memory for a sound stored entry of an archive
    // read from memory (valid while the archive lives), else in `storage`.
    bool View(std::string_view file, std::string_view& out, std::vector<uint8_t>& storage, std::string& error) const;

private:
    struct Entry {
        std::string_view name;  // into _bytes
        uint32_t crc = 0;
        uint32_t packedSize = 0;
        uint32_t size = 0;
        uint32_t dataOffset = 0;
        bool deflated = false;
    };

    BundleArchive() = default;
    // An archive whose file is in _bytes: its directory read, or libzip made over the bytes.
    static std::unique_ptr<BundleArchive> FromMemory(std::unique_ptr<BundleArchive> archive, std::string& error);
    enum class Directory { Plain, Other, Inconsistent };
    // The directory of a plain archive (see above) into _entries; Other for any other archive, Inconsistent for
    // one that claims more entries than its directory can hold, which libzip refuses as inconsistent.
    Directory ReadDirectory(size_t size);
    const Entry* FindEntry(std::string_view file) const;
    // The entry's bytes when they inflate to its size with its checksum; false leaves the verdict to libzip.
    bool ReadPlain(const Entry& entry, std::vector<uint8_t>& out) const;
    // libzip over the file's bytes, made on first need for an archive read from memory.
    zip* Libzip(std::string& error) const;
    bool ReadWithLibzip(std::string_view file, std::vector<uint8_t>& out, std::string& error) const;

    std::unique_ptr<uint8_t[]> _bytes;  // the whole file, for an archive read from memory
    size_t _size = 0;
    std::vector<Entry> _entries;  // a plain archive's, sorted by name
    bool _plain = false;
    mutable zip* _archive = nullptr;  // closed before _bytes goes
};

}  // namespace engine
