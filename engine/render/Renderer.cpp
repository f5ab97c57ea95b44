/*
 * Holds the state that renderers, mesh filters and lines keep, and the list of enabled renderers
 * that others read. Materials and meshes follow one scheme: a shared reference may point at
 * anyone's asset until a getter for an own copy is called, which makes the copy, keeps it alive
 * and points the shared reference at it. Bounds are computed on each call from the mesh filter on
 * the same object, so they follow the transform without any cache.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/assets/Material.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

namespace {

std::vector<Renderer*> s_enabled;

}  // namespace

void Renderer::SetSortingLayerID(int32_t id) {
    SortingLayer::Assign(_sortingLayerId, id, "Renderer " + GetGameObject()->Name());
}

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(const std::string& name) {
    SortingLayer::Assign(_sortingLayerId, name, "Renderer " + GetGameObject()->Name());
}

Bounds Renderer::GetBounds() const {
    const Transform* transform = GetTransform();
    const MeshFilter* filter = GetGameObject()->GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->SharedMesh() : nullptr;
    if (!mesh) return Bounds(transform->Position(), Vector3{});
    const Bounds local = mesh->GetBounds();
    const Matrix4x4 toWorld = transform->LocalToWorldMatrix();
    // The eight corners of the local box, each through the matrix.
    Bounds world(toWorld.MultiplyPoint3x4(local.min()), Vector3{});
    // The bits of `corner` choose max or min for x, y and z: corner 5 is binary 101 and takes max
    // x, min y, max z. Corner 0, all minimums, already seeded the box, which keeps the world
    // origin from being included by accident.
    for (int corner = 1; corner < 8; ++corner) {
        const Vector3 point{corner & 1 ? local.max().x : local.min().x, corner & 2 ? local.max().y : local.min().y,
                            corner & 4 ? local.max().z : local.min().z};
        world.Encapsulate(toWorld.MultiplyPoint3x4(point));
    }
    return world;
}

Material* Renderer::SharedMaterial() const { return _materials.empty() ? nullptr : _materials.front().shared.Get(); }

// Passing null still leaves one slot, holding null, and not an empty list.
void Renderer::SetSharedMaterial(Material* material) { SetSharedMaterials({material}); }

std::vector<Material*> Renderer::SharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (const MaterialSlot& slot : _materials) out.push_back(slot.shared.Get());
    return out;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
    std::vector<MaterialSlot> slots;
    slots.reserve(materials.size());
    for (Material* m : materials) {
        // A copy this renderer made stays its own when it is given back.
        std::shared_ptr<Material> own;
        for (const MaterialSlot& old : _materials) {
            // Without this, reassigning the list from SharedMaterials would drop the last owner of
            // a copy while its slot still refers to it. The old slots are searched whole, so a
            // copy may also move to another slot.
            if (old.own && old.own.get() == m) own = old.own;
        }
        slots.push_back({Ref<Material>(m), std::move(own)});
    }
    _materials = std::move(slots);
}

Material* Renderer::Instantiate(MaterialSlot& slot) {
    Material* shared = slot.shared.Get();
    if (!shared) return nullptr;
    // With shared material M, the first call makes copy C and points both members at it; the next
    // call finds them equal and returns C. Assigning another material N rebuilds the slot without
    // an owner, so the call after that copies N.
    if (shared == slot.own.get()) return shared;
    slot.own = Material::CreateCopy(*shared);
    slot.own->SetName(shared->Name() + " (Instance)");
    slot.shared = slot.own.get();
    return slot.own.get();
}

Material* Renderer::GetMaterial() { return _materials.empty() ? nullptr : Instantiate(_materials.front()); }

std::vector<Material*> Renderer::GetMaterials() {
    std::vector<Material*> out;
    out.reserve(_materials.size());
    for (MaterialSlot& slot : _materials) out.push_back(Instantiate(slot));
    return out;
}

// This is the live list, not a snapshot: enabling or disabling a renderer while looping over it
// invalidates the iterators.
const std::vector<Renderer*>& Renderer::EnabledRenderers() { return s_enabled; }

void Renderer::OnEnable() { s_enabled.push_back(this); }

void Renderer::OnDisable() { std::erase(s_enabled, this); }

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    _sharedMesh = mesh;
    // Giving the filter its own copy back keeps that copy alive; any other mesh, or null, lets it
    // go.
    if (!_ownMesh || mesh != _ownMesh.get()) _ownMesh = nullptr;
}

Mesh* MeshFilter::GetMesh() {
    Mesh* shared = _sharedMesh.Get();
    if (!shared) return nullptr;
    if (shared == _ownMesh.get()) return shared;
    _ownMesh = Mesh::CreateCopy(*shared);
    _ownMesh->SetName(shared->Name() + " Instance");
    _sharedMesh = _ownMesh.get();
    return _ownMesh.get();
}

// The clamp must come before the cast, as -1 turned into size_t would be a huge size. Going from 3
// points to 5 keeps the first three.
void LineRenderer::SetPositionCount(int32_t count) { _positions.resize(static_cast<size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int32_t index, const Vector3& position) {
    if (index < 0 || index >= PositionCount()) {
        Console::Error("LineRenderer " + GetGameObject()->Name() + ": no point " + std::to_string(index) + " of " +
                       std::to_string(PositionCount()));
        return;
    }
    _positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int32_t index) const {
    // Reading outside the points gives a default vector silently, where SetPosition reports an
    // error.
    return index >= 0 && index < PositionCount() ? _positions[static_cast<size_t>(index)] : Vector3();
}

}  // namespace engine
