/*
 * Drives panels, title labels, layout elements and scrolling strips through their public calls,
 * then checks the sizes, positions, texts, callbacks and console entries that result. Each test
 * wires its own objects under the UI root, and the parts a component needs are assigned to its
 * public fields. Where waking or timing matters, the object is activated or the harness is stepped
 * after the wiring. Several tests carry state from one check to the next, so the order of their
 * statements is part of what they test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Mask.h"
#include "ui/Base/CPanel.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CRoll.h"
#include "ui/Core/CTitleLabel.h"
#include "ui/Core/LayoutElementContainer.h"
#include "ui/Util/VeskUIUtil.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using VeskUI::Script::Core::CRoll;

using Panels = uitest::EventWorld;

// A window built in code as a template wakes: a tree of its own, a close button and a title.
TEST_F(Panels, APanelSortsOnItsOwnCanvasAndItsCloseButtonCallsItsCloseSlot) {
    GameObject* window = uitest::MakeRect("Window", nullptr, {400, 400})->GetGameObject();
    // Kept inactive while the parts are assigned, so the panel wakes with its button and title
    // already in place.
    window->SetActive(false);
    auto* panel = window->AddComponent<CPanel>();
    auto* close = Area("Close", {}, {50, 50}, window->GetTransform())->GetGameObject()->AddComponent<CButton>();
    close->clickTimeProtect = 0;
    close->SetSound("audio_other");
    // This handler must be gone once AddClose has run; if it survived, the click below would be
    // heard twice.
    close->AddClick([this](const engine::PointerEventData&) { heard.push_back("button's own"); });
    panel->btnClose = close;
    panel->txtTitle = uitest::Child(window, "Title")->AddComponent<CLabel>();
    panel->txtTitle->SetRaycastTarget(false);
    window->SetActive(true);

    // Has to come before SortingOrder(), since that first use is what creates the canvas.
    EXPECT_EQ(window->GetComponent<engine::Canvas>(), nullptr) << "the canvas comes on first use";
    EXPECT_EQ(panel->SortingOrder(), 0);
    // The window was made with no parent, so it has been moved under the root by now.
    EXPECT_EQ(window->GetTransform()->Parent(), rootRect) << "a sorting canvas lives under the UI root";
    EXPECT_EQ(panel->GraphicRaycaster(), window->GetComponent<engine::GraphicRaycaster>());
    EXPECT_TRUE(panel->IgnoreReversedGraphics());
    panel->SetIgnoreReversedGraphics(false);
    EXPECT_FALSE(panel->GraphicRaycaster()->IgnoreReversedGraphics());

    std::vector<int32_t> orders;
    // The callback writes to a local by reference. That holds because the panel is destroyed
    // before `orders` goes out of scope.
    panel->AddSortingOrderChange([&](int32_t order) { orders.push_back(order); });
    panel->SetSortingOrder(40);
    panel->SetSortingOrder(40);
    EXPECT_EQ(orders, (std::vector<int32_t>{40, 40})) << "the same order still calls back";
    // The search starts at the button's object and finds the order of the panel above it.
    EXPECT_EQ(VeskUIUtil::GetCPanelOrder(close->GetGameObject()), 40);

    panel->AddClose([this] { heard.push_back("close"); });
    ui.Click(close->GetGameObject());
    EXPECT_EQ(Take(), (std::vector<std::string>{"close"})) << "the panel's handler replaced the button's";
    // The button was given "audio_other", yet as a panel's close button it plays the default
    // sound.
    EXPECT_EQ(sounds, (std::vector<std::string>{CButton::DEFAULT_SOUND}));

    panel->SetTitle("背包");
    EXPECT_EQ(panel->txtTitle->GetText(), "背包");
    panel->ShowClose(false);
    EXPECT_FALSE(close->GetGameObject()->ActiveSelf());
    // Shown again so that the button can still take the last click.
    panel->ShowClose(true);

    // Destroyed, the panel keeps no callback: the button outlives it and calls nothing.
    close->GetTransform()->SetParent(rootRect, false);
    // Only the panel component is destroyed, not its window. The button was moved to the root
    // first, so it can be clicked outside the window.
    engine::Object::DestroyImmediate(panel);
    ui.Click(close->GetGameObject());
    EXPECT_TRUE(Take().empty());
}

TEST_F(Panels, APanelWithoutItsPartsSkipsThem) {
    // Neither the button nor the title is assigned, and no callback was added, so the calls below
    // have nothing to work on and must simply return.
    auto* panel = uitest::Child(rootRect->GetGameObject(), "Bare")->AddComponent<CPanel>();
    panel->ShowClose(true);
    panel->SetTitle("x");
    panel->RemoveClose();
    panel->RemoveSortingOrderChange();
    panel->SetSortingOrder(7);
    // Setting the order was enough to make the canvas and turn its override on.
    EXPECT_EQ(panel->canvas()->SortingOrder(), 7);
    EXPECT_TRUE(panel->canvas()->OverrideSorting());
}

struct TitleLabels : uitest::UiWorld {
    // Members are initialised in the order declared, so the title must stay above the two labels
    // that are created under it.
    CTitleLabel* title = uitest::Child(rootRect->GetGameObject(), "Title")->AddComponent<CTitleLabel>();
    CLabel* first = uitest::Child(title->GetGameObject(), "First")->AddComponent<CLabel>();
    CLabel* surplus = uitest::Child(title->GetGameObject(), "Surplus")->AddComponent<CLabel>();
    TitleLabels() {
        title->firstLabel = first;
        title->surplusLabel = surplus;
    }
};

TEST_F(TitleLabels, TheSplitCountsUtf16UnitsAndKeepsACutPairWholeInTheFirstLabel) {
    struct Case {
        const char* what;
        int32_t cutNum;
        std::string text, first, surplus;
    };
    // "😀" is one character of two units.
    const Case cases[] = {
        {"one unit", 1, "AB", "A", "B"},
        {"too short leaves both", 1, "C", "A", "B"},
        {"empty leaves both", 1, "", "A", "B"},
        {"a wide lead", 1, "王者归来", "王", "者归来"},
        {"a lead outside the BMP", 1, "😀B", "😀", "B"},
        {"a cut after the pair", 2, "😀B", "😀", "B"},
        {"a cut inside the second pair", 4, "A😀😀C", "A😀😀", "C"},
        {"a cut at the end of a pair", 3, "A😀C", "A😀", "C"},
    };
    // The cases share the labels and run in order: the two that leave both labels alone expect the
    // "A" and "B" set by the first. A cut of 4 in "A😀😀C" falls between units 4 and 5, the halves
    // of the second pair, so it moves on to 5 and leaves "C".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Setting the number already splits the text of the previous case; only the state after
        // SetText is checked.
        title->SetCutNum(c.cutNum);
        title->SetText(c.text);
        EXPECT_EQ(first->GetText(), c.first);
        EXPECT_EQ(surplus->GetText(), c.surplus);
    }
    // The cut number's setter splits too.
    title->SetCutNum(2);
    // The text is still "A😀C". A cut of 2 falls inside the pair, so the first label holds three
    // units.
    EXPECT_EQ(first->GetText(), "A😀");
    title->surplusLabel = nullptr;
    // A split at 2 would have put "XY" in the first label.
    title->SetText("XYZ");
    EXPECT_EQ(first->GetText(), "A😀") << "without both labels nothing is split";
}

using LayoutElements = uitest::UiWorld;

TEST_F(LayoutElements, ALayoutElementContainerPrefersItsOwnSizeAndGuardsItsSetters) {
    RectTransform* slot = uitest::MakeRect("Slot", rootRect, {120, 80});
    auto* element = slot->GetGameObject()->AddComponent<LayoutElementContainer>();
    EXPECT_EQ(element->SelfTransform(), slot);
    EXPECT_FLOAT_EQ(element->PreferredWidth(), 120);
    EXPECT_FLOAT_EQ(element->PreferredHeight(), 80);
    EXPECT_EQ(element->MinWidth(), 0);
    EXPECT_EQ(element->FlexibleWidth(), -1);
    EXPECT_EQ(element->LayoutPriority(), 0);
    EXPECT_FLOAT_EQ(engine::LayoutUtility::GetPreferredWidth(*slot), 120) << "what the layout reads";

    int changes = 0;
    // Counts size changes from the same object. Its pointer is set only after AddComponent
    // returns, so a change reported while it is being added would write through null.
    struct Counter : engine::UIBehaviour {
        int* changes = nullptr;
        void OnRectTransformDimensionsChange() override { ++*changes; }
    };
    slot->GetGameObject()->AddComponent<Counter>()->changes = &changes;
    element->SetSize({120, 80});
    // The neighbouring float above 120, about 0.0000076 away; the height below is as close to 80
    // from the other side. Both lie within the tolerance.
    element->SetWidth(120.000008f);
    element->SetHeight(80 - 0.000008f);
    EXPECT_EQ(changes, 0) << "within 1e-5 nothing is written";
    EXPECT_FLOAT_EQ(element->Width(), 120);
    element->SetHeight(90);
    EXPECT_FLOAT_EQ(element->Height(), 90);
    EXPECT_FLOAT_EQ(element->Width(), 120) << "the other axis is kept";
    // The preferred size is read from the rect each time, not kept from the start.
    EXPECT_FLOAT_EQ(element->PreferredHeight(), 90);
}

// A strip 100 wide with a mask, and a text under it moving one unit a frame.
struct Rolls : uitest::UiWorld {
    // The text's initialiser uses the strip as its parent, so the strip must be declared first.
    RectTransform* strip = uitest::MakeRect("Strip", rootRect, {100, 30});
    RectTransform* text = uitest::MakeRect("Text", strip, {150, 30});
    CRoll* roll = nullptr;

    // Adds the roll after the image, the mask and the text's size are set, then steps one frame so
    // that it can start. A speed of 60 at 60 frames a second gives one unit a frame. The text's y
    // of 7 is there to show that scrolling leaves it alone.
    CRoll* Make(bool pingPong, float width = 150) {
        strip->GetGameObject()->AddComponent<engine::Image>();
        strip->GetGameObject()->AddComponent<engine::Mask>();
        text->SetSizeDelta({width, 30});
        text->SetAnchoredPosition({0, 7});
        roll = strip->GetGameObject()->AddComponent<CRoll>();
        roll->target = text;
        roll->speed = 60;
        roll->stayTime = 0.5f;
        roll->isPingPong = pingPong;
        h.Step();
        return roll;
    }
    float X() const { return text->AnchoredPosition().x; }
};

TEST_F(Rolls, PingPongRunsBetweenTheEndsWithNoPauseAndOnlyXMoves) {
    Make(true);
    EXPECT_FALSE(strip->GetGameObject()->GetComponent<engine::Mask>()->ShowMaskGraphic());
    // With the pivot on its left edge, the text's x is the position of that edge.
    EXPECT_EQ(text->Pivot().x, 0);
    float low = 0, high = -1000, last = X();
    int still = 0;
    // One way takes about 53 frames, so 240 frames cover more than two full round trips.
    for (int frame = 0; frame < 240; ++frame) {
        h.Step();
        low = std::min(low, X());
        high = std::max(high, X());
        // Compares neighbouring frames, so a turn that held the text for even one frame would be
        // counted.
        if (X() == last) ++still;
        last = X();
        EXPECT_FLOAT_EQ(text->AnchoredPosition().y, 7);
    }
    EXPECT_NEAR(low, -53, 1e-3) << "it turns once past the end at -(50 + 2)";
    EXPECT_NEAR(high, 0, 1e-3);
    EXPECT_EQ(still, 0) << "no pause at either end";
}

TEST_F(Rolls, OneWayWaitsAtTheEndThenJumpsBackToTheStart) {
    Make(false);
    // The text is 150 wide and the strip 100, so 50 is hidden; with 2 more the end lies at -52.
    // The small margin allows for rounding in the summed steps.
    ASSERT_TRUE(h.RunUntil([&] { return X() <= -52 + 1e-3; }, 200));
    int waited = 0;
    // The limit of 100 makes a text that never jumps back fail the check below instead of looping
    // forever.
    while (X() < 0 && waited < 100) {
        h.Step();
        ++waited;
    }
    EXPECT_NEAR(waited, 30, 1) << "half a second at 60 frames a second";
    EXPECT_EQ(X(), 0);
    h.Step();
    EXPECT_LT(X(), 0) << "and scrolls again";
}

TEST_F(Rolls, ANarrowTargetIsPinnedAtTheStartAndAMissingOneIsReported) {
    Make(true, 80);
    // Moved off its place by hand: a text of 80 fits in the strip of 100, so the roll must bring
    // it back to 0 and hold it there.
    text->SetAnchoredPosition({-20, 7});
    h.Step(1.0f / 60, 20);
    EXPECT_EQ(X(), 0);

    RectTransform* other = uitest::MakeRect("Other", rootRect, {100, 30});
    // Its target is never set; the error is looked for after a few frames.
    other->GetGameObject()->AddComponent<CRoll>();
    h.Step(1.0f / 60, 3);
    EXPECT_TRUE(Logged(engine::LogType::Error, "target is null"));
}

}  // namespace
