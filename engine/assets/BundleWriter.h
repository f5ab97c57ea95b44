#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes a bundle archive: the index and the files of its assets. The bundle build tool and the
// tests' fixtures both write through it, so what they make is what a bundle is.
class BundleWriter {
public:
    // `bundleName` is what the index names the bundle ("ui/a.ab").
    explicit BundleWriter(std::string bundleName);

    // `type` as the index writes it ("text", "texture", ...); left as given so that fixtures can
    // write types no reader knows. `file` defaults to "assets/<name>.<type>".
    void AddAsset(std::string name, std::string type, std::vector<uint8_t> bytes, std::string file = {});
    // The sprite sheet (SpriteSheet.h) of the texture last added as `texture`, stored in `file` (default
    // "assets/<texture>.sprites.json") and named by the texture's index entry. Throws std::invalid_argument when
    // there is no such texture.
    void AddSpriteSheet(std::string_view texture, std::vector<uint8_t> sheet, std::string file = {});
    // A file the index does not list.
    void AddFile(std::string file, std::vector<uint8_t> bytes);
    // For broken bundles: write this text as the index, or no index at all.
    void SetIndexText(std::string text) { _indexOverride = std::move(text); }
    void OmitIndex() { _omitIndex = true; }
    // The index is stored, so a reader parses it in place. Bundles written before deflated it; this writes one so,
    // for the tests that older bundles still load.
    void DeflateIndex() { _deflateIndex = true; }

    std::string IndexText() const;
    // Writes the archive at `path` (folders made as needed) through a temporary file, so a reader
    // never sees half a bundle; the same contents always give the same bytes. False with `error` set.
    bool Write(const std::filesystem::path& path, std::string& error) const;

private:
    struct Item {
        std::string name, type, file;
        std::vector<uint8_t> bytes;
        bool listed;
        std::string sprites;  // the sheet's file, for a texture with one
    };
    std::string _bundleName;
    std::vector<Item> _items;
    std::optional<std::string> _indexOverride;
    bool _omitIndex = false;
    bool _deflateIndex = false;
};

}  // namespace engine
