/*
 * Drives CCanvas, a scroll view, through its whole cycle: waking, measuring its content, scrolling
 * at once or by tween, dragging, raising events and clearing. The fixtures build on one another: a
 * bare view, one filled with content larger than itself, one outside play, and one with a Lua
 * runtime. Adding or removing children only marks the content as changed, and the next frame
 * measures it and reports once, so the tests step a frame before they look at sizes. The change
 * counter is reset after set-up, so that each test counts from zero.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/UiDriver.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Scrollbar.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CCanvas.h"
#include "ui/Core/ContainerScriptTypes.h"

namespace {

using engine::RectTransform;
using engine::TweenManager;
using engine::Vector2;
using engine::testing::UiDriver;
using Movement = engine::ScrollRect::MovementType;

constexpr float kEps = 1e-3f;
// Half of a 1920 x 1080 screen; drags start here because the view is centred on it.
constexpr Vector2 kScreenCentre{960, 540};

Vector2 SizeOf(const RectTransform* rect) { return {rect->GetRect().width, rect->GetRect().height}; }

// A 300 x 400 scroll view (its own rect is the view) at the screen's centre, holding a mask of the
// same size that holds the content. It wakes configured, as a template's copy does.
struct ScrollContainer : uitest::UiTest {
    RectTransform* view = nullptr;
    RectTransform* maskRect = nullptr;
    RectTransform* content = nullptr;
    CCanvas* scroll = nullptr;
    int contentChanges = 0;

    void SetUp() override {
        view = MakeRect("Scroll", RectOf(MakeCanvas()), {300, 400});
        // Kept inactive while it is put together, so that CCanvas wakes only once its content and
        // mask are set. Added to an active object, it would wake with neither.
        view->GetGameObject()->SetActive(false);
        Add<engine::Image>(view);
        maskRect = MakeRect("Mask", view, {300, 400});
        Add<engine::Image>(maskRect);
        content = MakeRect("Content", maskRect, {50, 50});
        scroll = Add<CCanvas>(view);
        scroll->SetContent(content);
        scroll->mask = Add<engine::Mask>(maskRect);
        scroll->AddContentChange([this] { ++contentChanges; });
        view->GetGameObject()->SetActive(true);
        // The first frame sizes the content from its bounds, as after any change.
        h.Step();
        // The listener was added before the first frame, so the change that frame reports is
        // dropped from the count.
        contentChanges = 0;
    }

    // A cell of `size` whose top left lies at `topLeft` in the content.
    RectTransform* AddCell(Vector2 size, Vector2 topLeft) {
        RectTransform* cell = MakeRect("Cell", nullptr, size);
        // AddChild places the cell's centre, so half the size is added to the right and down. A
        // 200 x 300 cell with its top left at (100, -400) goes to (200, -550).
        scroll->AddChild(cell, topLeft + Vector2(size.x / 2, -size.y / 2));
        return cell;
    }
    // Content of `size` from the next frame on.
    void Fill(Vector2 size) {
        AddCell(size, {0, 0});
        h.Step();
    }
    Vector2 Position() const { return content->AnchoredPosition(); }
};

TEST_F(ScrollContainer, SetUpPinsTheContentAtTheTopLeftAtTheMasksSize) {
    EXPECT_EQ(content->AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(content->AnchorMax(), Vector2(0, 1));
    EXPECT_EQ(content->Pivot(), Vector2(0, 1));
    EXPECT_EQ(Position(), Vector2(0, 0));
    EXPECT_EQ(SizeOf(content), Vector2(300, 400));
}

// The turned child comes with a scale of 2 and a rotation of 30 degrees. AddChild resets both and
// anchors the child at the content's pivot, so it counts as a plain 100 x 100 square in the
// bounds.
TEST_F(ScrollContainer, ChildrenAddedInOneFrameResizeTheContentOnceTheNextFrame) {
    RectTransform* turned = MakeRect("Turned", nullptr, {100, 100});
    turned->SetLocalScale({2, 2, 2});
    turned->SetLocalEulerAngles({0, 0, 30});
    scroll->AddChild(turned->GetGameObject(), {50, -50});
    // This cell covers x 100 to 300 and y -400 to -700, and the next one x 0 to 300 and y -800 to
    // -1000. With the turned child in the top left corner the bounds are 300 x 1000.
    AddCell({200, 300}, {100, -400});
    AddCell({300, 200}, {0, -800});
    EXPECT_EQ(turned->Parent(), content);
    EXPECT_EQ(turned->AnchorMin(), content->Pivot());
    EXPECT_EQ(turned->AnchorMax(), content->Pivot());
    EXPECT_EQ(turned->AnchoredPosition(), Vector2(50, -50));
    EXPECT_EQ(turned->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(turned->LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(scroll->NumberChildren(), 3);
    EXPECT_EQ(contentChanges, 0) << "not before the next frame";
    EXPECT_EQ(SizeOf(content), Vector2(300, 400));

    h.Step();
    EXPECT_EQ(contentChanges, 1);
    // Twice the bounds' extents: 300 wide (the mask's width), 1000 down to the last cell.
    EXPECT_EQ(SizeOf(content), Vector2(300, 1000));
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(contentChanges, 1) << "nothing changed since";

    // Measured from the mask's size again, so the content shrinks when its children go.
    for (engine::Transform* child : std::vector<engine::Transform*>(content->Children())) {
        scroll->RemoveChild(dynamic_cast<RectTransform*>(child));
    }
    // The view is the content's ancestor and not its child, so this call must leave it alone.
    scroll->RemoveChild(view);
    h.Step();
    EXPECT_EQ(contentChanges, 2);
    EXPECT_EQ(scroll->NumberChildren(), 0);
    EXPECT_EQ(SizeOf(content), Vector2(300, 400));
    EXPECT_TRUE(view->GetGameObject() != nullptr && view->GetGameObject()->ActiveSelf()) << "not below the content";

    // With true the measuring and the report happen inside the call, so no frame is stepped before
    // the count is checked.
    scroll->ContentChanged(true);
    EXPECT_EQ(contentChanges, 3) << "at once when asked";
}

TEST_F(ScrollContainer, ACopyWakesWithItsOwnMaskAndContentAndTheSettings) {
    Qy::RegisterContainerScriptTypes(engine::reflect::Registry::Global());
    scroll->easeTime = 0.4f;
    scroll->verticalLimit = {0.1f, 0.9f};
    scroll->ease = engine::Ease::OutBack;
    // Only the mask is resized, and no change is announced. The original's content therefore keeps
    // 300 x 400, while the copy measures its own 250 x 350 mask when it wakes.
    maskRect->SetSizeDelta({250, 350});
    auto* copy = engine::GameObject::Instantiate(view->GetGameObject(), view->Parent())->GetComponent<CCanvas>();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->Content(), nullptr);
    EXPECT_NE(copy->Content(), content);
    // The copy's mask and content must belong to the copy's own hierarchy. References left on the
    // original would make two views scroll the same content.
    EXPECT_EQ(copy->mask->GetRectTransform(), copy->Content()->Parent());
    EXPECT_EQ(SizeOf(copy->Content()), Vector2(250, 350)) << "set up from its own mask";
    EXPECT_EQ(SizeOf(content), Vector2(300, 400));
    EXPECT_FLOAT_EQ(copy->easeTime, 0.4f);
    EXPECT_EQ(copy->verticalLimit, Vector2(0.1f, 0.9f));
    EXPECT_EQ(copy->ease, engine::Ease::OutBack);
}

TEST_F(ScrollContainer, OwnSizeSettersSkipTinyChangesAndReportTheRest) {
    struct Sized : CCanvas {
        int changes = 0;
        void OnDimensionsChange() override { ++changes; }
    };
    RectTransform* rect = MakeRect("Sized", RectOf(MakeCanvas()), {300, 400});
    auto* sized = Add<Sized>(rect);
    sized->SetSize({300, 400.000001f});
    sized->SetWidth(300);
    EXPECT_EQ(sized->changes, 0);
    // Both axes change in one call but are reported once. SetHeight then adds the second report
    // and keeps the width of 320.
    sized->SetSize({320, 410});
    sized->SetHeight(500);
    EXPECT_EQ(sized->changes, 2);
    EXPECT_EQ(sized->Size(), Vector2(320, 500));
}

TEST_F(ScrollContainer, ScrollsAreHeldToTheRangeTheViewLeavesUnlessUnrestricted) {
    struct Case {
        const char* name;
        Vector2 mask;   // the content's least size
        Vector2 cells;  // a cell at the top left, (0, 0) for none
        Movement movement;
        // Scroll subtracts its delta from the position: (-50, 20) with a delta of (10, -20) gives
        // (-60, 40).
        Vector2 from, delta;  // Scroll(delta) from `from`, then ScrollTo(target)
        Vector2 target;
        Vector2 scrolled, scrolledTo;
    };
    constexpr Movement elastic = Movement::Elastic, clamped = Movement::Clamped, free = Movement::Unrestricted;
    // The range is the difference between content and view, to the left and up from 0. For 500 x
    // 700 in 300 x 400 that is x from -200 to 0 and y from 0 to 300, so the target (-250, 350)
    // ends at (-200, 300). For the smaller content, (0, 0) less (-30, 20) would be (30, -20),
    // which is held at (0, 0).
    const Case cases[] = {
        // Extents (100, 150) in a 300 x 400 view: 100 to spare either way.
        {"smaller", {200, 300}, {}, elastic, {}, {-30, 20}, {-250, 50}, {0, 0}, {-100, 50}},
        {"larger", {300, 400}, {500, 700}, clamped, {-50, 20}, {10, -20}, {-250, 350}, {-60, 40}, {-200, 300}},
        {"unrestricted", {300, 400}, {500, 700}, free, {}, {30, -20}, {-250, 350}, {-30, 20}, {-250, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        maskRect->SetSizeDelta(c.mask);
        for (engine::Transform* child : std::vector<engine::Transform*>(content->Children())) {
            // Destroyed at once and not at the end of the frame, because the previous case's cell
            // would otherwise still count when ContentChanged measures below.
            engine::Object::DestroyImmediate(child->GetGameObject());
        }
        if (c.cells.x > 0) AddCell(c.cells, {0, 0});
        scroll->ContentChanged(true);
        scroll->SetMovementType(c.movement);
        if (c.cells.x == 0) {
            // Without cells the content takes the mask's 200 x 300, and extents are half of the
            // size.
            ASSERT_EQ(scroll->GetBounds().extents, engine::Vector3(100, 150, 0));
        }

        content->SetAnchoredPosition(c.from);
        scroll->Scroll(c.delta, false, nullptr);
        EXPECT_EQ(Position(), c.scrolled);
        scroll->ScrollTo(c.target, false, nullptr);
        EXPECT_EQ(Position(), c.scrolledTo);
    }
}

// Content of 600 x 1200 in the 300 x 400 view.
struct ScrollCanvas : ScrollContainer {
    void SetUp() override {
        ScrollContainer::SetUp();
        // Leaves 300 to scroll across and 800 down. The x position runs from 0 to -300 as the
        // normalized value goes from 0 to 1, and y runs from 0 to 800 as it goes from 1 to 0.
        Fill({600, 1200});
        ASSERT_EQ(SizeOf(content), Vector2(600, 1200));
        contentChanges = 0;
    }
};

TEST_F(ScrollCanvas, EdgeScrollsWithoutAnimationSetThePositionAndCallBackAtOnce) {
    struct Case {
        const char* name;
        void (CCanvas::*scroll)(bool, CCanvas::CallBack);
        int axis;
        float normalized;
        bool (CCanvas::*at)() const;
    };
    const Case cases[] = {
        {"left", &CCanvas::ScrollToLeft, 0, 0, &CCanvas::IsLeft},
        {"right", &CCanvas::ScrollToRight, 0, 1, &CCanvas::IsRight},
        {"top", &CCanvas::ScrollToTop, 1, 1, &CCanvas::IsTop},
        {"bottom", &CCanvas::ScrollToBottom, 1, 0, &CCanvas::IsBottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The middle of both ranges: 150 of 300 and 400 of 800. No edge holds yet, and the axis
        // that is not scrolled must still read 0.5 afterwards.
        content->SetAnchoredPosition({-150, 400});
        ASSERT_FALSE((scroll->*c.at)());
        // An edge scroll has to cancel this speed, or the content would glide away from the edge
        // in the next frames.
        scroll->SetVelocity({300, 300});
        int called = 0;
        (scroll->*c.scroll)(false, [&called] { ++called; });
        EXPECT_EQ(called, 1);
        const Vector2 normalized = scroll->NormalizedPosition();
        EXPECT_NEAR(c.axis == 0 ? normalized.x : normalized.y, c.normalized, kEps);
        EXPECT_NEAR(c.axis == 0 ? normalized.y : normalized.x, 0.5f, kEps) << "the other axis stays";
        EXPECT_TRUE((scroll->*c.at)());
        EXPECT_EQ(scroll->Velocity(), Vector2(0, 0));
    }
}

TEST_F(ScrollCanvas, AnimatedScrollsTweenTheContentAndStopWhereTheyAreWhenMovementStops) {
    const Vector2 target{-200, 600};
    int called = 0;
    scroll->ScrollTo(target, true, [&called] { ++called; });
    // The tween's target is the content and not the component, so a search by the component finds
    // nothing.
    const auto tweens = TweenManager::Instance().TweensOf(content);
    ASSERT_EQ(tweens.size(), 1u);
    EXPECT_FLOAT_EQ(tweens[0]->Duration(), 0.25f);
    EXPECT_EQ(tweens[0]->GetEase(), engine::Ease::OutQuad) << "unset: the tweens' default";
    EXPECT_FALSE(TweenManager::Instance().IsTweening(scroll));
    // Five frames are about 0.08 s of the 0.25 s, so the content is surely on its way and not yet
    // there.
    h.Step(1.0f / 60, 5);
    const Vector2 halfway = Position();
    EXPECT_LT(halfway.x, 0);
    EXPECT_GT(halfway.x, target.x);
    EXPECT_GT(halfway.y, 0);
    EXPECT_LT(halfway.y, target.y);

    // Stopping ends the tween where it is and drops its callback. The 30 frames that follow would
    // have been enough to finish it.
    scroll->StopMovement();
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(Position(), halfway);
    EXPECT_EQ(called, 0);

    // An edge scroll eases the normalized position, on the content too, with the settings.
    scroll->ease = engine::Ease::InCubic;
    scroll->easeTime = 0.5f;
    scroll->ScrollToTop(true, [&called] { ++called; });
    const auto edge = TweenManager::Instance().TweensOf(content);
    ASSERT_EQ(edge.size(), 1u);
    EXPECT_FLOAT_EQ(edge[0]->Duration(), 0.5f);
    EXPECT_EQ(edge[0]->GetEase(), engine::Ease::InCubic);
    // 40 frames are about 0.67 s, longer than the 0.5 s set above, so the tween has finished and
    // called back.
    h.Step(1.0f / 60, 40);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(scroll->IsTop());
    EXPECT_NEAR(Position().x, halfway.x, kEps) << "one axis only";

    // A scroll interrupts the one running, which never calls back.
    scroll->ScrollTo(target, true, [&called] { called += 10; });
    h.Step(1.0f / 60, 2);
    // An immediate scroll also ends the running tween. That tween's callback would add 10, so a
    // count of exactly 2 shows that only the new callback ran.
    scroll->Scroll({0, 100}, false, [&called] { ++called; });
    EXPECT_EQ(called, 2);
    const Vector2 after = Position();
    h.Step(1.0f / 60, 40);
    EXPECT_EQ(Position(), after);
    EXPECT_EQ(called, 2);
}

TEST_F(ScrollCanvas, ReachingAndLeavingAnEdgeRaiseOneBoundEventEach) {
    // Leaves the vertical axis alone in play, so the events below come from the top and bottom
    // edges.
    scroll->SetHorizontal(false);
    std::vector<bool> bounds;
    std::vector<Vector2> positions;
    scroll->AddPositionBound([&bounds](bool isEnter) { bounds.push_back(isEnter); });
    scroll->AddPositionChange([&positions](Vector2 p) { positions.push_back(p); });
    scroll->ScrollTo({0, 400}, false, nullptr);
    h.Step();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions.back().y, 0.5f, kEps);
    // Leaving the top, where the content started, may have been reported already. The count starts
    // from a position in the middle.
    bounds.clear();

    scroll->ScrollToBottom(false, nullptr);
    h.Step();
    EXPECT_EQ(bounds, std::vector<bool>{true});
    // Three frames at rest on the edge must not repeat the event.
    h.Step(1.0f / 60, 3);
    scroll->ScrollTo({0, 400}, false, nullptr);
    h.Step();
    EXPECT_EQ(bounds, (std::vector<bool>{true, false}));

    // Past the top, the position callback has the raw value; the edge counts once.
    scroll->SetMovementType(Movement::Unrestricted);
    // 80 past the top of an 800 range is 1 + 80 / 800 = 1.1. Any held movement type would have
    // stopped the content at 0 and reported 1.
    scroll->ScrollTo({0, -80}, false, nullptr);
    h.Step();
    EXPECT_NEAR(positions.back().y, 1.1f, kEps);
    EXPECT_EQ(bounds, (std::vector<bool>{true, false, true}));
    // The raw value drops from 1.1 to 1.05, but both clamp to 1, so the edge has not been left.
    scroll->ScrollTo({0, -40}, false, nullptr);
    h.Step();
    EXPECT_EQ(bounds.size(), 3u) << "still at the edge, clamped";
}

TEST_F(ScrollCanvas, ADragTowardsALimitAlreadyReachedIsDroppedWhole) {
    UiDriver driver(h);
    int drags = 0;
    scroll->AddDragChange([&drags](const engine::reflect::ScriptValue& value) {
        EXPECT_TRUE(value.IsNil());
        ++drags;
    });
    struct Case {
        const char* name;
        bool horizontal;
        // The lowest and highest normalized position a drag may reach, as x and y. (0, 0) stands
        // for no limit, as the last case shows.
        Vector2 limit;
        Vector2 pointer;  // the drag's move on the screen
        bool moves;
    };
    // The content rests at the top left: horizontally at 0 (low), vertically at 1 (high).
    const Case cases[] = {
        {"down at the top", false, {0, 1}, {0, -60}, false},
        {"up from the top", false, {0, 1}, {0, 60}, true},
        {"right at the left end", true, {0, 1}, {60, 0}, false},
        {"left from the left end", true, {0, 1}, {-60, 0}, true},
        {"down at the top without a limit", false, {0, 0}, {0, -60}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Ends any glide left over from the previous case's drag, which could otherwise move the
        // content during this one.
        scroll->StopMovement();
        content->SetAnchoredPosition({0, 0});
        scroll->SetHorizontal(c.horizontal);
        scroll->SetVertical(!c.horizontal);
        // The axis that is not under test gets (0, 0), so no limit is left on it from an earlier
        // case.
        scroll->horizontalLimit = c.horizontal ? c.limit : Vector2();
        scroll->verticalLimit = c.horizontal ? Vector2() : c.limit;
        drags = 0;
        driver.Drag(UiDriver::Line(kScreenCentre, kScreenCentre + c.pointer, 6));
        // A dropped drag must neither move the content nor reach the drag callback, so both follow
        // the same flag.
        EXPECT_EQ(Position() != Vector2(0, 0), c.moves) << Position().x << ", " << Position().y;
        EXPECT_EQ(drags > 0, c.moves);
    }
}

TEST_F(ScrollCanvas, ScrollBarsFadeAtRestAndShowWhileTheContentMovesEitherWay) {
    auto* bar = Add<engine::Scrollbar>(MakeRect("Bar", view, {20, 400}));
    scroll->SetVerticalScrollbar(bar);
    // The bar is created without a CanvasGroup. CCanvas adds one while playing, and this reads the
    // alpha from it.
    const auto alpha = [bar] { return bar->GetGameObject()->GetComponent<engine::CanvasGroup>()->Alpha(); };
    // Ten frames at rest take 0.3 off the alpha. At that pace the 40 frames further down are more
    // than enough to go from 1 to 0.
    h.Step(1.0f / 60, 10);
    EXPECT_NEAR(alpha(), 0.7f, 1e-5f);

    // A fling towards lower positions moves the content as much as one the other way.
    scroll->SetMovementType(Movement::Unrestricted);
    scroll->SetVelocity({0, -500});
    h.Step(1.0f / 60, 3);
    // Makes sure the fling is still fast and still downward, so that the alpha of 1 is due to a
    // negative speed.
    ASSERT_LT(scroll->Velocity().y, -100);
    EXPECT_EQ(alpha(), 1);

    scroll->StopMovement();
    h.Step(1.0f / 60, 40);
    EXPECT_EQ(alpha(), 0);

    // With the switch off the alpha stays at its last value, here 0, even while the content moves.
    scroll->autoAlphaScrollBar = false;
    scroll->SetVelocity({0, 500});
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(alpha(), 0);
}

TEST_F(ScrollCanvas, ClearingDestroysTheContentsChildrenAtTheEndOfTheFrame) {
    AddCell({100, 100}, {0, -1200});
    AddCell({100, 100}, {0, -1300});
    h.Step();
    ASSERT_EQ(scroll->GetChildCount(), 3);
    engine::GameObject* first = content->GetChild(0)->GetGameObject();
    // The first child is hidden at once but destroyed only when the frame ends, so the count falls
    // from 3 to 2 after the step. The argument false leaves the content's size unmeasured, and no
    // change is reported.
    scroll->ClearTopChild(false);
    EXPECT_FALSE(first->ActiveSelf());
    h.Step();
    EXPECT_EQ(scroll->GetChildCount(), 2);
    EXPECT_EQ(contentChanges, 1) << "only the cells' own frame: not asked to reset";

    scroll->Clear();
    h.Step();
    EXPECT_EQ(scroll->GetChildCount(), 0);
    EXPECT_EQ(contentChanges, 2);
    EXPECT_EQ(SizeOf(content), Vector2(300, 400));
}

// Outside play the containers leave everything as it is.
struct ScrollContainerNotPlaying : ScrollContainer {
    void SetUp() override {
        // Must come before the base set-up, because the container wakes in there and acts on this
        // flag.
        h.GetEngine().GetFacts().isPlaying = false;
        ScrollContainer::SetUp();
    }
};

TEST_F(ScrollContainerNotPlaying, NeitherSetsUpNorResizesNorReports) {
    EXPECT_EQ(content->Pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(SizeOf(content), Vector2(50, 50));
    int positions = 0;
    scroll->AddPositionChange([&positions](Vector2) { ++positions; });
    auto* bar = Add<engine::Scrollbar>(MakeRect("Bar", view, {20, 400}));
    scroll->SetVerticalScrollbar(bar);
    AddCell({300, 900}, {0, 0});
    content->SetAnchoredPosition({0, 100});
    h.Step(1.0f / 60, 3);
    // The new cell, the moved content and the added scrollbar would each have had an effect in
    // play. Here the content keeps the 50 x 50 and centred pivot it was made with.
    EXPECT_EQ(contentChanges, 0);
    EXPECT_EQ(SizeOf(content), Vector2(50, 50));
    EXPECT_EQ(positions, 0);
    EXPECT_EQ(bar->GetGameObject()->GetComponent<engine::CanvasGroup>(), nullptr);
}

// ---- The scripts' side

class ScrollContainerScripts : public ScrollCanvas, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    void SetUp() override {
        // The view must exist and be filled before it is handed to the scripts as a global.
        ScrollCanvas::SetUp();
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        StartRuntime();
        runtime->SetGlobal("canvas", scroll);
        runtime->SetGlobal("content", content);
    }
    // Lets the runtime go before any destructor of the fixture runs.
    void TearDown() override { runtime.reset(); }
};

TEST_F(ScrollContainerScripts, TheScriptsReachTheContainersOperationsAndCallbacks) {
    ASSERT_TRUE(Run(R"(
        assert(canvas.autoAlphaScrollBar and canvas.easeTime == 0.25 and canvas.ease == 0)
        assert(canvas.mask ~= nil and canvas.SelfTransform == canvas.gameObject.transform)
        assert(canvas.NumberChildren == 1 and canvas:GetChildCount() == 1)
        changes = 0
        canvas:AddContentChange(function() changes = changes + 1 end)
        local cell = VeskUIUtil.CreateSceneObject(nil, "Cell")
        canvas:AddChild(cell, {x = 10, y = -20})
        canvas:AddChild(VeskUIUtil.CreateSceneObject(nil, "Other").gameObject, {x = 0, y = -1500})
        assert(canvas:Contains(cell) and not canvas:Contains(canvas.SelfTransform))
        canvas:ContentChanged(true)
        assert(changes == 1 and canvas:GetChildCount() == 3)
        local called = false
        canvas:ScrollToTop(false, function() called = true end)
        assert(called and canvas:IsTop() and canvas:IsLeft())
        canvas:ScrollToBottom(false)
        assert(canvas:IsBottom() and not canvas:IsRight())
        canvas:ScrollTo({x = -5000, y = 5000}, false)
        -- 650 wide: the cells centred at x 0 reach 50 left of the origin.
        assert(content.anchoredPosition.x == -350, content.anchoredPosition.x)
        canvas:Scroll({x = 0, y = 10}, false, function() called = "scrolled" end)
        assert(called == "scrolled")
        canvas:ScrollToRight(true)
        canvas:StopMovement()
        canvas.ease = 9
        canvas.verticalLimit = {x = 0, y = 1}
        assert(canvas.verticalLimit.y == 1 and canvas.ease == 9)
        canvas.Size = {x = 320, y = 410}
        assert(canvas.Width == 320 and canvas.Height == 410)
        bounds = {}
        canvas:AddPositionBound(function(isEnter) bounds[#bounds + 1] = isEnter end)
        canvas:AddPositionChange(function(p) position = p end)
        canvas:AddDragChange(function(data) dragData = data; dragged = true end)
        canvas:RemoveContentChange()
        canvas:RemoveChild(cell)
    )")) << AllErrors();
    // RemoveChild marked the content as changed, so this frame measures it again. The script had
    // taken its listener back by then, so its count stays at 1.
    h.Step();
    EXPECT_EQ(Global<int>("changes"), 1) << "removed";
    EXPECT_EQ(scroll->GetChildCount(), 2);
    EXPECT_TRUE(Global<engine::Vector2>("position").has_value());

    scroll->SetHorizontal(false);
    content->SetAnchoredPosition({0, 0});
    // The script left verticalLimit at (0, 1), and the content is at the top, where a downward
    // drag would be dropped. The pointer therefore moves up.
    UiDriver(h).Drag(UiDriver::Line(kScreenCentre, kScreenCentre + Vector2(0, 60), 6));
    // The drag callback receives nil, which looks the same as never having been called, so the
    // script also sets a separate flag.
    ASSERT_TRUE(Run("assert(dragged and dragData == nil)")) << AllErrors();
    ASSERT_TRUE(
        Run("canvas:RemovePositionBound(); canvas:RemovePositionChange(); canvas:RemoveDragChange(); "
            "canvas:Clear()"))
        << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
