/*
 * Rebuilds the object's rotation from the main camera in a fixed sequence: look, front axis turn,
 * optional upright correction, then spin. Each step works on the rotation the previous one left,
 * so changing their order changes the result.
 */
#include "effects/Effect/QYBillboard.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

Vector3 AxisVector(QYBillboard::AXIS axis) {
    switch (axis) {
        case QYBillboard::AXIS::X:
            return Vector3::Right();
        case QYBillboard::AXIS::Y:
            return Vector3::Up();
        case QYBillboard::AXIS::Z:
            break;
    }
    return Vector3::Forward();
}

// The turn, in the object's own space, that brings the authored face to where forward points.
Quaternion FrontTurn(QYBillboard::AXIS_TYPE front) {
    // For RIGHT, a yaw of 270, the same as -90, carries the object's right side round to forward.
    switch (front) {
        case QYBillboard::AXIS_TYPE::BACK:
            return Quaternion::Euler(0, 180, 0);
        case QYBillboard::AXIS_TYPE::RIGHT:
            return Quaternion::Euler(0, 270, 0);
        case QYBillboard::AXIS_TYPE::LEFT:
            return Quaternion::Euler(0, 90, 0);
        case QYBillboard::AXIS_TYPE::UP:
            return Quaternion::Euler(90, 0, 0);
        case QYBillboard::AXIS_TYPE::DOWN:
            return Quaternion::Euler(270, 0, 0);
        case QYBillboard::AXIS_TYPE::FORWARD:
            break;
    }
    return Quaternion::Identity();
}

}  // namespace

void QYBillboard::Awake() { m_rdValue = engine::Random::Range(0.0f, 360.0f); }

void QYBillboard::FaceCamera() {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Transform* view = camera->GetTransform();
    engine::Transform* t = GetTransform();

    // The object's own up has to be read here, before LookAt overwrites the rotation it comes
    // from.
    const Vector3 up = fixedObjectUp ? t->Up() : view->Rotation() * Vector3::Up();
    if (lookAtCamera) {
        t->LookAt(view->Position(), up);
    } else {
        // The target lies one step from the object against the view direction, so position on
        // screen does not matter: with a view forward of (0, 0, 1), an object at (5, 0, 0) looks
        // at (5, 0, -1).
        t->LookAt(t->Position() - view->Forward(), up);
    }
    // Multiplying on the right applies the turn in the object's own space, after the look.
    if (frontAxis != AXIS_TYPE::FORWARD) t->SetRotation(t->Rotation() * FrontTurn(frontAxis));
    // The pitch is cleared before the spin, so a spin about X can still tilt the object.
    if (fixedStand) {
        const Vector3 euler = t->EulerAngles();
        t->SetEulerAngles({0, euler.y, euler.z});
    }
    // The look above resets the orientation each frame, so the spin is an absolute angle.
    if (ratationMode == ROTATION::RND) {
        t->SetLocalRotation(t->LocalRotation() * Quaternion::AngleAxis(m_rdValue, AxisVector(ratationAxis)));
    } else if (ratationMode == ROTATION::ROTATE) {
        // At 180 degrees per second, a clock of 2.5 gives 450, which is a quarter turn. The part's
        // m_timeScale plays no role.
        const float angle = GetEngineTime() * rotationValue;
        t->SetLocalRotation(t->LocalRotation() * Quaternion::AngleAxis(angle, AxisVector(ratationAxis)));
    }
}
