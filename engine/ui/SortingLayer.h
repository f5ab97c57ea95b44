#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The engine's sorting layers, in drawing order: "Default" (id 0) first. Later layers draw over
// earlier ones. The game's own layers, as its project settings list them, are there from start-up:
// "Top" (id 1), where drop-downs sort over every window. Others are added by name.
class SortingLayers {
public:
    explicit SortingLayers(Engine&);

    struct Layer {
        std::string name;
        int32_t id;
    };
    // Adds a layer after the others and returns its id; an existing name returns its id.
    int32_t Add(std::string name);
    const std::vector<Layer>& All() const { return _layers; }

private:
    std::vector<Layer> _layers{{"Default", 0}, {"Top", 1}};
    int32_t _nextId = 2;
};

// The current engine's layers.
struct SortingLayer {
    static int32_t Add(std::string name);
    // -1 for an unknown name.
    static int32_t NameToID(std::string_view name);
    // "" for an unknown id.
    static std::string IDToName(int32_t id);
    // The layer's place in drawing order; 0 for an unknown id, as for "Default".
    static int32_t GetLayerValueFromID(int32_t id);
    static bool IsValid(int32_t id);
    // Sets `layerId` to `id`, or to the id of `name`; an unknown one is refused with a warning
    // naming `owner` ("Canvas Top") and leaves it as it was.
    static void Assign(int32_t& layerId, int32_t id, std::string_view owner);
    static void Assign(int32_t& layerId, std::string_view name, std::string_view owner);
};

}  // namespace engine
