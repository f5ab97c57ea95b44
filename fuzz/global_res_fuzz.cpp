// The remote-bundle manifest "config/remoteres.json": any text gives a table of entries, each with a
// name that stays inside the download and pack-out folders, listed once, in manifest order, with the
// version and MD5 the manifest gives it. Text that is not a JSON object gives none.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/Base/Remote/HttpMassLoader.h"

using Qy::Loader::GlobalRes;
using Qy::Loader::HttpMassLoader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    GlobalRes::Reset();
    GlobalRes::ParseManifest(text);

    const auto& list = GlobalRes::remoteResList;
    FUZZ_CHECK(GlobalRes::remoteResDict.size() == list.size(), "one table entry per listed bundle");
    FUZZ_CHECK(GlobalRes::remoteResCount == static_cast<int32_t>(list.size()), "the count is the list's");
    const nlohmann::ordered_json doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        FUZZ_CHECK(list.empty(), "a text that is not an object adds nothing");
        return 0;
    }
    auto last = doc.begin();
    for (const auto& vo : list) {
        FUZZ_CHECK(HttpMassLoader::IsSafeName(vo->abName), "the name is a safe bundle name");
        FUZZ_CHECK(vo->abName.find('\0') == std::string::npos, "the name holds no NUL");
        const auto found = GlobalRes::remoteResDict.find(vo->abName);
        FUZZ_CHECK(found != GlobalRes::remoteResDict.end() && found->second == vo, "the table holds the listed entry");
        FUZZ_CHECK(vo->v >= 0, "versions are not negative");
        // In manifest order: each entry comes after the one before it.
        auto at = last;
        while (at != doc.end() && at.key() != vo->abName) ++at;
        FUZZ_CHECK(at != doc.end(), "listed in manifest order");
        const auto& value = *at;
        FUZZ_CHECK(value.is_object(), "only object entries are listed");
        const auto version = value.find("version");
        int32_t expected = 0;
        if (version != value.end() && version->is_number_integer()) {
            const int64_t v = version->is_number_unsigned() && version->get<uint64_t>() > INT64_MAX
                                  ? std::numeric_limits<int64_t>::max()
                                  : version->get<int64_t>();
            expected = static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
        }
        FUZZ_CHECK(vo->v == expected, "the version the manifest gives, clamped to 0..INT32_MAX");
        const auto md5 = value.find("md5");
        FUZZ_CHECK(vo->md5 == (md5 != value.end() && md5->is_string() ? md5->get<std::string>() : ""), "the md5 given");
        last = ++at;
    }
    return 0;
}
