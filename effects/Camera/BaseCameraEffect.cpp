#include "effects/Camera/BaseCameraEffect.h"

#include <exception>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderTexture.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/AssetLoader.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

void BaseCameraEffect::AppendCallBack(std::function<void()> callback) {
    if (callback) CountdownEndEvent.push_back(std::move(callback));
}

void BaseCameraEffect::PlayEffect() {
    SetEnabled(true);
    isPlaying = true;
}

void BaseCameraEffect::ProcessImage(engine::RenderTexture* source, engine::RenderTexture* destination) {
    engine::Graphics::Blit(source, destination, materialEffect.Get());
}

engine::Material* BaseCameraEffect::CheckShaderAndCreateMaterial(engine::Shader* shader, engine::Material* material) {
    if (!shader || !shader->IsSupported()) return nullptr;
    if (material && material->ShaderName() == shader->Name()) return material;
    const std::shared_ptr<engine::Material> made = engine::Material::Create(shader->Name());
    // DontSave keeps it through the unused-asset sweep, so the store holds it for the effect.
    made->hideFlags = engine::HideFlags::DontSave;
    return made.get();
}

void BaseCameraEffect::StartCountdown(float time) {
    keepTimer = time;
    LoopManager::SetTimeout(
        [self = engine::Ref<BaseCameraEffect>(this)] {
            if (BaseCameraEffect* effect = self.Get()) effect->EndCountdown();
        },
        time);
}

void BaseCameraEffect::EndCountdown() {
    const engine::Ref<BaseCameraEffect> self(this);
    // A copy: a handler may append more.
    const std::vector<std::function<void()>> handlers = CountdownEndEvent;
    for (const std::function<void()>& handler : handlers) {
        try {
            handler();
        } catch (const std::exception& e) {
            GLog::Error(std::string("CountdownEndEvent of ") + effectName + ": " + e.what(), true);
        }
        if (!self) return;
    }
    SetEnabled(false);
}

void BaseCameraEffect::LoadShader() {
    if (!engine::SystemInfo::SupportsImageEffects()) {
        engine::Console::Log("Don't support ImageEffect");
        return;
    }
    Loader::AssetLoader::LoadShader(
        "Shaders",
        [self = engine::Ref<BaseCameraEffect>(this)](const std::shared_ptr<Loader::AssetVo>& vo) {
            BaseCameraEffect* effect = self.Get();
            if (!effect) return;
            const std::shared_ptr<engine::Shader> shader = vo ? vo->GetShader(effect->shaderPath) : nullptr;
            effect->shaderEffect = shader.get();
            effect->OnShaderLoaded();
        },
        100);
}

void BaseCameraEffect::OnShaderLoaded() {
    if (shaderEffect) materialEffect = CheckShaderAndCreateMaterial(shaderEffect.Get(), materialEffect.Get());
    OnShaderInit();
}

void CameraGrayEffect::OnInit() {
    BaseCameraEffect::OnInit();
    effectName = EFFECT_TYPE;
    abResName = "Shaders.shader";
    shaderPath = "QY/QYGray";
}

}  // namespace Qy
