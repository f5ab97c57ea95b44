/*
 * Checks the smaller effect parts: billboards, scrolling UVs, spinning objects and trails. Objects
 * are created inactive, so a part's fields can be set before the enable that makes it read them,
 * and are then switched on and stepped by exact frame times. The results are read from the
 * transform, the renderer's own material or the trail's clear count. The last test puts parts on
 * an object that lacks what they need and expects them to do nothing, without a log entry.
 */
#include <gtest/gtest.h>

#include <memory>

#include "effects/Effect/Base/QYCurveAnimation.h"
#include "effects/Effect/QYBillboard.h"
#include "effects/Effect/QYDontActive.h"
#include "effects/Effect/QYRotation.h"
#include "effects/Effect/QYTrailRenderer.h"
#include "effects/Effect/QYUVAnimation.h"
#include "effects/tests/EffectTestSupport.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/render/Camera.h"

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;
using EffectParts = effecttest::EffectWorld;

// Compares component by component, so Euler angles must be given in the form the engine returns:
// 180 and -180 are the same turn but fail here. A failure prints the whole vector.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << actual;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << actual;
}

class Billboard : public effecttest::EffectWorld {
protected:
    // The camera stands 10 behind the origin, where the billboard is, so facing it means a yaw of
    // 180 degrees. The tag has to be there for the part to find its main camera.
    Billboard() {
        GameObject* camera = GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<engine::Camera>();
        camera->GetTransform()->SetPosition({0, 0, -10});
        GameObject* go = Inactive("Flare");
        billboard = go->AddComponent<QYBillboard>();
    }
    QYBillboard* billboard = nullptr;
};

TEST_F(Billboard, FacesTheCameraAndSpinsByGameTime) {
    billboard->GetGameObject()->SetActive(true);
    ExpectNear(billboard->GetTransform()->EulerAngles(), {0, 180, 0});

    billboard->ratationMode = QYBillboard::ROTATION::ROTATE;
    StepTo(0.5f, 0.25f);
    // The spin is 180 degrees per second, so 0.5 s gives 90 and the up vector tips over to the
    // side.
    ExpectNear(billboard->GetTransform()->Up(), {1, 0, 0});  // 90 degrees about its face axis
    billboard->lookAtCamera = true;
    billboard->frontAxis = QYBillboard::AXIS_TYPE::BACK;
    h.Step(0.5f);  // at 1 s: the back faces the camera, half a turn about the face axis
    // Yawed by 180 to face the camera, the object is turned round once more so that its back does;
    // forward therefore points away from the camera again.
    ExpectNear(billboard->GetTransform()->Forward(), {0, 0, 1});
    ExpectNear(billboard->GetTransform()->Up(), {0, -1, 0});
}

TEST_F(Billboard, ARandomTurnIsDrawnOnceAndAppliedOnEnable) {
    billboard->ratationMode = QYBillboard::ROTATION::RND;
    billboard->GetGameObject()->SetActive(true);
    const float angle = billboard->RandomAngle();
    EXPECT_GE(angle, 0);
    EXPECT_LE(angle, 360);
    // The roll stands on the right, so it is applied about the object's own forward axis, before
    // the turn towards the camera.
    const Quaternion expected = Quaternion::Euler(0, 180, 0) * Quaternion::AngleAxis(angle, Vector3::Forward());
    EXPECT_EQ(billboard->GetTransform()->Rotation(), expected);
    h.Step(0.25f, 3);
    // Later frames must neither draw a new angle nor add the old one again.
    EXPECT_EQ(billboard->RandomAngle(), angle);
    EXPECT_EQ(billboard->GetTransform()->Rotation(), expected);
}

TEST_F(Billboard, StandingKeepsOnlyYawAndRoll) {
    billboard->fixedStand = true;
    billboard->lookAtCamera = true;
    // From 5 up and 10 in front, looking at the camera pitches about 27 degrees; standing sets
    // that to 0 and leaves the yaw of 180.
    billboard->GetTransform()->SetPosition({0, 5, 0});  // above the camera: looking at it pitches down
    billboard->GetGameObject()->SetActive(true);
    EXPECT_NEAR(billboard->GetTransform()->EulerAngles().x, 0, 1e-4);
    EXPECT_NEAR(billboard->GetTransform()->EulerAngles().y, 180, 1e-4);
}

TEST_F(EffectParts, UvOffsetsScrollOnTheOwnMaterialAndStayWithinOne) {
    GameObject* go = Inactive("Water");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    engine::Material* shared = NewMaterial();
    auto texture = engine::Texture2D::Create(4, 4);
    shared->SetMainTexture(texture);
    renderer->SetSharedMaterial(shared);
    auto* uv = go->AddComponent<QYUVAnimation>();
    uv->speed = {0.5f, -0.25f};
    uv->matTiling = {2, 2};
    go->SetActive(true);

    engine::Material* own = renderer->GetMaterial();
    ASSERT_NE(own, shared);
    EXPECT_EQ(own->MainTextureScale(), Vector2(2, 2));
    EXPECT_EQ(shared->MainTextureScale(), Vector2(1, 1)) << "the shared material does not scroll";
    // 0.5 per second over frames of 0.5 s adds 0.25 a frame, and on reaching 1 the offset wraps to
    // 0. In y it falls by 0.125 a frame.
    const float xs[] = {0.25f, 0.5f, 0.75f, 0};
    for (int frame = 0; frame < 4; ++frame) {
        h.Step(0.5f);
        EXPECT_EQ(own->MainTextureOffset().x, xs[frame]);
        EXPECT_EQ(own->MainTextureOffset().y, -0.125f * static_cast<float>(frame + 1));
    }
    // Another 40 frames move y by -5 in total. The wrap keeps the sign, so the offset stays above
    // -1 and at most 0, and does not jump to the positive side.
    for (int frame = 0; frame < 40; ++frame) {
        h.Step(0.5f);
        EXPECT_GT(own->MainTextureOffset().y, -1);
        EXPECT_LE(own->MainTextureOffset().y, 0);
    }
}

