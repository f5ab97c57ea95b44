// The scroll-list helper with 1-based indices over the engine's list views, and the helper that
// keeps only the cells overlapping the viewport active.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "boot/Tools/LoopViewHelper.h"
#include "boot/Tools/VisibleCellHelper.h"
#include "engine/core/Transform.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/Comlib/Exceptions.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// A scroll view of 300 x 200 at the root's centre: its viewport fills it, the content is anchored
// and pivoted at the top, and two inactive templates ("cell" 50 high, "tall" 120 high) sit in it.
struct ScrollWorld : uitest::UiWorld {
    // The members are initialised in this order, and each one uses those above it as parent or
    // owner, so they must not be rearranged.
    RectTransform* view = uitest::MakeRect("List", rootRect, {300, 200});
    RectTransform* viewport = uitest::MakeRect("Viewport", view, {300, 200});
    RectTransform* content = uitest::MakeRect("Content", viewport, {300, 0});
    engine::ScrollRect* scroll = view->GetGameObject()->AddComponent<engine::ScrollRect>();

    ScrollWorld() {
        // Stretched over the viewport's width and hung from its top edge. The anchored y is then
        // the distance scrolled: 250 means that the first 250 units are above the viewport.
        content->SetAnchorMin({0, 1});
        content->SetAnchorMax({1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetViewport(viewport);
        scroll->SetHorizontal(false);
    }
    // Templates are children of the content as well, so they are included in ChildCount, and they
    // stay inactive so that they are not drawn as items.
    GameObject* Template(const std::string& name, float height) {
        GameObject* go = uitest::MakeRect(name, content, {100, height})->GetGameObject();
        go->SetActive(false);
        return go;
    }
};

struct LoopViews : ScrollWorld {
    // The helper sits on the object before the tests add a list or grid view; it looks for the
    // view when it is initialised.
    LoopViewHelper* helper = view->GetGameObject()->AddComponent<LoopViewHelper>();
    std::vector<std::pair<int32_t, std::string>> rendered;

    // Records the index and the item's name in calling order. The delegate captures the fixture,
    // so it is valid while the test runs.
    LoopViewHelper::RenderDelegate Render() {
        return [this](int32_t index, GameObject* item) { rendered.emplace_back(index, item->Name()); };
    }
};

TEST_F(LoopViews, TheViewsItemZeroIsTheScriptsOneAndMoveToOneShowsItemZero) {
    auto* list = view->GetGameObject()->AddComponent<engine::RecyclingListView>();
    // The templates are assigned before the helper is initialised, as in the other tests of this
    // fixture.
    list->itemPrefabs = {Template("cell", 50)};
    helper->InitListView(Render());
    EXPECT_TRUE(rendered.empty()) << "initialised with no items";

    helper->SetCount(10, true);
    // 200 of viewport over 50-high cells: indices 0..3 are shown, as 1..4, once as they come into view
    // and once more for the refresh that follows the count.
    const std::vector<std::pair<int32_t, std::string>> shown{{1, "cell"}, {2, "cell"}, {3, "cell"}, {4, "cell"}};
    std::vector<std::pair<int32_t, std::string>> twice = shown;
    twice.insert(twice.end(), shown.begin(), shown.end());
    EXPECT_EQ(rendered, twice);
    ASSERT_NE(list->GetShownItemByItemIndex(0), nullptr);
    EXPECT_TRUE(list->GetShownItemByItemIndex(0)->isInitHandlerCalled);

    // Scripts count from 1, so 6 is the view's item 5, which starts at 5 * 50 = 250. Ten cells
    // make 500 and the viewport takes 200, so 250 is below the furthest scroll of 300 and is not
    // cut off.
    helper->MoveTo(6, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 250.0f) << "the view's item 5 at the top";
    helper->MoveTo(1, 0);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 0.0f);
    EXPECT_NE(list->GetShownItemByItemIndex(0), nullptr);
    // Item 4 starts at 200, exactly at the viewport's lower edge, and therefore counts as outside.
    EXPECT_EQ(list->GetShownItemByItemIndex(4), nullptr);
}

TEST_F(LoopViews, SetCountShowsTheItemsInViewThenAsksAgainForEachOfThem) {
    auto* list = view->GetGameObject()->AddComponent<engine::RecyclingListView>();
    list->itemPrefabs = {Template("cell", 50)};
    helper->InitListView(Render());
    helper->SetCount(2, true);
    // The count shows items 1 and 2, and the refresh asks for both again.
    EXPECT_EQ(rendered.size(), 4u);
    EXPECT_EQ(list->ShownItemCount(), 2);
    // Two cells of 50. The content is not stretched to the viewport's 200 when there are few
    // items.
    EXPECT_EQ(content->GetRect().height, 100.0f);
}

TEST_F(LoopViews, TheNameDelegateChoosesTemplatesAndTheGridFillsItsShortestColumn) {
    auto* grid = view->GetGameObject()->AddComponent<engine::StaggeredGridView>();
    grid->itemPrefabs = {Template("cell", 50), Template("tall", 120)};
    // The delegate gets the 1-based index, so it picks "tall" for the view's item 0.
    helper->SetItemNameDelegate([](int32_t index) { return index == 1 ? std::string("tall") : "cell"; });
    engine::GridViewLayoutParam layout;
    layout.columnCount = 2;
    helper->Init(layout, Render());
    helper->SetCount(5, true);
    // Column 0: index 0, tall (0..120), then index 4 at 120; column 1: index 1 at 0, 2 at 50, 3 at 100.
    const auto y = [&](int32_t i) { return grid->GetShownItemByItemIndex(i)->GetTransform()->LocalPosition().y; };
    ASSERT_EQ(grid->ShownItemCount(), 5);
    EXPECT_EQ(grid->GetShownItemByItemIndex(0)->itemPrefabName, "tall");
    EXPECT_EQ(grid->GetShownItemByItemIndex(1)->itemPrefabName, "cell");
    // An item goes to the column that is shortest so far. Before index 3, column 1 is at 100 and
    // column 0 at 120, so it joins column 1; that makes 150, and index 4 goes to column 0.
    EXPECT_FLOAT_EQ(y(2) - y(1), -50.0f);
    EXPECT_FLOAT_EQ(y(3) - y(1), -100.0f);
    EXPECT_FLOAT_EQ(y(4) - y(0), -120.0f);
    // Two columns share the width of 300, so the second begins 150 further right.
    EXPECT_FLOAT_EQ(grid->GetShownItemByItemIndex(1)->GetTransform()->LocalPosition().x -
                        grid->GetShownItemByItemIndex(0)->GetTransform()->LocalPosition().x,
                    150.0f);

    // Forgets the renders caused by SetCount, so that just the refresh is counted.
    rendered.clear();
    helper->RefreshAllShownItem();
    EXPECT_EQ(rendered.size(), 5u) << "the grid asks again for every shown item";
}

TEST_F(LoopViews, ItemsLeavingTheViewArePooledPerTemplateAndReused) {
    auto* list = view->GetGameObject()->AddComponent<engine::RecyclingListView>();
    list->itemPrefabs = {Template("cell", 50)};
    helper->InitListView(Render());
    helper->SetCount(100, true);
    // Taken once the first rows exist, so the comparison covers the template and the items already
    // made.
    const int32_t madeBefore = content->ChildCount();
    helper->MoveTo(50, 0);
    EXPECT_EQ(content->ChildCount(), madeBefore) << "the items of the first rows serve the new ones";
    ASSERT_NE(list->GetShownItemByItemIndex(49), nullptr);
    EXPECT_EQ(list->GetShownItemByItemIndex(0), nullptr);
}

TEST_F(LoopViews, ScrollingTheViewShowsTheIndicesComingIntoView) {
    auto* list = view->GetGameObject()->AddComponent<engine::RecyclingListView>();
    list->itemPrefabs = {Template("cell", 50)};
    helper->InitListView(Render());
    helper->SetCount(20, true);
    rendered.clear();
    content->SetAnchoredPosition({0, 75});  // as a drag leaves it
    // The position was set directly, and the view notices it in its next frame.
    h.Step();
    // 75..275 shows indices 1..5: only 4 and 5 (the scripts' 5 and 6) are new.
    EXPECT_EQ(rendered, (std::vector<std::pair<int32_t, std::string>>{{5, "cell"}, {6, "cell"}}));
    EXPECT_EQ(list->GetShownItemByItemIndex(0), nullptr);
    // One more than at rest: at 75 both the first and the last item are cut by the viewport's
    // edges.
    EXPECT_EQ(list->ShownItemCount(), 5);
}

TEST_F(LoopViews, SetCountOrMoveToBeforeInitRaisesAndRefreshDoesNothing) {
    // The helper has no view yet. Setting a count or moving is reported as an error, whereas a
    // refresh simply has nothing to do.
    EXPECT_THROW(helper->SetCount(3, true), Qy::NullReferenceException);
    EXPECT_THROW(helper->MoveTo(1, 0), Qy::NullReferenceException);
    EXPECT_NO_THROW(helper->RefreshAllShownItem());
    // Without a name delegate every index maps to the template named "cell".
    EXPECT_EQ(helper->GetItemName(7), "cell");
    // Init on an object without the view is a null reference too.
    EXPECT_THROW(helper->Init({}, nullptr), Qy::NullReferenceException);
}

struct VisibleCells : ScrollWorld {
    VisibleCellHelper* helper = nullptr;

