#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/Material.h"
#include "engine/core/Component.h"

namespace engine {

// Renderers of the headless engine draw nothing; they keep what decides how they would: the
// sorting layer and order, and the material.
class Renderer : public Component {
public:
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }
    // The layers of SortingLayer ("Default" is 0); an unknown id or name is refused with a warning.
    int32_t SortingLayerID() const { return _sortingLayerId; }
    void SetSortingLayerID(int32_t id);
    std::string SortingLayerName() const;
    void SetSortingLayerName(const std::string& name);

    // The material as assigned, possibly shared with other renderers.
    Material* SharedMaterial() const { return _sharedMaterial.Get(); }
    void SetSharedMaterial(Material* material) { _sharedMaterial = material; }
    // The renderer's own material: the first call copies the shared material and renders with the
    // copy from then on, so changes to it touch no other renderer; later calls return that copy
    // until another shared material is assigned. Null without a shared material.
    Material* GetMaterial();

private:
    int32_t _sortingOrder = 0;
    int32_t _sortingLayerId = 0;
    Ref<Material> _sharedMaterial;
    // The copy GetMaterial made; the renderer holds it, as nothing else does.
    std::shared_ptr<Material> _ownMaterial;
};

class SkinnedMeshRenderer : public Renderer {};

// A trail's widths: it narrows from `startWidth` at its head to `endWidth` at its tail, both
// times `widthMultiplier`.
class TrailRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
};

}  // namespace engine
