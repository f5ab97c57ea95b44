/*
 * Pins the engine's space conventions as a table of named rules, each with a check that returns
 * true when it holds. Two cameras built up front, one perspective and one orthographic, are shared
 * by the camera rows, and the helpers carry a world point through a camera's matrices to clip
 * space and depth. The rows run in order on the same cameras, so one that changes a camera has to
 * put it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Camera;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

// Goes from world to camera space first, then adds w = 1 so that the projection can apply its
// translation and set the w to divide by.
Vector4 Clip(const Camera& camera, const Vector3& world) {
    return camera.ProjectionMatrix() * Vector4(camera.WorldToCameraMatrix().MultiplyPoint3x4(world), 1);
}

float NdcDepth(const Camera& camera, const Vector3& world) {
    const Vector4 clip = Clip(camera, world);
    // The division matters for the perspective camera, whose clip w changes with distance.
    return clip.z / clip.w;
}

// The space conventions every effect and camera relies on, one row each.
TEST(Conventions, SpaceRotationsMatricesAndCameras) {
    engine::testing::Harness h;
    Camera* perspective = engine::GameObject::Create("perspective")->AddComponent<Camera>();
    perspective->GetTransform()->SetPosition({0, 0, -10});
    perspective->nearClipPlane = 0.5f;
    perspective->farClipPlane = 100;
    Camera* ortho = engine::GameObject::Create("ortho")->AddComponent<Camera>();
    ortho->orthographic = true;
    ortho->orthographicSize = 4;
    ortho->nearClipPlane = 1;
    ortho->farClipPlane = 21;
    ortho->GetTransform()->SetPosition({3, 1, 0});
    ortho->GetTransform()->SetEulerAngles({0, 90, 0});  // looking down +x

    // A row's rule text is printed when its check fails, so it has to state the convention by
    // itself.
    struct Row {
        const char* rule;
        std::function<bool()> holds;
    };
    const Row rows[] = {
        {"identity looks down +z with y up and x right",
         [] {
             const Matrix4x4 m = Matrix4x4::Identity();
             return m.MultiplyVector(Vector3::Forward()) == Vector3(0, 0, 1) && Vector3::Up() == Vector3(0, 1, 0);
         }},
        {"Euler (0, 90, 0) has rows (0,0,1,0) (0,1,0,0) (-1,0,0,0) (0,0,0,1)",
         [] {
             // Row 0 picks the z component as the new x, so a yaw of 90 degrees turns +z into +x.
             // The orthographic camera above relies on this.
             const Matrix4x4 m = Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One());
             return m.GetRow(0) == Vector4(0, 0, 1, 0) && m.GetRow(1) == Vector4(0, 1, 0, 0) &&
                    m.GetRow(2) == Vector4(-1, 0, 0, 0) && m.GetRow(3) == Vector4(0, 0, 0, 1);
         }},
        {"Euler applies z, then x, then y: (90, 90, 0) is not x after y",
         [] {
             const Quaternion x = Quaternion::AngleAxis(90, Vector3::Right());
             const Quaternion y = Quaternion::AngleAxis(90, Vector3::Up());
             const Quaternion e = Quaternion::Euler(90, 90, 0);
             // In a product the right factor acts first, so y * x turns about x and then about y.
             // The second test makes sure the two orders really differ for these angles.
             return e == y * x && !(e == x * y);
         }},
        {"angles read back in [0, 360): (-60, 0, 0) is (300, 0, 0)",
         [] { return Quaternion::Euler(-60, 0, 0).EulerAngles() == Vector3(300, 0, 0); }},
        {"matrices are column-major, translation in m[12..14]",
         [] {
             const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Identity(), Vector3::One());
             // Element (row, column) is stored at column * 4 + row, so row 0 of column 3 is m[12].
             return m.m[12] == 1 && m.m[13] == 2 && m.m[14] == 3 && m.Get(0, 3) == 1;
         }},
        {"camera space is right-handed looking down -z",
         [&] {
             // The perspective camera stands at z = -10, so a point at z = 0 is 10 ahead and gets
             // -10. The orthographic one stands at x = 3 looking along +x, so x = 5 is 2 ahead and
             // gets -2.
             return perspective->WorldToCameraMatrix().MultiplyPoint3x4({1, 2, 0}) == Vector3(1, 2, -10) &&
                    ortho->WorldToCameraMatrix().MultiplyPoint3x4({5, 1, 0}) == Vector3(0, 0, -2);
         }},
        {"world-to-camera is diag(1, 1, -1, 1) times the inverse placement",
         [&] {
             Matrix4x4 flip = Matrix4x4::Identity();
             // Index 10 is row 2, column 2. Multiplying from the left negates z after the inverse
             // placement has been applied.
             flip.m[10] = -1;
             const engine::Transform* t = ortho->GetTransform();
             // The placement is built with scale one, so the view matrix is made from position and
             // rotation alone.
             return ortho->WorldToCameraMatrix() ==
                    flip * Matrix4x4::TRS(t->Position(), t->Rotation(), Vector3::One()).Inverse();
         }},
        {"the near plane lands at clip depth -1 and the far plane at 1",
         [&] {
             // The points lie on the planes: -10 + 0.5 = -9.5 and -10 + 100 = 90 on z for the
             // perspective camera, then 3 + 1 = 4 and 3 + 21 = 24 on x for the orthographic one.
             return std::fabs(NdcDepth(*perspective, {0, 0, -9.5f}) + 1) < 1e-5f &&
                    std::fabs(NdcDepth(*perspective, {0, 0, 90}) - 1) < 1e-4f &&
                    std::fabs(NdcDepth(*ortho, {4, 1, 0}) + 1) < 1e-5f &&
                    std::fabs(NdcDepth(*ortho, {24, 1, 0}) - 1) < 1e-5f;
         }},
        {"the screen mapping agrees with the matrices",
         [&] {
             const Vector3 world(2, -1, 5);
             const Vector4 clip = Clip(*perspective, world);
             const engine::Rect pixels = perspective->PixelRect();
             const Vector3 screen = perspective->WorldToScreenPoint(world);
             // Clip x and y after the division run from -1 to 1, so 0 maps to the middle of the
             // pixel rectangle. Screen z is the distance ahead of the camera, here 5 - (-10) = 15,
             // and the trip back to world space needs it.
             const Vector3 expected(pixels.x + (clip.x / clip.w + 1) / 2 * pixels.width,
                                    pixels.y + (clip.y / clip.w + 1) / 2 * pixels.height, 15);
             return (screen - expected).Magnitude() < 1e-3f &&
                    (perspective->ScreenToWorldPoint(screen) - world).Magnitude() < 1e-4f &&
                    (ortho->ScreenToWorldPoint(ortho->WorldToScreenPoint(world)) - world).Magnitude() < 1e-4f;
         }},
        {"set matrices move the mapping until reset",
         [&] {
             const Vector3 before = perspective->WorldToScreenPoint({0, 0, 0});
             // This matrix puts the world origin at camera z = -20, so its screen z becomes 20
             // instead of the 10 given by the camera's real place.
             perspective->SetWorldToCameraMatrix(Matrix4x4::TRS({0, 0, -20}, Quaternion::Identity(), Vector3::One()));
             const Vector3 moved = perspective->WorldToScreenPoint({0, 0, 0});
             // Goes back to the matrix derived from the transform. Without it the override would
             // stay and the comparison with `before` would fail.
             perspective->ResetWorldToCameraMatrix();
             return moved.z == 20 && perspective->WorldToScreenPoint({0, 0, 0}) == before;
         }},
        {"the device projection is the projection",
         [&] {
             return engine::GL::GetGPUProjectionMatrix(perspective->ProjectionMatrix(), true) ==
                    perspective->ProjectionMatrix();
         }},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after one fails.
    for (const Row& row : rows) EXPECT_TRUE(row.holds()) << row.rule;
}

}  // namespace
