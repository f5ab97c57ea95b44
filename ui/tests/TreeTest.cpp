/*
 * Drives a CTree whose rows can open child trees of their own, and checks the layout, selection,
 * pooling and script view that result. The fixture fills the tree from a script table; the tests
 * then click rows or select a path of indices. Child trees arrive after their template has loaded,
 * so a test calls Settle before it looks for a newly opened one. Selection callbacks gather in
 * told, and the scripts' own record of shown and hidden nodes is read through States().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/testing/UiDriver.h"
#include "ui/Core/CTree.h"
#include "ui/Core/TreeRender.h"
#include "ui/tests/TreeWorld.h"

namespace {

using engine::Vector2;
using engine::testing::UiDriver;
using uitest::ScriptValue;

constexpr float kEps = 1e-3f;

// A top tree of five rows, their y -25 - 60 i: "a"; "b" with two children; "c" with three, the
// middle one "c1" with two of its own; "d"; "e" with one child and a height of 100. Child rows are
// 40 high without gaps (a child's gap is its parent's childTreeOffset).
class Trees : public uitest::TreeWorld {
protected:
    void SetUp() override {
        TreeWorld::SetUp();
        Check(R"(
            treeData = {
                { name = "a" },
                { name = "b", children = { { name = "b0" }, { name = "b1" } } },
                { name = "c", children = { { name = "c0" },
                                           { name = "c1", children = { { name = "c1a" }, { name = "c1b" } } },
                                           { name = "c2" } } },
                { name = "d" },
                { name = "e", children = { { name = "e0" } }, height = 100 },
            }
        )");
        tree = BuildTree();
        // A selection is noted as "+index@level:name", so "+2@1:c" is row 2 of the top tree.
        // Selections made in child trees arrive here too, with level 2 or 3. A deselection carries
        // just its index, as in "-1".
        tree->AddSelect([this](int32_t index, int32_t level, const ScriptValue& data) {
            told.push_back("+" + std::to_string(index) + "@" + std::to_string(level) + ":" + Name(data));
        });
        tree->AddDeSelect([this](int32_t index) { told.push_back("-" + std::to_string(index)); });
        tree->SetLuaDataProvider(Table("treeData"));
        h.Step();
    }

    static std::string Name(const ScriptValue& data) {
        const auto table = data.Table();
        const ScriptValue name = table ? table->Get("name") : ScriptValue();
        return name.String() ? *name.String() : "?";
    }
    static float RowY(CTree* t, int32_t index) { return t->RenderOf(index)->SelfTransform()->AnchoredPosition().y; }
    // A row without a render counts as 0, a value that none of the expected lists holds, so a
    // missing row fails the comparison instead of dereferencing null in RowY.
    static std::vector<float> Rows(CTree* t) {
        std::vector<float> rows;
        for (int32_t i = 0; i < t->DataCount(); ++i) rows.push_back(t->RenderOf(i) ? RowY(t, i) : 0);
        return rows;
    }
    // A click on the row's cell, as its click callback hands it over.
    static void Click(CTree* t, int32_t index) {
        // Skips the hit test and hands the tree an event with nothing but the pressed cell filled
        // in. The row must already have a render.
        engine::PointerEventData eventData;
        eventData.pointerPress = t->RenderOf(index)->Render()->GetGameObject();
        t->OnRenderClick(eventData);
    }
    // Null also covers a child tree that exists but is hidden, so a closed node and one still
    // loading look the same here.
    static CTree* ChildOf(CTree* t, int32_t index) {
        const TreeRender* node = t->RenderOf(index);
        return node && node->IsShowChildTree() ? node->ChildTree() : nullptr;
    }
    static Vector2 At(CTree* t) { return t->SelfTransform()->AnchoredPosition(); }
    // Counts the loads of the child tree template. A tree taken back from a pool leaves the number
    // as it was, which is how the tests tell reuse from a new load.
    int TreeLoads() const {
        return static_cast<int>(
            std::count(templateLoads.begin(), templateLoads.end(), TreeRender::CHILD_TREE_TEMPLATE));
    }
    // Reading starts the record afresh: a second call reports what happened since the first, such
    // as "c1- c-" after "c+ c1+" was read.
    std::string States() {
        Check("result = States()");
        return Global<std::string>("result").value_or("?");
    }

    CTree* tree = nullptr;
    std::vector<std::string> told;
};

TEST_F(Trees, OpeningANodeMovesTheRowsBelowDownByItsChildTreeAndClosingMovesThemBack) {
    const std::vector<float> closed{-25, -85, -145, -205, -265};
    EXPECT_EQ(Rows(tree), closed);
    EXPECT_EQ(tree->RenderOf(0)->SelfTransform()->AnchoredPosition().x, 100);

    Click(tree, 2);
    Settle();
    CTree* child = ChildOf(tree, 2);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->level, 2);
    EXPECT_EQ(child->Height(), 120);
    EXPECT_EQ(child->Width(), 210) << "its cells' width and 10";
    // Row c is centred at -145 and 50 high, so its bottom edge, where the child tree begins, is at
    // -145 - 25 = -170.
    EXPECT_EQ(At(child), Vector2(20, -170)) << "20 in from the node's bottom left";
    // The three child rows take 3 * 40 = 120, so the two rows below c go from -205 and -265 to
    // -325 and -385. The rows down to c itself stay.
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -325, -385}));
    EXPECT_EQ(Rows(child), (std::vector<float>{-20, -60, -100}));

    // A grandchild grows its parent and moves the rows of both trees.
    Click(child, 1);
    Settle();
    CTree* grandchild = ChildOf(child, 1);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->level, 3);
    EXPECT_EQ(grandchild->Height(), 80);
    EXPECT_EQ(At(grandchild), Vector2(20, -80));
    EXPECT_EQ(child->Height(), 200);
    // The grandchild is 210 wide and sits 20 in, hence 230.
    EXPECT_EQ(child->Width(), 230) << "each level adds its offset to the trees above";
    // Only c2 lies below c1, so it alone moves by the grandchild's 80, from -100 to -180.
    EXPECT_EQ(Rows(child), (std::vector<float>{-20, -60, -180}));
    // The top tree follows the child's new height: 120 + 80 = 200 below the closed positions, so
    // -205 becomes -405.
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -405, -465}));
    EXPECT_EQ(States(), "c+ c1+");

    // Closing the top node closes the grandchild first, so each height goes once.
    Click(tree, 2);
    // No Settle is needed here, since closing takes effect within the click.
    EXPECT_EQ(Rows(tree), closed);
    EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(grandchild->GetGameObject()->ActiveSelf());
    EXPECT_EQ(child->Height(), 120);
    EXPECT_EQ(child->Width(), 210);
    EXPECT_EQ(States(), "c1- c-");

    // Opened again, the pooled trees come back and the node replays the path last clicked in it.
    Click(tree, 2);
    Settle();
    // The same objects as before, and c1 opened again without a click in the child tree.
    EXPECT_EQ(ChildOf(tree, 2), child);
    EXPECT_EQ(ChildOf(child, 1), grandchild);
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -405, -465}));
    EXPECT_EQ(TreeLoads(), 2) << "both from the pools";
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(Trees, WithAutoFoldOpeningASecondNodeClosesTheFirstAndLeavesOnlyTheSecondSelected) {
    tree->autoFold = true;
    Click(tree, 1);
    Settle();
    ASSERT_NE(ChildOf(tree, 1), nullptr);
    EXPECT_TRUE(ChildOf(tree, 1)->autoFold) << "handed down";
    // Drops the entries of the first click, so that the order checked below belongs to the second
    // one alone.
    told.clear();
    Click(tree, 2);
    Settle();
    EXPECT_EQ(ChildOf(tree, 1), nullptr);
    ASSERT_NE(ChildOf(tree, 2), nullptr);
    EXPECT_EQ(tree->SelectList(), std::vector<int32_t>{2});
    EXPECT_FALSE(tree->RenderOf(1)->Render()->Select());
    EXPECT_TRUE(tree->RenderOf(2)->Render()->Select());
    EXPECT_EQ(told, (std::vector<std::string>{"-1", "+2@1:c"}));
    // These are the positions with c alone open. Had the 80 of b's two rows not been given back, c
    // would stand at -225 instead of -145.
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -325, -385}));
}

TEST_F(Trees, AChildTreeWithoutAHeightIsAsHighAsItsRowsAndHandsItsDragsToItsParent) {
    // Without autoFold both nodes stay open side by side. Node c has no height of its own, while e
    // asks for 100 although its single row needs 40.
    Click(tree, 2);
    Click(tree, 4);
    Settle();
    CTree* rows = ChildOf(tree, 2);
    CTree* sized = ChildOf(tree, 4);
    ASSERT_TRUE(rows && sized);
    EXPECT_EQ(rows->Height(), 3 * 40);
    EXPECT_FALSE(rows->canDrag);
    EXPECT_EQ(sized->Height(), 100) << "the node's own height";
    EXPECT_TRUE(sized->canDrag);

    UiDriver driver(h);
    // The press lands on a row of the child tree that cannot drag, so any scrolling has to come
    // from the drag being passed up.
    const Vector2 start = UiDriver::ScreenPointOf(rows->RenderOf(0)->Render()->GetGameObject());
    driver.Press(start);
    driver.Move(start + Vector2(0, 11));
    driver.Move(start + Vector2(0, 61));
    EXPECT_GT(tree->Content()->AnchoredPosition().y, 0) << "the parent scrolls";
    EXPECT_EQ(rows->Content()->AnchoredPosition(), Vector2(0, 0));
    driver.Release();
}

TEST_F(Trees, DoSelectOpensTwoLevelsAsTheAgentAnswersAndSelectsTheNodeAtTheThird) {
    // The indices form a path from the top: row 2 is c, row 1 in its child tree is c1, and row 0
    // below that is c1a. The first is selected at once, the others as their trees arrive.
    tree->DoSelect({ScriptValue::From(2), ScriptValue::From(1), ScriptValue::From(0)});
    EXPECT_EQ(told, std::vector<std::string>{"+2@1:c"}) << "the child tree is still on its way";
    Settle();
    EXPECT_EQ(told, (std::vector<std::string>{"+2@1:c", "+1@2:c1", "+0@3:c1a"}));
    CTree* child = ChildOf(tree, 2);
    ASSERT_NE(child, nullptr);
    CTree* grandchild = ChildOf(child, 1);
    ASSERT_NE(grandchild, nullptr);
    EXPECT_EQ(grandchild->SelectIndex(), 0);
    EXPECT_TRUE(grandchild->RenderOf(0)->Render()->Select());
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -405, -465}));

    // Replayed on the open path, nothing opens twice.
    tree->DoSelect({ScriptValue::From(2), ScriptValue::From(1)});
    Settle();
    EXPECT_EQ(ChildOf(tree, 2), child);
    EXPECT_EQ(ChildOf(child, 1), grandchild);
    EXPECT_EQ(TreeLoads(), 2);
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -405, -465}));
}

TEST_F(Trees, ASelectListIsSelectedFromTheLastToTheFirstAfterTheOldIsUnselected) {
    // The list is walked backwards, so row 3 is told before row 1. Replacing it deselects in list
    // order, 1 and then 3, before the new row is selected.
    tree->SetSelectList({1, 3});
    EXPECT_EQ(told, (std::vector<std::string>{"+3@1:d", "+1@1:b"}));
    told.clear();
    tree->SetSelectList({0});
    EXPECT_EQ(told, (std::vector<std::string>{"-1", "-3", "+0@1:a"}));
    EXPECT_EQ(tree->SelectIndex(), 0);
    EXPECT_TRUE(tree->RenderOf(0)->Render()->Select());
    told.clear();
    // Resets the index and the cell's selected mark without calling the deselect callback, unlike
    // a replacement of the list.
    tree->ClearSelect();
    EXPECT_TRUE(told.empty()) << "cleared silently";
    EXPECT_EQ(tree->SelectIndex(), -1);
    EXPECT_FALSE(tree->RenderOf(0)->Render()->Select());
}

TEST_F(Trees, ASecondClickWhileTheChildTreeLoadsStartsNoSecondOne) {
    Click(tree, 2);
    // Makes sure the load is still pending; otherwise the second click would test the closing of
    // an open node.
    ASSERT_TRUE(tree->IsLoadingChildTree(*tree->RenderOf(2)));
    Click(tree, 2);
    Settle();
    EXPECT_EQ(TreeLoads(), 1);
    EXPECT_NE(ChildOf(tree, 2), nullptr);
    EXPECT_EQ(tree->NumberChildren(), 6) << "five rows and one child tree";
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -325, -385}));
    // Selection and opening part ways here: the second click toggles the selection off, yet the
    // load already under way still opens the node.
    EXPECT_EQ(tree->SelectIndex(), -1) << "the second click unselected it";
}

TEST_F(Trees, ADataChangeClosesTheOpenChildTreesAndRedrawsTheRowsInPlace) {
    Click(tree, 2);
    Settle();
    CTree* child = ChildOf(tree, 2);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(States(), "c+");
    tree->DataChanged(true);
    // Read right after the call, with no frame between: the child tree is closed within
    // DataChanged, and the script is told.
    EXPECT_EQ(States(), "c-");
    EXPECT_FALSE(child->GetGameObject()->ActiveSelf());
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -205, -265}));
    for (int32_t i = 0; i < 5; ++i) EXPECT_FALSE(tree->RenderOf(i)->IsShowChildTree()) << i;

    Click(tree, 2);
    Settle();
    // The closed tree went back to the pool and was not destroyed, so the same object returns and
    // the load count stays at 1.
    EXPECT_EQ(ChildOf(tree, 2), child) << "from the pool";
    EXPECT_EQ(TreeLoads(), 1);
    EXPECT_EQ(Rows(tree), (std::vector<float>{-25, -85, -145, -325, -385}));
}

TEST_F(Trees, TheScriptsReachTheTreeAndTheNodeKeysComeFromItsInstance) {
    // Shares the live tree with the scripts, so the checks below see the same object as the C++
    // side.
    runtime->SetGlobal("tree", tree);
    Check(R"(
        picked = {}
        tree:AddSelect(function(i, level, d) picked[#picked + 1] = level .. ":" .. d.name end)
        tree:DoSelect({ 4 })
    )");
    Settle();
    // Two ways of counting meet here. DrawingRenders is a script table that starts at 1, so entry
    // 5 is row e, whereas DoSelect, SelectIndex and GetItemData keep the zero-based index 4.
    // GetItemData(5) is thus past the end and gives nil.
    Check(R"(
        local e = tree.DrawingRenders[5]
        assert(e.ChildTreeHeight == 100 and e.ChildRenderName == "UI/Tree/Templates/Node", tostring(e.ChildTreeHeight))
        assert(#e.ChildData == 1 and e.ChildData[1].name == "e0" and rawequal(e.ChildLuaRenderType, Node))
        assert(e:HasChildData() and not tree.DrawingRenders[1]:HasChildData())
        assert(e.IsShowChildTree and e.ChildTree.level == 2 and e.ChildTree.canDrag and e.ChildTree.Height == 100)
        assert(e.ChildTree.parentTree.level == 1 and e.ChildTree.DataCount == 1)
        assert(picked[1] == "1:e" and tree.SelectIndex == 4 and tree:IsSelected(4))
        assert(tree.DataCount == 5 and tree:GetItemData(4).name == "e" and tree:GetItemData(5) == nil)
        assert(tree.ItemHeight == 50 and tree.ItemOffset.y == -25 and tree.level == 1 and not tree.autoFold)
        assert(States() == "e+", "told when shown")
        tree:ClearSelect()
        assert(not e.IsShowChildTree and States() == "e-", "and when hidden")
    )");
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
