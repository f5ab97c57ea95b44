/*
 * Checks a template's JSON, builds one hidden object tree from it on demand and copies that tree
 * for each instance. FromJson validates before it makes the asset. Prototype caches the tree
 * together with the assets it resolved, and Instantiate goes through it, so a rebuild happens
 * there and nowhere else.
 */
#include "engine/assets/GameObjectTemplate.h"

#include <algorithm>

#include "engine/assets/ObjectTree.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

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

std::string GameObjectTemplate::What() const {
    return "template " + (BundleName().empty() ? Name() : BundleName() + "#" + Name());
}

bool GameObjectTemplate::PrototypeIsCurrent() const {
    return _prototype && std::none_of(_resolved.begin(), _resolved.end(),
                                      [](const std::shared_ptr<Asset>& asset) { return asset->IsDestroyed(); });
}

GameObject* GameObjectTemplate::Prototype() const {
    if (IsDestroyed()) {
        Console::Error("the " + What() + " has been destroyed");
        return nullptr;
    }
    if (PrototypeIsCurrent()) return _prototype.Get();
    // Reached with a live tree when one of its assets was destroyed; the old tree has to go before
    // its reference is overwritten, or nothing here would destroy it.
    if (GameObject* stale = _prototype.Get()) Object::DestroyImmediate(stale);
    // Collected apart from _resolved, so the assets held for the previous tree are let go only
    // after the new one has been built.
    std::vector<std::shared_ptr<Asset>> resolved;
    ObjectTree::BuildOptions options;
    options.what = What();
    options.bundle = BundleName();
    options.outsideScene = true;
    options.resolved = &resolved;
    const std::vector<GameObject*> built = ObjectTree::Build({&_root}, options);
    _resolved = std::move(resolved);
    // When nothing was built this becomes null, and the next call tries again.
    _prototype = built.empty() ? nullptr : built.front();
    return _prototype.Get();
}

GameObject* GameObjectTemplate::Instantiate(Transform* parent) const {
    if (IsDestroyed()) {
        Console::Error("Instantiate: the " + What() + " has been destroyed");
        return nullptr;
    }
    const GameObject* prototype = Prototype();
    return prototype ? GameObject::Instantiate(prototype, parent) : nullptr;
}

void GameObjectTemplate::ReleaseData() {
    _root = nullptr;
    if (GameObject* prototype = _prototype.Get()) Object::DestroyImmediate(prototype);
    _prototype = nullptr;
    _resolved.clear();
}

}  // namespace engine
