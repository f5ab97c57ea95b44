#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// What scripts read of the input: engine.Input (touches, the mouse, typed text), engine.Touch,
// engine.TouchPhase.
void RegisterInputTypes(reflect::Registry& registry);

}  // namespace engine
