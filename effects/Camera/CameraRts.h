#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"

namespace Qy {

// The drag-to-pan rig of the strategy map, with its camera as a child. A press away from the UI
// grabs the ground under the pointer; while a finger drags, the rig moves so that the grabbed
// point stays under it, and a release glides on with the last frame's movement, slowing by 0.9 a
// frame. `SetCameraPos` eases the rig toward a point instead, and wins over the glide. The rig's
// local x and z stay within the move limits. Idle without a camera child.
class CameraRts : public engine::Component {
public:
    using PosChangeCall = std::function<void(const engine::Vector3&)>;

    // The scripts' zoom settings; the component reads none of them.
    float zoomSpeed = 1;
    float zoomScale = 0.02f;
    float smoothSpeed = 0.5f;
    float smoothDis = 0.5f;
    engine::Vector2 zoomLimit{10, 11};
    // Speed of an eased move: the fraction deltaTime × smooth of the way each frame.
    float smooth = 1;
    // Bounds (min, max) of the rig's local x and z.
    engine::Vector2 moveLimitX{0, 2000};
    engine::Vector2 moveLimitZ{0, 2000};

    engine::Ref<engine::Camera> camera;
    // "Floor", "Role", "Monster" and "UnitNoShadow": what a press grabs.
    engine::LayerMask maskFloorUnit;
    // The touch count at the last press.
    int32_t touchCount = 0;
    // A drag is under way.
    bool isMouseDown = false;
    // Depth of the grabbed point along the rig's forward axis.
    float dis = 0;
    engine::Vector3 beginMovePos;
    engine::Vector3 targetPos;
    bool isMoveing = false;
    // The glide: movement per frame.
    engine::Vector3 slow;
    // The rig's local position after the last change.
    engine::Vector3 curPos;

    // Eases the rig toward (pos.x, its height, pos.z), x and z within the move limits.
    void SetCameraPos(const engine::Vector3& pos);
    void SetOnPosChange(PosChangeCall call) { _onPosChangeCall = std::move(call); }

    void Start() override;
    void Update() override;

private:
    void PressAt(const engine::Vector2& pointer);
    void DragStep();
    void MoveStep();
    engine::Vector3 Limited(const engine::Vector3& local) const;
    void Changed();

    PosChangeCall _onPosChangeCall;
};

}  // namespace Qy
