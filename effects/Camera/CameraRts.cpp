/*
 * Turns presses and drags into shifts of the rig's local position. A frame handles the press, then
 * the drag, then the ease or glide, so a press takes effect in the frame it arrives. Drag, ease
 * and glide write the position and then go through `Changed`, which refreshes `curPos` and tells
 * the listener. The arrival test and the height used by `SetCameraPos` read that copy, so a new
 * way of moving the rig must end there too.
 */
#include "effects/Camera/CameraRts.h"

#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/EventSystem.h"

namespace Qy {

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr int32_t kMousePointer = -1;

}  // namespace

void CameraRts::Start() {
    camera = GetGameObject()->GetComponentInChildren<engine::Camera>();
    maskFloorUnit.value = engine::LayerMask::GetMask({"Floor", "Role", "Monster", "UnitNoShadow"});
    engine::Transform* rig = GetTransform();
    curPos = targetPos = rig->LocalPosition();
    rig->SetLocalPosition(Limited(rig->LocalPosition()));
}

Vector3 CameraRts::Limited(const Vector3& local) const {
    return {engine::Mathf::Clamp(local.x, moveLimitX.x, moveLimitX.y), local.y,
            engine::Mathf::Clamp(local.z, moveLimitZ.x, moveLimitZ.y)};
}

// The height comes from `curPos` and pos.y is ignored: with limits of 0 to 2000, (2500, 7, 30)
// becomes x 2000 and z 30 at the present height.
void CameraRts::SetCameraPos(const Vector3& pos) {
    targetPos = Limited({pos.x, curPos.y, pos.z});
    isMoveing = true;
}

void CameraRts::Update() {
    if (!camera) return;
    const engine::InputState& input = engine::InputState::Current();
    const int32_t touches = input.TouchCount();
    // The count is taken at a press only: two fingers down at once press through the simulated
    // mouse button, and a later single finger presses the same way.
    if ((touches == 1 && touchCount == 0) || input.GetMouseButtonDown(0)) {
        const bool onTouch = touches > 0;
        const int32_t pointerId = onTouch ? input.GetTouch(0).fingerId : kMousePointer;
        if (!engine::EventSystem::Current().IsPointerOverGameObject(pointerId)) {
            PressAt(onTouch ? input.GetTouch(0).position : input.MousePosition());
        }
        touchCount = touches;
    }
    if (isMouseDown) {
        DragStep();
        // The second test ends a one-finger drag by the touch count, even if the mouse button
        // still reads as held.
        if (!input.GetMouseButton(0) || (touchCount == 1 && touches == 0)) isMouseDown = false;
    }
    MoveStep();
}

void CameraRts::PressAt(const Vector2& pointer) {
    isMouseDown = true;
    const engine::Transform* rig = GetTransform();
    engine::RaycastHit hit;
    // A miss keeps the depth of the last grab.
    if (engine::Physics::Raycast(camera->ScreenPointToRay(Vector3(pointer)), hit,
                                 std::numeric_limits<float>::infinity(), maskFloorUnit.value)) {
        dis = Vector3::Dot(hit.point - rig->Position(), rig->Forward());
    }
    beginMovePos = camera->ScreenToWorldPoint(Vector3(pointer, dis));
}

void CameraRts::DragStep() {
    const engine::InputState& input = engine::InputState::Current();
    if (input.TouchCount() == 0) return;
    const Vector3 under = camera->ScreenToWorldPoint(Vector3(input.GetTouch(0).position, dis));
    const Vector3 d = under - beginMovePos;
    engine::Transform* rig = GetTransform();
    // If the point under the finger is now 3 to the right of the grabbed one, the rig goes 3 to
    // the left, which brings the grabbed point back; `beginMovePos` therefore stays fixed for the
    // whole drag.
    rig->SetLocalPosition(Limited(rig->LocalPosition() - d));
    slow = -d;
    Changed();
}

void CameraRts::MoveStep() {
    engine::Transform* rig = GetTransform();
    if (isMoveing) {
        if ((curPos - targetPos).Magnitude() <= 0.2f) {
            isMoveing = false;
            // The target is pulled to the rig, not the rig to the target, so an eased move may
            // stop up to 0.2 short.
            targetPos = curPos;
            return;
        }
        const float t = engine::Mathf::Clamp01(engine::Engine::Instance().DeltaTime() * smooth);
        rig->SetLocalPosition(Vector3::Lerp(rig->LocalPosition(), targetPos, t));
        Changed();
        return;
    }
    const Vector2 wheel = engine::InputState::Current().MouseScrollDelta();
    if (isMouseDown || wheel.x != 0 || wheel.y != 0 || slow.SqrMagnitude() < 1e-10f) return;
    // Slowed before use: a last drag step of 10 glides on by 9, then 8.1, about 90 in all if no
    // limit stops it.
    slow *= 0.9f;
    rig->SetLocalPosition(Limited(rig->LocalPosition() + slow));
    Changed();
}

void CameraRts::Changed() {
    curPos = GetTransform()->LocalPosition();
    if (!_onPosChangeCall) return;
    // The copy keeps the running function alive if the listener calls `SetOnPosChange` from inside
    // the call.
    const PosChangeCall call = _onPosChangeCall;
    call(curPos);
}

}  // namespace Qy
