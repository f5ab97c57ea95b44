/*
 * Asks the engine for a shader by name, then the pooled bundle, and turns a failed or throwing
 * lookup into null.
 */
#include "effects/Effect/ShaderMgr.h"

#include <exception>
#include <string>

#include "engine/core/Console.h"
#include "resources/Loader/ResPool.h"

namespace Assets::Script::Com::Shaders {

std::shared_ptr<engine::Shader> ShaderMgr::Find(std::string_view name) {
    try {
        if (auto shader = engine::Shader::Find(name)) return shader;
        // Only a bundle already loaded is asked: a lookup never starts a load.
        const auto bundle = Qy::Loader::ResPool::GetAsset(SHADER_URL);
        // Nothing is logged here, so lookups made before the bundle is pooled stay quiet.
        if (!bundle) return nullptr;
        if (auto shader = bundle->GetShader(name)) return shader;
        engine::Console::Log("找不到Shader：" + std::string(name));
    } catch (const std::exception& e) {
        engine::Console::Error("ShaderMgr.Find(" + std::string(name) + "): " + e.what());
    }
    return nullptr;
}

}  // namespace Assets::Script::Com::Shaders
