#include "effects/Camera/CameraFollow.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/Base/UIRoot.h"

namespace Qy {

using engine::Vector2;
using engine::Vector3;

namespace {

// The lower bound wins when the bounds cross.
float ClampLowWins(float value, float lo, float hi) { return std::max(lo, std::min(value, hi)); }

}  // namespace

void CameraFollow::Start() {
    camera = GetGameObject()->GetComponentInChildren<engine::Camera>();
    screenW = static_cast<float>(UIRoot::Width() * 0.01);
    screenH = static_cast<float>(UIRoot::Height() * 0.01);
    if (engine::Camera* cam = camera.Get()) {
        // Taller screens than 1.78 see a little more of the map. In double, so that a ratio of exactly
        // 1.78 is not above it; no UI root (a width of 0) counts as no taller.
        const double ratio = screenW > 0 ? static_cast<double>(screenH) / screenW : 0;
        cam->orthographicSize = ratio > 1.78 ? static_cast<float>((ratio - 1.78) / 0.22 * 0.8 + 8) : 8.0f;
    }
    GetTransform()->SetLocalEulerAngles({vAngle, 0, 0});
}

void CameraFollow::LateUpdate() {
    if (!camera) return;
    Follow(false);
    PlaceMapAndLimit();
}

void CameraFollow::UpdateImmediately() {
    if (!camera) return;
    Follow(true);
    PlaceMapAndLimit();
}

void CameraFollow::Follow(bool immediately) {
    const engine::Transform* followed = target.Get();
    if (!followed) return;
    quaternion = engine::Quaternion::AngleAxis(hAngle, Vector3::Up());
    forward = quaternion * Vector3::Back();
    look = followed->Position() + offset;
    const float pitch = vAngle * engine::Mathf::Deg2Rad;
    pos = look + forward * (distance * std::cos(pitch)) + Vector3::Up() * (distance * std::sin(pitch));
    engine::Transform* rig = GetTransform();
    if (smooth != 0 && !immediately) {
        const float t = engine::Mathf::Clamp01(engine::Engine::Instance().DeltaTime() * smooth);
        rig->SetPosition(Vector3::Lerp(rig->Position(), pos, t));
    } else {
        rig->SetPosition(pos);
    }
}

void CameraFollow::PlaceMapAndLimit() {
    engine::Transform* rig = GetTransform();
    const float degrees = rig->LocalEulerAngles().x;
    const float theta = degrees * engine::Mathf::Deg2Rad;
    const float sinTheta = std::sin(theta);
    // Level with the map (a pitch of 0 or 180) the map would go to infinity, and the rig after it
    // for good: skip the frame instead.
    if (std::fabs(sinTheta) < 1e-6f) return;
    const float tanTheta = std::tan(theta);

    if (engine::Transform* map = map2d.Get()) {
        map->SetLocalEulerAngles({degrees - 90, 0, 0});
        const float y = map->Position().y;
        map->SetPosition({0, y, -y / tanTheta});
    }

    const Vector3 p = rig->Position();
    const float size = camera->orthographicSize;
    const float k = p.y / tanTheta - size / sinTheta;
    min = Vector2{0.6f * screenW, -k};
    max = Vector2{mapWidth - 0.6f * screenW, (mapHeight - 1.2f * screenH) / sinTheta - k};
    const float x = mapWidth < screenW ? min.x : ClampLowWins(p.x, min.x, max.x);
    const float z = mapHeight < screenH ? min.y : ClampLowWins(p.z, min.y, max.y);
    rig->SetPosition({x, p.y, z});
}

}  // namespace Qy