TEST_F(EffectParts, UvAnimationEndsAfterItsScaledDuration) {
    GameObject* go = Inactive("Water");
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->SetSharedMaterial(NewMaterial());
    auto texture = engine::Texture2D::Create(4, 4);
    renderer->SharedMaterial()->SetMainTexture(texture);
    auto* uv = go->AddComponent<QYUVAnimation>();
    uv->autoDestruct = true;
    uv->durationTime = 1;
    uv->m_timeScale = 2;
    StepTo(1.0f, 0.25f);
    go->SetActive(true);
    h.Step(0.25f);
    EXPECT_TRUE(go->ActiveSelf());
    // 0.25 s x 2 is half of the duration; 0.5 s x 2 reaches it. Reaching the end is enough here,
    // while a curve animation still shows its last value at that point and ends a step later.
    h.Step(0.25f);
    EXPECT_FALSE(go->ActiveSelf());
}

TEST_F(EffectParts, RotationSpinsByFrameTimeInLocalOrWorldSpace) {
    GameObject* parent = Inactive("Pivot");
    // Pitched by 90 degrees, the parent's up lies along the world's z axis, so local and world
    // spin give different results.
    parent->GetTransform()->SetEulerAngles({90, 0, 0});
    for (bool world : {false, true}) {
        SCOPED_TRACE(world ? "world" : "local");
        GameObject* go = Inactive("Ring", parent->GetTransform());
        auto* rotation = go->AddComponent<QYRotation>();
        rotation->rotationValue = {0, 90, 0};
        rotation->worldSpace = world;
        go->SetActive(true);
        // The ring was switched on under an inactive parent, so it starts to run here. The parent
        // is switched off again at the end of the loop, which sets up the same start for the
        // second case.
        parent->SetActive(true);
        h.Step(0.5f, 2);
        // 90 degrees about the parent's (turned) up, or about the world's up.
        const Vector3 axis = world ? Vector3::Up() : parent->GetTransform()->Up();
        // 90 degrees per second for two steps of 0.5 s. The ring has no rotation of its own at the
        // start, so the parent's is what gets turned.
        const Quaternion expected = Quaternion::AngleAxis(90, axis) * parent->GetTransform()->Rotation();
        EXPECT_EQ(go->GetTransform()->Rotation(), expected);
        EXPECT_EQ(rotation->localRotation, Quaternion::Identity()) << "captured at creation";
        parent->SetActive(false);
        GameObject::DestroyImmediate(go);
    }
}

TEST_F(EffectParts, TrailsBelowAreClearedAtTheFirstFrameAndWhenDisabled) {
    GameObject* go = Inactive("Sword");
    GameObject* tip = Inactive("Tip", go->GetTransform());
    auto* shown = tip->AddComponent<engine::TrailRenderer>();
    GameObject* hidden = Inactive("Hidden", go->GetTransform());
    auto* waiting = hidden->AddComponent<engine::TrailRenderer>();
    tip->SetActive(true);
    go->AddComponent<QYTrailRenderer>();
    go->SetActive(true);
    // The enable itself clears nothing; that waits for the first frame.
    EXPECT_EQ(shown->ClearCount(), 0);
    h.Step();
    EXPECT_EQ(shown->ClearCount(), 1);
    EXPECT_EQ(waiting->ClearCount(), 1) << "an inactive trail is collected too";
    // The part still has this trail in its collection when it is disabled. It must pass over the
    // destroyed one and clear the other.
    GameObject::DestroyImmediate(tip);
    go->SetActive(false);
    EXPECT_EQ(waiting->ClearCount(), 2);
}

TEST_F(EffectParts, MisconfiguredPartsStayIdleWithoutLogging) {
    GameObject* go = Inactive("Bare");
    go->AddComponent<QYBillboard>()->ratationMode = QYBillboard::ROTATION::ROTATE;  // no camera
    go->AddComponent<QYUVAnimation>()->speed = {1, 1};                              // no renderer
    go->AddComponent<QYDontActive>();
    auto* curve = go->AddComponent<QYCurveAnimation>();
    // Looping keeps the part running for the whole 2 s; one that reached its end would switch the
    // object off and fail the check below.
    curve->isLoop = true;
    // Types that write to a mesh, a material or a UV animation. The object has neither mesh nor
    // renderer, and its UV animation has no material to scroll.
    for (auto type : {QYCurveInfo::APPLY_TYPE::MESH_COLOR, QYCurveInfo::APPLY_TYPE::MATERIAL_COLOR,
                      QYCurveInfo::APPLY_TYPE::MAT_PROPERTY, QYCurveInfo::APPLY_TYPE::MAT_TILING,
                      QYCurveInfo::APPLY_TYPE::TEXTUREUV}) {
        QYCurveInfo& channel = curve->m_curveInfos[static_cast<size_t>(curve->AddCurveInfo())];
        channel.enabled = true;
        channel.applyType = type;
        channel.applyOption = {true, true, true, true};
    }
    go->SetActive(true);
    h.Step(0.25f, 8);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_EQ(go->GetTransform()->Rotation(), Quaternion::Identity());
    // No entries of any kind, so plain log lines count as well as warnings and errors.
    EXPECT_TRUE(h.Console().Entries().empty());
}

}  // namespace
