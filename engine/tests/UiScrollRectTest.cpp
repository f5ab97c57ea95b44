#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/anim/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"

namespace {

using engine::EventSystem;
using engine::Image;
using engine::RectTransform;
using engine::Scrollbar;
using engine::ScrollRect;
using engine::Vector2;
using uitest::UiTest;
using Movement = engine::ScrollRect::MovementType;

// The screen's centre is the canvas's origin.
constexpr Vector2 kCentre{960, 540};

// A 400 x 400 vertical scroll rect at the screen's centre (its own rect is the view) over a
// 400 x 600 content anchored at its top left: y 0 shows the top, y 200 the bottom.
struct ScrollRectTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* view = MakeRect("Scroll", RectOf(canvas), {400, 400});
    RectTransform* content = MakeRect("Content", view, {400, 600});
    ScrollRect* scroll = nullptr;
    std::vector<Vector2> reports;

    void SetUp() override {
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({0, 1});
        content->SetPivot({0, 1});
        content->SetAnchoredPosition({0, 0});
        Add<Image>(view);
        scroll = Add<ScrollRect>(view);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        scroll->OnValueChanged().AddListener([this](Vector2 p) { reports.push_back(p); });
    }
    float Y() const { return content->AnchoredPosition().y; }
    void SetY(float y) { content->SetAnchoredPosition({0, y}); }
    // Presses at the centre, passes the drag threshold, then moves by `delta` from there.
    void DragBy(Vector2 delta, bool release = true) {
        EventSystem& events = EventSystem::Current();
        events.PointerDown(kCentre);
        events.PointerMove(kCentre + Vector2(0, -10));
        events.PointerMove(kCentre + Vector2(0, -10) + delta);
        if (release) events.PointerUp(kCentre + Vector2(0, -10) + delta);
    }
};

TEST_F(ScrollRectTest, NormalizedPositionIsWhereTheViewStandsInTheHiddenLength) {
    struct Case {
        float contentHeight, y, normalized;
    };
    const Case cases[] = {
        {600, 0, 1},
        {600, 100, 0.5f},
        {600, 200, 0},
        {600, -50, 1.25f},
        {600, 250, -0.25f},
        // Smaller than the view: held at the top, 0 there, 1 once pulled below it.
        {300, 0, 0},
        {300, 50, 0},
        {300, -50, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.contentHeight << " at " << c.y);
        content->SetSizeDelta({400, c.contentHeight});
        SetY(c.y);
        EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), c.normalized);
    }

    content->SetSizeDelta({400, 600});
    scroll->SetVelocity({5, 500});
    scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_FLOAT_EQ(Y(), 150);
    EXPECT_EQ(scroll->Velocity(), Vector2(5, 0));
    scroll->SetNormalizedPosition({0, 1});
    EXPECT_FLOAT_EQ(Y(), 0);
    scroll->SetVerticalNormalizedPosition(1.5f);
    EXPECT_FLOAT_EQ(Y(), -100);
}

TEST_F(ScrollRectTest, ADragPastTheTopFollowsTheMovementType) {
    struct Case {
        Movement movement;
        float y;
    };
    const Case cases[] = {{Movement::Unrestricted, -100}, {Movement::Clamped, 0}, {Movement::Elastic, -48.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.movement));
        SetY(0);
        scroll->SetMovementType(c.movement);
        DragBy({0, -100});
        EXPECT_NEAR(Y(), c.y, 0.005f);
    }

    // Released, the elastic content springs back to the top without passing it.
    float previous = Y();
    for (int frame = 0; frame < 120; ++frame) {
        h.Step(1.0f / 60);
        EXPECT_GE(Y(), previous);
        EXPECT_LE(Y(), 0);
        previous = Y();
    }
    EXPECT_NEAR(Y(), 0, 0.002f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
}

TEST_F(ScrollRectTest, InertiaDecaysByTheRatePerSecondOfUnscaledTime) {
    scroll->SetMovementType(Movement::Unrestricted);
    scroll->SetVelocity({0, 1000});
    h.GetEngine().SetTimeScale(0);
    h.Step(0.5f);
    EXPECT_NEAR(scroll->Velocity().y, 367.42f, 0.01f);
    EXPECT_NEAR(Y(), 183.71f, 0.01f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].y, scroll->VerticalNormalizedPosition());

    // Below one unit per second it stops where it is, and nothing more is reported.
    scroll->SetVelocity({0, 1.5f});
    h.Step(0.5f);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_NEAR(Y(), 183.71f, 0.01f);
    EXPECT_EQ(reports.size(), 1u);

    scroll->SetInertia(false);
    scroll->SetVelocity({0, 1000});
    h.Step(0.5f);
    EXPECT_EQ(scroll->Velocity().y, 0);
    EXPECT_NEAR(Y(), 183.71f, 0.01f);
}

TEST_F(ScrollRectTest, AClampedFlingStopsAtTheEndAndLosesItsVelocity) {
    scroll->SetMovementType(Movement::Clamped);
    SetY(150);
    scroll->SetVelocity({0, 1000});
    h.Step(0.5f);
    EXPECT_NEAR(Y(), 200, 1e-3f);
    EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-5f);
    h.Step(0.5f);
    EXPECT_NEAR(Y(), 200, 1e-3f);
}

