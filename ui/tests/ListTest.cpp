/*
 * Checks a scrolling list that shows many items with few cells: its layout arithmetic, which cells
 * are drawn again on a scroll, selection, drags and cells of different sizes. Build makes a list
 * whose cells log their calls to a script class; a frame step then draws it, and ScrollTo moves
 * the content and steps once more. Because each item's data equals its index, the log and
 * ExpectWindowDrawn can tell which index a cell was given. The drag tests add a fixture that
 * presses, moves and leaves the release to the test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Scrollbar.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CList.h"
#include "ui/Core/CListDymatic.h"
#include "ui/tests/ListWorld.h"
#include "ui/tests/RenderWorld.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::testing::UiDriver;
using uitest::ScriptValue;
using Movement = engine::ScrollRect::MovementType;

constexpr float kEps = 1e-3f;

CList::DataList Items(int32_t count) {
    CList::DataList items;
    for (int32_t i = 0; i < count; ++i) items.push_back(ScriptValue::From(i));
    return items;
}

Vector2 SizeOf(const RectTransform* rect) { return {rect->GetRect().width, rect->GetRect().height}; }

// Lists over a 300 x 400 view at the screen's centre, their cells bound to the recording class
// "Cells" and their data the numbers 0, 1, ... so a cell's data is its index.
class Lists : public uitest::UiTest, protected uitest::RenderScripts {
protected:
    using engine::testing::ScriptFixture::Run;

    // The prelude needs the running scripts, and Build needs both the prelude and the canvas.
    Lists() {
        // Cells are copies of their template: the copy reads the registered members.
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        StartScripts();
        Check(uitest::kListPrelude);
        canvas = RectOf(MakeCanvas());
    }
    // The sound function is static and may hold a reference to a test's local list, so it is
    // dropped here even if the test ended early.
    ~Lists() override { VeskUIAgent::SetPlaySoundFun(nullptr); }

    // A list of `count` items on cells of `cell` size; `configure` runs before it wakes.
    CList* Build(int32_t columns, Vector2 cell, int32_t count, const std::function<void(CList&)>& configure = {}) {
        // `configure` runs last inside the set-up, so it can override the defaults given here
        // while the list is not yet awake. Columns of 0 mean a single row that scrolls sideways; a
        // column or grid scrolls vertically.
        list = uitest::MakeList(canvas, {300, 400}, [&](CList& l) {
            l.columns = columns;
            l.SetHorizontal(columns == 0);
            l.SetVertical(columns != 0);
            l.renderTemplate = uitest::MakeCellTemplate(cell);
            l.SetLuaItemRender(Table("Cells"));
            if (configure) configure(l);
        });
        // This sets the data without stepping a frame; tests that look at cells call h.Step()
        // first.
        list->SetDataProvider(Items(count));
        content = list->Content();
        return list;
    }
    // The cells of 300 x 100 in one column: four fit, the ring holds five.
    CList* Column(int32_t count, const std::function<void(CList&)>& configure = {}) {
        return Build(1, {300, 100}, count, configure);
    }

    // The recorder's arguments of `key` since the log was last cleared.
    std::string Of(const std::string& key) {
        // The value comes back through the script global `result`; "?" shows that it was no
        // string, which differs from the empty text of a call that was never logged.
        Check("result = Of('" + key + "')");
        return Global<std::string>("result").value_or("?");
    }
    void ClearLog() { Check("log = {}"); }
    // Out of the way of the next case's list.
    void Discard() { engine::Object::DestroyImmediate(list->GetGameObject()); }
    // Moves the content and lets the scroll view report it.
    void ScrollTo(Vector2 position) {
        content->SetAnchoredPosition(position);
        h.Step();
    }

    // Every index of the window has the cell that shows it, where it belongs, with its own data,
    // and no cell is given two indices or shows an index past the data.
    void ExpectWindowDrawn() {
        const int32_t n = list->DataCount();
        // A row has columns = 0 but still moves one item at a time, so it counts as 1.
        const int32_t c = std::max(list->columns, 1);
        const int32_t s = list->getStartIndex();
        // The offset is half a cell to the right and half a cell down; y is negative because the
        // content runs downward from its top.
        const Vector2 offset(list->ItemWidthOffset(), -list->ItemHeightOffset());
        std::set<const BaseRender*> seen;
        // The window is what is shown plus one more line of cells, cut at the end of the data. In
        // a column of 100-high cells that is 1 + 4 = 5 indices, in a grid of three with twelve
        // shown it is 15.
        for (int32_t i = s; i < std::min(n, s + c + list->MaxShowNum()); ++i) {
            SCOPED_TRACE(i);
            const BaseRender* render = list->RenderOf(i);
            ASSERT_NE(render, nullptr);
            EXPECT_TRUE(seen.insert(render).second) << "a cell shows two indices";
            EXPECT_EQ(render->Render()->Index, i);
            EXPECT_EQ(render->data().Number(), i);
            EXPECT_EQ(render->SelfTransform()->AnchoredPosition(), list->GetRenderPos(i, offset));
        }
        // A cell left over from longer data keeps its old index, so it has to be out of view at
        // the parking place.
        for (const CList::RenderPtr& render : list->DrawingRenders()) {
            if (render->Render()->Index >= n) {
                EXPECT_EQ(render->SelfTransform()->AnchoredPosition(), CList::PARK_POSITION);
            }
        }
    }

    RectTransform* canvas = nullptr;
    CList* list = nullptr;
    RectTransform* content = nullptr;
};

// ---- Geometry

TEST_F(Lists, CellPlacesBoundsShownCountAndFirstIndexFollowTheLayout) {
    // In the column, index 3 lies at 8 + 3 * (50 + 20) = 218 below the top, and the offset of 2
    // makes it -216. Ten cells and nine gaps after the margin are 8 + 500 + 180 = 688. Forty items
    // in three columns make 14 rows, 8 + 700 + 260 = 968. A content shorter than the view is
    // raised to the view's size.
    struct Case {
        const char* name;
        int32_t columns;
        bool withTemplate;
        Vector2 pad;
        Vector2 rightBottom;
        int32_t count;
        Vector2 contentAt;
        int32_t index;
        Vector2 place;  // GetRenderPos(index, (1, 2))
        Vector2 bounds;
        int32_t shown;
        int32_t start;
    };
    // Cells of 100 x 50 after a margin of (5, 8) in the 300 x 400 view.
    const Case cases[] = {
        {"column", 1, true, {10, 20}, {}, 10, {0, 150}, 3, {6, -216}, {300, 688}, 6, 2},
        {"column, one item", 1, true, {10, 20}, {}, 1, {0, 150}, 0, {6, -6}, {300, 400}, 6, 0},
        {"column, empty", 1, true, {10, 20}, {}, 0, {0, 150}, 0, {6, -6}, {300, 400}, 6, 0},
        {"column, margin after", 1, true, {10, 20}, {0, 30}, 10, {0, -30}, 9, {6, -636}, {300, 718}, 6, 0},
        {"row", 0, true, {10, 20}, {}, 10, {-250, 0}, 3, {336, -6}, {1095, 400}, 3, 2},
        {"row, margin after", 0, true, {10, 20}, {40, 0}, 10, {60, 0}, 1, {116, -6}, {1135, 400}, 3, 0},
        {"row, one item", 0, true, {10, 20}, {}, 1, {-250, 0}, 0, {6, -6}, {300, 400}, 3, 0},
        {"grid", 3, true, {10, 20}, {}, 10, {0, 150}, 4, {116, -76}, {325, 400}, 18, 6},
        {"grid, one item", 3, true, {10, 20}, {}, 1, {0, 0}, 0, {6, -6}, {300, 400}, 18, 0},
        {"grid, many", 3, true, {10, 20}, {}, 40, {0, 10000}, 39, {6, -916}, {325, 968}, 18, 39},
        {"no template", 1, false, {10, 20}, {}, 10, {0, 150}, 3, {6, -66}, {300, 400}, 1, 7},
        {"no template, no gaps", 1, false, {}, {}, 10, {0, 150}, 3, {6, -6}, {300, 400}, 1, 0},
        {"no template, a row", 0, false, {}, {}, 10, {-250, 0}, 3, {6, -6}, {300, 400}, 1, 0},
    };
    CBaseRender* cell = uitest::MakeCellTemplate({100, 50});
    Build(1, {100, 50}, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->columns = c.columns;
        // Without a template the cell size is 0, so only the gaps separate the items: 150 / 20
        // gives start 7. Without gaps too, the step is 0 and the start has to be 0 rather than the
        // result of a division by it.
        list->renderTemplate = c.withTemplate ? cell : nullptr;
        list->pad = c.pad;
        list->leftTop = {5, 8};
        list->rightBottom = c.rightBottom;
        list->SetDataProvider(Items(c.count));
        list->CalculateMaxShowNum();
        EXPECT_EQ(list->MaxShowNum(), c.shown);
        EXPECT_EQ(list->GetRenderPos(c.index, {1, 2}), c.place);
        const engine::Bounds bounds = list->GetBounds();
        // Extents are half the size, and the centre's y is negative because the content hangs down
        // from its top left corner.
        EXPECT_EQ(bounds.extents, engine::Vector3(c.bounds.x / 2, c.bounds.y / 2, 0));
        EXPECT_EQ(bounds.center, engine::Vector3(c.bounds.x / 2, -c.bounds.y / 2, 0));
        // No frame is stepped: the start index is worked out from the position at the time of the
        // call. A position far past the end, as in "grid, many", is held to the last index, 39.
        content->SetAnchoredPosition(c.contentAt);
        EXPECT_EQ(list->GetDrawRendererStartIndex(), c.start);
    }
    // Kept once drawn, until the data changes again.
    list->columns = 1;
    list->renderTemplate = cell;
    list->pad = {10, 20};
    list->SetDataProvider(Items(10));
    list->DrawList();
    // With gaps of 50 the height would be 8 + 500 + 450 = 958, so 688 shows that the bounds from
    // the draw are still in use. Thirty items then give 8 + 1500 + 1450 = 2958.
    list->pad = {10, 50};
    EXPECT_EQ(list->GetBounds().extents.y, 688 / 2.0f);
    list->SetDataProvider(Items(30));
    EXPECT_EQ(list->GetBounds().extents.y, 2958 / 2.0f);
}

TEST_F(Lists, AutoCenterCentresAShortListInBothAxesAndALongOneOnlyWhereItFits) {
    struct Case {
        const char* name;
        int32_t count;
        Vector2 first;  // the first cell's anchored position
    };
    // Cells of 100 x 100 in a row in the 300 x 400 view; the view counts 0.01 larger.
    const Case cases[] = {
        {"two fit both ways", 2, {100.005f, -200.005f}},
        {"five overflow the width", 5, {50, -200.005f}},
    };
    // Two cells leave (300.01 - 200) / 2 = 50.005 on the left, and half a cell more gives the
    // anchored 100.005. Down, (400.01 - 100) / 2 + 50 = 200.005. Five cells are 500 wide and do
    // not fit, so x is just half a cell, 50.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(0, {100, 100}, c.count, [](CList& l) { l.autoCenter = true; });
        h.Step();
        const BaseRender* first = list->RenderOf(0);
        ASSERT_NE(first, nullptr);
        const Vector2 at = first->SelfTransform()->AnchoredPosition();
        EXPECT_NEAR(at.x, c.first.x, kEps);
        EXPECT_NEAR(at.y, c.first.y, kEps);
        EXPECT_NEAR(list->RenderOf(1)->SelfTransform()->AnchoredPosition().x, c.first.x + 100, kEps);
        Discard();
    }
}

// ---- Drawing

TEST_F(Lists, AScrollResetsOnlyTheIndicesThatEnteredTheWindow) {
    Column(20);
    h.Step();
    EXPECT_EQ(list->MaxShowNum(), 4);
    EXPECT_EQ(Of("setData"), "0 1 2 3 4");
    EXPECT_EQ(Of("scrollTween"), "") << "not a scroll";
    ExpectWindowDrawn();
    struct Case {
        const char* name;
        float y;
        const char* setData;
        const char* scrollTween;  // each new cell gets the draw's first index
        int32_t start;
    };
    // Each case starts from where the one before ended. From 100 to 300 the window goes from 1 to
    // 5 on to 3 to 7, so only 6 and 7 are new. A move of one row passes the entering row to
    // scrollTween, 5 at first, while two rows pass the new start, 3.
    const Case cases[] = {
        {"one row down", 100, "5", "5", 1}, {"two rows down", 300, "6 7", "3 3", 3}, {"one row back", 200, "2", "2", 2},
        {"within the row", 250, "", "", 2}, {"two rows back", 0, "0 1", "0 0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the first draw's and the earlier cases' calls would be counted too.
        ClearLog();
        ScrollTo({0, c.y});
        EXPECT_EQ(list->getStartIndex(), c.start);
        EXPECT_EQ(Of("setData"), c.setData);
        EXPECT_EQ(Of("scrollTween"), c.scrollTween);
        EXPECT_EQ(Of("new"), "") << "the ring's cells are reused";
        EXPECT_EQ(list->DrawingRenders().size(), 5u);
        ExpectWindowDrawn();
    }
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Lists, AnEmptyListDrawsNothingSelectsNothingAndIsTheViewsSize) {
    for (const bool withList : {true, false}) {
        SCOPED_TRACE(withList ? "an empty list" : "no list");
        Column(0);
        // No data at all has to behave as data of length 0.
        if (!withList) list->SetDataProvider(std::nullopt);
        h.Step();
        EXPECT_TRUE(list->DrawingRenders().empty());
        EXPECT_EQ(list->NumberChildren(), 0);
        EXPECT_EQ(list->SelectIndex(), -1);
        // With no items there is no valid index, and both directions still give 0, so a caller has
        // to check the count before using the result.
        EXPECT_EQ(list->ClampIndex(5), 0);
        EXPECT_EQ(list->ClampIndex(-5), 0);
        EXPECT_TRUE(list->GetItemData(0).IsNil());
        EXPECT_EQ(SizeOf(content), Vector2(300, 400));
    }
    // The log was not cleared in between, so this covers both lists.
    EXPECT_EQ(Of("new"), "");
}

TEST_F(Lists, ADataLimitKeepsTheLastEntries) {
    Column(0, [](CList& l) { l.dataCountLimit = 3; });
    // Of 0 to 4 the last three stay, so index 0 now holds 2. Appending 5, 6 and 7 drops from the
    // front again and leaves 5, 6, 7.
    list->SetDataProvider(Items(5));
    EXPECT_EQ(list->DataCount(), 3);
    EXPECT_EQ(list->GetItemData(0).Number(), 2);
    EXPECT_EQ(list->GetItemData(2).Number(), 4);
    list->AppendData(ScriptValue::From(5), false, false);
    list->AppendDataList({ScriptValue::From(6), ScriptValue::From(7)}, false, false);
    ASSERT_EQ(list->DataCount(), 3);
    EXPECT_EQ(list->GetItemData(0).Number(), 5);
    EXPECT_EQ(list->GetItemData(2).Number(), 7);
}

TEST_F(Lists, WithoutReuseEveryIndexKeepsItsCellUntilTheDataShrinks) {
    Column(20, [](CList& l) { l.reuseItem = false; });
    h.Step();
    // The first draw made cells for 0 to 4, this one shows 3 to 7 and adds three, so eight exist.
    ScrollTo({0, 300});
    EXPECT_EQ(list->DrawingRenders().size(), 8u) << "indices 0 to 7 were seen";
    ClearLog();
    ScrollTo({0, 0});
    EXPECT_EQ(Of("setData"), "") << "the cells of 0 to 4 are still theirs";
    EXPECT_EQ(Of("new"), "");
    ExpectWindowDrawn();

    // Two of the eight cells go on showing items. The other six stay children of the content at
    // the parking place instead of being destroyed.
    list->SetDataProvider(Items(2));
    h.Step();
    EXPECT_EQ(list->DrawingRenders().size(), 2u);
    EXPECT_EQ(list->NumberChildren(), 8) << "the others wait, parked";
    int parked = 0;
    for (int32_t i = 0; i < content->ChildCount(); ++i) {
        const auto* rect = dynamic_cast<RectTransform*>(content->GetChild(i));
        parked += rect->AnchoredPosition() == CList::PARK_POSITION ? 1 : 0;
    }
    EXPECT_EQ(parked, 6);
    ExpectWindowDrawn();
}

// With one cell appended per missing index, growing from fewer items than the ring held gave two
// indices one cell.
TEST_F(Lists, DataGrowingFromTwoItemsGivesEveryIndexOfTheWindowItsOwnCell) {
    // Two items get two cells. Ten items need the full five, so three have to be made in one draw,
    // each for its own index.
    Column(2);
    h.Step();
    ASSERT_EQ(list->DrawingRenders().size(), 2u);
    list->SetDataProvider(Items(10));
    h.Step();
    EXPECT_EQ(list->DrawingRenders().size(), 5u);
    ExpectWindowDrawn();
    ScrollTo({0, 100});
    ExpectWindowDrawn();
}

TEST_F(Lists, AGridOfAThousandItemsNeverHoldsMoreCellsThanTheRing) {
    // Cells of 100 x 100, three a row: four rows fit, so twelve are shown and the ring holds 15.
    Build(3, {100, 100}, 1000);
    h.Step();
    ASSERT_EQ(list->MaxShowNum(), 12);
    // A thousand items in threes make 334 rows of 100, the last with one item, and the view covers
    // 400 of them.
    const float bottom = SizeOf(content).y - 400;
    ASSERT_EQ(bottom, 334 * 100 - 400);
    // Mixes moves within a row, by one row and far past the whole ring, in both directions, since
    // each can hand cells to new indices in a different way.
    const float stops[] = {100, 250, 5000, 5100, 4900, 4800, 30000, bottom, 20, bottom - 150, 0};
    for (const float y : stops) {
        SCOPED_TRACE(y);
        ScrollTo({0, y});
        EXPECT_LE(list->NumberChildren(), 15);
        ExpectWindowDrawn();
    }
    // Past the end the last row, of one item, is drawn alone.
    list->SetMovementType(Movement::Unrestricted);
    // Unrestricted movement lets the content stay beyond its end. 33,000 + 300 is row 333, whose
    // only item is 333 * 3 = 999.
    ScrollTo({0, bottom + 300});
    EXPECT_EQ(list->getStartIndex(), 999);
    EXPECT_LE(list->NumberChildren(), 15);
    ExpectWindowDrawn();
}

// From a start held at the last index, the step back drew one row and left the rows between.
TEST_F(Lists, AStepBackFromAClampedStartDrawsEveryRowItPassed) {
    // Cells 200 tall, three a row: six shown, a ring of nine, so the jump to 10 takes the cell of 1.
    Build(3, {100, 200}, 11, [](CList& l) { l.SetMovementType(Movement::Unrestricted); });
    h.Step();
    // 800 is row 4, which would start at index 12; the last index is 10, so the start is held
    // there and only 10 is drawn.
    ScrollTo({0, 800});
    ASSERT_EQ(list->getStartIndex(), 10);
    ClearLog();
    // Row 2 starts at 6, so the window is 6 to 10. The cells of 6, 7 and 8 were not touched by the
    // jump and 10 has just been drawn, which leaves 9.
    ScrollTo({0, 400});
    ASSERT_EQ(list->getStartIndex(), 6);
    EXPECT_EQ(Of("setData"), "9") << "6 to 8 and 10 still have theirs";
    ExpectWindowDrawn();
}

TEST_F(Lists, GotoIndexAndMoveStepScrollToTheItemAndDraw) {
    Column(20);
    h.Step();
    int called = 0;
    // Without animation the scroll, the draw and the callback are done when the call returns, so
    // no frame is stepped before the checks.
    list->GotoIndex(7, false, [&called] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 700));
    EXPECT_EQ(list->getStartIndex(), 7) << "drawn at once";
    ExpectWindowDrawn();
    // 7 + 100 is held to index 19, at 1900. The content is 2000 high and the view 400, so it stops
    // at 1600.
    list->MoveStep(100, false, nullptr);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 1600)) << "clamped to the last index, then to the content";
    // This one scrolls over several frames, hence the thirty steps: 21 rows less the view are 2100
    // - 400 = 1700.
    list->AppendData(ScriptValue::From(20), true, true);
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 1700));
    ExpectWindowDrawn();
}

TEST_F(Lists, ASizeChangeRedrawsForTheNewShownCountAndBarHandlesKeepTheirLeastSize) {
    Column(1000);
    auto* bar = Add<engine::Scrollbar>(MakeRect("Bar", list->SelfTransform(), {20, 400}));
    list->SetVerticalScrollbar(bar);
    ScrollTo({0, 300});
    // The true share is 400 / 100,000 = 0.004.
    EXPECT_FLOAT_EQ(bar->Size(), 0.08f) << "400 of 100,000 raised to the least size";

    // The mask follows the view, so six rows fit.
    list->mask->GetRectTransform()->SetSizeDelta({300, 600});
    list->SetHeight(600);
    // The shown count is right as soon as the height is set, but the cells for it come with the
    // next frame: six rows and one more.
    EXPECT_EQ(list->MaxShowNum(), 6);
    h.Step();
    EXPECT_EQ(list->DrawingRenders().size(), 7u);
    ExpectWindowDrawn();
}

// ---- Selection

TEST_F(Lists, SelectionsAreToldInListOrderDeselectionsFirstAndHeldToTheLimit) {
    // A maximum of 0 does not hold the selection to one: two are accepted below.
    Column(10, [](CList& l) { l.maxSelectNum = 0; });
    h.Step();
    std::vector<std::string> told;
    list->AddSelect([&told](int32_t i) { told.push_back("+" + std::to_string(i)); });
    list->AddDeSelect([&told](int32_t i) { told.push_back("-" + std::to_string(i)); });
    list->SetSelectList({1, 2});
    // Index 1 is in both lists and still is told off and on again: the old selection is ended
    // whole before the new one is told in its given order. SelectIndex is the first of the list,
    // 3, not the smallest.
    list->SetSelectList({3, 1});
    EXPECT_EQ(told, (std::vector<std::string>{"+1", "+2", "-1", "-2", "+3", "+1"}));
    EXPECT_TRUE(list->RenderOf(3)->Render()->Select());
    EXPECT_FALSE(list->RenderOf(2)->Render()->Select());
    EXPECT_EQ(list->SelectIndex(), 3);

    list->maxSelectNum = 2;
    // Only the first two of the three fit the limit; the rest are dropped.
    list->SetSelectList({4, 5, 6});
    EXPECT_EQ(list->SelectList(), (std::vector<int32_t>{4, 5}));
    told.clear();
    // A full selection turns the newcomer away with a warning and tells nobody. Only after
    // DeSelect frees a place is 7 taken, at the end of the list.
    list->AppendSelect(7);
    EXPECT_TRUE(Logged(engine::LogType::Warning, CList::SELECT_FULL));
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(list->IsSelected(7));
    list->DeSelect(4);
    list->AppendSelect(7);
    EXPECT_EQ(list->SelectList(), (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(told, (std::vector<std::string>{"-4", "+7"}));

    // A new data list clears the selection silently.
    told.clear();
    list->SetDataProvider(Items(10));
    EXPECT_EQ(list->SelectIndex(), -1);
    EXPECT_FALSE(list->IsSelected(5));
    EXPECT_TRUE(told.empty());
}

TEST_F(Lists, ClickingTheSelectedCellSelectsItAgainOrDeselectsIt) {
    struct Case {
        bool canReselect;
        const char* second;
        int32_t selected;
    };
    // The second click on index 2 either selects it again or clears the selection, which then
    // reads -1.
    const Case cases[] = {{true, "+2", 2}, {false, "-2", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.canReselect);
        Column(10, [&c](CList& l) {
            l.canReselect1 = c.canReselect;
            l.SetSound("pick");
        });
        h.Step();
        std::vector<std::string> told;
        // Sounds go into the same list as the callbacks, so their order is checked too: the cell's
        // default sound, the list's own, then the selection.
        VeskUIAgent::SetPlaySoundFun([&told](const std::string& key) { told.push_back(key); });
        list->AddSelect([&told](int32_t i) { told.push_back("+" + std::to_string(i)); });
        list->AddDeSelect([&told](int32_t i) { told.push_back("-" + std::to_string(i)); });
        UiDriver driver(h);
        engine::GameObject* cell = list->RenderOf(2)->Render()->GetGameObject();
        driver.Click(cell);
        EXPECT_EQ(told, (std::vector<std::string>{CBaseRender::DEFAULT_SOUND, "pick", "+2"}));
        EXPECT_TRUE(list->RenderOf(2)->Render()->Select());
        told.clear();
        driver.Click(cell, 1, 1.0f);
        // Only the last entry is compared, as the sounds of the second click may come before it.
        EXPECT_EQ(told.back(), c.second);
        EXPECT_EQ(list->SelectIndex(), c.selected);
        EXPECT_EQ(list->RenderOf(2)->Render()->Select(), c.selected == 2);
        // The function refers to `told`, which ends with this pass of the loop.
        VeskUIAgent::SetPlaySoundFun(nullptr);
        Discard();
    }
}

TEST_F(Lists, ACellClickWithTwoTouchesDownIsIgnoredAndAFirstLongPressIsReported) {
    Column(10);
    h.Step();
    std::vector<int32_t> longPresses;
    list->AddFirstLongClick([&longPresses](int32_t i) { longPresses.push_back(i); });
    UiDriver driver(h);
    engine::GameObject* cell = list->RenderOf(1)->Render()->GetGameObject();
    driver.TouchDown(0, cell);
    // The second finger lies beside the cell, 150 above its centre, so it is the number of touches
    // that blocks the click and not where they are.
    driver.TouchDown(1, UiDriver::ScreenPointOf(cell) + Vector2(0, 150));
    driver.TouchUp(0);
    driver.TouchUp(1);
    EXPECT_EQ(list->SelectIndex(), -1);

    // The same cell with one finger is selected, so it could take a click all along.
    driver.TouchDown(0, cell);
    driver.TouchUp(0);
    EXPECT_EQ(list->SelectIndex(), 1);

    driver.Press(list->RenderOf(3)->Render()->GetGameObject());
    // Held for forty frames without moving. The short touches above are not reported, so index 3
    // is the only entry.
    driver.Step(40);
    driver.Release();
    EXPECT_EQ(longPresses, std::vector<int32_t>{3});
}

// ---- Drags

struct ListDrags : Lists {
    void SetUp() override {
        Column(20);
        h.Step();
        list->AddAdhere([this](int32_t i) { adhered.push_back(i); });
        // Taken once, in screen coordinates; the drags start here whatever the list shows at the
        // time.
        centre = UiDriver::ScreenPointOf(list->GetGameObject());
    }
    // A press at the view's centre, a move that starts the drag, then `travel` more on the screen.
    void DragBy(Vector2 travel) {
        // The first move of 11 is there to start the drag in the right direction and does not
        // shift the content; `travel` counts from that point. The pointer stays down, so the test
        // has to call Release.
        driver.Press(centre);
        driver.Move(centre + Vector2(0, travel.y > 0 ? 11.0f : -11.0f));
        driver.Move(centre + Vector2(0, travel.y > 0 ? 11.0f : -11.0f) + travel);
    }

    UiDriver driver{h};
    Vector2 centre;
    std::vector<int32_t> adhered;
};

TEST_F(ListDrags, AnAdhereDragUpwardPagesOneItemAndReportsItAfterTheScroll) {
    list->dragMode = CList::DragMode::Adhere;
    DragBy({0, 60});
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 0)) << "the content does not follow";
    driver.Release();
    EXPECT_TRUE(adhered.empty()) << "not before the scroll ends";
    // The page turn is animated, and thirty frames are enough for it to end and report.
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(adhered, std::vector<int32_t>{1});
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 100));
    EXPECT_EQ(list->getStartIndex(), 1);

    // Downward pages back; a drag within the threshold does nothing.
    DragBy({0, -60});
    driver.Release();
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(adhered, (std::vector<int32_t>{1, 0}));
    // The pointer moves 11 + 60 = 71 in all, less than 100, so no page is turned and the list of
    // reports stays at two.
    list->dragThreshold = 100;
    DragBy({0, 60});
    driver.Release();
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(adhered.size(), 2u);
}

TEST_F(ListDrags, AFollowAndAdhereDragSnapsByTheThresholdOfItsDirection) {
    struct Case {
        const char* name;
        int32_t from;
        float travel;
        int32_t target;
    };
    // A quarter of a cell on from where the drag began, three quarters back.
    const Case cases[] = {
        {"on, a fifth past", 0, 120, 1},
        {"on, three tenths past", 0, 130, 2},
        {"back, eight tenths", 3, -120, 2},
        {"back, seven tenths", 3, -130, 1},
    };
    list->dragMode = CList::DragMode::FollowAndAdhere;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the list at the starting item without animation, whatever the case before left
        // behind.
        list->GotoIndex(c.from, false, nullptr);
        h.Step();
        adhered.clear();
        DragBy({0, c.travel});
        // Here the content follows the pointer one to one. From 0 a travel of 120 is 1.2 cells,
        // short of the quarter, and goes to 1; 130 goes on to 2. From 3 a travel of -120 stops at
        // 1.8, still above three quarters, and goes to 2; -130 stops at 1.7 and goes to 1.
        EXPECT_NEAR(content->AnchoredPosition().y, c.from * 100 + c.travel, kEps);
        driver.Release();
        h.Step(1.0f / 60, 30);
        EXPECT_EQ(adhered, std::vector<int32_t>{c.target});
        EXPECT_NEAR(content->AnchoredPosition().y, c.target * 100.0f, kEps);
    }
}

TEST_F(ListDrags, AReleasePastTheBottomAsksForMoreData) {
    std::vector<int32_t> requests;
    list->AddDataRequest([&requests](int32_t count) { requests.push_back(count); });
    DragBy({0, 100});
    driver.Release();
    EXPECT_TRUE(requests.empty()) << "not past the end";
    // Lets the motion of the first drag run out before the list is put at its bottom.
    h.Step(1.0f / 60, 60);
    list->ScrollToBottom(false, nullptr);
    h.Step();
    // From the bottom any further pull upward goes past the end. The request made on release
    // carries the present number of items, 20.
    DragBy({0, 100});
    driver.Release();
    EXPECT_EQ(requests, std::vector<int32_t>{20});
}

// ---- Cells of different sizes

TEST_F(Lists, ADymaticListStacksCellsOfThreeSizesAndSizesTheContent) {
    // Each cell takes the size its item names, along the list's axis.
    Check(R"(
        Sized = { new = function() return {} end }
        function Sized.setObj(self, go) self.rect = go.transform end
        function Sized.setData(self, size)
            if self.vertical then VeskUIUtil.SetHeight(self.rect, size) else VeskUIUtil.SetWidth(self.rect, size) end
        end
        Vertical = { vertical = true, new = function() return { vertical = true } end }
        Vertical.setObj, Vertical.setData = Sized.setObj, Sized.setData
    )");
    // Down the column each place is the one before plus its size and the gap: 5, 5 + 60 + 10 = 75,
    // 75 + 120 + 10 = 205, and the last cell ends at 205 + 90 = 295. In the row the second is at 5
    // + 60 + 10 + 50 = 125.
    struct Case {
        const char* name;
        bool vertical;
        Vector2 pivot;
        std::vector<float> along;  // each cell's place along the axis
        float extent;              // the content's size along the axis
    };
    // Sizes 60, 120 and 90 with a gap of 10 after a margin of 5; a centred pivot adds the template's
    // half width (50) of each step sideways.
    const Case cases[] = {
        {"vertical", true, {0.5f, 1}, {-5, -75, -205}, 295},
        {"horizontal", false, {0.5f, 0.5f}, {5, 125, 305}, 465},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list = uitest::MakeList(canvas, {300, 400}, [&](CList& l) {
            l.columns = c.vertical ? 1 : 0;
            l.pad = {10, 10};
            l.leftTop = {5, 5};
            CBaseRender* cell = uitest::MakeCellTemplate({100, 100});
            cell->GetRectTransform()->SetPivot(c.pivot);
            l.renderTemplate = cell;
            l.SetLuaItemRender(Table(c.vertical ? "Vertical" : "Sized"));
            // Added while the list is still being set up, so it is there for the first draw. It
            // turns off reuse, since a cell that has taken its item's size cannot simply stand in
            // for another.
            l.GetGameObject()->AddComponent<CListDymatic>()->isVertical = c.vertical;
        });
        content = list->Content();
        list->SetDataProvider(CList::DataList{ScriptValue::From(60), ScriptValue::From(120), ScriptValue::From(90)});
        h.Step();
        EXPECT_FALSE(list->reuseItem);
        const std::vector<CList::RenderPtr>& cells = list->DrawingRenders();
        ASSERT_EQ(cells.size(), 3u);
        for (size_t i = 0; i < cells.size(); ++i) {
            const Vector2 at = cells[i]->SelfTransform()->AnchoredPosition();
            // Only the place along the list's axis is compared, downward as negative y.
            EXPECT_EQ(c.vertical ? at.y : at.x, c.along[i]) << i;
        }
        EXPECT_EQ(c.vertical ? SizeOf(content).y : SizeOf(content).x, c.extent);
        Discard();
    }
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Lists, ADymaticCellMarkedChangedIsScrolledIntoView) {
    CListDymatic* dymatic = nullptr;
    Column(10, [&dymatic](CList& l) {
        l.pad = {0, 10};
        l.leftTop = {0, 5};
        // With the pivot at the top, a cell's place is its upper edge and it grows downward.
        l.renderTemplate->GetRectTransform()->SetPivot({0.5f, 1});
        dymatic = l.GetGameObject()->AddComponent<CListDymatic>();
    });
    h.Step();
    // The fourth cell's bottom lies 435 below the content's top, the view's bottom 400 below it.
    CBaseRender* fourth = list->RenderOf(3)->Render();
    // The mark picks the cell to bring into view. Its bottom is at 5 + 4 * 100 + 3 * 10 = 435, so
    // the content has to move up by 35.
    fourth->IsChange = true;
    dymatic->UpdateDrawOnce();
    EXPECT_NEAR(content->AnchoredPosition().y, 35, kEps) << "its bottom on the view's bottom edge";
    EXPECT_EQ(list->GetMovementType(), Movement::Elastic);
    // Cleared so that the next update finds only the last cell marked.
    fourth->IsChange = false;

    // The last cell drawn takes the list to its bottom.
    list->DrawingRenders().back()->Render()->IsChange = true;
    dymatic->UpdateDrawOnce();
    // A normalized position of 0 is the bottom, 1 the top.
    EXPECT_NEAR(list->VerticalNormalizedPosition(), 0, kEps);
}

}  // namespace
