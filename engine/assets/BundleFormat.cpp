/*
 * Turns the text of a bundle's index into a BundleIndex, and supplies the ASCII case folding used
 * to compare names. ParseBundleIndex first runs PlainIndexReader, which scans the text with one
 * forward cursor and gives no reasons. When that gives up, the JSON library parses the text again
 * from the start, and that path words the errors. Both paths fill a local index and move it to the
 * caller's only after the last check, so a failed parse leaves out as it was. A rule added to one
 * path has to be added to the other.
 */
#include "engine/assets/BundleFormat.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

bool Fail(std::string& error, std::string what) {
    error = "bad " + std::string(kBundleIndexFile) + ": " + std::move(what);
    return false;
}

// A missing key, a value that is not text and empty text all count as absent here. The is_string
// test has to come before get_ref, which throws on another type.
bool NonEmptyText(const Json& json, const char* key) {
    const auto it = json.find(key);
    return it != json.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

// A reader for the index as the bundle writer makes it: one object of "v", "name", "assets" (objects of "name",
// "type", "file" and, for a texture, "sprites") and "scenes", every text plain printable ASCII without escapes. It
// reads the text in place, where the JSON library first builds a tree of it. Anything else (another key, a key twice,
// an escape, a fraction, bad JSON, an index that fails a check) makes it give up, and the JSON library reads the text
// instead, so every index means and fails exactly as it does there.
class PlainIndexReader {
public:
    explicit PlainIndexReader(std::string_view text) : _p(text.data()), _end(text.data() + text.size()) {}

    // Each known key is accepted once, in any order; a repeat falls to the last else because its
    // flag is already set. v and assets are required, while name and scenes may be missing.
    bool Read(BundleIndex& out) {
        BundleIndex index;
        // Views into the text, held back until the whole object is read: scenes may come before
        // assets, so the names can't be checked as they are met.
        std::vector<std::string_view> scenes;
        bool haveVersion = false, haveName = false, haveAssets = false, haveScenes = false;
        if (!Take('{')) return false;
        if (!Peek('}')) {
            do {
                std::string_view key;
                if (!String(key) || !Take(':')) return false;
                if (key == "v" && !haveVersion) {
                    int64_t version = 0;
                    if (!Integer(version) || version != kBundleFormatVersion) return false;
                    haveVersion = true;
                } else if (key == "name" && !haveName) {
                    std::string_view name;
                    if (!String(name)) return false;
                    index.name = name;
                    haveName = true;
                } else if (key == "assets" && !haveAssets) {
                    if (!Assets(index.assets)) return false;
                    haveAssets = true;
                } else if (key == "scenes" && !haveScenes) {
                    if (!Scenes(scenes)) return false;
                    haveScenes = true;
                } else {
                    return false;
                }
            } while (Take(','));
        }
        if (!Take('}') || !haveVersion || !haveAssets) return false;
        SkipSpace();
        if (_p != _end) return false;
        // Compares each pair once. A texture "Icon" and a texture "icon" clash, while a texture
        // and a text asset may share a name.
        for (size_t i = 0; i < index.assets.size(); ++i) {
            for (size_t j = 0; j < i; ++j) {
                const BundleEntry& a = index.assets[i];
                const BundleEntry& b = index.assets[j];
                if (a.kind == b.kind && EqualsIgnoringCase(a.name, b.name)) return false;
            }
        }
        for (const std::string_view scene : scenes) {
            if (std::none_of(index.assets.begin(), index.assets.end(), [&](const BundleEntry& e) {
                    return e.kind == AssetKind::Scene && EqualsIgnoringCase(e.name, scene);
                })) {
                return false;
            }
        }
        out = std::move(index);
        return true;
    }

private:
    void SkipSpace() {
        while (_p != _end && (*_p == ' ' || *_p == '\n' || *_p == '\r' || *_p == '\t')) ++_p;
    }
    bool Peek(char c) {
        SkipSpace();
        return _p != _end && *_p == c;
    }
    bool Take(char c) {
        if (!Peek(c)) return false;
        ++_p;
        return true;
    }
    // Gives a view between the quotes, without copying, which lives no longer than the text being
    // read. With escapes refused, the next quote is always the closing one.
    bool String(std::string_view& out) {
        if (!Take('"')) return false;
        const char* start = _p;
        for (; _p != _end && *_p != '"'; ++_p) {
            // Bytes above 0x7E are refused whether char is signed or not: 0xC3 is negative as a
            // signed char and caught by the first test, or 195 as an unsigned one and caught by
            // the second.
            if (*_p < 0x20 || *_p > 0x7E || *_p == '\\') return false;
        }
        if (_p == _end) return false;
        out = std::string_view(start, static_cast<size_t>(_p - start));
        ++_p;
        return true;
    }
    bool Integer(int64_t& out) {
        SkipSpace();
        const char* start = _p;
        if (_p != _end && *_p == '-') ++_p;
        const char* digits = _p;
        int64_t value = 0;
        for (; _p != _end && *_p >= '0' && *_p <= '9'; ++_p) {
            // Eighteen digits fit an int64_t whatever they are, so value can't overflow; a
            // nineteenth makes the reader give up.
            if (_p - digits >= 18) return false;
            value = value * 10 + (*_p - '0');
        }
        // No digits at all, as in "-", or a leading zero, as in "01", is not a JSON number; a lone
        // "0" passes.
        if (_p == digits || (*digits == '0' && _p - digits > 1)) return false;
        // A fraction or an exponent makes a number the library does not take for an integer.
        if (_p != _end && (*_p == '.' || *_p == 'e' || *_p == 'E')) return false;
        out = *start == '-' ? -value : value;
        return true;
    }
    bool Assets(std::vector<BundleEntry>& assets) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            if (!Take('{')) return false;
            // An empty view marks a key not seen yet. This works because empty values are refused
            // below, so a filled slot means the key came twice.
            std::string_view name, type, file, sprites;
            do {
                std::string_view key, value;
                if (!String(key) || !Take(':') || !String(value) || value.empty()) return false;
                std::string_view* slot = key == "name"      ? &name
                                         : key == "type"    ? &type
                                         : key == "file"    ? &file
                                         : key == "sprites" ? &sprites
                                                            : nullptr;
                if (!slot || !slot->empty()) return false;
                *slot = value;
            } while (Take(','));
            if (!Take('}') || name.empty() || type.empty() || file.empty()) return false;
            // An unknown type gives up here without a message; the JSON path meets it again and
            // names it.
            const std::optional<AssetKind> kind = ParseAssetKind(type);
            if (!kind || (!sprites.empty() && *kind != AssetKind::Texture)) return false;
            assets.push_back(BundleEntry{std::string(name), *kind, std::string(file), std::string(sprites)});
        } while (Take(','));
        return Take(']');
    }
    bool Scenes(std::vector<std::string_view>& scenes) {
        if (!Take('[')) return false;
        if (Take(']')) return true;
        do {
            std::string_view scene;
            if (!String(scene)) return false;
            scenes.push_back(scene);
        } while (Take(','));
        return Take(']');
    }

    const char* _p;
    const char* _end;
};

}  // namespace

