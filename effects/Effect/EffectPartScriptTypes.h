#pragma once

namespace engine::reflect {
class Registry;
}

// The effect base, the curve animation, the effect root and the small effect parts: their authored
// fields (so templates set them and Instantiate copies them) and what the scripts call.
void RegisterEffectPartScriptTypes(engine::reflect::Registry& registry);