    // Cells 100 high stacked from the content's top; the viewport spans content y 0..200.
    RectTransform* Cell(const std::string& name, float top) {
        // Anchored and pivoted at its top left, so that top is the distance below the content's
        // upper edge. The y is negated because the y axis points up.
        RectTransform* cell = uitest::MakeRect(name, content, {300, 100});
        cell->SetAnchorMin({0, 1});
        cell->SetAnchorMax({0, 1});
        cell->SetPivot({0, 1});
        cell->SetAnchoredPosition({0, -top});
        return cell;
    }
    // Cells are made before this call. The helper's three references are assigned before the frame
    // is stepped, so its first pass already has them.
    void Start() {
        helper = view->GetGameObject()->AddComponent<VisibleCellHelper>();
        helper->ScrollArea = view;
        helper->Viewport = viewport;
        helper->Content = content;
        h.Step();
    }
};

TEST_F(VisibleCells, ACellTouchingTheViewportsEdgeIsInactiveAndOneOverlappingItIsActive) {
    RectTransform* inside = Cell("Inside", 0);
    // Spans 150 to 250 and so shares 150 to 200 with the viewport; a partly visible cell has to
    // stay active.
    RectTransform* overlapping = Cell("Overlapping", 150);
    RectTransform* touching = Cell("Touching", 200);
    RectTransform* far = Cell("Far", 400);
    Start();
    EXPECT_TRUE(inside->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(overlapping->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(touching->GetGameObject()->ActiveSelf()) << "its top edge is the viewport's bottom edge";
    EXPECT_FALSE(far->GetGameObject()->ActiveSelf());

    // Scrolling moves the cells with the content; the viewport keeps its first rectangle.
    content->SetAnchoredPosition({0, 300});
    h.Step();
    EXPECT_FALSE(inside->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(overlapping->GetGameObject()->ActiveSelf()) << "150..250 against 300..500 after the scroll";
    EXPECT_TRUE(touching->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(far->GetGameObject()->ActiveSelf());
}

// Rectangles that merely share an edge do not overlap: one starting at x = 100 meets a view that
// ends at 100. A half unit in common, as with the one at 99.5, is enough.
TEST(VisibleCellHelperRects, OverlapIsStrictOnEverySide) {
    const engine::Rect view{0, 0, 100, 100};
    const std::pair<engine::Rect, bool> cases[] = {
        {{50, 50, 100, 100}, true}, {{100, 0, 10, 10}, false}, {{-10, 0, 10, 10}, false},
        {{0, 100, 10, 10}, false},  {{0, -10, 10, 10}, false}, {{99.5f, 99.5f, 1, 1}, true},
    };
    for (const auto& [cell, overlaps] : cases) {
        EXPECT_EQ(VisibleCellHelper::RectOverlaps(cell, view), overlaps) << cell.x << ", " << cell.y;
        // Swapping the two must not change the answer.
        EXPECT_EQ(VisibleCellHelper::RectOverlaps(view, cell), overlaps);
    }
}

}  // namespace
