/*
 * Checks a scene's JSON once, keeps it, and builds live objects from it on demand. FromJson lets
 * through only an object whose single key holds an array of valid roots, and RootCount and Build
 * rely on that shape. After ReleaseData the JSON is null, and both then answer with nothing.
 */
#include "engine/assets/SceneAsset.h"

#include "engine/assets/ObjectTree.h"

namespace engine {

SceneAsset::SceneAsset(std::string name, nlohmann::ordered_json scene) : _scene(std::move(scene)) {
    SetName(std::move(name));
}

std::shared_ptr<SceneAsset> SceneAsset::FromJson(std::string name, std::string_view text, std::string& error) {
    // Exceptions are off, so malformed text comes back as a discarded value.
    nlohmann::ordered_json scene = nlohmann::ordered_json::parse(text, nullptr, false);
    if (scene.is_discarded() || !scene.is_object()) {
        error = "a scene must be a JSON object";
        return nullptr;
    }
    // A misspelt key such as "root" is thus named in the error.
    for (const auto& [key, value] : scene.items()) {
        if (key != "roots") {
            error = "bad scene: unknown key \"" + key + "\"";
            return nullptr;
        }
    }
    const auto roots = scene.find("roots");
    if (roots == scene.end() || !roots->is_array()) {
        error = "bad scene: roots must be an array of game objects";
        return nullptr;
    }
    for (size_t i = 0; i < roots->size(); ++i) {
        std::string problem;
        if (!ObjectTree::Validate((*roots)[i], problem)) {
            error = "bad scene: roots[" + std::to_string(i) + "]: " + problem;
            return nullptr;
        }
    }
    return MakeAsset<SceneAsset>(std::move(name), std::move(scene));
}

size_t SceneAsset::RootCount() const { return _scene.is_object() ? _scene["roots"].size() : 0; }

std::vector<GameObject*> SceneAsset::Build() const {
    if (!_scene.is_object()) return {};
    // These point into _scene, so it must stay unchanged until ObjectTree::Build returns.
    std::vector<const nlohmann::ordered_json*> roots;
    for (const auto& root : _scene["roots"]) roots.push_back(&root);
    ObjectTree::BuildOptions options;
    options.what = "scene " + (BundleName().empty() ? Name() : BundleName() + "#" + Name());
    options.bundle = BundleName();
    options.pathsStartAtRootName = true;
    return ObjectTree::Build(roots, options);
}

}  // namespace engine
