#include "engine/assets/BundleArchive.h"

#include <zip.h>

namespace engine {

namespace {

// Larger entries are refused before anything is allocated: a damaged header may claim any size.
constexpr zip_uint64_t kMaxEntryBytes = zip_uint64_t{1} << 30;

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

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::Open(const std::string& path, std::string& error) {
    int code = 0;
    // The consistency check rejects archives whose central directory disagrees with their entries.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        error = ErrorText(code);
        return nullptr;
    }
    return std::unique_ptr<BundleArchive>(new BundleArchive(archive));
}

BundleArchive::~BundleArchive() { zip_discard(_archive); }

bool BundleArchive::Contains(std::string_view file) const {
    return zip_name_locate(_archive, std::string(file).c_str(), ZIP_FL_ENC_GUESS) >= 0;
}

bool BundleArchive::Read(std::string_view file, std::vector<uint8_t>& out, std::string& error) const {
    const std::string name(file);
    const zip_int64_t index = zip_name_locate(_archive, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        error = "the archive has no " + name;
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(_archive, static_cast<zip_uint64_t>(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
        error = name + ": " + zip_strerror(_archive);
        return false;
    }
    if (stat.size > kMaxEntryBytes) {
        error = name + " is too large (" + std::to_string(stat.size) + " bytes)";
        return false;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(_archive, static_cast<zip_uint64_t>(index), 0));
    if (!entry) {
        error = name + ": " + zip_strerror(_archive);
        return false;
    }
    std::vector<uint8_t> bytes(stat.size);
    zip_uint64_t done = 0;
    while (done < stat.size) {
        const zip_int64_t n = zip_fread(entry.get(), bytes.data() + done, stat.size - done);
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
