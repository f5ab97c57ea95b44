/*
 * Tests CLoopList, a strip whose items wrap round so that scrolling never reaches an end unless
 * there are too few of them. Build makes a list of numbered cells, the tests move its content by
 * position, by centre index, by drag or from Lua, and ExpectWindowDrawn checks that the drawn
 * cells match the window. Content and items run in opposite directions: at a step of 100, content
 * at x = -200 puts item 2 in the centre. The recurring rule is that cells are recycled, so a move
 * changes which index a cell shows but not how many cells there are.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CLoopList.h"
#include "ui/tests/ListWorld.h"
#include "ui/tests/RenderWorld.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;
using engine::testing::UiDriver;
using Mode = CLoopList::Mode;
using Movement = engine::ScrollRect::MovementType;

// Tolerance for scales, world positions and the end of a drag's movement; positions that are set
// directly are compared exactly.
constexpr float kEps = 1e-3f;

using uitest::Numbers;

// Strips of cells 100 x 100 along a view five cells long (500 x 100, or 100 x 500 upright), so five
// are shown and seven drawn; the data are the numbers 0, 1, ..., so a cell's data is its index.
class LoopLists : public uitest::UiTest, protected uitest::RenderScripts {
protected:
    using engine::testing::ScriptFixture::Run;

    LoopLists() {
        // Cells are copies of their template: the copy reads the registered members.
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        // The prelude is Lua, so the scripts must be started before Check can run it.
        StartScripts();
        Check(uitest::kListPrelude);
        canvas = RectOf(MakeCanvas());
    }

    // Makes a strip of `count` items and draws it once. It overwrites `list` and `content`, so a
    // test that builds in a loop calls Discard before the next round.
    CLoopList* Build(Mode mode, int32_t count, float lerpScale = 0.9f) {
        const bool vertical = mode == Mode::Vertical;
        const Vector2 viewSize = vertical ? Vector2(100, 500) : Vector2(500, 100);
        RectTransform* view = MakeRect("Loop", canvas, viewSize);
        // Kept inactive while the members are set, so that the list wakes with its content, mask,
        // mode and template in place.
        view->GetGameObject()->SetActive(false);
        Add<engine::Image>(view);
        RectTransform* viewport = MakeRect("Viewport", view, viewSize);
        RectTransform* maskRect = MakeRect("Mask", view, viewSize);
        Add<engine::Image>(maskRect);
        content = MakeRect("Content", maskRect, {50, 50});
        list = Add<CLoopList>(view);
        list->SetContent(content);
        list->SetViewport(viewport);
        list->mask = Add<engine::Mask>(maskRect);
        list->mode = mode;
        list->lerpScale = lerpScale;
        // The strip scrolls along its own axis, so exactly one of the two directions is on.
        list->SetHorizontal(!vertical);
        list->SetVertical(vertical);
        list->renderTemplate = uitest::MakeCellTemplate({100, 100});
        // Added before the list wakes and gets its data, so the first centre is recorded too:
        // after building ten items `changes` already holds 0.
        list->AddChange([this](int32_t centre) { changes.push_back(centre); });
        view->GetGameObject()->SetActive(true);
        list->SetDataProvider(Numbers(count));
        h.Step();
        return list;
    }
    // Destroys the list at once and forgets its reports, so the next case starts from an empty
    // record. `list` and `content` still hold the old addresses until Build sets them again.
    void Discard() {
        engine::Object::DestroyImmediate(list->GetGameObject());
        changes.clear();
    }
    // Moves the content and lets the scroll view report it.
    void MoveTo(Vector2 position) {
        content->SetAnchoredPosition(position);
        h.Step();
    }
    std::vector<int32_t> DrawnIndices() const {
        std::vector<int32_t> indices;
        for (const CList::RenderPtr& render : list->DrawingRenders()) indices.push_back(render->Render()->Index);
        return indices;
    }
    // The window, in order from its start, each index on a cell of its own at its place with its data.
    void ExpectWindowDrawn() {
        const int32_t n = list->DataCount();
        const std::vector<CList::RenderPtr>& drawn = list->DrawingRenders();
        // A failed ASSERT leaves this helper but not the test that called it. With equal sizes the
        // loop below covers the entire window.
        ASSERT_EQ(static_cast<int32_t>(drawn.size()), list->DrawCount());
        std::set<const BaseRender*> seen;
        for (size_t i = 0; i < drawn.size(); ++i) {
            // The window may run over the end of the data: from start 7 with ten items, the fourth
            // cell (i = 3) shows (7 + 3) % 10 = 0.
            const int32_t index = static_cast<int32_t>((list->getStartIndex() + static_cast<int32_t>(i)) % n);
            SCOPED_TRACE(index);
            const BaseRender* render = list->RenderOf(index);
            ASSERT_NE(render, nullptr);
            EXPECT_EQ(render, drawn[i].get()) << "the drawn list is in window order";
            EXPECT_TRUE(seen.insert(render).second) << "a cell shows two indices";
            EXPECT_EQ(render->Render()->Index, index);
            EXPECT_EQ(render->data().Number(), index);
            EXPECT_EQ(render->SelfTransform()->AnchoredPosition(), list->GetRenderPos(index, Vector2::Zero()));
        }
    }

    RectTransform* canvas = nullptr;
    CLoopList* list = nullptr;
    RectTransform* content = nullptr;
    // The centre indices reported since the last Build, in order; a redraw that reports nothing
    // adds nothing.
    std::vector<int32_t> changes;
};

// A view of 500 shows five cells of 100, and one spare on either side makes seven. With 0 in the
// centre the window starts three before it, at -3, which wraps to 7, and its ends stand at -300
// and 300.
TEST_F(LoopLists, TenItemsWithFiveShownDrawSevenCellsAroundTheCentre) {
    Build(Mode::Horizontal, 10);
    EXPECT_EQ(list->MaxShowNum(), 5);
    EXPECT_EQ(list->DrawCount(), 7);
    EXPECT_EQ(DrawnIndices(), (std::vector<int32_t>{7, 8, 9, 0, 1, 2, 3}));
    EXPECT_EQ(list->NumberChildren(), 7);
    EXPECT_EQ(list->CenterIndex(), 0);
    EXPECT_EQ(changes, std::vector<int32_t>{0});
    EXPECT_EQ(list->RenderOf(7)->SelfTransform()->AnchoredPosition(), Vector2(-300, 0));
    EXPECT_EQ(list->RenderOf(3)->SelfTransform()->AnchoredPosition(), Vector2(300, 0));
    EXPECT_EQ(list->GetMovementType(), Movement::Unrestricted);
    ExpectWindowDrawn();
}

TEST_F(LoopLists, AStepForwardRecyclesTheFirstCellToTheNewLastIndexWrappingFromNineToZero) {
    Build(Mode::Horizontal, 10);
    struct Case {
        float x;
        int32_t leaving;
        int32_t entering;
        float enteringX;
    };
    // From 0 to -100 the window goes from 7..3 to 8..4, so the cell of 7 becomes that of 4. The
    // row at -600 jumps five steps to the window 3..9 and follows no single cell, hence the -1. At
    // -700 item 3 leaves and 0 enters at 1000, not at 0: places run on past the end of the data
    // while indices wrap.
    const Case cases[] = {{-100, 7, 4, 400}, {-600, -1, -1, 0}, {-700, 3, 0, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Taken before the move, to prove afterwards that the very same cell object was reused and
        // put last in the drawn list.
        const BaseRender* first = c.leaving >= 0 ? list->RenderOf(c.leaving) : nullptr;
        MoveTo({c.x, 0});
        EXPECT_EQ(list->CenterIndex(), static_cast<int32_t>(-c.x / 100) % 10);
        ExpectWindowDrawn();
        EXPECT_EQ(list->NumberChildren(), 7) << "no cell is made for a step";
        if (!first) continue;
        EXPECT_EQ(list->RenderOf(c.leaving), nullptr);
        EXPECT_EQ(list->RenderOf(c.entering), first);
        EXPECT_EQ(list->DrawingRenders().back().get(), first);
        EXPECT_EQ(first->SelfTransform()->AnchoredPosition(), Vector2(c.enteringX, 0));
    }
    EXPECT_EQ(changes, (std::vector<int32_t>{0, 1, 6, 7}));
}

TEST_F(LoopLists, TheScrollCountRoundsToTheNearestStepHalvesUpAndRunsBackwardsPastTheOrigin) {
    Build(Mode::Horizontal, 10);
    struct Case {
        float x;
        int32_t scrollNum;
        int32_t centre;
    };
    // The count is the distance in steps without its sign: 50 and -50 both give 1, but the first
    // goes back to item 9 and the second on to item 1. At -1049 the strip is 10.49 steps along,
    // which rounds to 10, a full lap, so the centre is 0 again.
    const Case cases[] = {
        {-49.9f, 0, 0}, {-50, 1, 1}, {-150, 2, 2}, {50, 1, 9}, {49.9f, 0, 0}, {1000, 10, 0}, {-1049, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        MoveTo({c.x, 0});
        EXPECT_EQ(list->ScrollNum(), c.scrollNum);
        EXPECT_EQ(list->CenterIndex(), c.centre);
        ExpectWindowDrawn();
    }
}

// The gap is the signed number of steps from the centre to an index, taken round the shorter side.
// With six items and the centre at 4, index 0 is -4 or 2 steps away and gets 2; index 1 is -3 or 3
// away, a tie, and gets 3.
TEST_F(LoopLists, TheGapIsTheShorterWayRoundPositiveOnATie) {
    struct Case {
        int32_t count;
        float x;                    // where the content stands: the centre is -x / 100
        std::vector<int32_t> gaps;  // of the indices -1, 0, 1, ..., count
    };
    constexpr int32_t no = CLoopList::NO_GAP;
    const Case cases[] = {
        {1, 0, {no, 0, no}},
        {2, 0, {no, 0, 1, no}},
        {5, 0, {no, 0, 1, 2, -2, -1, no}},
        {6, 0, {no, 0, 1, 2, 3, -2, -1, no}},
        {6, -400, {no, 2, 3, -2, -1, 0, 1, no}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Build(Mode::Horizontal, c.count);
        MoveTo({c.x, 0});
        std::vector<int32_t> gaps;
        // Starts one before the first index and ends one past the last, so both ends of the
        // expected row are NO_GAP.
        for (int32_t index = -1; index <= c.count; ++index) gaps.push_back(list->GetRenderGap(index));
        EXPECT_EQ(gaps, c.gaps);
        Discard();
    }
}

// The scale falls in a straight line from 1 at the centre to lerpScale at half a step, 50, and
// stays there beyond it. At 0.9 a cell 25 away gets 1 - 0.1 * 25 / 50 = 0.95, and one 40 away gets
// 0.92.
TEST_F(LoopLists, CellsShrinkWithTheirDistanceFromTheMasksCentreUpToHalfAStep) {
    struct Case {
        float lerpScale;
        float x;
        int32_t index;
        float scale;
    };
    const Case cases[] = {
        {0.9f, 0, 0, 1},                        // at the centre
        {0.9f, 0, 1, 0.9f},                     // a step away
        {0.9f, -25, 0, 0.95f},                  // a quarter step: half way
        {0.9f, -25, 1, 0.9f},                   // three quarters
        {0.9f, -60, 1, 0.92f},                  // past half a step the next is the centre, 40 away
        {0.9f, -60, 0, 0.9f},  {1, -25, 0, 1},  // scaling off
        {1, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lerpScale << " at " << c.x << ", index " << c.index);
        Build(Mode::Horizontal, 10, c.lerpScale);
        MoveTo({c.x, 0});
        const RectTransform* rect = list->RenderOf(c.index)->SelfTransform();
        EXPECT_NEAR(rect->LocalScale().x, c.scale, kEps);
        EXPECT_NEAR(rect->LocalScale().z, c.scale, kEps);
        Discard();
    }
}

TEST_F(LoopLists, SettingTheCentreMovesTheContentThereUnlessNegativeCurrentOrOutsideTheData) {
    for (const Mode mode : {Mode::Horizontal, Mode::Vertical}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Build(mode, 10);
        const Vector2 start = content->AnchoredPosition();
        // Below the data, the current centre, and one past the last index.
        for (const int32_t ignored : {-1, 0, 10}) {
            list->SetCenterIndex(ignored);
            EXPECT_EQ(content->AnchoredPosition(), start);
        }
        EXPECT_EQ(changes, std::vector<int32_t>{0}) << "nothing redrawn";
        list->SetCenterIndex(4);
        // Forward is left on a horizontal strip and up on an upright one, so item 4 means -400 in
        // x or +400 in y.
        EXPECT_EQ(content->AnchoredPosition(), mode == Mode::Vertical ? Vector2(0, 400) : Vector2(-400, 0));
        // Read without a step in between: the setter itself moves, redraws and reports.
        EXPECT_EQ(list->CenterIndex(), 4);
        EXPECT_EQ(changes, (std::vector<int32_t>{0, 4}));
        ExpectWindowDrawn();
        // The redraw was at once; the scroll view's report of the move draws nothing more.
        h.Step();
        EXPECT_EQ(changes.size(), 2u);
        Discard();
    }
}

// Reading any jump of two or more as a wrap, and taking one cell out of the window, left cells at
// the places of the window before, to show a lap later.
TEST_F(LoopLists, AJumpOfThreeStepsInOneFrameRedrawsEveryCellWhoseIndexOrPlaceChanged) {
    struct Case {
        int32_t count;
        // Each stop is reached from the one before it. For ten items that is three steps forward,
        // one back, six back across the origin, then sixteen forward, which is more than a lap.
        std::vector<float> stops;
    };
    const Case cases[] = {
        {10, {-300, -200, 400, -1200}},
        // Every index is in the window: the jump only moves the ones that change sides.
        {6, {-300, -200, -500, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Build(Mode::Horizontal, c.count);
        for (const float x : c.stops) {
            SCOPED_TRACE(x);
            MoveTo({x, 0});
            ExpectWindowDrawn();
            EXPECT_EQ(list->NumberChildren(), list->DrawCount()) << "no cell is made for a jump";
        }
        Discard();
    }
}

TEST_F(LoopLists, TheCentreItemStandsAtTheViewsCentreOnBothSidesOfTheOrigin) {
    struct Case {
        Mode mode;
        Vector2 contentAt;
        int32_t centre;
        Vector2 centrePos;
        Vector2 nextPos;  // of the index after the centre
    };
    // A cell's place is the negative of the content's position when it is the centre. With content
    // at 200 the strip has gone back two steps, so item 8 stands at -200, not at 800, and item 9
    // follows at -100.
    const Case cases[] = {
        {Mode::Horizontal, {-200, 0}, 2, {200, 0}, {300, 0}},
        {Mode::Horizontal, {200, 0}, 8, {-200, 0}, {-100, 0}},
        // Upright, forward items lie below the centre.
        {Mode::Vertical, {0, 200}, 2, {0, -200}, {0, -300}},
        {Mode::Vertical, {0, -200}, 8, {0, 200}, {0, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << " at " << c.contentAt.x << ", "
                                        << c.contentAt.y);
        Build(c.mode, 10);
        MoveTo(c.contentAt);
        EXPECT_EQ(list->CenterIndex(), c.centre);
        EXPECT_EQ(list->RenderOf(c.centre)->SelfTransform()->AnchoredPosition(), c.centrePos);
        EXPECT_EQ(list->RenderOf((c.centre + 1) % 10)->SelfTransform()->AnchoredPosition(), c.nextPos);
        // Compared in world space, because the cell's place and the content's offset must cancel
        // out at the mask's centre.
        const engine::Vector3 world = list->RenderOf(c.centre)->SelfTransform()->Position();
        const engine::Vector3 centre = list->mask->GetRectTransform()->Position();
        EXPECT_NEAR(world.x, centre.x, kEps);
        EXPECT_NEAR(world.y, centre.y, kEps);
        EXPECT_NEAR(list->RenderOf(c.centre)->SelfTransform()->LocalScale().x, 1, kEps);
        ExpectWindowDrawn();
        Discard();
    }
}

TEST_F(LoopLists, AnAdhereDragMovesOneStepWithThePointer) {
    struct Case {
        Mode mode;
        Vector2 travel;
        Vector2 end;
        int32_t centre;
    };
    // A travel of 60 still ends a full step of 100 away, since the distance decides whether and
    // which way to step, not how far.
    const Case cases[] = {
        {Mode::Horizontal, {60, 0}, {100, 0}, 9},    // right: the item before
        {Mode::Horizontal, {-60, 0}, {-100, 0}, 1},  // left: the one after
        {Mode::Vertical, {0, 60}, {0, 100}, 1},      // up: the one after
        {Mode::Vertical, {0, -60}, {0, -100}, 9},    // down: the one before
        {Mode::Horizontal, {0.2f, 0}, {0, 0}, 0},    // within the threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.travel.x << ", " << c.travel.y);
        Build(c.mode, 10);
        list->dragMode = CList::DragMode::Adhere;
        UiDriver driver(h);
        const Vector2 centre = UiDriver::ScreenPointOf(list->GetGameObject());
        // A first move of 11 in the direction of the travel gets the drag started. It does not
        // count towards the step: the last row moves 11 and then 0.2, and stays where it was.
        const Vector2 start = c.mode == Mode::Vertical ? Vector2(0, c.travel.y > 0 ? 11.0f : -11.0f)
                                                       : Vector2(c.travel.x > 0 ? 11.0f : -11.0f, 0);
        driver.Press(centre);
        driver.Move(centre + start);
        driver.Move(centre + start + c.travel);
        // Checked while the pointer is still down; in this mode the step comes with the release.
        EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 0)) << "the content does not follow";
        driver.Release();
        // Thirty frames, half a second, for the content to reach its new place.
        h.Step(1.0f / 60, 30);
        EXPECT_NEAR(content->AnchoredPosition().x, c.end.x, kEps);
        EXPECT_NEAR(content->AnchoredPosition().y, c.end.y, kEps);
        EXPECT_EQ(list->CenterIndex(), c.centre);
        ExpectWindowDrawn();
        Discard();
    }
}

// Three items are fewer than the five shown, so repeating them would put one index on two cells.
// The strip stops looping and draws three cells, not seven.
TEST_F(LoopLists, AStripShorterThanTheShownCountIsClampedAndDrawsEachItemOnce) {
    struct Case {
        Mode mode;
        Vector2 viewportMin;
        Vector2 viewportMax;
        Vector2 contentSize;
    };
    // Three items of 100: the content spans the item and one step each side; the viewport runs from
    // the first item's far edge to the last's.
    const Case cases[] = {
        {Mode::Horizontal, {-250, -50}, {50, 50}, {300, 100}},
        {Mode::Vertical, {-50, -50}, {50, 250}, {100, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Build(c.mode, 3);
        EXPECT_EQ(list->GetMovementType(), Movement::Clamped);
        EXPECT_EQ(list->DrawCount(), 3);
        EXPECT_EQ(list->NumberChildren(), 3);
        EXPECT_EQ(list->Viewport()->OffsetMin(), c.viewportMin);
        EXPECT_EQ(list->Viewport()->OffsetMax(), c.viewportMax);
        EXPECT_EQ(Vector2(content->GetRect().width, content->GetRect().height), c.contentSize);
        Discard();
    }
    // Ten items again: free, the content the mask's size and the viewport one step.
    Build(Mode::Horizontal, 3);
    // The same list gets the longer data, so the clamped movement and the sizes set for three
    // items must be undone, not merely set up right on a new list.
    list->SetDataProvider(Numbers(10));
    h.Step();
    EXPECT_EQ(list->GetMovementType(), Movement::Unrestricted);
    EXPECT_EQ(list->Viewport()->OffsetMin(), Vector2(-50, -50));
    EXPECT_EQ(list->Viewport()->OffsetMax(), Vector2(50, 50));
    EXPECT_EQ(Vector2(content->GetRect().width, content->GetRect().height), Vector2(500, 100));
    ExpectWindowDrawn();
}

// Emptied after drawing ten items: the seven cells stay children of the content, moved to
// PARK_POSITION, and are not destroyed. With no centre there is no gap for index 0 either.
TEST_F(LoopLists, AnEmptyStripDrawsNothingAndHasNoCentre) {
    Build(Mode::Horizontal, 10);
    list->SetDataProvider(Numbers(0));
    h.Step();
    EXPECT_TRUE(list->DrawingRenders().empty());
    EXPECT_EQ(list->CenterIndex(), -1);
    EXPECT_EQ(list->GetRenderGap(0), CLoopList::NO_GAP);
    ASSERT_EQ(content->ChildCount(), 7);
    for (int32_t i = 0; i < content->ChildCount(); ++i) {
        EXPECT_EQ(dynamic_cast<RectTransform*>(content->GetChild(i))->AnchoredPosition(), CList::PARK_POSITION);
    }
}

TEST_F(LoopLists, ScriptsDriveTheStripAndItsCellsAreBoundToTheirClass) {
    // Built empty so that no cell is drawn before the script sets its class; the log then starts
    // with the cells of the script's own data.
    Build(Mode::Horizontal, 0);
    runtime->SetGlobal("loop", list);
    // Seven cells with four recorded calls each give the 28 entries. Emptying `log` before the
    // centre moves leaves just that redraw in it: all seven cells get setData again, although six
    // of their indices, 8 to 3, were in the window before.
    Check(R"(
        assert(CLoopList.Mode.Horizontal == 0 and CLoopList.Mode.Vertical == 1)
        assert(loop.mode == CLoopList.Mode.Horizontal and math.abs(loop.lerpScale - 0.9) < 1e-6)
        loop.LuaItemRender = Cells
        centres = {}
        loop:AddChange(function(c) centres[#centres + 1] = c end)
        loop.DataProvider = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }
        loop:DataChanged(true)
        assert(#log == 7 * 4, Keys())
        assert(Of("setData") == "7 8 9 0 1 2 3", Of("setData"))
        assert(Of("setActive") == "true true true true true true true")
        assert(loop.CenterIndex == 0 and centres[#centres] == 0)
        log = {}
        loop.CenterIndex = 1
        assert(loop.CenterIndex == 1 and centres[#centres] == 1)
        assert(Of("setData") == "8 9 0 1 2 3 4", "the whole window again: " .. Of("setData"))
    )");
    // The collected script errors are checked as well, apart from the asserts inside the chunk.
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
