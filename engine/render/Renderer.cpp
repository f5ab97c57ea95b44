#include "engine/render/Renderer.h"

#include "engine/assets/Material.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

void Renderer::SetSortingLayerID(int32_t id) {
    SortingLayer::Assign(_sortingLayerId, id, "Renderer " + GetGameObject()->Name());
}

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(const std::string& name) {
    SortingLayer::Assign(_sortingLayerId, name, "Renderer " + GetGameObject()->Name());
}

Material* Renderer::GetMaterial() {
    Material* shared = _sharedMaterial.Get();
    if (!shared) return nullptr;
    if (shared == _ownMaterial.get()) return shared;
    _ownMaterial = Material::CreateCopy(*shared);
    _ownMaterial->SetName(shared->Name() + " (Instance)");
    _sharedMaterial = _ownMaterial.get();
    return _ownMaterial.get();
}

}  // namespace engine
