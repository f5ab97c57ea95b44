#pragma once
// Atlas template bundles as bundletool writes them: "ui/<atlas>/templates/<atlas>.ab" holding a
// picture, its sprite sheet, and the template "<atlas>" whose root CAtlas lists the sheet's sprites.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/testing/BundleFixture.h"
#include "engine/testing/TestImages.h"

namespace uitest {

struct SpriteCut {
    std::string name;
    std::vector<float> rect;  // x, y, width, height in texels
};

// The root's components after the CAtlas come from `more` (each {"type": ..., "fields": ...}).
inline engine::testing::BundleFixture AtlasBundle(const std::string& bundle, const std::string& atlas,
                                                  const std::vector<SpriteCut>& cuts,
                                                  const nlohmann::ordered_json& more = nlohmann::ordered_json::array(),
                                                  int32_t width = 64, int32_t height = 32) {
    using Json = nlohmann::ordered_json;
    Json sheet = {{"sprites", Json::array()}};
    Json list = Json::array();
    for (const SpriteCut& cut : cuts) {
        sheet["sprites"].push_back({{"name", cut.name}, {"rect", cut.rect}});
        list.push_back("#" + atlas + "_sheet/" + cut.name);
    }
    Json components = Json::array(
        {{{"type", "CAtlas"}, {"fields", {{"mainTexture", "#" + atlas + "_sheet"}, {"spriteList", list}}}}});
    for (const Json& component : more) components.push_back(component);
    const Json tree = {{"name", atlas}, {"components", components}};
    engine::testing::BundleFixture fixture(bundle);
    fixture.AddTexture(atlas + "_sheet", engine::testing::EncodePng(width, height, {1, 2, 3, 255}))
        .AddSpriteSheet(atlas + "_sheet", sheet.dump())
        .AddTemplate(atlas, tree);
    return fixture;
}

// The atlas a CSprite path "atlas.sprite" loads.
inline engine::testing::BundleFixture AtlasBundle(const std::string& atlas, const std::vector<SpriteCut>& cuts) {
    return AtlasBundle("ui/" + atlas + "/templates/" + atlas + ".ab", atlas, cuts);
}

}  // namespace uitest
