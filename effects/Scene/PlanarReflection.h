#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderCallbacks.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

enum class PlanarResolutions : int32_t { _128 = 128, _256 = 256, _512 = 512 };

// A flat mirror (water, a polished floor). Each time a camera is about to draw the object, a hidden
// camera renders the scene mirrored about the object's plane from the main camera's view into a
// texture, optionally blurred, which the renderer's property block hands to its material with the
// strength. One mirror renders at a time; the mirror's own render does not recurse. The hidden
// camera and the texture are made on the first render (or at Start) and go when disabled. Idle
// without a main camera.
class PlanarReflection : public engine::Component, public engine::RenderCallbacks {
public:
    static bool isRendering;
    static const int32_t reflectionTexString;
    static const int32_t reflectionAlphaString;

    PlanarResolutions reflectionTexResolution = PlanarResolutions::_128;
    // Moves the clip plane along the normal.
    float offset = 0;
    float reflectionAlpha = 0.5f;
    int32_t layersToReflect = -1;
    bool isSupersampling = false;
    int32_t blurLevel = 0;
    bool isPaused = false;

    // Makes the hidden camera and the texture when there is no hidden camera yet.
    void Start() override;
    void OnWillRenderObject() override;
    void OnDisable() override;

    engine::Camera* ReflectionCamera() const { return reflectionCamera.Get(); }
    engine::RenderTexture* ReflectionTexture() const { return reflectionTexture.get(); }

    // The plane's reflection, as last worked out.
    engine::Matrix4x4 reflectionMatrix = engine::Matrix4x4::Identity();
    engine::Vector4 clipPlane;

private:
    void Initialize();
    void RenderReflection();
    void Blur(int32_t resolution);

    engine::Ref<engine::Camera> reflectionCamera;
    std::shared_ptr<engine::RenderTexture> reflectionTexture;
    engine::RenderTexture* _superTexture = nullptr;
    engine::Ref<engine::Renderer> _renderer;
    engine::MaterialPropertyBlock _materialPropBlock;
    engine::Ref<engine::Camera> cam;
};
