#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class Asset;
class GameObject;
class Transform;

// The JSON form of game objects that templates and scenes share. An object is
//   {"name": "Hero", "active": true, "layer": 0, "tag": "Untagged",
//    "components": [{"type": "Game.Unit", "enabled": true, "fields": {"level": 3}}],
//    "children": [ more objects ]}
// with only the name required. Components go by registered type name; a transform type
// ("engine.RectTransform") replaces the object's transform, and "engine.Transform" sets the plain
// one's fields. Fields are set through the registry (any writable member, properties included,
// since a template names each one it sets). An object member takes null, an asset reference
// ("ui/a.ab#icon", or "#icon" in the same bundle) or a place in the tree:
// {"object": "Weapon/Tip"} for that game object (its component of the member's type when the
// member holds a component) or {"object": "Weapon/Tip", "component": "Game.Unit"}. In a template
// paths start below the root ("" is the root itself); in a scene they start with a root's name.
class ObjectTree {
public:
    // Checks one object and its subtree; false with `error` naming the place of the first problem.
    static bool Validate(const nlohmann::ordered_json& object, std::string& error);

    struct BuildOptions {
        std::string what;             // "template ui/a.ab#Hero", for console messages
        std::string bundle;           // for "#asset" references
        Transform* parent = nullptr;  // the roots' parent; keeps their local placement
        bool pathsStartAtRootName = false;
        bool outsideScene = false;  // the roots made with GameObject::CreateOutsideScene
        // When set, gets every asset a reference resolved to, once each.
        std::vector<std::shared_ptr<Asset>>* resolved = nullptr;
    };
    // Makes every object and component first and sets the fields after, so references may point
    // anywhere in the tree; nothing wakes before every field is set. A component type that is
    // unknown, or a field that does not take its value, is reported on the console and left out.
    // Returns the roots still alive once awake.
    static std::vector<GameObject*> Build(const std::vector<const nlohmann::ordered_json*>& roots,
                                          const BuildOptions& options);
};

}  // namespace engine
