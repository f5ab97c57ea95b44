#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Shader.h"
#include "engine/core/Component.h"
#include "engine/render/RenderCallbacks.h"

namespace Qy {

// Base of the full-screen effects placed on a camera: the camera's image step goes through
// `ProcessImage`, which copies the picture through `materialEffect` once one exists. An effect is
// played by enabling it and stopped by a countdown that raises `CountdownEndEvent` and disables it;
// disabling it, by a countdown or otherwise, clears `isPlaying`.
class BaseCameraEffect : public engine::Component, public engine::ImageEffect {
public:
    std::string effectName;
    // The shader bundle entry's name; kept for the scripts, the load below asks the bundle "Shaders".
    std::string abResName;
    std::string shaderPath;
    engine::Ref<engine::Shader> shaderEffect;
    engine::Ref<engine::Material> materialEffect;
    // The last countdown's length in seconds.
    float keepTimer = 0;
    std::vector<std::function<void()>> CountdownEndEvent;
    bool isPlaying = false;

    const std::string& EffectName() const { return effectName; }
    void SetEffectName(std::string name) { effectName = std::move(name); }
    const std::string& ShaderPath() const { return shaderPath; }
    void SetShaderPath(std::string path) { shaderPath = std::move(path); }
    bool IsPlaying() const { return isPlaying; }

    void Init() { OnInit(); }
    void AppendCallBack(std::function<void()> callback);

    // Slot order matters to subclasses: OnAwark, OnInit, OnUpdate, PlayEffect, OnShaderInit, ProcessImage.
    virtual void OnAwark() { LoadShader(); }
    virtual void OnInit() {}
    virtual void OnUpdate() {}
    virtual void PlayEffect();
    virtual void OnShaderInit() {}
    virtual void ProcessImage(engine::RenderTexture* source, engine::RenderTexture* destination);

    // No shader, or one the device cannot run: null. The material when it already uses the shader;
    // otherwise a new material on it that is never saved or swept as unused.
    static engine::Material* CheckShaderAndCreateMaterial(engine::Shader* shader, engine::Material* material);

    void Update() override { OnUpdate(); }
    void OnDisable() override { isPlaying = false; }
    void OnRenderImage(engine::RenderTexture* source, engine::RenderTexture* destination) override {
        ProcessImage(source, destination);
    }

protected:
    // One firing after `time` seconds of frame time: every handler of CountdownEndEvent, then the
    // component is disabled. Nothing happens once the component is gone.
    void StartCountdown(float time);
    // Asks for the pinned bundle "Shaders" (nothing without image effects), then takes its shader
    // named `shaderPath` and makes the material.
    void LoadShader();

private:
    void EndCountdown();
    void OnShaderLoaded();
};

// The grey screen.
class CameraGrayEffect : public BaseCameraEffect {
public:
    static constexpr const char* EFFECT_TYPE = "CameraGrayEffect";

    void OnInit() override;
};

}  // namespace Qy
