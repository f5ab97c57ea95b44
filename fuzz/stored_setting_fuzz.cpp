// Settings read back from disk: the engine's <persistent>/prefs.json and the per-install
// extcfg.json. Whatever the file holds, the reader either takes it (and the file stays) or reports
// it and sets it aside, renamed with its bytes intact, starting empty. Either way the store keeps
// working: what is set and saved reads back after the next load.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/Exceptions.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

// Both Init calls in ExtCfg pass this same text, so what differs between them is the per-install
// file alone.
const char* kSyscfg = R"({"AppVersion": "1", "ResVersion": "1", "PatchVersion": "0", "ChatMuteTime": "0"})";

// Binary mode keeps every byte as stored, which the exact comparisons below need. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before a store opens it.
void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Clears the contents but keeps the folder. Without it a file set aside for an earlier input would
// be counted against the present one.
void Empty(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// The one file beside `name` whose name starts with `prefix`; its bytes, or none.
std::optional<std::string> SetAside(const fs::path& folder, const std::string& prefix) {
    std::optional<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        // Searching backwards from position 0 can match only at the start of the name, so this is
        // a prefix test.
        if (entry.path().filename().string().rfind(prefix, 0) != 0) continue;
        FUZZ_CHECK(!found, "one file set aside");
        found = ReadAll(entry.path());
    }
    return found;
}

// One input through the prefs store. A taken file is checked entry by entry across a save and a
// second load, and the function returns from there; a file set aside goes on to the check that an
// empty store can still save and load.
void Prefs(const fs::path& folder, const std::string& bytes) {
    Empty(folder);
    const fs::path file = folder / "prefs.json";
    Write(file, bytes);
    // Carries the stored value out of the block below, which ends the first store's life before
    // the file is loaded again.
    float f = 0;
    {
        engine::PrefsStore store(folder.string());
        const bool kept = fs::exists(file);
        const auto aside = SetAside(folder, "prefs.json.corrupt-");
        FUZZ_CHECK(kept != aside.has_value(), "the file is either taken or set aside");
        if (aside) FUZZ_CHECK(*aside == bytes, "the file set aside keeps its bytes");
        // This has to come before Save, which may rewrite the file.
        if (kept) FUZZ_CHECK(ReadAll(file) == bytes, "a file taken is not rewritten by the load");
        // What the file held reads back the same after a save and a load.
        const Json root = Json::parse(bytes, nullptr, false);
        if (kept) {
            // The parse above runs with exceptions off: malformed text gives a discarded value,
            // which is no object, so a store that took such a file fails here instead of raising a
            // parse error.
            FUZZ_CHECK(root.is_object() && root.contains("entries"), "a taken file has the layout");
            store.SetInt("\x01fuzz", 7);
            store.Save();
            engine::PrefsStore again(folder.string());
            // With the file kept, aside is none by the check above, so this requires that loading
            // the saved file set nothing aside.
            FUZZ_CHECK(!SetAside(folder, "prefs.json.corrupt-") || aside, "a saved file loads");
            for (const auto& [key, entry] : root["entries"].items()) {
                // The document is const, so indexing adds no missing key. The loop relies on the
                // store taking only files whose entries each have a string "t".
                const std::string& type = entry["t"].get_ref<const std::string&>();
                if (type == "int") {
                    // The defaults differ on purpose of the check: a key lost by both stores gives
                    // -1 against -2 and fails, where one shared default would pass unnoticed.
                    FUZZ_CHECK(again.GetInt(key, -1) == store.GetInt(key, -2), "an int reads back");
                } else if (type == "float") {
                    const float a = again.GetFloat(key, -1), b = store.GetFloat(key, -2);
                    // Comparing bits lets a NaN match itself, which == would deny, and tells -0.0
                    // from 0.0, which == would not.
                    FUZZ_CHECK(std::memcmp(&a, &b, sizeof a) == 0, "a float reads back bit for bit");
                } else {
                    FUZZ_CHECK(again.GetString(key, "\x01") == store.GetString(key, "\x02"), "a string reads back");
                }
            }
            FUZZ_CHECK(again.GetInt("\x01fuzz") == 7, "a new key reads back");
            return;
        }
        FUZZ_CHECK(!store.HasKey("\x01fuzz"), "a store set aside starts empty");
        // 0.1 has no exact binary form, so this value also tests that the decimal text in the file
        // keeps full float precision.
        store.SetFloat("\x01fuzz", 0.1f);
        store.Save();
        f = store.GetFloat("\x01fuzz");
    }
    engine::PrefsStore again(folder.string());
    FUZZ_CHECK(again.GetFloat("\x01fuzz") == f, "the store keeps working after a file set aside");
}

// One input through the per-install configuration. SystemConfig's state is static and outlives the
// call, so each input starts by replacing the file and running Init again.
void ExtCfg(const std::string& bytes) {
    Qy::SystemConfig::EnsureInitialised();
    const fs::path file = Qy::SystemConfig::ExtSyscfgPath;
    const fs::path folder = file.parent_path();
    fs::create_directories(folder);
    // A ".bad" file left by an earlier input would make a file that is now kept look set aside
    // too. Removing a file that does not exist is no error.
    fs::remove(fs::path(file.string() + ".bad"));
    Write(file, bytes);
    try {
        Qy::SystemConfig::Init(kSyscfg);
    } catch (const Qy::FormatException&) {
        FUZZ_CHECK(false, "a per-install file does not stop the configuration step");
    }
    const bool kept = fs::exists(file);
    const bool aside = fs::exists(fs::path(file.string() + ".bad"));
    FUZZ_CHECK(kept != aside, "the file is either taken or set aside");
    if (aside) {
        FUZZ_CHECK(ReadAll(file.string() + ".bad") == bytes, "the file set aside keeps its bytes");
        // Only what the start itself writes: the account, copied in.
        Json doc = Qy::SystemConfig::ExtCfgDocument();
        doc.erase("Account");
        FUZZ_CHECK(doc.empty(), "set aside, the document starts empty");
    } else {
        // The inner file is the parsed document and hides the path of that name until the branch
        // ends. This parse throws on malformed text, so a kept file must be valid JSON. Equality
        // of ordered objects also counts the order of their members.
        Json doc = Qy::SystemConfig::ExtCfgDocument(), file = Json::parse(bytes);
        doc.erase("Account");
        file.erase("Account");
        FUZZ_CHECK(doc == file, "the document is the file's");
    }
    Qy::SystemConfig::SaveExtCfg("\x01fuzz", "kept");
    Qy::SystemConfig::SaveExtCfg();
    Qy::SystemConfig::Init(kSyscfg);
    FUZZ_CHECK(Qy::SystemConfig::GetExtCfg("\x01fuzz") == "kept", "the document keeps working");
    // A file set aside by the first load is still there, so this check has force only when the
    // input was kept.
    FUZZ_CHECK(!fs::exists(file.string() + ".bad") || aside, "a saved document loads");
}

}  // namespace

// The harness and the folder are made at the first input and shared by later ones, which is why
// both functions clear leftovers before they write.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::testing::Harness harness;
    static engine::testing::TempDir prefsFolder("vesk-fuzz-prefs");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Prefs(prefsFolder.Path(), bytes);
    ExtCfg(bytes);
    return 0;
}
