/*
 * Plays touch, mouse and wheel input to a CameraRts rig and checks, frame by frame, where the rig
 * ends up. The fixture builds a floor, a UI button and the rig, and collects in a list the
 * positions the rig's callback hands out. A test then either sends input through the UI driver or
 * writes the rig's public fields and steps the harness, since glide and easing advance by frames.
 * The last two tests build their own small worlds: a rig with no camera, and a background that
 * follows a target.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "effects/Camera/CameraRts.h"
#include "effects/Camera/MapBgFollow.h"
#include "effects/tests/CameraRigWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/testing/Harness.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::UiDriver;
using Qy::CameraRts;

// Screen points unprojected at 100 units carry float error of a few ten-thousandths.
bool Near(const Vector3& a, const Vector3& b) { return (a - b).Magnitude() < 1e-3f; }

// A rig looking straight down from 20 above a floor on the "Floor" layer, a button on a UI canvas
// off to the left, and a screen of 1920 x 1080.
struct CameraRtsTest : ::testing::Test {
    // Declared before the driver that is built on it: members are constructed in this order and
    // destroyed in reverse.
    engine::testing::Harness h;
    UiDriver ui{h};
    GameObject* rig;
    CameraRts* rts;
    GameObject* button;
    std::vector<Vector3> reported;
    const Vector2 centre{960, 540};

    CameraRtsTest() {
        camtest::WriteGameLayers(h);
        GameObject* floor = GameObject::Create("floor");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a rig at height 20
        // is exactly 20 from the ground.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider>()->size = {10000, 1, 10000};
        floor->SetLayer(8);

        GameObject* canvas = GameObject::Create("Canvas");
        auto* canvasRect = canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::GraphicRaycaster>();
        button = GameObject::Create("button");
        auto* rect = button->AddComponent<engine::RectTransform>();
        rect->SetParent(canvasRect, false);
        rect->SetSizeDelta({200, 200});
        // At 200 wide around -700 the button stays clear of the screen centre, where the other
        // presses land on the floor.
        rect->SetAnchoredPosition({-700, 0});
        button->AddComponent<engine::Image>();

        rig = camtest::MakeRig("rig", false);
        rig->GetTransform()->SetLocalPosition({100, 20, 100});
        rig->GetTransform()->SetLocalEulerAngles({90, 0, 0});
        rts = rig->AddComponent<CameraRts>();
        rts->SetOnPosChange([this](const Vector3& p) { reported.push_back(p); });
        // The first step runs the component's start, so a test begins with a rig that is already
        // set up.
        h.Step();
    }
    Vector3 Local() const { return rig->GetTransform()->LocalPosition(); }
    engine::Camera* Cam() const { return camtest::CameraOf(rig); }
};

TEST_F(CameraRtsTest, ADragKeepsTheGrabbedGroundUnderTheFingerAndAReleaseGlidesOn) {
    // Bits 8 to 11, the four layers that WriteGameLayers names: 0x100 + 0x200 + 0x400 + 0x800 =
    // 0xF00.
    EXPECT_EQ(rts->maskFloorUnit.value, 0xF00);
    ui.TouchDown(0, centre);
    EXPECT_TRUE(rts->isMouseDown);
    EXPECT_EQ(rts->touchCount, 1);
    EXPECT_NEAR(rts->dis, 20, 1e-4);
    EXPECT_TRUE(Near(rts->beginMovePos, {100, 0, 100})) << rts->beginMovePos;

    const Vector2 finger = centre + Vector2{300, -120};
    ui.TouchMove(0, finger);
    EXPECT_NE(Local(), Vector3(100, 20, 100));
    // The rule of a drag: unprojecting the finger at the depth measured on the press gives back
    // the ground point that was grabbed. The rig moves so that this stays true.
    EXPECT_TRUE(Near(Cam()->ScreenToWorldPoint(Vector3(finger, rts->dis)), rts->beginMovePos));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), Local());
    EXPECT_EQ(rts->curPos, Local());

    // Moved and lifted within one frame: that frame's movement carries on, 0.9 of it each frame.
    engine::InputState& input = engine::InputState::Current();
    // Fed straight to the input state, because both events have to be in place before the single
    // step below handles them.
    input.MoveTouch(0, finger + Vector2{40, 0});
    input.EndTouch(0, finger + Vector2{40, 0});
    h.Step();
    EXPECT_FALSE(rts->isMouseDown);
    const Vector3 glide = rts->slow;
    ASSERT_GT(glide.SqrMagnitude(), 0);
    const Vector3 released = Local();
    ui.Step();
    // The glide is reduced first and applied afterwards, so the first frame after the release
    // already moves by 0.9 of it, not by the whole.
    EXPECT_EQ(rts->slow, glide * 0.9f);
    EXPECT_EQ(Local(), released + glide * 0.9f);
}

TEST_F(CameraRtsTest, APressOverTheUiStartsNoDragAndTheMouseAloneDragsNothing) {
    struct Case {
        const char* name;
        std::function<void()> press, move, release;
        bool dragging;
    };
    // The flag is what isMouseDown must read after the press. A finger on the button leaves it
    // false, so sliding on to the floor later starts no drag. The mouse sets it and records the
    // ground point, yet its movement leaves the rig where it is.
    const Case cases[] = {
        {"a finger on the button", [&] { ui.TouchDown(0, button); }, [&] { ui.TouchMove(0, centre); },
         [&] { ui.TouchUp(0); }, false},
        {"the mouse alone", [&] { ui.MouseDown(centre); },
         [&] {
             ui.MouseMove(centre + Vector2{300, 0});
         },
         [&] { ui.MouseUp(); }, true},
    };
    for (const Case& c : cases) {
        const Vector3 before = Local();
        c.press();
        EXPECT_EQ(rts->isMouseDown, c.dragging) << c.name;
        if (c.dragging) {
            EXPECT_TRUE(Near(rts->beginMovePos, {100, 0, 100})) << c.name << ": the press is recorded";
        }
        c.move();
        EXPECT_EQ(Local(), before) << c.name;
        c.release();
        ui.Step();
        EXPECT_FALSE(rts->isMouseDown) << c.name;
        EXPECT_EQ(Local(), before) << c.name;
    }
    EXPECT_TRUE(reported.empty());
}

TEST_F(CameraRtsTest, AnEasedMoveStopsWithinAFifthOfItsGoalNotAtIt) {
    rig->GetTransform()->SetLocalPosition({0, 20, 0});
    // The easing starts from curPos, so it is set together with the transform.
    rts->curPos = {0, 20, 0};
    rts->SetCameraPos({10, 99, -5});
    EXPECT_EQ(rts->targetPos, Vector3(10, 20, 0)) << "its height kept, z within the limits";
    h.Step(0.5f, 8);
    std::vector<float> xs;
    for (const Vector3& p : reported) xs.push_back(p.x);
    // Half the remaining way is covered in each 0.5 s step: 10 leaves 5, 2.5, 1.25, 0.625, 0.3125
    // and 0.15625. The last is below 0.2, so the move ends there and the other two of the eight
    // steps report nothing.
    EXPECT_EQ(xs, (std::vector<float>{5, 7.5f, 8.75f, 9.375f, 9.6875f, 9.84375f}));
    EXPECT_FALSE(rts->isMoveing);
    // On stopping, the goal is pulled back to where the rig stands; the remaining 0.15625 is
    // dropped, not jumped.
    EXPECT_EQ(rts->targetPos, rts->curPos);
    EXPECT_FLOAT_EQ(Local().x, 9.84375f);
}

TEST_F(CameraRtsTest, AGlideSlowsByATenthEachFrameStopsAtTheLimitAndWaitsForTheWheel) {
    rig->GetTransform()->SetLocalPosition({1998.5f, 20, 100});
    rts->slow = {1, 0, 0};
    struct Frame {
        float slow, x;
    };
    // 1998.5 + 0.9 = 1999.4, and adding 0.81 would give 2000.21, which the limit cuts to 2000. The
    // glide itself keeps shrinking at the limit, to 0.729, though the rig no longer moves.
    const Frame frames[] = {{0.9f, 1999.4f}, {0.81f, 2000}, {0.729f, 2000}};
    for (const Frame& f : frames) {
        ui.Step();
        EXPECT_FLOAT_EQ(rts->slow.x, f.slow);
        EXPECT_FLOAT_EQ(Local().x, f.x);
    }
    ui.MouseScroll({0, 1});
    EXPECT_FLOAT_EQ(rts->slow.x, 0.729f) << "not while the wheel turns";
    // Back inside the limits, so that the limit cannot hide whether the eased move or the glide is
    // at work.
    rig->GetTransform()->SetLocalPosition({500, 20, 100});
    rts->curPos = Local();
    rts->SetCameraPos({600, 0, 100});
    ui.Step();
    EXPECT_FLOAT_EQ(rts->slow.x, 0.729f) << "an eased move wins over the glide";
    EXPECT_GT(Local().x, 500);
}

TEST(CameraRtsIdle, WithoutACameraChildNothingMovesAndNothingIsSaid) {
    engine::testing::Harness h;
    GameObject* rig = GameObject::Create("rig");
    rig->GetTransform()->SetLocalPosition({-10, 5, 3000});
    auto* rts = rig->AddComponent<CameraRts>();
    h.Step();
    // x is raised from -10 to 0 and z lowered from 3000 to 2000, while the height stays. This
    // happens even without a camera; the glide and the eased move set below do not.
    EXPECT_EQ(rig->GetTransform()->LocalPosition(), Vector3(0, 5, 2000)) << "clamped at start";
    rts->slow = {1, 0, 0};
    rts->SetCameraPos({100, 0, 100});
    h.Step(0.5f, 3);
    EXPECT_EQ(rig->GetTransform()->LocalPosition(), Vector3(0, 5, 2000));
    EXPECT_EQ(h.Console().Count(engine::LogType::Warning) + h.Console().Count(engine::LogType::Error), 0u);
}

TEST(MapBgFollow, InitTwiceDoublesTheScaleOnceAndTheBackgroundFollowsEachFrame) {
    engine::testing::Harness h;
    GameObject* bg = GameObject::Create("bg");
    bg->GetTransform()->SetLocalPosition({0, 3, 0});
    bg->GetTransform()->SetLocalScale({10, 1, 6});
    auto* follow = bg->AddComponent<Qy::MapBgFollow>();
    GameObject* target = GameObject::Create("target");
    target->GetTransform()->SetLocalPosition({4, 9, 8});
    follow->Init(target->GetTransform());
    EXPECT_EQ(bg->GetTransform()->LocalPosition(), Vector3(4, 3, 4));
    // A repeated Init must not scale again, since the scale is read back from the transform it has
    // already changed.
    follow->Init(target->GetTransform());
    EXPECT_EQ(bg->GetTransform()->LocalScale(), Vector3(20, 2, 12)) << "2x, not 4x";
    h.Step();
    // The frame update sets the height to 0 and shifts the background by 10 and 6, half of its
    // doubled scale of 20 by 12. Init alone had kept the height of 3 and made no such shift in x.
    EXPECT_EQ(bg->GetTransform()->LocalPosition(), Vector3(4 - 10, 0, 4 - 6));
    target->GetTransform()->SetLocalPosition({0, 0, 0});
    h.Step();
    EXPECT_EQ(bg->GetTransform()->LocalPosition(), Vector3(-10, 0, -6));
    follow->Init(nullptr);
    h.Step();
    EXPECT_EQ(bg->GetTransform()->LocalPosition(), Vector3(-10, 0, -6)) << "no target, no placement";
}

}  // namespace
