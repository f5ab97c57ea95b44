#pragma once

#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace engine {

// A camera's own sky, drawn in place of the scene's when the camera clears to a sky box.
class Skybox : public Component {
public:
    Material* GetMaterial() const { return _material.Get(); }
    void SetMaterial(Material* material) { _material = material; }

private:
    Ref<Material> _material;
};

// Lets the camera on its object draw lens flares; it holds no settings.
class FlareLayer : public Component {};

}  // namespace engine
