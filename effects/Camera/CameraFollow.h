#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace Qy {

// The rig of the 2.5D map, with its camera as a child: it follows `target` from `distance` away at
// the pitch `vAngle` (seen from the yaw `hAngle`, which moves the rig but does not turn it), tilts
// the flat map `map2d` to face the camera and keeps the orthographic view inside the map. Idle
// without a camera child; the follow step waits for a target and the map step for a map.
class CameraFollow : public engine::Component {
public:
    float mapWidth = 61.44f;
    float mapHeight = 40.96f;
    // The UI root's size × 0.01, taken at start.
    float screenW = 0;
    float screenH = 0;
    float hAngle = 0;
    float vAngle = 30;
    float distance = 20;
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Transform> map2d;
    // How fast the rig closes on the wanted position, per second; 0 places it at once.
    float smooth = 0;
    engine::Vector3 offset;

    // Working values of the last step.
    engine::Ref<engine::Camera> camera;
    engine::Vector3 forward;
    engine::Quaternion quaternion;
    engine::Vector3 pos;
    engine::Vector3 look;
    engine::Vector2 min;
    engine::Vector2 max;

    // The follow step without smoothing, then the map and limit steps.
    void UpdateImmediately();

    void Start() override;
    void LateUpdate() override;

private:
    void Follow(bool immediately);
    void PlaceMapAndLimit();
};

}  // namespace Qy
