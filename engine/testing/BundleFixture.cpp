/*
 * Builds asset bundles for tests through chained calls that pass their content on to one bundle
 * writer. The JSON helpers turn their records into text and go through AddAsset, while textures,
 * sprite sheets and loose files are handed to the writer directly. WriteTo comes last in a chain,
 * as it writes the file and returns its path instead of the fixture.
 */
#include "engine/testing/BundleFixture.h"

#include <stdexcept>

#include "engine/assets/BundleFormat.h"

namespace engine::testing {

namespace {

// Makes an owned copy, so the caller's text need not outlive the call.
std::vector<uint8_t> Bytes(std::string_view text) { return std::vector<uint8_t>(text.begin(), text.end()); }

}  // namespace

// The writer is given the member because the parameter has already been moved from. This relies on
// _name being declared ahead of _writer.
BundleFixture::BundleFixture(std::string name) : _name(std::move(name)), _writer(_name) {}

BundleFixture& BundleFixture::AddAsset(std::string name, std::string type, std::string_view bytes, std::string file) {
    _writer.AddAsset(std::move(name), std::move(type), Bytes(bytes), std::move(file));
    return *this;
}

BundleFixture& BundleFixture::AddText(std::string name, std::string_view text) {
    return AddAsset(std::move(name), "text", text);
}

// Takes bytes that are already encoded and moves them on without a copy.
BundleFixture& BundleFixture::AddTexture(std::string name, std::vector<uint8_t> encoded) {
    _writer.AddAsset(std::move(name), "texture", std::move(encoded));
    return *this;
}

BundleFixture& BundleFixture::AddSpriteSheet(std::string_view texture, std::string_view sheet) {
    _writer.AddSpriteSheet(texture, Bytes(sheet));
    return *this;
}

// ordered_json keeps keys in the order they were added, so the same record gives the same text
// each time; dump() writes it without line breaks.
BundleFixture& BundleFixture::AddShader(std::string name, const nlohmann::ordered_json& record) {
    return AddAsset(std::move(name), "shader", record.dump());
}

BundleFixture& BundleFixture::AddMaterial(std::string name, const nlohmann::ordered_json& record) {
    return AddAsset(std::move(name), "material", record.dump());
}

BundleFixture& BundleFixture::AddMesh(std::string name, const nlohmann::ordered_json& mesh) {
    return AddAsset(std::move(name), "mesh", mesh.dump());
}

BundleFixture& BundleFixture::AddTemplate(std::string name, const nlohmann::ordered_json& tree) {
    return AddAsset(std::move(name), "template", tree.dump());
}

BundleFixture& BundleFixture::AddScene(std::string name, const nlohmann::ordered_json& scene) {
    return AddAsset(std::move(name), "scene", scene.dump());
}

BundleFixture& BundleFixture::AddManifest(const std::map<std::string, std::vector<std::string>>& dependencies) {
    // Starts as an object and not as null, so an empty map still gives {"bundles":{}}. A bundle
    // "ui" that depends on "core" gives {"bundles":{"ui":{"deps":["core"]}}}.
    nlohmann::ordered_json bundles = nlohmann::ordered_json::object();
    for (const auto& [bundle, deps] : dependencies) bundles[bundle] = {{"deps", deps}};
    return AddAsset(std::string(kManifestAssetName), "manifest", nlohmann::ordered_json{{"bundles", bundles}}.dump());
}

BundleFixture& BundleFixture::AddFile(std::string file, std::string_view bytes) {
    _writer.AddFile(std::move(file), Bytes(bytes));
    return *this;
}

BundleFixture& BundleFixture::SetIndexText(std::string text) {
    _writer.SetIndexText(std::move(text));
    return *this;
}

BundleFixture& BundleFixture::DeflateIndex() {
    _writer.DeflateIndex();
    return *this;
}

BundleFixture& BundleFixture::OmitIndex() {
    _writer.OmitIndex();
    return *this;
}

// The bundle's name is also its file name in the folder. A failed write throws, so a test stops
// here with the writer's reason and not later on a bundle that cannot be loaded.
std::string BundleFixture::WriteTo(const std::filesystem::path& folder) const {
    const std::filesystem::path path = folder / _name;
    std::string error;
    if (!_writer.Write(path, error)) throw std::runtime_error("writing the bundle " + _name + ": " + error);
    return path.string();
}

std::string WriteManifestBundle(const std::filesystem::path& folder,
                                const std::map<std::string, std::vector<std::string>>& dependencies) {
    // The temporary fixture lives until the end of the full expression, so the reference returned
    // by AddManifest is still valid for WriteTo.
    return BundleFixture(std::string(kManifestBundleName)).AddManifest(dependencies).WriteTo(folder);
}

}  // namespace engine::testing
