#include <gtest/gtest.h>

#include <string>

#include "BootScreenTestSupport.h"

namespace {

using bootscreens::BootScreenTest;
using bootscreens::CoolingTemplate;
using engine::Quaternion;
using Qy::CoolingManager;

using CoolingManagerTest = BootScreenTest;

Quaternion CircleRotation(const CoolingManager& overlay) {
    return overlay.ImageCircle()->GetTransform()->LocalRotation();
}

TEST_F(CoolingManagerTest, DotsGrowEveryFifteenFramesWhileTheCircleSpins) {
    WriteCooling();
    CoolingManager& overlay = CoolingManager::Instance();
    overlay.Show();
    ASSERT_TRUE(overlay.IsShowing());
    engine::Transform* view = overlay.CoolingView()->GetTransform();
    EXPECT_EQ(view->Parent(), uiRoot->GetTransform());
    EXPECT_EQ(view->LocalPosition(), engine::Vector3(0, 0, -15000));
    EXPECT_EQ(overlay.ShowLabel()->GetText(), "正在连接中");

    struct Step {
        int frame;
        const char* label;
    };
    const Step steps[] = {{14, "正在连接中"},   {15, "正在连接中."},   {29, "正在连接中."},
                          {30, "正在连接中.."}, {45, "正在连接中..."}, {60, "正在连接中"}};
    int at = 0;
    for (const Step& s : steps) {
        Frames(s.frame - at);
        at = s.frame;
        EXPECT_EQ(overlay.FrameCount(), s.frame);
        EXPECT_EQ(overlay.ShowLabel()->GetText(), s.label) << "frame " << s.frame;
        EXPECT_EQ(CircleRotation(overlay), Quaternion::Euler(0, 0, -7.0f * s.frame)) << "frame " << s.frame;
    }
}

TEST_F(CoolingManagerTest, OneHideEndsAnyNumberOfShowsAndTheViewIsKept) {
    WriteCooling();
    CoolingManager& overlay = CoolingManager::Instance();
    overlay.Show();
    overlay.Show();
    Frames(5);
    EXPECT_EQ(overlay.FrameCount(), 5);
    engine::Ref<engine::GameObject> view = overlay.CoolingView();

    overlay.Hide();
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_FALSE(view->ActiveSelf());
    EXPECT_EQ(overlay.FrameCount(), 0);
    const Quaternion stopped = CircleRotation(overlay);
    Frames(20);
    EXPECT_EQ(overlay.FrameCount(), 0);
    EXPECT_EQ(CircleRotation(overlay), stopped);

    // Shown again: the same view, the spinner from the start, the rotation reset with the view's.
    view->GetTransform()->SetLocalRotation(Quaternion::Euler(0, 0, 30));
    overlay.Show();
    EXPECT_EQ(overlay.CoolingView(), view.Get());
    EXPECT_TRUE(view->ActiveSelf());
    EXPECT_EQ(view->GetTransform()->LocalRotation(), Quaternion::Identity());
    Frames(15);
    EXPECT_EQ(overlay.ShowLabel()->GetText(), "正在连接中.");
}

TEST_F(CoolingManagerTest, AMissingTemplateShowsNothingAndAMissingCircleDoesNotSpin) {
    CoolingManager& overlay = CoolingManager::Instance();
    overlay.Show();
    EXPECT_FALSE(overlay.IsShowing());
    EXPECT_EQ(overlay.CoolingView(), nullptr);
    overlay.Hide();

    WriteCooling(CoolingTemplate(false));
    overlay.Show();
    EXPECT_TRUE(overlay.IsShowing());
    ASSERT_TRUE(overlay.CoolingView());
    EXPECT_EQ(overlay.ImageCircle(), nullptr);
    Frames(15);
    EXPECT_EQ(overlay.FrameCount(), 0);
    EXPECT_EQ(overlay.ShowLabel()->GetText(), "");
}

TEST_F(CoolingManagerTest, DestroyInstanceStopsTheSpinnerAndRemovesTheView) {
    WriteCooling();
    CoolingManager::Instance().Show();
    engine::Ref<engine::GameObject> view = CoolingManager::Instance().CoolingView();
    engine::Ref<engine::Image> circle = CoolingManager::Instance().ImageCircle();
    Frames(3);
    CoolingManager::DestroyInstance();
    Frames(2);
    EXPECT_FALSE(view);
    EXPECT_FALSE(circle);

    CoolingManager& second = CoolingManager::Instance();
    EXPECT_FALSE(second.IsShowing());
    second.Show();
    Frames(15);
    EXPECT_EQ(second.FrameCount(), 15);
}

}  // namespace
