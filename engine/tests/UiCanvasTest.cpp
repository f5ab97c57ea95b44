/*
 * Checks what a canvas works out from its settings: its scale and size, its place in the draw
 * order, and what the groups above an object let through. The tests build a small tree under a
 * root canvas, change settings and read the results back, mostly without stepping a frame. The
 * screen is 1920 x 1080 until a test changes the screen facts, so {960, 540} is its centre, where
 * the rects overlap.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/SortingLayer.h"

namespace {

using engine::Canvas;
using engine::CanvasGroup;
using engine::CanvasScaler;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using uitest::UiTest;

using CanvasTest = UiTest;

// The start-up rule for the UI root: match the height on screens wider than 1.78, else the width.
TEST_F(CanvasTest, ScalerMatchesHeightOnlyAboveTheWideScreenRatio) {
    struct Case {
        int32_t width, height;
        float match, scale;
    };
    // 2400 x 1080 has a ratio of 2.22, so the height decides: 1080 / 1440 = 0.75, and the canvas
    // is 3200 x 1440 units. 1920 x 1080 has 1.777, so the width decides: 1920 / 720 = 2.667,
    // giving 720 x 405.
    const Case cases[] = {
        {2400, 1080, 1, 1080.0f / 1440},
        {1920, 1080, 0, 1920.0f / 720},
        {1780, 1000, 0, 1780.0f / 720},  // exactly 1.78 is not above it
    };
    Canvas* canvas = MakeCanvas("UIRoot");
    auto* scaler = Add<CanvasScaler>(RectOf(canvas));
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({720, 1440});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        h.GetEngine().GetFacts().screenWidth = c.width;
        h.GetEngine().GetFacts().screenHeight = c.height;
        const float ratio = static_cast<float>(c.width) / static_cast<float>(c.height);
        // No frame is stepped after the screen changes, so the scale read below has to take in the
        // new size without one.
        scaler->SetMatchWidthOrHeight(ratio > 1.78f ? 1 : 0);
        EXPECT_EQ(scaler->MatchWidthOrHeight(), c.match);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        const Vector2 size = RectOf(canvas)->GetRect().size();
        EXPECT_FLOAT_EQ(size.x, c.width / c.scale);
        EXPECT_FLOAT_EQ(size.y, c.height / c.scale);
    }
}

TEST_F(CanvasTest, ScalerFollowsTheScreenEachFrameAndOtherModes) {
    Canvas* canvas = MakeCanvas();
    auto* scaler = Add<CanvasScaler>(RectOf(canvas));
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({960, 540});
    // 1920 / 960 and 1080 / 540 are both 2, so the match mode makes no difference yet.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    h.GetEngine().GetFacts().screenWidth = 960;
    h.GetEngine().GetFacts().screenHeight = 1080;
    // The width ratio is now 1 and the height ratio 2, which tells the modes below apart: Expand
    // takes the smaller, Shrink the larger.
    h.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);  // log-space blend at match 0: the width alone
    EXPECT_EQ(RectOf(canvas)->GetRect().size(), Vector2(960, 1080));

    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::Shrink);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
    scaler->SetScreenMatchMode(CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    scaler->SetMatchWidthOrHeight(0.5f);
    // The blend averages logarithms: 2 to the power (0 + 1) / 2 is the root of 2, where a plain
    // average would give 1.5.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), std::sqrt(2.0f));
    scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ConstantPixelSize);
    scaler->SetScaleFactor(3);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 3);
    // A disabled scaler leaves no scale behind; the canvas returns to 1.
    scaler->SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

TEST_F(CanvasTest, SortingLayersByNameAndIdAndNestedSorting) {
    Canvas* root = MakeCanvas();
    const int32_t ui = engine::SortingLayer::Add("UI");
    root->SetSortingLayerName("UI");
    EXPECT_EQ(root->SortingLayerID(), ui);
    EXPECT_EQ(root->SortingLayerName(), "UI");
    // An unknown name keeps the layer and logs a warning; the unknown id 77 below likewise changes
    // nothing.
    root->SetSortingLayerName("Nope");
    EXPECT_EQ(root->SortingLayerID(), ui);
    EXPECT_TRUE(Logged(engine::LogType::Warning, "no sorting layer named \"Nope\""));
    root->SetSortingLayerID(0);
    EXPECT_EQ(root->SortingLayerName(), "Default");
    root->SetSortingLayerID(77);
    EXPECT_EQ(root->SortingLayerID(), 0);
    root->SetSortingOrder(5);

    RectTransform* panel = MakeRect("Panel", RectOf(root));
    auto* nested = Add<Canvas>(panel);
    // Kept but without effect until the override is on: the root's 5 counts first, then this
    // 30000.
    nested->SetSortingOrder(30000);
    EXPECT_FALSE(nested->IsRootCanvas());
    EXPECT_EQ(nested->RootCanvas(), root);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 5);  // without override it sorts with its root
    nested->SetOverrideSorting(true);
    EXPECT_EQ(nested->EffectiveSortingOrder(), 30000);
    EXPECT_FLOAT_EQ(nested->ScaleFactor(), 1);
}

// "Top" is the game's own layer: there before anything is added, drawn over "Default" whatever the
// orders, and the layers added later come after it.
TEST_F(CanvasTest, TheGamesTopLayerIsThereFromStartUpAndSortsOverDefault) {
    EXPECT_EQ(engine::SortingLayer::NameToID("Top"), 1);
    EXPECT_EQ(engine::SortingLayer::GetLayerValueFromID(1), 1);
    EXPECT_EQ(engine::SortingLayer::NameToID("UI"), -1) << "none of the other layers is there yet";

    Canvas* root = MakeCanvas();
    RectTransform* below = MakeRect("Below", RectOf(root));
    Add<engine::Image>(below);
    auto* belowCanvas = Add<Canvas>(below);
    belowCanvas->SetOverrideSorting(true);
    belowCanvas->SetSortingOrder(30000);
    Add<engine::GraphicRaycaster>(below);
    RectTransform* over = MakeRect("Over", RectOf(root));
    Add<engine::Image>(over);
    auto* overCanvas = Add<Canvas>(over);
    overCanvas->SetOverrideSorting(true);
    overCanvas->SetSortingLayerName("Top");
    Add<engine::GraphicRaycaster>(over);
    // Makes it the first sibling, so neither the hierarchy nor the other canvas's order of 30000
    // favours it; only its layer can put it in front.
    over->SetAsFirstSibling();
    EXPECT_EQ(overCanvas->EffectiveSortingLayerID(), 1);
    const auto hits = engine::EventSystem::Current().RaycastAll({960, 540});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits.front().gameObject.Get(), over->GetGameObject());

    // Ids run on from Default at 0 and Top at 1.
    EXPECT_EQ(engine::SortingLayer::Add("UI"), 2);
    EXPECT_EQ(engine::SortingLayer::GetLayerValueFromID(2), 2);
}

TEST_F(CanvasTest, CanvasGroupsCombineUpToTheFirstThatIgnoresItsParents) {
    Canvas* canvas = MakeCanvas();
    RectTransform* a = MakeRect("A", RectOf(canvas));
    RectTransform* b = MakeRect("B", a);
    RectTransform* c = MakeRect("C", b);
    RectTransform* leafUnderB = MakeRect("LeafB", b);
    RectTransform* leafUnderC = MakeRect("LeafC", c);
    auto* groupA = Add<CanvasGroup>(a);
    auto* groupB = Add<CanvasGroup>(b);
    auto* groupC = Add<CanvasGroup>(c);
    // LeafB lies under A and B: alpha 0.5 * 0.5 = 0.25, no interaction because of B, no ray hits
    // because of A. LeafC also lies under C, which ignores its parents, so the walk up stops there
    // with 0.8 and both permissions.
    groupA->SetAlpha(0.5f);
    groupB->SetAlpha(0.5f);
    groupB->SetInteractable(false);
    groupC->SetAlpha(0.8f);
    groupC->SetIgnoreParentGroups(true);
    groupA->SetBlocksRaycasts(false);

    GameObject* lb = leafUnderB->GetGameObject();
    GameObject* lc = leafUnderC->GetGameObject();
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(lb), 0.25f);
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(lb));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(lb));
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(lc), 0.8f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(lc));
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(lc));
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(RectOf(canvas)->GetGameObject()), 1);

    // Rays: the graphic under B passes through (A does not block), the one under C is hit.
    auto* imageB = Add<engine::Image>(leafUnderB);
    auto* imageC = Add<engine::Image>(leafUnderC);
    EXPECT_FALSE(imageB->Raycast({960, 540}, nullptr));
    EXPECT_TRUE(imageC->Raycast({960, 540}, nullptr));

    // A disabled group counts for nothing; alpha clamps.
    groupB->SetEnabled(false);
    // Only A's 0.5 is left, and B was the one that forbade interaction.
    EXPECT_FLOAT_EQ(CanvasGroup::InheritedAlpha(lb), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(lb));
    groupA->SetAlpha(3);
    EXPECT_FLOAT_EQ(groupA->Alpha(), 1);

    // Selectables read the rule: a button under a non-interactable group is not interactable.
    groupB->SetEnabled(true);
    auto* button = Add<engine::Button>(leafUnderB);
    // Interactable is the button's own setting; IsInteractable also asks the groups above it.
    EXPECT_TRUE(button->Interactable());
    EXPECT_FALSE(button->IsInteractable());
}

}  // namespace
