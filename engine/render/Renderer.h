#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace engine {

// Renderers of the headless engine draw nothing; they keep what decides how they would: the
// sorting layer and order, the materials and the property block. A camera sees the renderers that
// are enabled on active objects (Camera::Render).
class Renderer : public Component {
public:
    int32_t SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int32_t order) { _sortingOrder = order; }
    // The layers of SortingLayer ("Default" is 0); an unknown id or name is refused with a warning.
    int32_t SortingLayerID() const { return _sortingLayerId; }
    void SetSortingLayerID(int32_t id);
    std::string SortingLayerName() const;
    void SetSortingLayerName(const std::string& name);

    // The world-space box around what the renderer draws: the box of the mesh of the MeshFilter
    // beside it, its corners through the object's local-to-world matrix; without a mesh, a zero
    // box at the object's position.
    Bounds GetBounds() const;

    // The first material as assigned, possibly shared with other renderers.
    Material* SharedMaterial() const;
    // Makes it the only material.
    void SetSharedMaterial(Material* material);
    std::vector<Material*> SharedMaterials() const;
    void SetSharedMaterials(const std::vector<Material*>& materials);
    // The renderer's own first material: the first call copies the shared one (named "<name>
    // (Instance)") and the renderer renders with the copy from then on, so changes to it touch no other
    // renderer; the shared slot then returns the copy too. Later calls return that copy until another
    // shared material is assigned. Null without a shared material.
    Material* GetMaterial();
    // The same for every slot.
    std::vector<Material*> GetMaterials();

    // The renderer's block is its own: Set copies the given one in, Get copies it out.
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _propertyBlock; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _propertyBlock = block; }
    bool HasPropertyBlock() const { return !_propertyBlock.isEmpty(); }

    // Enabled renderers on active objects, in the order they were enabled.
    static const std::vector<Renderer*>& EnabledRenderers();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct MaterialSlot {
        Ref<Material> shared;
        // The copy GetMaterial made; the renderer holds it, as nothing else does.
        std::shared_ptr<Material> own;
    };
    Material* Instantiate(MaterialSlot& slot);

    int32_t _sortingOrder = 0;
    int32_t _sortingLayerId = 0;
    std::vector<MaterialSlot> _materials;
    MaterialPropertyBlock _propertyBlock;
};

class SkinnedMeshRenderer : public Renderer {};

// Draws the mesh of the MeshFilter beside it.
class MeshRenderer : public Renderer {};

// The mesh an object draws. Like materials: the shared mesh may be anyone's; GetMesh copies it once
// (named "<name> Instance") and the filter holds and shows the copy from then on.
class MeshFilter : public Component {
public:
    Mesh* SharedMesh() const { return _sharedMesh.Get(); }
    void SetSharedMesh(Mesh* mesh);
    // Null without a shared mesh.
    Mesh* GetMesh();

private:
    Ref<Mesh> _sharedMesh;
    std::shared_ptr<Mesh> _ownMesh;
};

// A stroke's widths: it narrows from `startWidth` at its head to `endWidth` at its tail, both
// times `widthMultiplier`.
struct StrokeWidths {
    float startWidth = 1;
    float endWidth = 1;
    float widthMultiplier = 1;
};

// A trail left behind a moving object. Clear would drop the points laid so far; it is counted.
class TrailRenderer : public Renderer, public StrokeWidths {
public:
    void Clear() { ++_clearCount; }
    int32_t ClearCount() const { return _clearCount; }

private:
    int32_t _clearCount = 0;
};

// A line through its positions, in world space unless `useWorldSpace` is off.
class LineRenderer : public Renderer, public StrokeWidths {
public:
    bool useWorldSpace = true;

    int32_t PositionCount() const { return static_cast<int32_t>(_positions.size()); }
    // New points start at zero; extra ones are dropped.
    void SetPositionCount(int32_t count);
    // A console error, nothing changed, for an index outside the points.
    void SetPosition(int32_t index, const Vector3& position);
    Vector3 GetPosition(int32_t index) const;
    const std::vector<Vector3>& Positions() const { return _positions; }
    void SetPositions(std::vector<Vector3> positions) { _positions = std::move(positions); }

private:
    std::vector<Vector3> _positions;
};

}  // namespace engine
