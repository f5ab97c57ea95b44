/*
 * Checks a scrolling grid list that holds cells for a short block of rows, whatever the length of
 * its data. The fixture builds a view, hands the list its data and steps frames, since cells are
 * made and moved as frames pass and not inside the calls. Tests then move the content, jump or
 * click, and compare the block, the selection and the reported clicks with values worked out by
 * hand. Throughout, a cell is 100 wide with a gap of 8, indices in the list are zero-based, and
 * the indices reported to the click listener are one-based.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/testing/UiDriver.h"
#include "engine/tests/UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/tests/ResWorld.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/VDraggableList.h"

namespace {

using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;
using Movement = engine::ScrollRect::MovementType;

// With the default `from`, entry i holds i + 1, so no entry is 0, which the list would show as
// empty and not clickable.
std::vector<ScriptValue> Numbers(int count, int from = 1) {
    std::vector<ScriptValue> items;
    for (int i = 0; i < count; ++i) items.push_back(ScriptValue::From(from + i));
    return items;
}

// A grid list 440 wide in a view `height` high: Mask > Content, and beside the content under the
// mask a hidden cell template 100 x `cellHeight` with a selection background. The scheduler ticks
// every frame.
struct Grid : uitest::UiTest {
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    CBaseRender* cellTemplate = nullptr;
    VDraggableList* list = nullptr;
    engine::testing::UiDriver ui{h};
    std::vector<int32_t> selected;

    // The loop manager is reached through static calls, so it is disposed both before and after a
    // test to keep its state from passing to the next one.
    Grid() {
        Qy::LoopManager::Dispose();
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        engine::GameObject::Create("Main")->AddComponent<restest::Ticker>();
    }
    ~Grid() override { Qy::LoopManager::Dispose(); }

    // Wires the view while it is inactive and switches it on last, so the list first becomes
    // active with its content, mask, template and click listener in place. The template is not
    // handed over: the list has to find it under the mask. Cells come only after OnInitView.
    VDraggableList* Build(float height = 500, float cellHeight = 100) {
        view = MakeRect("Bag", RectOf(MakeCanvas()), {440, height});
        view->GetGameObject()->SetActive(false);
        RectTransform* maskRect = MakeRect("Mask", view, {440, height});
        Add<engine::Image>(maskRect);
        content = MakeRect("Content", maskRect, {10, 10});
        RectTransform* cellRect = MakeRect("Cell", maskRect, {100, cellHeight});
        cellTemplate = Add<CBaseRender>(cellRect);
        cellTemplate->showWhiteSource = true;
        cellTemplate->selectBg = Add<CSprite>(MakeRect("Select", cellRect, {100, cellHeight}));
        cellRect->GetGameObject()->SetActive(false);
        list = Add<VDraggableList>(view);
        list->SetContent(content);
        list->mask = Add<engine::Mask>(maskRect);
        list->AddSelect([this](int32_t index) { selected.push_back(index); });
        view->GetGameObject()->SetActive(true);
        return list;
    }

    // Set up, data given, every cell made.
    void Ready(int columns, std::vector<ScriptValue> data, bool multiple = false) {
        list->OnInitView(columns, multiple);
        list->SetDataProvider(std::move(data));
        ASSERT_TRUE(h.RunUntil([this] { return list->isInitFinish; }, 100));
        h.Step();
    }

    // Searches by the index a cell carries now, not by its place in Renders(). Returns null when
    // no held row contains the index, so callers that scrolled must look again.
    CBaseRender* CellOf(int32_t index) const {
        for (const auto& render : list->Renders()) {
            if (render->Render()->Index == index) return render->Render();
        }
        return nullptr;
    }
    static bool BgShown(const CBaseRender* cell) { return cell->selectBg->GetGameObject()->ActiveSelf(); }

    // Every held row pTop .. pBottom - 1 has a cell in each column, placed, named and filled for it.
    void ExpectBlockCoversHeldRows() const {
        std::set<std::pair<int, int>> places;
        for (const auto& render : list->Renders()) {
            const CBaseRender* cell = render->Render();
            // Indices run along a row first. With 4 columns, index 6 is column 2, row 1: named
            // render_2_1, at x = 2.5 * 100 + 2 * 8 = 266 and, for cells 100 high, y = -8 - 150 =
            // -158.
            const int column = cell->Index % list->columns, row = cell->Index / list->columns;
            places.insert({column, row});
            EXPECT_EQ(cell->GetGameObject()->Name(), "render_" + std::to_string(column) + "_" + std::to_string(row));
            const engine::Vector3 at = cell->GetTransform()->LocalPosition();
            const float height = cellTemplate->GetRectTransform()->GetRect().height;
            EXPECT_FLOAT_EQ(at.x, (column + 0.5f) * 100 + 8.0f * column);
            EXPECT_FLOAT_EQ(at.y, -8.0f * row - (row + 0.5f) * height);
            const auto& data = list->DataProvider();
            // The block keeps its full number of rows even where the data ends, so cells past the
            // last entry exist and must hold nil.
            if (cell->Index < static_cast<int>(data.size())) {
                EXPECT_EQ(render->data().Number(), data[cell->Index].Number()) << cell->Index;
            } else {
                EXPECT_TRUE(render->data().IsNil()) << cell->Index;
            }
        }
        std::set<std::pair<int, int>> expected;
        for (int row = list->pTop; row < list->pBottom; ++row) {
            for (int column = 0; column < list->columns; ++column) expected.insert({column, row});
        }
        EXPECT_EQ(places, expected);
        EXPECT_EQ(list->pBottom - list->pTop, list->verticalCount);
    }
};

TEST_F(Grid, TheBlockIsAViewOfRowsAndTwoMoreMadeAFewCellsAFrameFromTheNextFrame) {
    struct Case {
        const char* name;
        float height, cellHeight;
        int columns, perFrame;
        int rows;
        std::vector<int> madeByFrame;
    };
    // Rows are the whole cells that fit, plus two, with the gap left out: 500 / 100 gives 5 + 2 =
    // 7, 330 / 100 gives 3 + 2 = 5, and 250 / 120 gives 2 + 2 = 4. The last column is the running
    // total: 28 cells at 10 a frame come as 10, 20, 28.
    const Case cases[] = {
        {"500 high, 100 a cell", 500, 100, 4, 10, 7, {10, 20, 28}},
        {"a partial row is no row", 330, 100, 1, 2, 5, {2, 4, 5}},
        {"none a frame counts as one", 250, 120, 2, 0, 4, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.height, c.cellHeight);
        list->SetLoadCountPerFrame(c.perFrame);
        list->OnInitView(c.columns, false);
        EXPECT_EQ(list->verticalCount, c.rows);
        EXPECT_FLOAT_EQ(list->visibleHeight, c.height);
        EXPECT_EQ(list->listTotalRender, c.columns * c.rows);
        EXPECT_EQ(list->Renders().size(), 0u) << "not before the next frame";
        EXPECT_FALSE(list->Vertical() && list->Horizontal());
        std::vector<int> made;
        for (size_t frame = 0; frame < c.madeByFrame.size(); ++frame) {
            EXPECT_FALSE(list->isInitFinish);
            h.Step();
            made.push_back(static_cast<int>(list->Renders().size()));
        }
        EXPECT_EQ(made, c.madeByFrame);
        EXPECT_TRUE(list->isInitFinish);
        EXPECT_EQ(content->ChildCount(), c.columns * c.rows);
        h.Step();
        EXPECT_EQ(static_cast<int>(list->Renders().size()), c.columns * c.rows) << "the creator is gone";
        ExpectBlockCoversHeldRows();
        engine::Object::DestroyImmediate(view->GetGameObject());
    }
}

TEST_F(Grid, ASetUpWithoutTemplateColumnsOrCellHeightMakesNothingAndLaterDataLaysOutNothing) {
    struct Case {
        const char* name;
        bool keepTemplate;
        int columns;
        float cellHeight;
    };
    for (const Case& c :
         {Case{"no template", false, 4, 100}, Case{"no columns", true, 0, 100}, Case{"flat cells", true, 4, 0}}) {
        SCOPED_TRACE(c.name);
        Build(500, c.cellHeight);
        // Build has already let the list find its template, so it is taken away again before the
        // set up.
        if (!c.keepTemplate) list->renderTemplate = nullptr;
        list->OnInitView(c.columns, false);
        list->SetDataProvider(Numbers(10));
        h.Step(1.0f / 60, 3);
        EXPECT_TRUE(Logged(engine::LogType::Error, "nothing is made"));
        EXPECT_EQ(list->Renders().size(), 0u);
        EXPECT_FALSE(list->isInitFinish);
        EXPECT_EQ(list->DataProvider().size(), 10u) << "stored";
        engine::Object::DestroyImmediate(view->GetGameObject());
        // Cleared so that the error of this case can't satisfy the Logged check of the next.
        h.Console().Clear();
    }
}

TEST_F(Grid, TheTemplateIsFoundUnderTheMaskAndEachCellShowsItsIndexAndReportsItOneBased) {
    Build();
    EXPECT_EQ(list->renderTemplate.Get(), cellTemplate);
    Ready(4, Numbers(40));
    CBaseRender* cell = CellOf(6);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->GetGameObject()->Name(), "render_2_1");
    EXPECT_EQ(cell->GetTransform()->LocalPosition(), engine::Vector3(266, -158, 0));
    EXPECT_TRUE(cell->GetGameObject()->ActiveSelf()) << "the copy is shown";
    // The flag says whether the number counts from one: 7 with it and 6 without it name the same
    // cell, and 0 with it names none.
    EXPECT_EQ(list->GetRenderPos(7, true), cell->GetRectTransform());
    EXPECT_EQ(list->GetRenderPos(6, false), cell->GetRectTransform());
    EXPECT_EQ(list->GetRenderPos(0, true), nullptr);
    EXPECT_EQ(list->GetRenderPos(400, false), nullptr) << "no cell holds that row";

    ui.Click(cell->GetGameObject());
    EXPECT_EQ(selected, (std::vector<int32_t>{7}));
    EXPECT_EQ(list->SelectList(), (std::vector<int32_t>{6}));
    EXPECT_TRUE(BgShown(cell));
}

TEST_F(Grid, EmptyEntriesShowNoDataAndTakeNoClick) {
    Build();
    std::vector<ScriptValue> data = {ScriptValue::From("a"),     ScriptValue::From("0"),   ScriptValue::From(0),
                                     ScriptValue::From(" -00 "), ScriptValue::From("0.5"), ScriptValue::From("b")};
    Ready(4, data);
    // Zero counts as empty as a number or as text, even signed, repeated and padded as in " -00 ",
    // while "0.5" is data. Indices 6 and 7 lie past the six entries but still have cells, as their
    // row is held.
    const struct {
        int index;
        bool empty;
    } cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, true}, {7, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        CBaseRender* cell = CellOf(c.index);
        ASSERT_NE(cell, nullptr);
        // Taken by place in Renders(), unlike CellOf; the test relies on place and index agreeing
        // in a block just made and not yet scrolled.
        const auto& render = *list->Renders()[c.index];
        EXPECT_EQ(render.data().IsNil(), c.empty);
        selected.clear();
        ui.Click(cell->GetGameObject());
        EXPECT_EQ(selected.empty(), c.empty);
    }
}

TEST_F(Grid, ScrollingMovesEveryRowTheChangePassedUpToTheGuardAndBack) {
    Build();
    Ready(4, Numbers(100));  // 25 rows
    // Unrestricted movement leaves the content where each case puts it, even far past the end at
    // 9000.
    list->SetMovementType(Movement::Unrestricted);
    struct Case {
        const char* name;
        float y;
        int top;
    };
    // The top row is y divided by the row pitch of 108, rounded down: 230 gives 2, 660 gives 6,
    // 1090 gives 10. At 9000 it stops at 19, where the seven rows 19 to 25 reach one row beyond
    // the data's last, row 24.
    const Case cases[] = {
        {"into row 2", 230, 2},       {"back into row 1", 120, 1}, {"six rows at once", 660, 6},
        {"past the guard", 9000, 19}, {"all the way back", 0, 0},  {"forward again", 1090, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        content->SetAnchoredPosition({0, c.y});
        h.Step();
        EXPECT_EQ(list->pTop, c.top);
        ExpectBlockCoversHeldRows();
    }
}

TEST_F(Grid, WithinAPageTheContentKeepsNoSizeAndPastOneItGrowsWithTheHeldRows) {
    Build();
    Ready(4, Numbers(12));  // 3 rows: not past 7 - 2
    EXPECT_FALSE(list->isDataOverPage);
    EXPECT_EQ(content->SizeDelta(), Vector2(0, 0));
    list->SetDataProvider(Numbers(100));
    EXPECT_TRUE(list->isDataOverPage);
    h.Step();
    // Seven held rows make 748; all 25 rows of the data would make 2692, so the height follows the
    // block and not the data.
    EXPECT_FLOAT_EQ(content->GetRect().height, 7 * 108 - 8) << "the held rows' bottom";
}

struct GridJump : Grid {
    void SetUp() override {
        Build();
        Ready(4, Numbers(100));
        ASSERT_EQ(list->GetMovementType(), Movement::Elastic);
    }
    // Frames until the jump's movement type comes back.
    int StepsUntilRestored() {
        int frames = 0;
        // The limit of 200 frames turns a jump that never ends into a failed check in the caller
        // instead of a hang.
        while (list->isScrolling && frames < 200) {
            h.Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(GridJump, ARowJumpArrivesClampedWithEveryRowOnTheWayHeldAndRestoresTheMovementAfterAPause) {
    list->GoToTargetRow(10);
    EXPECT_TRUE(list->isScrolling);
    EXPECT_EQ(list->GetMovementType(), Movement::Clamped);
    // Negative until the content first stands at row 10, which is 10 * 108 = 1080. Only that first
    // frame is timed, so the pause is measured from the arrival and not from the start of the
    // jump.
    float arrived = -1;
    for (int frame = 0; frame < 60 && list->isScrolling; ++frame) {
        h.Step();
        ExpectBlockCoversHeldRows();
        if (arrived < 0 && content->AnchoredPosition().y == 1080) arrived = h.GetEngine().UnscaledTime();
    }
    ASSERT_GT(arrived, 0) << "the content reached row 10";
    EXPECT_FALSE(list->isScrolling);
    EXPECT_EQ(list->GetMovementType(), Movement::Elastic);
    EXPECT_GE(h.GetEngine().UnscaledTime() - arrived, 0.2f - 1e-4f) << "restored after the pause";
    EXPECT_EQ(list->pTop, 10);
    EXPECT_EQ(content->AnchoredPosition(), Vector2(0, 1080));
}

TEST_F(GridJump, DuringAJumpASecondIsDroppedAndAnotherScrollEndsItAtOnce) {
    struct Case {
        const char* name;
        void (*interrupt)(VDraggableList&);
        float endY;
        bool endsAtOnce;
    };
    // endY is where the content must rest: 1080 means the first jump to row 10 went on, since row
    // 3 would be 324, and -1 stands for wherever it was when interrupted.
    const Case cases[] = {
        {"a second jump", [](VDraggableList& l) { l.GoToTargetRow(3); }, 1080, false},
        {"to the top", [](VDraggableList& l) { l.GoToTop(); }, 0, true},
        {"the movement stopped", [](VDraggableList& l) { l.StopMovement(); }, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->GoToTop();
        h.Step();
        list->GoToTargetRow(10);
        // Two frames in, the jump is under way but not finished, so the interruption meets it in
        // flight.
        h.Step(1.0f / 60, 2);
        c.interrupt(*list);
        EXPECT_EQ(list->isScrolling, !c.endsAtOnce);
        EXPECT_EQ(list->GetMovementType(), c.endsAtOnce ? Movement::Elastic : Movement::Clamped);
        const float stoppedAt = content->AnchoredPosition().y;
        StepsUntilRestored();
        // Steps on after the end, so a jump that was only paused would still move the content and
        // be caught.
        h.Step(1.0f / 60, 30);
        EXPECT_FALSE(list->isScrolling);
        EXPECT_EQ(list->GetMovementType(), Movement::Elastic);
        EXPECT_FLOAT_EQ(content->AnchoredPosition().y, c.endY < 0 ? stoppedAt : c.endY);
        ExpectBlockCoversHeldRows();
    }
}

TEST_F(Grid, GoToIndexBeforeSetUpWaitsForTheBlockThenJumpsAndFocuses) {
    Build();
    list->OnInitView(4, false);
    list->SetDataProvider(Numbers(100));
    list->GoToIndex(45, true);
    // No frame has passed since the set up, so there are no cells yet, and the request must not
    // select anything early.
    EXPECT_TRUE(list->SelectList().empty());
    // Index 45 is in row 45 / 4 = 11. The top row is part of the condition because isScrolling can
    // also be false before the delayed jump begins.
    ASSERT_TRUE(h.RunUntil([this] { return list->isInitFinish && !list->isScrolling && list->pTop == 11; }, 200));
    EXPECT_EQ(list->SelectList(), (std::vector<int32_t>{45}));
    ASSERT_NE(CellOf(45), nullptr);
    EXPECT_TRUE(BgShown(CellOf(45)));
    EXPECT_FALSE(BgShown(CellOf(44)));
}

TEST_F(Grid, SingleAndMultipleSelection) {
    struct Case {
        const char* name;
        bool multiple;
        std::vector<int32_t> selection, shown;
    };
    const Case cases[] = {
        {"single: the last click alone", false, {5}, {5}},
        {"multiple: each click toggles", true, {3, 5}, {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build();
        Ready(4, Numbers(40), c.multiple);
        selected.clear();
        // Index 1 is clicked twice. A single selection ends with the last click, 5; a multiple one
        // turns 1 on and off again and keeps 3 and 5. The listener hears four clicks either way,
        // the one that deselects included.
        for (int index : {1, 3, 1, 5}) ui.Click(CellOf(index)->GetGameObject());
        EXPECT_EQ(selected, (std::vector<int32_t>{2, 4, 2, 6}));
        EXPECT_EQ(list->SelectList(), c.selection);
        std::vector<int32_t> shown;
        for (const auto& render : list->Renders()) {
            if (BgShown(render->Render())) shown.push_back(render->Render()->Index);
        }
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, c.shown);
        for (int index : {1, 3, 5}) {
            EXPECT_EQ(list->IsIndexSelected(index), std::count(c.shown.begin(), c.shown.end(), index) == 1);
        }

        // Set from outside: the backgrounds follow; the top clears it.
        list->SetSelectList({0, 7});
        EXPECT_TRUE(BgShown(CellOf(0)) && BgShown(CellOf(7)) && !BgShown(CellOf(5)));
        list->GoToTop();
        EXPECT_TRUE(list->SelectList().empty());
        EXPECT_FALSE(BgShown(CellOf(0)));
        engine::Object::DestroyImmediate(view->GetGameObject());
    }
}

}  // namespace
