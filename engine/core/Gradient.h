#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine::reflect {
class Registry;
}

namespace engine {

// Blend interpolates between the two keys around a time; Fixed takes the first key at or after it.
enum class GradientMode : int32_t { Blend = 0, Fixed = 1 };

struct GradientColorKey {
    Color color = Color::White();  // its alpha is not read: alpha comes from the alpha keys
    float time = 0;
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
};

// A colour over 0..1 made of colour keys and alpha keys, each list sorted by time. Before the
// first key and after the last one, the end keys hold. The default is opaque white.
class Gradient {
public:
    Gradient();

    GradientMode mode = GradientMode::Blend;

    const std::vector<GradientColorKey>& colorKeys() const { return _colorKeys; }
    // Times are clamped to 0..1 and the keys sorted by them (keys at one time keep their order).
    // An empty list stands for one white key.
    void SetColorKeys(std::vector<GradientColorKey> keys);
    const std::vector<GradientAlphaKey>& alphaKeys() const { return _alphaKeys; }
    // As SetColorKeys; an empty list stands for one opaque key.
    void SetAlphaKeys(std::vector<GradientAlphaKey> keys);
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    Color Evaluate(float time) const;

private:
    std::vector<GradientColorKey> _colorKeys;
    std::vector<GradientAlphaKey> _alphaKeys;
};

// engine.Gradient with its keys and mode, a serialised value type of components.
void RegisterGradientTypes(reflect::Registry& registry);

}  // namespace engine
