/*
 * Turns a sheet's JSON text into sprite records and checks them against the size of the picture
 * they cut. ParseSpriteSheet checks the outer object, hands the array's entries to ReadSprite one
 * by one, and refuses names that repeat; ReadSprite reads its number lists through Numbers. The
 * first fault ends the parse with a message in `error`, and the caller's list is replaced only
 * once every entry has passed.
 */
#include "engine/assets/SpriteSheet.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/assets/BundleFormat.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// `count` finite numbers, or false.
bool Numbers(const Json& json, size_t count, float* out) {
    if (!json.is_array() || json.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!json[i].is_number()) return false;
        out[i] = json[i].get<float>();
        // A number too big for a float, such as 1e300, becomes infinite in the conversion and is
        // refused here.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

bool ReadSprite(const Json& json, int32_t width, int32_t height, SpriteRecord& sprite, std::string& error) {
    if (!json.is_object()) {
        error = "a sprite must be an object";
        return false;
    }
    // The name is read ahead of the other keys because `fail` puts it in each later message.
    const auto name = json.find("name");
    if (name == json.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        error = "a sprite needs a name";
        return false;
    }
    sprite.name = name->get<std::string>();
    const auto fail = [&](const std::string& what) {
        error = "sprite \"" + sprite.name + "\": " + what;
        return false;
    };
    bool haveRect = false;
    for (const auto& [key, value] : json.items()) {
        if (key == "name") continue;
        if (key == "rect") {
            float r[4];
            if (!Numbers(value, 4, r)) return fail("rect must be [x, y, width, height]");
            sprite.rect = {r[0], r[1], r[2], r[3]};
            haveRect = true;
        } else if (key == "pivot") {
            float p[2];
            if (!Numbers(value, 2, p)) return fail("pivot must be [x, y]");
            sprite.pivot = {p[0], p[1]};
        } else if (key == "border") {
            float b[4];
            if (!Numbers(value, 4, b)) return fail("border must be [left, bottom, right, top]");
            if (b[0] < 0 || b[1] < 0 || b[2] < 0 || b[3] < 0) return fail("a border inset is negative");
            sprite.border = {b[0], b[1], b[2], b[3]};
        } else if (key == "pixelsPerUnit") {
            if (!value.is_number() || !(value.get<float>() > 0) || !std::isfinite(value.get<float>())) {
                return fail("pixelsPerUnit must be a number above 0");
            }
            sprite.pixelsPerUnit = value.get<float>();
        } else {
            return fail("unknown key \"" + key + "\"");
        }
    }
    // These checks wait until the loop ends because keys may come in any order, so a border can be
    // read before its rect.
    if (!haveRect) return fail("rect is missing");
    const Rect& r = sprite.rect;
    if (!(r.width > 0) || !(r.height > 0)) return fail("the rect is empty");
    // The far edges may touch the picture's: in a picture 64 texels wide, x 32 with width 32 ends
    // at 64 and passes, x 33 does not.
    if (r.x < 0 || r.y < 0 || r.xMax() > static_cast<float>(width) || r.yMax() > static_cast<float>(height)) {
        return fail("the rect leaves the " + std::to_string(width) + "x" + std::to_string(height) + " picture");
    }
    // Opposite insets may meet but not overlap: on a rect 32 wide, left 20 and right 12 pass, left
    // 20 and right 13 fail.
    if (sprite.border.x + sprite.border.z > r.width || sprite.border.y + sprite.border.w > r.height) {
        return fail("the border is wider than the rect");
    }
    return true;
}

}  // namespace

bool ParseSpriteSheet(std::string_view text, int32_t width, int32_t height, std::vector<SpriteRecord>& out,
                      std::string& error) {
    // With exceptions off, bad JSON comes back as a discarded value, tested below.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "a sprite sheet must be a JSON object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (key != "sprites") {
            error = "a sprite sheet has the unknown key \"" + key + "\"";
            return false;
        }
    }
    const auto sprites = json.find("sprites");
    if (sprites == json.end() || !sprites->is_array()) {
        error = "a sprite sheet needs an array \"sprites\"";
        return false;
    }
    std::vector<SpriteRecord> records;
    records.reserve(sprites->size());
    std::unordered_set<std::string> names;
    for (const Json& item : *sprites) {
        SpriteRecord sprite;
        if (!ReadSprite(item, width, height, sprite, error)) return false;
        // Names are compared lower-cased, so "Sword" and "sword" clash; Texture2D keys its sprite
        // index the same way.
        if (!names.insert(ToLowerAscii(sprite.name)).second) {
            error = "two sprites are named \"" + sprite.name + "\"";
            return false;
        }
        records.push_back(std::move(sprite));
    }
    out = std::move(records);
    return true;
}

}  // namespace engine
