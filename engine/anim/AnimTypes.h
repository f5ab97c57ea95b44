#pragma once

namespace engine::reflect {
class Registry;
}

namespace engine {

// "engine.Tween": what the tween shortcuts give scripts, to read and kill.
void RegisterAnimTypes(reflect::Registry& registry);

}  // namespace engine
