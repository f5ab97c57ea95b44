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
class BundleArchive {
public:
    // Null with `error` set when the file is missing or not a sound zip archive.
    static std::unique_ptr<BundleArchive> Open(const std::string& path, std::string& error);
    ~BundleArchive();
    BundleArchive(const BundleArchive&) = delete;
    BundleArchive& operator=(const BundleArchive&) = delete;

    bool Contains(std::string_view file) const;
    // False with `error` set when the entry is missing, too large, or its data is damaged.
    bool Read(std::string_view file, std::vector<uint8_t>& out, std::string& error) const;

private:
    explicit BundleArchive(zip* archive) : _archive(archive) {}
    zip* _archive;
};

}  // namespace engine
