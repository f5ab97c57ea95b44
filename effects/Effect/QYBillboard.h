#pragma once

#include <cstdint>

#include "effects/Effect/Base/QYBaseEffectBehaviour.h"

// Turns its object toward the main camera each frame, then by the authored front axis, and
// optionally spins it about one of its own axes. Idle without a main camera.
class QYBillboard : public QYBaseEffectBehaviour {
public:
    // Which side of the object is its face.
    enum class AXIS_TYPE : int32_t { FORWARD = 0, BACK = 1, RIGHT = 2, LEFT = 3, UP = 4, DOWN = 5 };
    enum class ROTATION : int32_t { NONE = 0, RND = 1, ROTATE = 2 };
    enum class AXIS : int32_t { X = 0, Y = 1, Z = 2 };

    // Face the camera's position; otherwise face along the camera's backward direction, parallel
    // to the view plane.
    bool lookAtCamera = false;
    // Keep the object's own up instead of the camera's.
    bool fixedObjectUp = false;
    // Stay upright: only yaw and roll are kept.
    bool fixedStand = false;
    AXIS_TYPE frontAxis = AXIS_TYPE::FORWARD;
    ROTATION ratationMode = ROTATION::NONE;
    AXIS ratationAxis = AXIS::Z;
    // Degrees per second of game time in ROTATE mode.
    float rotationValue = 180;

    // Draws the random angle of RND mode, once for the part's life.
    void Awake() override;
    void OnEnable() override { FaceCamera(); }
    void Update() override { FaceCamera(); }

    float RandomAngle() const { return m_rdValue; }

private:
    void FaceCamera();

    float m_rdValue = 0;
};
