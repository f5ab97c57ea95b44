#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"

namespace engine {

class GameObject;
class Transform;

// A prefab: one game object with its components and children, kept as the JSON of ObjectTree.h
// and built into real game objects each time it is instantiated.
class GameObjectTemplate : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;

    // Null with `error` set when the text is not a template.
    static std::shared_ptr<GameObjectTemplate> FromJson(std::string name, std::string_view text, std::string& error);
    GameObjectTemplate(std::string name, nlohmann::ordered_json root);

    AssetKind Kind() const override { return kKind; }
    const nlohmann::ordered_json& Root() const { return _root; }

    // A new object tree, its root named like a clone ("Hero(Clone)"), under `parent` with the
    // template's local placement or as a root of the scene. Asset references are resolved now,
    // through AssetReferences, "#asset" in the template's own bundle. Null, with a console error,
    // once the template is destroyed.
    GameObject* Instantiate(Transform* parent = nullptr) const;

protected:
    void ReleaseData() override { _root = nullptr; }

private:
    nlohmann::ordered_json _root;
};

}  // namespace engine
