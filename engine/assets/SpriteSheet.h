#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// The sprites cut from one picture, as a bundle stores them beside it (docs/bundles.md):
//   {"sprites": [{"name": "sword", "rect": [0, 0, 32, 32], "pivot": [0.5, 0.5], "border": [4, 4, 4, 4],
//                 "pixelsPerUnit": 100}]}
// `rect` is x, y, width, height in texels from the picture's lower-left corner (a texture's rows run bottom up);
// `pivot` fractions of the rect; `border` the nine-slice insets left, bottom, right, top in texels. Only the name
// and the rect are required; the rest default to the centre, no border and 100.
struct SpriteRecord {
    std::string name;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 border;
    float pixelsPerUnit = 100;
};

// The sheet's sprites in its order. False, with `error` naming the sprite at fault, when the text is no sheet, a
// rect leaves the width x height picture, a border is wider than its rect, or two sprites share a name (ignoring
// case). Names may hold anything but must not be empty.
bool ParseSpriteSheet(std::string_view text, int32_t width, int32_t height, std::vector<SpriteRecord>& out,
                      std::string& error);

}  // namespace engine
