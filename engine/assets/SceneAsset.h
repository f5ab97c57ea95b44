#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class GameObject;

// A scene in a bundle: {"roots": [objects]} in the form of ObjectTree.h. SceneManager loads it.
class SceneAsset : public Asset {
public:
    static constexpr AssetKind kKind = AssetKind::Scene;

    // Null with `error` set when the text is not a scene.
    static std::shared_ptr<SceneAsset> FromJson(std::string name, std::string_view text, std::string& error);
    SceneAsset(std::string name, nlohmann::ordered_json scene);

    AssetKind Kind() const override { return kKind; }
    size_t RootCount() const;

    // The scene's root objects, named as the scene names them, as roots of the engine's scene.
    std::vector<GameObject*> Build() const;

protected:
    void ReleaseData() override { _scene = nullptr; }

private:
    nlohmann::ordered_json _scene;
};

}  // namespace engine
