#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// "engine.Tween" (what the tween shortcuts give scripts, to read and kill), the animator, its
// controller and clips; called with the engine's core types.
void RegisterAnimTypes(reflect::Registry& registry);
// The legacy animation and timeline components, the skeletal graphic and the animator's states;
// called after the UI types, as the skeletal graphic is one of their graphics.
void RegisterAnimComponentTypes(reflect::Registry& registry);

}  // namespace engine
