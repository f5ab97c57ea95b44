#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;

// A prefab: one game object with its components and children, kept as the JSON of ObjectTree.h. Its objects are
// built once, into the prototype, and every instance is a copy of that.
class GameObjectTemplate : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Template;

    // Null with `error` set when the text is not a template.
    static std::shared_ptr<GameObjectTemplate> FromJson(std::string name, std::string_view text, std::string& error);
    GameObjectTemplate(std::string name, nlohmann::ordered_json root);

    AssetKind Kind() const override { return kKind; }
    const nlohmann::ordered_json& Root() const { return _root; }

    // The template's own object tree, built on first use: what instances copy, and what code may read components
    // off before it makes one. It is outside the scene (GameObject::CreateOutsideScene): no root of the scene,
    // never active in the hierarchy, so nothing on it wakes; its root has the template's root name ("Hero") and
    // its own active flag as the template says. Asset references are resolved as it is built ("#asset" in the
    // template's own bundle); the template holds those assets while it lives, and builds a new prototype when one
    // of them has been destroyed since, or the prototype itself has. Destroying the template destroys it. Null,
    // with a console error, once the template is destroyed.
    GameObject* Prototype() const;

    // A copy of the prototype (GameObject::Instantiate): a scene object like any other, its root named like a
    // clone ("Hero(Clone)"), under `parent` with the template's local placement or as a root of the scene, awake
    // once active. Null, with a console error, once the template is destroyed.
    GameObject* Instantiate(Transform* parent = nullptr) const;

protected:
    void ReleaseData() override;

private:
    std::string What() const;
    bool PrototypeIsCurrent() const;

    nlohmann::ordered_json _root;
    mutable Ref<GameObject> _prototype;
    mutable std::vector<std::shared_ptr<Asset>> _resolved;  // what the prototype's references found
};

}  // namespace engine
