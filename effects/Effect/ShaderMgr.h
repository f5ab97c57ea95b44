#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/Shader.h"

namespace Assets::Script::Com::Shaders {

// The client's one shader lookup: the engine's shaders first, then the client's shader bundle when
// it is already pooled. The UI toolkit's agent and the material helpers find shaders through it.
// Main thread only.
class ShaderMgr {
public:
    static constexpr const char* SHADER_URL = "shaders/shader.ab";

    // Null when neither has the name; never throws. A name the pooled bundle lacks is written to
    // the engine console.
    static std::shared_ptr<engine::Shader> Find(std::string_view name);
};

}  // namespace Assets::Script::Com::Shaders
