#include "engine/assets/GameObjectTemplate.h"

#include "engine/assets/ObjectTree.h"
#include "engine/core/Console.h"

namespace engine {

GameObjectTemplate::GameObjectTemplate(std::string name, nlohmann::ordered_json root) : _root(std::move(root)) {
    SetName(std::move(name));
}

std::shared_ptr<GameObjectTemplate> GameObjectTemplate::FromJson(std::string name, std::string_view text,
                                                                 std::string& error) {
    nlohmann::ordered_json root = nlohmann::ordered_json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = "a template must be JSON";
        return nullptr;
    }
    std::string problem;
    if (!ObjectTree::Validate(root, problem)) {
        error = "bad template: " + problem;
        return nullptr;
    }
    return MakeAsset<GameObjectTemplate>(std::move(name), std::move(root));
}

GameObject* GameObjectTemplate::Instantiate(Transform* parent) const {
    const std::string what = "template " + (BundleName().empty() ? Name() : BundleName() + "#" + Name());
    if (IsDestroyed()) {
        Console::Error("Instantiate: the " + what + " has been destroyed");
        return nullptr;
    }
    ObjectTree::BuildOptions options;
    options.what = what;
    options.bundle = BundleName();
    options.parent = parent;
    options.rootNameSuffix = "(Clone)";
    const std::vector<GameObject*> built = ObjectTree::Build({&_root}, options);
    return built.empty() ? nullptr : built.front();
}

}  // namespace engine