TEST_F(ScrollRectTest, ScrollBarsShowTheViewAndScrollIt) {
    auto* vertical = Add<Scrollbar>(MakeRect("VBar", RectOf(canvas), {20, 400}));
    auto* horizontal = Add<Scrollbar>(MakeRect("HBar", RectOf(canvas), {400, 20}));
    vertical->SetDirection(Scrollbar::Direction::BottomToTop);
    int barReports = 0;
    vertical->OnValueChanged().AddListener([&](float) { ++barReports; });

    SetY(-100);  // pulled 100 below the top: the handle shrinks by the stretch
    scroll->SetVerticalScrollbar(vertical);
    EXPECT_FLOAT_EQ(vertical->Size(), 0.5f);
    SetY(0);
    scroll->SetVerticalScrollbar(vertical);
    scroll->SetHorizontalScrollbar(horizontal);
    EXPECT_FLOAT_EQ(vertical->Size(), 400.0f / 600);
    EXPECT_FLOAT_EQ(vertical->Value(), 1);
    EXPECT_FLOAT_EQ(horizontal->Size(), 1);

    SetY(100);
    h.Step();
    EXPECT_FLOAT_EQ(vertical->Value(), 0.5f);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].y, 0.5f);
    h.Step();
    EXPECT_EQ(reports.size(), 1u);

    vertical->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Y(), 150);
    EXPECT_EQ(barReports, 1);  // the scroll rect sets its bars silently

    scroll->SetEnabled(false);
    vertical->SetValue(1);
    EXPECT_FLOAT_EQ(Y(), 150);
}

TEST_F(ScrollRectTest, TheWheelScrollsBySensitivityOnTheAxesItMay) {
    scroll->SetScrollSensitivity(20);
    EventSystem& events = EventSystem::Current();
    events.Scroll(kCentre, {0, -1});  // turned down: the content moves up to show what is below
    EXPECT_FLOAT_EQ(Y(), 20);
    events.Scroll(kCentre, {0, 3});
    EXPECT_FLOAT_EQ(Y(), -40);

    scroll->SetMovementType(Movement::Clamped);
    SetY(190);
    events.Scroll(kCentre, {0, -1});
    EXPECT_FLOAT_EQ(Y(), 200);

    // A horizontal-only scroll rect takes the wheel's turn as its own axis.
    SetY(0);
    scroll->SetMovementType(Movement::Unrestricted);
    scroll->SetHorizontal(true);
    scroll->SetVertical(false);
    events.Scroll(kCentre, {0, -1});
    EXPECT_EQ(content->AnchoredPosition(), Vector2(20, 0));
}

// A cell that takes clicks does not take the wheel: it goes on up to the view.
TEST_F(ScrollRectTest, TheWheelOverAClickableCellScrollsTheView) {
    RectTransform* cell = MakeRect("Cell", content, {400, 100});
    Add<Image>(cell);
    int clicks = 0;
    Add<engine::Button>(cell)->OnClick().AddListener([&] { ++clicks; });
    cell->SetAnchoredPosition({0, 100});  // from the content's centre up to the view's, the screen's centre
    scroll->SetScrollSensitivity(20);
    ASSERT_EQ(EventSystem::Current().RaycastAll(kCentre).front().gameObject.Get(), cell->GetGameObject());

    EventSystem::Current().Scroll(kCentre, {0, -1});
    EXPECT_FLOAT_EQ(Y(), 20);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(reports.size(), 0u);  // reported by the next LateUpdate, as every move is
    h.Step();
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ScrollRectTest, ADragsVelocityCarriesTheContentOnAfterRelease) {
    SetY(100);
    EventSystem& events = EventSystem::Current();
    events.PointerDown(kCentre);
    events.PointerMove(kCentre + Vector2(0, 10));  // starts the drag
    for (int frame = 1; frame <= 5; ++frame) {
        events.PointerMove(kCentre + Vector2(0, 10.0f + 10.0f * frame));
        h.Step(1.0f / 60);
        EXPECT_FLOAT_EQ(Y(), 100 + 10.0f * frame) << "a dragged content stays under the pointer";
    }
    EXPECT_GT(scroll->Velocity().y, 0);
    events.PointerUp(kCentre + Vector2(0, 60));
    const float released = Y();
    h.Step(1.0f / 60);
    EXPECT_GT(Y(), released);
}

TEST_F(ScrollRectTest, TheNormalizedPositionTweenTargetsTheScrollRect) {
    engine::Tweens::NormalizedPosition(*scroll, {0, 0}, 1)->SetEase(engine::Ease::Linear);
    h.Step(0.5f);
    EXPECT_NEAR(Y(), 100, 1e-3f);
    h.Step(0.5f);
    EXPECT_NEAR(Y(), 200, 1e-3f);

    engine::Tweens::NormalizedPosition(*scroll, {0, 1}, 1);
    h.Step(0.25f);
    EXPECT_EQ(engine::Tweens::Kill(scroll), 1);
    const float stopped = Y();
    h.Step(0.25f);
    EXPECT_FLOAT_EQ(Y(), stopped);

    engine::Tweens::NormalizedPosition(*scroll, {0, 1}, 1);
    engine::Object::DestroyImmediate(scroll);
    h.Step(0.5f);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 0u);
}

}  // namespace
