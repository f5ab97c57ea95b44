#pragma once

#include <memory>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"

// A test preview, while the application plays: the scene object "Pre_512001" shown through a
// pooled orthographic camera rendering into a 512 x 256 texture; a horizontal drag turns it.
// Without that object it moves nothing and warns.
class CRenderTexture : public engine::RawImage, public engine::IDragHandler {
public:
    static constexpr const char* TARGET_NAME = "Pre_512001";
    static constexpr const char* CAMERA_NAME = "RenderCamera";
    static constexpr int32_t WIDTH = 512;
    static constexpr int32_t HEIGHT = 256;
    // Scales the turn of a drag: -0.5 degrees about y per unit of horizontal movement.
    static constexpr float SPEED = 1;

    bool interactable = true;
    engine::Ref<engine::GameObject> target;

    // The cameras disabled previews gave back; one is taken out when it is reused.
    static std::vector<engine::Ref<engine::Camera>> cameraPool;

    engine::Camera* RenderCameraInUse() const { return _renderCamera.Get(); }

    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Camera* TakeCamera();

    engine::Ref<engine::Camera> _renderCamera;
    std::shared_ptr<engine::RenderTexture> _texture;
};
