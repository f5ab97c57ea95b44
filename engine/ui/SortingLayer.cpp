/*
 * Looks layers up by name or id in one ordered list that the current engine holds as a service.
 * The static functions fetch that list on every call and scan it from the front, so they keep no
 * state of their own. An id stays with its layer from the moment it is added, while the place in
 * drawing order is the layer's index in the list.
 */
#include "engine/ui/SortingLayer.h"

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

SortingLayers& Layers() { return Engine::Instance().Service<SortingLayers>(); }

}  // namespace

SortingLayers::SortingLayers(Engine&) {}

int32_t SortingLayers::Add(std::string name) {
    for (const Layer& layer : _layers) {
        if (layer.name == name) return layer.id;
    }
    // The id is stored before the counter moves on: the first layer added to the starting list
    // gets 2, the next new one 3.
    _layers.push_back({std::move(name), _nextId});
    return _nextId++;
}

int32_t SortingLayer::Add(std::string name) { return Layers().Add(std::move(name)); }

int32_t SortingLayer::NameToID(std::string_view name) {
    for (const auto& layer : Layers().All()) {
        if (layer.name == name) return layer.id;
    }
    return -1;
}

std::string SortingLayer::IDToName(int32_t id) {
    for (const auto& layer : Layers().All()) {
        if (layer.id == id) return layer.name;
    }
    return {};
}

int32_t SortingLayer::GetLayerValueFromID(int32_t id) {
    const auto& all = Layers().All();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].id == id) return static_cast<int32_t>(i);
    }
    return 0;
}

bool SortingLayer::IsValid(int32_t id) { return !IDToName(id).empty(); }

void SortingLayer::Assign(int32_t& layerId, int32_t id, std::string_view owner) {
    if (!IsValid(id)) {
        Console::Warning(std::string(owner) + ": no sorting layer with id " + std::to_string(id));
        return;
    }
    layerId = id;
}

void SortingLayer::Assign(int32_t& layerId, std::string_view name, std::string_view owner) {
    const int32_t id = NameToID(name);
    // Ids count up from 0, so a negative result can only be the "not found" answer.
    if (id < 0) {
        Console::Warning(std::string(owner) + ": no sorting layer named \"" + std::string(name) + "\"");
        return;
    }
    layerId = id;
}

}  // namespace engine
