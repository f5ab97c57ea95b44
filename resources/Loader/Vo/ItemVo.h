#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Object;
}  // namespace engine

// The UI toolkit's handle of one asset the loader loaded for it, filled by the loader before its callback runs.
// A control that took a reference through getObject or getInstance and lets the asset go calls onRelease once.
class ItemVo {
public:
    // The loader handle's url: the lower-case bundle path with its ".ab".
    std::string resName;
    // The main object, kept alive by the handle: a template bundle's is the template's prototype (a scene object
    // outside the scene, GameObjectTemplate::Prototype), any other bundle's its main asset (a texture, ...). For a
    // bundle handle each call takes one reference.
    std::function<engine::Object*()> getObject;
    // A new instance of the main template; each call takes one reference. Unset for loose debug textures.
    std::function<engine::GameObject*()> getInstance;
    // Gives one reference back (nothing when none is held).
    std::function<void()> onRelease;

    // The url names this asset: equal ignoring case to resName without its ".ab".
    bool EqualUrl(std::string_view url) const;
};
