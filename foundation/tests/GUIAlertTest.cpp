/*
 * Shows the GUIAlert window on a simulated engine and inspects the drawing calls that GUIRecorder
 * kept from the GUI pass. Show only prepares the window; a Step has to run before there is
 * anything to find, click or measure.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/testing/Harness.h"
#include "foundation/Util/GUIAlert.h"

namespace {

using engine::GUICall;
using engine::GUICallKind;
using engine::GUIRecorder;
using engine::Rect;
using Plugins::Scripts::Util::GUIAlert;

class GUIAlertTest : public ::testing::Test {
protected:
    // The flag is static and survives a test, so it is cleared on both sides. The harness member
    // already exists when this body runs and still exists in the destructor.
    GUIAlertTest() { GUIAlert::showed = false; }
    ~GUIAlertTest() override { GUIAlert::showed = false; }

    const GUICall* Drawn(GUICallKind kind, const char* text) { return GUIRecorder::Current().Find(kind, text); }

    engine::testing::Harness h;
};

TEST_F(GUIAlertTest, ShowDrawsTheWindowWithItsMessageAndButton) {
    GUIAlert::Show("提示", "网络异常");
    h.Step();

    const GUICall* window = Drawn(GUICallKind::Window, "提示");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowId, 0);
    EXPECT_EQ(window->rect, Rect(100, 300, 300, 200));
    EXPECT_EQ(window->style.name, "window");

    const GUICall* label = Drawn(GUICallKind::Label, "网络异常");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->windowId, 0);
    EXPECT_EQ(label->rect, Rect(10, 20, 100, 20));
    EXPECT_EQ(label->style.fontSize, 25);
    EXPECT_EQ(label->style.alignment, engine::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->style.normal.textColor, engine::Color(1, 1, 1, 1));

    const GUICall* button = Drawn(GUICallKind::Button, "确定");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->rect, Rect(50, 50, 60, 28));
    EXPECT_EQ(button->style.name, "button");

    const GUICall* strip = Drawn(GUICallKind::DragWindow, "");
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->rect, Rect(0, 0, 10000, 1000));
}

TEST_F(GUIAlertTest, TheButtonHidesTheWindowAndTheObjectIsReused) {
    GUIAlert::Show("t", "m");
    engine::GameObject* object = engine::GameObject::Find("GUIALert");
    ASSERT_NE(object, nullptr);
    h.Step();

    GUIRecorder::Current().ClickButton("确定");
    // The click is handled during this step, so the window may still be drawn in it. The empty
    // pass is therefore checked one step later.
    h.Step();
    EXPECT_FALSE(GUIAlert::showed);
    h.Step();
    EXPECT_TRUE(GUIRecorder::Current().LastPass().empty());

    GUIAlert::Show("again", "m2");
    EXPECT_EQ(GUIAlert::go.Get(), object);
    // A second Show must reuse the component as well as the object; two of them would draw two
    // windows.
    EXPECT_EQ(object->GetComponents<GUIAlert>().size(), 1u);
    h.Step();
    EXPECT_NE(Drawn(GUICallKind::Window, "again"), nullptr);
}

TEST_F(GUIAlertTest, ADraggedWindowKeepsItsPlaceUntilItsObjectIsDestroyed) {
    GUIAlert::Show("t", "m");
    // The second vector is the movement: x goes from 100 to 60 and y from 300 to 325, while the
    // size stays.
    GUIRecorder::Current().DragWindow(0, engine::Vector2(150, 5), engine::Vector2(-40, 25));
    h.Step();
    EXPECT_EQ(GUIAlert::windowRect, Rect(60, 325, 300, 200));

    // Hidden and shown again: the window stays where it was dropped.
    GUIAlert::showed = false;
    h.Step();
    GUIAlert::Show("t", "m");
    h.Step();
    EXPECT_EQ(Drawn(GUICallKind::Window, "t")->rect, Rect(60, 325, 300, 200));

    // A destroyed object is made anew with the starting rectangle.
    engine::Object::DestroyImmediate(GUIAlert::go.Get());
    GUIAlert::Show("t", "m");
    h.Step();
    EXPECT_EQ(Drawn(GUICallKind::Window, "t")->rect, Rect(100, 300, 300, 200));
    // One window makes four calls: the window, its label, its button and its drag strip.
    EXPECT_EQ(GUIRecorder::Current().LastPass().size(), 4u) << "one window is drawn";
}

}  // namespace
