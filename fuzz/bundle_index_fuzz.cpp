// A bundle's index (bundle.json) as the archive holds it. The fast reader of the writer's own form
// either gives up or reads exactly what the JSON library's reader reads; the index as parsed (fast
// reader first) means and fails exactly as the JSON library's reading, and what it accepts keeps
// the index's rules.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/assets/BundleFormat.h"
#include "fuzz/FuzzCheck.h"

namespace {

bool Same(const engine::BundleIndex& a, const engine::BundleIndex& b) {
    if (a.name != b.name || a.assets.size() != b.assets.size()) return false;
    for (size_t i = 0; i < a.assets.size(); ++i) {
        const auto &x = a.assets[i], &y = b.assets[i];
        if (x.name != y.name || x.kind != y.kind || x.file != y.file || x.sprites != y.sprites) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    engine::BundleIndex byJson;
    std::string jsonError;
    const bool jsonOk = engine::detail::ParseBundleIndexWithJson(text, byJson, jsonError);
    FUZZ_CHECK(jsonOk == jsonError.empty(), "the JSON reader says why exactly when it refuses");

    engine::BundleIndex plain;
    if (engine::detail::ReadPlainBundleIndex(text, plain)) {
        FUZZ_CHECK(jsonOk, "what the fast reader takes, the JSON reader takes");
        FUZZ_CHECK(Same(plain, byJson), "the fast reader reads what the JSON reader reads");
    }

    engine::BundleIndex parsed;
    std::string error;
    const bool ok = engine::ParseBundleIndex(text, parsed, error);
    FUZZ_CHECK(ok == jsonOk, "the index is taken exactly when the JSON reader takes it");
    if (!ok) {
        FUZZ_CHECK(error == jsonError, "a refused index gets the JSON reader's reason");
        return 0;
    }
    FUZZ_CHECK(Same(parsed, byJson), "the index reads as the JSON reader reads it");
    for (size_t i = 0; i < parsed.assets.size(); ++i) {
        const engine::BundleEntry& entry = parsed.assets[i];
        FUZZ_CHECK(!entry.name.empty() && !entry.file.empty(), "every asset has a name and a file");
        FUZZ_CHECK(entry.kind != engine::AssetKind::Any && entry.kind != engine::AssetKind::Sprite,
                   "every asset has a known type");
        FUZZ_CHECK(entry.sprites.empty() || entry.kind == engine::AssetKind::Texture, "only a texture has sprites");
        for (size_t j = 0; j < i; ++j) {
            FUZZ_CHECK(
                entry.kind != parsed.assets[j].kind || !engine::EqualsIgnoringCase(entry.name, parsed.assets[j].name),
                "no two assets of one type share a name");
        }
    }
    return 0;
}
