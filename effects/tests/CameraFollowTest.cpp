/*
 * Pins down where the follow camera places its rig: at a distance and pitch from the target,
 * smoothed over frames, and held inside the map. Unless a test changes them, the expected
 * positions rest on a distance of 20, a pitch of 30 degrees and a 720 x 1440 screen. A step runs
 * the component's normal update, while UpdateImmediately puts the rig in place without smoothing.
 * `pos` holds the wanted place, so it can differ from the rig's position while smoothing is under
 * way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "effects/Camera/CameraFollow.h"
#include "effects/tests/CameraRigWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using Qy::CameraFollow;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

TEST(CameraFollowStart, TallerScreensThanTheRatio178SeeMoreOfTheMap) {
    struct Case {
        float width, height;
        float size;
    };
    // 89 / 50 is 1.78 exactly in double.
    const Case cases[] = {{720, 1440, 8.8f}, {5000, 8900, 8}, {720, 1280, 8}, {0, 0, 8}};
    // 1440 / 720 is 2 and widens the view; exactly 1.78 does not, nor does 1280 / 720 = 1.777. The
    // last case has no UI root and keeps 8.
    for (const Case& c : cases) {
        // A new engine for each case, so that one case's UI root does not reach the next.
        engine::testing::Harness h;
        if (c.width > 0) camtest::MakeUiRoot(c.width, c.height);
        GameObject* rig = camtest::MakeRig();
        auto* follow = rig->AddComponent<CameraFollow>();
        follow->vAngle = 45;
        h.Step();
        EXPECT_FLOAT_EQ(camtest::CameraOf(rig)->orthographicSize, c.size) << c.width << " x " << c.height;
        EXPECT_FLOAT_EQ(follow->screenW, c.width * 0.01f);
        EXPECT_EQ(rig->GetTransform()->LocalEulerAngles(), Vector3(45, 0, 0));
    }
}

struct CameraFollowTest : ::testing::Test {
    engine::testing::Harness h;
    GameObject* rig;
    CameraFollow* follow;
    GameObject* target = GameObject::Create("target");

    CameraFollowTest() {
        camtest::MakeUiRoot(720, 1440);  // screenW 7.2, screenH 14.4, orthographic size 8.8
        rig = camtest::MakeRig();
        follow = rig->AddComponent<CameraFollow>();
        follow->mapWidth = 1000;
        follow->mapHeight = 1000;
        follow->target = target->GetTransform();
        // Far from the edges of the 1000 x 1000 map, so the limits do not disturb the tests of
        // following.
        target->GetTransform()->SetPosition({50, 0, 50});
    }
    Vector3 Rig() const { return rig->GetTransform()->Position(); }
};

TEST_F(CameraFollowTest, TheRigFramesItsTargetFromItsPitchAndDistanceAndTiltsTheMapToFaceIt) {
    GameObject* map = GameObject::Create("map");
    map->GetTransform()->SetPosition({7, -2, 7});
    follow->map2d = map->GetTransform();
    // The rig ends at (50, 10, 32.68).
    h.Step();
    // 20 away at 30 degrees: 10 up and 17.32 back.
    EXPECT_EQ(Rig(), Vector3(50, 10, 50 - 20 * std::cos(30 * engine::Mathf::Deg2Rad)));
    EXPECT_EQ(follow->pos, Rig());
    const engine::Vector3 onScreen = camtest::CameraOf(rig)->WorldToScreenPoint(target->GetTransform()->Position());
    const engine::Facts& facts = h.GetEngine().GetFacts();
    // A target in the middle of the screen proves that pitch and offset agree; its depth is the
    // full distance.
    EXPECT_NEAR(onScreen.x, facts.screenWidth / 2.0f, 1e-2);
    EXPECT_NEAR(onScreen.y, facts.screenHeight / 2.0f, 1e-2);
    EXPECT_NEAR(onScreen.z, 20, 1e-3);
    // The map turns to -60 degrees and slides to (0, y, -y / tan 30).
    EXPECT_EQ(map->GetTransform()->LocalEulerAngles(), Vector3(300, 0, 0));
    // The map's height is kept while x and z are replaced: 7 becomes 0, and 7 becomes 2 / 0.577 =
    // 3.46.
    EXPECT_EQ(map->GetTransform()->Position(), Vector3(0, -2, 2 / std::tan(30 * engine::Mathf::Deg2Rad)));

    // The yaw moves the rig round the target but leaves it turned as it was.
    follow->hAngle = 90;
    // The offset swings from -z to -x, which puts the rig at (32.68, 10, 50).
    follow->UpdateImmediately();
    EXPECT_EQ(Rig(), Vector3(50 - 20 * std::cos(30 * engine::Mathf::Deg2Rad), 10, 50));
    EXPECT_EQ(rig->GetTransform()->LocalEulerAngles(), Vector3(30, 0, 0));
}

TEST_F(CameraFollowTest, SmoothingMovesTheFractionDeltaTimeTimesSmoothOfTheWayClampedToAll) {
    struct Case {
        float smooth, dt;
        float fraction;
    };
    // 5 × 0.5 = 2.5 is clamped to 1, and 1 × 0.5 goes half the way. A smooth of 0 means no
    // smoothing, not standing still.
    const Case cases[] = {{5, 0.5f, 1}, {1, 0.5f, 0.5f}, {0, 0.5f, 1}};
    for (const Case& c : cases) {
        // Each case starts from the same place, since the one before has moved the rig.
        rig->GetTransform()->SetPosition({50, 10, 20});
        follow->smooth = c.smooth;
        h.Step(c.dt);
        const Vector3 wanted = follow->pos;
        EXPECT_EQ(Rig(), Vector3::Lerp({50, 10, 20}, wanted, c.fraction)) << "smooth " << c.smooth;
    }
    // UpdateImmediately never smooths.
    follow->smooth = 1;
    rig->GetTransform()->SetPosition({50, 10, 20});
    follow->UpdateImmediately();
    EXPECT_EQ(Rig(), follow->pos);
}

TEST_F(CameraFollowTest, TheViewStaysInsideTheMapAndANarrowMapPinsTheRig) {
    // Lets the component start, which sets the orthographic size of 8.8 used in k.
    h.Step();
    struct Case {
        float mapWidth, mapHeight;
        Vector3 target;
        Vector3 rig;
    };
    // k = 10 / tan 30 - 8.8 / sin 30 = -0.2795: z runs from 0.2795 to (h - 17.28) / 0.5 + 0.2795.
    const float k = 10 / std::tan(30 * engine::Mathf::Deg2Rad) - 8.8f / 0.5f;
    // The first two cases hit the lower and upper limits, at (4.32, 0.28) and (25.68, 25.72) in x
    // and z. In the third, a width of 5 is less than the 8.64 the view needs, so x is pinned to
    // the lower limit while z follows freely. In the fourth, a height of 10 is less than 17.28, so
    // z is pinned and x follows.
    const Case cases[] = {
        {1000, 1000, {-50, 0, -50}, {0.6f * 7.2f, 10, -k}},
        {30, 30, {50, 0, 50}, {30 - 0.6f * 7.2f, 10, (30 - 1.2f * 14.4f) / 0.5f - k}},
        {5, 1000, {30, 0, 50}, {4.32f, 10, 50 - 20 * std::cos(30 * engine::Mathf::Deg2Rad)}},
        {1000, 10, {30, 0, 50}, {30, 10, -k}},
    };
    for (const Case& c : cases) {
        follow->mapWidth = c.mapWidth;
        follow->mapHeight = c.mapHeight;
        target->GetTransform()->SetPosition(c.target);
        follow->UpdateImmediately();
        EXPECT_EQ(Rig(), c.rig) << "map " << c.mapWidth << " x " << c.mapHeight;
    }
    // The limits hold without a target too.
    follow->target = nullptr;
    follow->mapWidth = follow->mapHeight = 1000;
    // With no target to follow, the rig's own position is what gets limited.
    rig->GetTransform()->SetPosition({-40, 10, -40});
    h.Step();
    EXPECT_EQ(Rig(), Vector3(4.32f, 10, -k));
}

TEST_F(CameraFollowTest, ALevelRigKeepsAFinitePosition) {
    GameObject* map = GameObject::Create("map");
    follow->map2d = map->GetTransform();
    // At pitch 0 both the tangent and the sine are 0, and the map and limit steps divide by them.
    follow->vAngle = 0;
    // Several frames, because a position that is not finite would carry over into the next one.
    h.Step(1.0f / 60, 3);
    EXPECT_TRUE(Finite(Rig())) << Rig();
    // The whole distance of 20 lies along z, and the height is 0.
    EXPECT_EQ(Rig(), Vector3(50, 0, 30)) << "followed; the map and limit steps wait for a pitch";
    EXPECT_TRUE(Finite(map->GetTransform()->Position()));
}

TEST(CameraFollowIdle, WithoutACameraChildTheRigStaysPutAndSaysNothing) {
    engine::testing::Harness h;
    camtest::MakeUiRoot(720, 1440);
    GameObject* rig = GameObject::Create("rig");
    // Below the map's lower limits and away from the target, so either limiting or following would
    // show as a move.
    rig->GetTransform()->SetPosition({-5, 3, -5});
    auto* follow = rig->AddComponent<CameraFollow>();
    follow->target = GameObject::Create("target")->GetTransform();
    h.Step(1.0f / 60, 3);
    // The direct call has to cope with the absent camera as well as the update does.
    follow->UpdateImmediately();
    EXPECT_EQ(rig->GetTransform()->Position(), Vector3(-5, 3, -5));
    EXPECT_EQ(h.Console().Count(engine::LogType::Log) + h.Console().Count(engine::LogType::Warning) +
                  h.Console().Count(engine::LogType::Error),
              0u);
}

}  // namespace
