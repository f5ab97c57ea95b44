/*
 * Gathers assets and files in memory as a list of items, then writes them out as one zip archive
 * with an index in front. The index is made from the same list at write time, so the order of the
 * Add calls carries through to both the index and the archive. A texture has to be added before
 * its sprite sheet. Nothing touches the disk until Write, which fills a temporary file and renames
 * it over the target once it is complete.
 */
#include "engine/assets/BundleWriter.h"

#include <zip.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Every entry gets this time (2020-01-01 00:00 UTC), so that a rebuild of the same sources gives the
// same archive bytes.
constexpr time_t kEntryTime = 1577836800;

}  // namespace

BundleWriter::BundleWriter(std::string bundleName) : _bundleName(std::move(bundleName)) {}

void BundleWriter::AddAsset(std::string name, std::string type, std::vector<uint8_t> bytes, std::string file) {
    // Built before name and type are moved from in the next statement.
    if (file.empty()) file = "assets/" + name + "." + type;
    _items.push_back({std::move(name), std::move(type), std::move(file), std::move(bytes), true, {}});
}

void BundleWriter::AddSpriteSheet(std::string_view texture, std::vector<uint8_t> sheet, std::string file) {
    const std::string_view type = AssetKindName(AssetKind::Texture);
    // Searches from the back so that the texture added last wins when a name was used twice; case
    // counts here.
    const auto it = std::find_if(_items.rbegin(), _items.rend(), [&](const Item& item) {
        return item.listed && item.type == type && item.name == texture;
    });
    if (it == _items.rend()) throw std::invalid_argument("no texture " + std::string(texture) + " to add sprites to");
    if (file.empty()) file = "assets/" + it->name + ".sprites.json";
    // The uses of it and the copy of file come before AddFile, whose push_back may move the items
    // and leave it dangling, and which takes file over.
    it->sprites = file;
    AddFile(std::move(file), std::move(sheet));
}

void BundleWriter::AddFile(std::string file, std::vector<uint8_t> bytes) {
    _items.push_back({{}, {}, std::move(file), std::move(bytes), false, {}});
}

std::string BundleWriter::IndexText() const {
    if (_indexOverride) return *_indexOverride;
    nlohmann::ordered_json json;
    json["v"] = kBundleFormatVersion;
    if (!_bundleName.empty()) json["name"] = _bundleName;
    nlohmann::ordered_json assets = nlohmann::ordered_json::array();
    nlohmann::ordered_json scenes = nlohmann::ordered_json::array();
    for (const Item& item : _items) {
        if (!item.listed) continue;
        assets.push_back({{"name", item.name}, {"type", item.type}, {"file", item.file}});
        if (!item.sprites.empty()) assets.back()["sprites"] = item.sprites;
        if (item.type == AssetKindName(AssetKind::Scene)) scenes.push_back(item.name);
    }
    json["assets"] = std::move(assets);
    json["scenes"] = std::move(scenes);
    return json.dump(2);
}

bool BundleWriter::Write(const fs::path& path, std::string& error) const {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error = "cannot make the folder " + path.parent_path().string() + ": " + ec.message();
        return false;
    }
    const fs::path temporary = path.string() + ".tmp";
    const std::string index = IndexText();  // libzip reads the buffers at zip_close
    int code = 0;
    zip_t* archive = zip_open(temporary.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        zip_error_t zipError;
        zip_error_init_with_code(&zipError, code);
        error = "cannot write " + temporary.string() + ": " + zip_error_strerror(&zipError);
        zip_error_fini(&zipError);
        return false;
    }
    const auto add = [&](const std::string& file, const void* data, size_t size, bool store) {
        // The 0 tells libzip not to free the data, and it makes no copy either, so index and the
        // items' bytes have to stay unchanged until zip_close.
        zip_source_t* source = zip_source_buffer(archive, data, size, 0);
        const zip_int64_t at = source ? zip_file_add(archive, file.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (at < 0) {
            // zip_file_add takes the source over only when it succeeds; after a failure it is
            // still ours to free.
            if (source) zip_source_free(source);
            error = "cannot add " + file + ": " + zip_strerror(archive);
            return false;
        }
        const auto entry = static_cast<zip_uint64_t>(at);
        zip_file_set_mtime(archive, entry, kEntryTime, 0);
        // Pictures are compressed already; deflating them again only costs load time.
        if (store) zip_set_file_compression(archive, entry, ZIP_CM_STORE, 0);
        return true;
    };
    bool ok = _omitIndex || add(std::string(kBundleIndexFile), index.data(), index.size(), !_deflateIndex);
    for (const Item& item : _items) {
        if (!ok) break;
        ok = add(item.file, item.bytes.data(), item.bytes.size(), item.type == AssetKindName(AssetKind::Texture));
    }
    if (!ok) {
        zip_discard(archive);
        fs::remove(temporary, ec);
        return false;
    }
    // This is where the data is read, compressed and written, so a full disk shows up here. A
    // failed close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        error = "cannot write " + temporary.string() + ": " + zip_strerror(archive);
        zip_discard(archive);
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = "cannot move the bundle to " + path.string() + ": " + ec.message();
        // Reuses ec, so the message has to be built first.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace engine