// The size test comes first because std::equal reads as many characters from b as a has. Bytes
// outside A to Z compare as they are, whatever the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

std::string ToLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// The result points into text or into scratch, so both have to outlive it, and scratch can't be
// reused while it is in use. For "ui/Hero" the first capital is at 3, and the copy becomes
// "ui/hero".
std::string_view LowerAsciiView(std::string_view text, std::string& scratch) {
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto first = std::find_if(text.begin(), text.end(), upper);
    if (first == text.end()) return text;
    scratch.assign(text);
    for (auto it = scratch.begin() + (first - text.begin()); it != scratch.end(); ++it) {
        if (upper(*it)) *it = static_cast<char>(*it - 'A' + 'a');
    }
    return scratch;
}

bool detail::ReadPlainBundleIndex(std::string_view text, BundleIndex& out) { return PlainIndexReader(text).Read(out); }

bool ParseBundleIndex(std::string_view text, BundleIndex& out, std::string& error) {
    // The order matters for error: only the second reader writes it, so it stays untouched when
    // the first one succeeds.
    return detail::ReadPlainBundleIndex(text, out) || detail::ParseBundleIndexWithJson(text, out, error);
}

bool detail::ParseBundleIndexWithJson(std::string_view text, BundleIndex& out, std::string& error) {
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) return Fail(error, "not JSON");
    if (!json.is_object()) return Fail(error, "not a JSON object");
    const auto version = json.find("v");
    // 1.0 is a float to the library and is refused here as no version, while 2 gets past and is
    // named as unsupported below.
    if (version == json.end() || !version->is_number_integer()) return Fail(error, "no format version");
    if (version->get<int64_t>() != kBundleFormatVersion) {
        return Fail(error, "format version " + version->dump() + " is not supported");
    }
    BundleIndex index;
    if (const auto name = json.find("name"); name != json.end()) {
        if (!name->is_string()) return Fail(error, "name must be text");
        index.name = name->get<std::string>();
    }
    const auto assets = json.find("assets");
    if (assets == json.end() || !assets->is_array()) return Fail(error, "assets must be an array");
    for (size_t i = 0; i < assets->size(); ++i) {
        const Json& item = (*assets)[i];
        const std::string place = "assets[" + std::to_string(i) + "]";
        if (!item.is_object() || !NonEmptyText(item, "name") || !NonEmptyText(item, "type") ||
            !NonEmptyText(item, "file")) {
            return Fail(error, place + " needs a name, a type and a file");
        }
        BundleEntry entry;
        entry.name = item["name"].get<std::string>();
        entry.file = item["file"].get<std::string>();
        const std::string& type = item["type"].get_ref<const std::string&>();
        const std::optional<AssetKind> kind = ParseAssetKind(type);
        if (!kind) return Fail(error, "asset \"" + entry.name + "\" has the unknown type \"" + type + "\"");
        entry.kind = *kind;
        // sprites may be left out, but one that is there has to hold text: an empty name fails
        // rather than counting as none.
        if (const auto sprites = item.find("sprites"); sprites != item.end()) {
            if (!NonEmptyText(item, "sprites")) return Fail(error, place + ": sprites must name a file");
            if (entry.kind != AssetKind::Texture) {
                return Fail(error, "asset \"" + entry.name + "\" has sprites, which only a texture has");
            }
            entry.sprites = sprites->get<std::string>();
        }
        for (const BundleEntry& seen : index.assets) {
            if (seen.kind == entry.kind && EqualsIgnoringCase(seen.name, entry.name)) {
                return Fail(error, "two " + type + " assets are named \"" + entry.name + "\"");
            }
        }
        index.assets.push_back(std::move(entry));
    }
    if (const auto scenes = json.find("scenes"); scenes != json.end()) {
        if (!scenes->is_array()) return Fail(error, "scenes must be an array");
        for (const Json& scene : *scenes) {
            // The is_string test guards the get in the lambda, which would throw on a number. The
            // match ignores case, so "main" finds the scene asset "Main"; a texture of that name
            // doesn't count.
            const bool listed =
                scene.is_string() && std::any_of(index.assets.begin(), index.assets.end(), [&](const BundleEntry& e) {
                    return e.kind == AssetKind::Scene && EqualsIgnoringCase(e.name, scene.get<std::string>());
                });
            if (!listed) return Fail(error, "scenes names " + scene.dump() + ", which is no scene asset");
        }
    }
    out = std::move(index);
    return true;
}

}  // namespace engine
