#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// Gradients, the thick outline, letter spacing, the polygon graphic, the halftone effect, the model
// and test previews and the UI particles. Scripts reach the outline's pass count and mesh edit and
// the polygon, halftone and model preview; the rest are for templates only.
void RegisterMeshEffectScriptTypes(engine::reflect::Registry& registry);

}  // namespace Qy
