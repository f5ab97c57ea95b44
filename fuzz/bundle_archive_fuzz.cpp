// A bundle file as it arrives from a download or a damaged disk: the archive opens or fails with a
// reason, and it judges every entry as libzip does. The fast reader of plain archives must open what
// libzip opens and read each entry to libzip's bytes, or fail where libzip fails. No read allocates
// more than the file could honestly inflate to, whatever sizes its headers claim.
#include <unistd.h>
#include <zip.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/BundleArchive.h"
#include "fuzz/AllocationLimit.h"
#include "fuzz/FuzzCheck.h"

namespace {

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

// libzip's own reading of the bytes, with the consistency check the bundle archive asks for.
std::unique_ptr<zip_t, ZipCloser> OpenWithLibzip(const uint8_t* data, size_t size) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data, size, 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive && source) zip_source_free(source);
    zip_error_fini(&error);
    return std::unique_ptr<zip_t, ZipCloser>(archive);
}

// The entry's bytes when libzip reads it whole with a matching checksum and size.
bool ReadWithLibzip(zip_t* archive, zip_uint64_t index, size_t limit, std::vector<uint8_t>& out) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) || stat.size > limit) {
        return false;
    }
    std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
    if (!entry) return false;
    out.assign(static_cast<size_t>(stat.size), 0);
    zip_uint64_t done = 0;
    while (done < stat.size) {
        const zip_int64_t n = zip_fread(entry.get(), out.data() + done, stat.size - done);
        if (n <= 0) return false;
        done += static_cast<zip_uint64_t>(n);
    }
    uint8_t extra = 0;
    return zip_fread(entry.get(), &extra, 1) == 0;
}

std::string TempPath() {
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir && *dir ? dir : "/tmp") + "/bundle_archive_fuzz." + std::to_string(::getpid()) + ".ab";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The archive opens from a file, as a bundle does.
    static const std::string path = TempPath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        out.close();
        FUZZ_CHECK(out.good(), "the input file is written");
    }
    const size_t honest = AllocationLimit::ForInflating(size);
    std::string error;
    // Not bounded here: libzip sizes its entry table by the count the end record claims (at most 65,535).
    const std::unique_ptr<engine::BundleArchive> archive = engine::BundleArchive::Open(path, error);
    const auto reference = OpenWithLibzip(data, size);
    if (!archive != !reference) {
        // Tells a disagreement of the readers from a file that did not hold the input.
        std::ifstream in(path, std::ios::binary);
        const std::vector<uint8_t> held{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        FUZZ_CHECK(held == std::vector<uint8_t>(data, data + size), "the archive's file holds the input");
    }
    ::unlink(path.c_str());
    if (!archive) {
        FUZZ_CHECK(!error.empty(), "a refused archive says why");
        FUZZ_CHECK(!reference, "what libzip opens, the bundle archive opens");
        return 0;
    }
    FUZZ_CHECK(reference, "the bundle archive opens only what libzip opens");
    FUZZ_CHECK(!archive->Contains(""), "no entry has an empty name");

    const zip_int64_t count = zip_get_num_entries(reference.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* raw = zip_get_name(reference.get(), static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw) continue;
        const std::string name = raw;
        FUZZ_CHECK(archive->Contains(name), "the archive contains every entry libzip names");
        std::vector<uint8_t> bytes;
        std::string readError;
        bool read;
        {
            const AllocationLimit limit(honest);
            read = archive->Read(name, bytes, readError);
        }
        // libzip's verdict on the entry of that name (a name twice is refused at open).
        std::vector<uint8_t> expected;
        const zip_int64_t index = zip_name_locate(reference.get(), name.c_str(), ZIP_FL_ENC_GUESS);
        const bool readable =
            index >= 0 && ReadWithLibzip(reference.get(), static_cast<zip_uint64_t>(index), honest, expected);
        if (read) {
            FUZZ_CHECK(readable && bytes == expected, "an entry reads to libzip's bytes");
        } else {
            FUZZ_CHECK(!readError.empty(), "a failed read says why");
            FUZZ_CHECK(!readable, "what libzip reads, the bundle archive reads");
        }
    }
    std::vector<uint8_t> none;
    FUZZ_CHECK(!archive->Read("\x01 no such entry", none, error), "a missing entry does not read");
    return 0;
}
