#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/BundleWriter.h"

namespace engine::testing {

// A bundle described in memory and written as a real file through the writer the build tool uses:
//   BundleFixture("ui/a.ab").AddText("Hello", "hi").AddTemplate("Hero", tree).WriteTo(folder);
class BundleFixture {
public:
    // The bundle's name, and its path below the folder it is written to ("ui/a.ab").
    explicit BundleFixture(std::string name);

    BundleFixture& AddText(std::string name, std::string_view text);
    BundleFixture& AddTexture(std::string name, std::vector<uint8_t> encoded);
    // The sprite sheet of the texture added as `texture` (SpriteSheet.h), as text: fixtures write bad ones too.
    BundleFixture& AddSpriteSheet(std::string_view texture, std::string_view sheet);
    BundleFixture& AddShader(std::string name, const nlohmann::ordered_json& record);
    BundleFixture& AddMaterial(std::string name, const nlohmann::ordered_json& record);
    BundleFixture& AddMesh(std::string name, const nlohmann::ordered_json& mesh);
    BundleFixture& AddTemplate(std::string name, const nlohmann::ordered_json& tree);
    BundleFixture& AddScene(std::string name, const nlohmann::ordered_json& scene);
    BundleFixture& AddManifest(const std::map<std::string, std::vector<std::string>>& dependencies);
    // Any entry: a type no reader knows, or bytes that are not what the type says.
    BundleFixture& AddAsset(std::string name, std::string type, std::string_view bytes, std::string file = {});
    // A file the index does not list.
    BundleFixture& AddFile(std::string file, std::string_view bytes);
    // Broken bundles: this text as the index, or no index.
    BundleFixture& SetIndexText(std::string text);
    BundleFixture& OmitIndex();
    // The index deflated, as bundles were written before it was stored.
    BundleFixture& DeflateIndex();

    const std::string& Name() const { return _name; }
    // Writes <folder>/<name> and returns its path; throws std::runtime_error when it cannot.
    std::string WriteTo(const std::filesystem::path& folder) const;

private:
    std::string _name;
    BundleWriter _writer;
};

// "res.ab" holding the dependency manifest; returns its path.
std::string WriteManifestBundle(const std::filesystem::path& folder,
                                const std::map<std::string, std::vector<std::string>>& dependencies);

}  // namespace engine::testing
