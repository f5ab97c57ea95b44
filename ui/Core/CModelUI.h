#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "resources/Loader/Vo/ItemVo.h"

struct MeshEffectScriptTypes;

// Shows a 3D model in the UI: the model, loaded by path or handed over, is rendered each frame by
// one shared camera into this preview's texture, then parked far from the others at
// (number x 50, 0, 10000). A horizontal drag turns it.
class CModelUI : public engine::MaskableGraphic, public engine::IDragHandler {
public:
    static constexpr const char* CONTAINER_NAME = "UIModelContainer";
    static constexpr const char* CAMERA_NAME = "UIModelRenderCamera";
    // How far apart the parked models are, and how far from the scene.
    static constexpr float PARK_SPACING = 50;
    static constexpr float PARK_DEPTH = 10000;

    // Disabling clears a model loaded by path, and enabling loads it again.
    bool AutoDestroyPathTemplate = true;
    float Distance = 5;
    engine::Vector2 Offset;
    engine::Vector3 Angle;
    float RotateSpeed = 0;
    std::string LoadedAnimationName = "idle";

    const std::string& Path() const { return _path; }
    // Another path clears the model and, while the preview is active and enabled, loads it.
    void SetPath(const std::string& value);
    engine::GameObject* Template() const { return _template.Get(); }
    // A model handed over: replaces the current one and clears the path; null is refused.
    void SetTemplate(engine::GameObject* value);
    // Whole texels (0 to 16384); a fraction is cut off.
    engine::Vector2 RenderTextureSize() const;
    // Another size drops the texture; the next use makes one of the new size.
    void SetRenderTextureSize(const engine::Vector2& value);
    engine::Vector2 Size() const;
    void SetSize(const engine::Vector2& value);
    int32_t Count() const { return _count; }

    // Shared by every preview, made on first use: the container kept across scene loads, and
    // under it the disabled camera at the origin looking down -Z.
    static engine::GameObject* UIModelContainer();
    static engine::Camera* RenderCamera();
    // Made on first use: the texture size, no depth, 8-bit RGBA sRGB.
    engine::RenderTexture* RenderTexture();
    engine::Texture* MainTexture() const override;

    // Plays a state of the model's animator (an error without one).
    void Play(const std::string& name);
    void ClearTemplate();

    void OnDrag(engine::PointerEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    friend struct MeshEffectScriptTypes;

    void Load();
    void OnLoaded(const std::shared_ptr<ItemVo>& vo, int32_t request);
    void Adopt(engine::GameObject* model);

    static int32_t _modelCount;
    static engine::Ref<engine::GameObject> _uiModelContainer;
    static engine::Ref<engine::Camera> _renderCamera;

    engine::Ref<engine::GameObject> _template;
    engine::Ref<engine::Animator> _animator;
    std::string _path;
    std::shared_ptr<engine::RenderTexture> _renderTexture;
    int32_t _textureWidth = 256;
    int32_t _textureHeight = 256;
    int32_t _count = 0;
    // Numbers the loads; only the newest one's result is taken.
    int32_t _request = 0;
};
