#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

// The 32 object layers' names: the engine's own ("Default" 0, "TransparentFX" 1, "Ignore Raycast"
// 2, "Water" 4, "UI" 5) and those the game folder declares in "layers.json", an object from layer
// number (8 to 31) to name, read once when the engine first asks. A bad file or entry is a console
// error and adds nothing.
class LayerNames {
public:
    explicit LayerNames(Engine& engine);

    static constexpr const char* kFileName = "layers.json";
    static constexpr int32_t kFirstGameLayer = 8;

    // -1 for an unknown or empty name.
    int32_t NameToLayer(std::string_view name) const;
    // "" outside 0..31 or for an unnamed layer.
    std::string LayerToName(int32_t layer) const;

private:
    std::array<std::string, 32> _names;
};

// A set of layers, bit n for layer n, and the running engine's layer names.
struct LayerMask {
    int32_t value = 0;

    static int32_t NameToLayer(std::string_view name);
    static std::string LayerToName(int32_t layer);
    // The layers of the names; an unknown name adds nothing.
    static int32_t GetMask(const std::vector<std::string>& names);
};

}  // namespace engine
