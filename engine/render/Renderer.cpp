#include "engine/render/Renderer.h"

#include "engine/assets/Material.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/ui/SortingLayer.h"

namespace engine {

void Renderer::SetSortingLayerID(int32_t id) {
    if (!SortingLayer::IsValid(id)) {
        Console::Warning("Renderer " + GetGameObject()->Name() + ": no sorting layer with id " + std::to_string(id));
        return;
    }
    _sortingLayerId = id;
}

std::string Renderer::SortingLayerName() const { return SortingLayer::IDToName(_sortingLayerId); }

void Renderer::SetSortingLayerName(const std::string& name) {
    const int32_t id = SortingLayer::NameToID(name);
    if (id < 0) {
        Console::Warning("Renderer " + GetGameObject()->Name() + ": no sorting layer named \"" + name + "\"");
        return;
    }
    _sortingLayerId = id;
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
