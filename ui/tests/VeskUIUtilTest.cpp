/*
 * Exercises the static helpers of VeskUIUtil on a small chain of objects, Top over Mid over Leaf,
 * in a live engine world. The cases cover group alpha and fades, rect tweens, making and moving
 * objects, gray state, canvases, panels, button effects, forwarded clicks and touch counting.
 * Helpers that add a component are called twice to show that the existing one is reused, and
 * helpers that walk the tree are tried with inactive or disabled parts in it. Whatever depends on
 * time or input is read after stepping the harness.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventData.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UIBehaviour.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Base/CPanel.h"
#include "ui/Base/IGray.h"
#include "ui/Util/VeskUIUtil.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::CanvasGroup;
using engine::GameObject;
using engine::RectTransform;
using uitest::Child;
using uitest::MakeRect;

// The chain is built by member initializers, so the order of the members matters: each object
// needs the one above it, and all of them need the harness in the base. Top starts outside the UI
// root, which the canvas case relies on.
struct UiUtil : uitest::UiWorld {
    GameObject* top = MakeRect("Top")->GetGameObject();
    GameObject* mid = Child(top, "Mid");
    GameObject* leaf = Child(mid, "Leaf");

    // Each call adds a new group, so a case uses it once per object and changes the returned group
    // afterwards.
    static CanvasGroup* Group(GameObject* go, float alpha, bool ignoreParents = false) {
        auto* group = go->AddComponent<CanvasGroup>();
        group->SetAlpha(alpha);
        group->SetIgnoreParentGroups(ignoreParents);
        return group;
    }
};

TEST_F(UiUtil, GroupAlphaMultipliesUpToTheFirstGroupThatIgnoresItsParents) {
    EXPECT_FLOAT_EQ(VeskUIUtil::GetGroupAlpha(leaf), 1) << "no group";
    Group(top, 0.5f);
    EXPECT_FLOAT_EQ(VeskUIUtil::GetGroupAlpha(leaf), 0.5f) << "a group above";
    CanvasGroup* middle = Group(mid, 0.4f);
    // 0.5 on Top times 0.4 on Mid gives 0.2, though Leaf has no group yet.
    EXPECT_FLOAT_EQ(VeskUIUtil::GetGroupAlpha(leaf), 0.2f) << "nested";
    middle->SetIgnoreParentGroups(true);
    Group(leaf, 0.5f);
    // Leaf's 0.5 times Mid's 0.4 is 0.2 again, but by another route: with Top's 0.5 counted it
    // would be 0.1, and without Mid's own alpha it would be 0.5.
    EXPECT_FLOAT_EQ(VeskUIUtil::GetGroupAlpha(leaf), 0.2f) << "stops after the ignoring group, which counts";
}

TEST_F(UiUtil, AFadeInTimeCompletesOverFramesAndSettingTheAlphaStopsItWithoutCompleting) {
    int completed = 0;
    // The target alpha comes before the duration: this fades to 0.25 in half a second, from the 1
    // of a newly added group.
    VeskUIUtil::SetGroupAlphaInTime(leaf, 0.25f, 0.5f, engine::Ease::Linear, [&completed] { ++completed; });
    CanvasGroup* group = leaf->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr) << "the group is added";
    h.Step(0.1f);
    EXPECT_GT(group->Alpha(), 0.25f);
    EXPECT_LT(group->Alpha(), 1.0f);
    ASSERT_TRUE(h.RunUntil([&] { return completed > 0; }, 120, engine::testing::kWallClockCap, 0.1f));
    EXPECT_FLOAT_EQ(group->Alpha(), 0.25f);
    EXPECT_EQ(completed, 1);

    VeskUIUtil::SetGroupAlphaInTime(leaf, 1, 1, engine::Ease::Linear, [&completed] { ++completed; });
    h.Step(0.1f);
    VeskUIUtil::SetGroupAlpha(leaf, 0.6f);
    // Twenty steps of 0.1 make two seconds, twice the length of the fade. Had it still been
    // running, it would have reached 1 and raised the count to 2.
    h.Step(0.1f, 20);
    EXPECT_FLOAT_EQ(group->Alpha(), 0.6f) << "the running fade was stopped";
    EXPECT_EQ(completed, 1) << "and not completed";
    EXPECT_EQ(leaf->GetComponents<CanvasGroup>().size(), 1u) << "the group is reused";
}

TEST_F(UiUtil, TweensOfTheRectSnapToWholeUnitsAndFadesCanKeepOrStopWhatRuns) {
    RectTransform* rect = MakeRect("Bar", rootRect, {10, 10});
    auto width = VeskUIUtil::TweenWidth(rect, 20, 1);
    // The expected 13 depends on linear easing: a third of the way through, another curve would
    // give another width.
    width->SetEase(engine::Ease::Linear);
    h.Step(0.33f);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 13) << "10 + 3.3, snapped";
    // A step well past the end lands on the target of 20 and does not overshoot.
    h.Step(1);
    EXPECT_FLOAT_EQ(rect->GetRect().width, 20);

    // The last argument chooses whether fades already running on the object are stopped. With
    // false the first stays active beside the second; the third passes true and ends both.
    auto first = VeskUIUtil::TweenFade(leaf, 0, 1, false);
    auto second = VeskUIUtil::TweenFade(leaf, 0, 1, false);
    EXPECT_TRUE(first->IsActive());
    auto third = VeskUIUtil::TweenFade(leaf, 0, 1, true);
    EXPECT_FALSE(first->IsActive());
    EXPECT_FALSE(second->IsActive());
    EXPECT_TRUE(third->IsActive());
}

TEST_F(UiUtil, SceneObjectsAreMadeParentedSwappedAndLayeredAsAsked) {
    RectTransform* made = VeskUIUtil::CreateSceneObject(mid, "Made");
    EXPECT_EQ(made->GetGameObject()->Layer(), VeskUIUtil::UI_LAYER);
    EXPECT_EQ(made->Parent(), mid->GetTransform());
    EXPECT_EQ(made->LocalPosition(), engine::Vector3(0, 0, 0));

    // Position and scale are moved off their defaults first, so the zero and one expected after
    // AddChild prove a reset.
    leaf->GetTransform()->SetLocalPosition({5, 6, 7});
    leaf->GetTransform()->SetLocalScale({2, 2, 2});
    VeskUIUtil::AddChild(leaf, top);
    EXPECT_EQ(leaf->GetTransform()->Parent(), top->GetTransform());
    EXPECT_EQ(leaf->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));
    EXPECT_EQ(leaf->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));

    // top: Mid, Leaf
    VeskUIUtil::SwapChildIndex(mid, leaf);
    // Leaf was added after Mid, so they stood at 1 and 0; the swap exchanges the two indices and
    // keeps both under Top.
    EXPECT_EQ(mid->GetTransform()->GetSiblingIndex(), 1);
    EXPECT_EQ(leaf->GetTransform()->GetSiblingIndex(), 0);

    // Made sits under Mid and is switched off here, so the loop below shows that the layer reaches
    // inactive descendants as well as nested ones.
    made->GetGameObject()->SetActive(false);
    VeskUIUtil::SetLayer(top, 8);
    for (GameObject* go : {top, mid, leaf, made->GetGameObject()}) EXPECT_EQ(go->Layer(), 8) << go->Name();
}

// The smallest component that can be grayed: it just remembers the flag, so a case can tell
// whether SetGray reached it.
class GrayPart : public engine::UIBehaviour, public IGray {
public:
    bool Gray() const override { return _gray; }
    void SetGray(bool value) override { _gray = value; }

private:
    bool _gray = false;
};

TEST_F(UiUtil, GrayReachesInactiveDescendantsOnlyWhenAskedForChildren) {
    auto* own = top->AddComponent<GrayPart>();
    auto* below = leaf->AddComponent<GrayPart>();
    // Leaf stays active itself but becomes inactive in the hierarchy through its parent.
    mid->SetActive(false);
    VeskUIUtil::SetGray(top, true, false);
    EXPECT_TRUE(own->Gray());
    EXPECT_FALSE(below->Gray());
    VeskUIUtil::SetGray(top, true, true);
    EXPECT_TRUE(below->Gray()) << "an inactive descendant too";
    VeskUIUtil::SetGray(mid, false, false);  // no gray part of its own: nothing
    EXPECT_TRUE(below->Gray());
}

TEST_F(UiUtil, ACanvasIsMovedUnderTheRootSortsOnItsOwnAndCarriesARaycaster) {
    // The canvas is asked for on Leaf, yet it is Top that moves under the UI root, so the chain
    // between them stays whole.
    engine::Canvas* canvas = VeskUIUtil::AddCanvas(leaf, 12, 0);
    EXPECT_EQ(top->GetTransform()->Parent(), rootRect) << "the topmost ancestor went under the root";
    EXPECT_EQ(leaf->GetTransform()->Parent(), mid->GetTransform());
    EXPECT_TRUE(canvas->OverrideSorting());
    EXPECT_EQ(canvas->SortingOrder(), 12);
    EXPECT_NE(leaf->GetComponent<engine::GraphicRaycaster>(), nullptr);

    // Already under the root: stays where it is, the same canvas is reused.
    canvas->SetEnabled(false);
    // A repeated call returns the same canvas, switches it on again and gives it the new order.
    EXPECT_EQ(VeskUIUtil::AddCanvas(leaf, 3, 0), canvas);
    EXPECT_TRUE(canvas->Enabled());
    EXPECT_EQ(canvas->SortingOrder(), 3);
    EXPECT_EQ(top->GetTransform()->Parent(), rootRect);
}

TEST_F(UiUtil, PanelOrderIsTheNearestPanelsOrZero) {
    // Without a panel on the object or above it, the lookup gives null and the order falls back to
    // 0.
    EXPECT_EQ(VeskUIUtil::GetCPanel(leaf), nullptr);
    EXPECT_EQ(VeskUIUtil::GetCPanelOrder(leaf), 0);
    auto* panel = mid->AddComponent<CPanel>();
    panel->SetSortingOrder(40);
    EXPECT_EQ(VeskUIUtil::GetCPanel(leaf), panel);
    EXPECT_EQ(VeskUIUtil::GetCPanelOrder(leaf), 40);

    CButtonEffect* effect = VeskUIUtil::AddButtonEffect(leaf);
    // Disabled in between, so the second call has to both find the existing effect and enable it.
    effect->SetEnabled(false);
    EXPECT_EQ(VeskUIUtil::AddButtonEffect(leaf), effect);
    EXPECT_TRUE(effect->Enabled());
}

// Counts the clicks it receives, so a handler reached twice would show as well as one that was
// missed.
class Clicked : public engine::UIBehaviour, public engine::IPointerClickHandler {
public:
    void OnPointerClick(engine::PointerEventData&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(UiUtil, AppliedClicksReachEveryActiveHandlerAtAndUnderTheObject) {
    auto* own = top->AddComponent<Clicked>();
    auto* below = leaf->AddComponent<Clicked>();
    // Mid's handler is disabled while its object stays active, so it is skipped without cutting
    // off Leaf below it. Hidden is the opposite case: an enabled handler on an inactive object.
    auto* disabled = mid->AddComponent<Clicked>();
    disabled->SetEnabled(false);
    GameObject* hidden = Child(top, "Hidden");
    auto* inactive = hidden->AddComponent<Clicked>();
    hidden->SetActive(false);
    VeskUIUtil::ApplayClickEvent(top);
    EXPECT_EQ(own->clicks, 1);
    EXPECT_EQ(below->clicks, 1);
    EXPECT_EQ(disabled->clicks, 0);
    EXPECT_EQ(inactive->clicks, 0);
}

TEST_F(UiUtil, MultiTouchIsMoreThanOneTouchInTheFrame) {
    engine::InputState& input = engine::InputState::Current();
    input.BeginTouch(0, {10, 10});
    h.Step();
    EXPECT_FALSE(VeskUIUtil::IsMultiTouch());
    input.BeginTouch(1, {50, 50});
    h.Step();
    EXPECT_TRUE(VeskUIUtil::IsMultiTouch());
    // The lifted touch is still reported in the next frame, which makes two with the finger that
    // remains down. One frame later only touch 1 is left, so the answer turns false.
    input.EndTouch(0, {10, 10});
    h.Step();
    EXPECT_TRUE(VeskUIUtil::IsMultiTouch()) << "a finger lifting counts in the frame it lifts";
    h.Step();
    EXPECT_FALSE(VeskUIUtil::IsMultiTouch());
}

}  // namespace
