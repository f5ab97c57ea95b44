/*
 * Drives pointer and selection input at invisible hit areas and checks which callbacks run, and in
 * what order. Each callback writes a line to a shared log, and Take hands over the lines since the
 * last Take, so a test compares whole sequences and an unwanted event fails it just as a missing
 * one does. The areas cover plain colliders, drags, guide clicks, hovering and a selectable panel.
 * Input goes to the object the pointer really hits, which need not be the one named in the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "ui/Core/CBoxCollider.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CEnterExit.h"
#include "ui/Core/CGuideClick.h"
#include "ui/Core/CSelect.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;
using Lines = std::vector<std::string>;

struct HitAreas : uitest::EventWorld {
    // A collider of its own: no image, it is the graphic the pointer hits.
    GameObject* BoxArea(const std::string& name, engine::Vector2 at = {}, engine::Transform* parent = nullptr) {
        engine::RectTransform* rect = uitest::MakeRect(name, parent ? parent : rootRect, {100, 100});
        rect->SetAnchoredPosition(at);
        auto* box = rect->GetGameObject()->AddComponent<CBoxCollider>();
        box->AddMouseDown(Hear("down", false));
        box->AddMouseUp(Hear("up"));
        box->AddClick(Hear("click"));
        box->AddSelect(HearBool("select"));
        return rect->GetGameObject();
    }
};

TEST_F(HitAreas, ABoxColliderHandsOnPressReleaseClickAndSelectionAndDrawsOnlyWithItsWhiteSource) {
    GameObject* area = BoxArea("Box");
    auto* box = area->GetComponent<CBoxCollider>();
    ui.Click(area);
    ui.Select(area);
    ui.Select(nullptr);
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "click 1", "select true", "select false"}));

    // The mesh is rebuilt by a canvas update, so one is forced before each look at the vertices.
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_EQ(box->GetMesh().vertices.size(), 4u) << "a white quad over its rect";
    box->SetShowWhiteSource(false);
    engine::Canvas::ForceUpdateCanvases();
    EXPECT_TRUE(box->GetMesh().vertices.empty());
    h.Step(0.5f);
    ui.Click(area);
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "click 1"})) << "drawing nothing, it still takes the pointer";
}

TEST_F(HitAreas, ABoxColliderTakesNoRaysWhileItsGroupsMakeItFullyTransparent) {
    GameObject* behind = BoxArea("Behind");
    // Both boxes log the same words for press and release. This replaces the click line of the
    // rear box, so "behind 1" instead of "click 1" tells which of the two was hit.
    behind->GetComponent<CBoxCollider>()->AddClick(Hear("behind"));
    GameObject* panel = uitest::MakeRect("Panel", rootRect, {400, 400})->GetGameObject();
    auto* group = panel->AddComponent<engine::CanvasGroup>();
    GameObject* front = BoxArea("Front", {}, panel->GetTransform());

    // The three clicks aim at the same spot. At group alpha 1 and 0.5 the front box takes the
    // pointer; at 0 its ray is refused and the box behind, outside the group, gets the whole
    // press, release and click.
    ui.Click(front);
    group->SetAlpha(0);
    h.Step(0.5f);
    ui.Click(front);
    group->SetAlpha(0.5f);
    h.Step(0.5f);
    ui.Click(front);
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "click 1", "down", "up 1", "behind 1", "down", "up 1", "click 1"}));

    // Enabled again under a transparent group, it reads the group then.
    front->SetActive(false);
    // The alpha changes while the box is inactive, so a box that only followed changes while
    // active would still go by 0.5 and take the click.
    group->SetAlpha(0);
    front->SetActive(true);
    h.Step(0.5f);
    ui.Click(front);
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "behind 1"}));
}

TEST_F(HitAreas, ABoxColliderKeepsDragsFromTheObjectsAboveIt) {
    engine::RectTransform* holder = Area("Holder", {}, {400, 400});
    auto* drag = holder->GetGameObject()->AddComponent<CDrag>();
    drag->target = holder;
    drag->AddBeginDrag(Hear("holder drags"));
    GameObject* box = BoxArea("Box", {}, holder);
    const engine::Vector2 from = engine::testing::UiDriver::ScreenPointOf(box);
    // The box reaches only 50 from its centre, so a drag of 120 is released off it. The holder
    // could be dragged by its CDrag, yet it neither logs a drag nor moves, as the box keeps the
    // drag to itself.
    ui.Drag(engine::testing::UiDriver::Line(from, from + engine::Vector2{120, 0}, 4));
    EXPECT_EQ(Take(), (Lines{"down", "up 1"})) << "no click either: the pointer moved off it";
    EXPECT_EQ(holder->AnchoredPosition(), (engine::Vector2{0, 0}));
}

TEST_F(HitAreas, GuideClicksAndEnterExitHandOnTheirEventsAndASecondAddReplacesTheFirst) {
    GameObject* guide = Area("Guide", {-300, 0})->GetGameObject();
    auto* guideClick = guide->AddComponent<CGuideClick>();
    // This listener must never be heard: the next call takes its place, and "first down" is
    // missing from the expected lines.
    guideClick->AddMouseDown(Hear("first down", false));
    guideClick->AddMouseDown(Hear("down", false));
    guideClick->AddMouseUp(Hear("up"));
    guideClick->AddClick(Hear("click"));
    GameObject* hover = Area("Hover", {300, 0})->GetGameObject();
    auto* enterExit = hover->AddComponent<CEnterExit>();
    enterExit->AddEnter(Hear("enter"));
    enterExit->AddExit(Hear("exit"));

    ui.Click(guide);
    ui.Enter(hover);
    ui.Exit();
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "click 1", "enter 1", "exit 1"}));

    guideClick->RemoveClick();
    enterExit->RemoveEnter();
    h.Step(0.5f);
    ui.Click(guide);
    ui.Enter(hover);
    ui.Exit();
    EXPECT_EQ(Take(), (Lines{"down", "up 1", "exit 1"}));
}

TEST_F(HitAreas, ASelectIgnoresADeselectByAPressOnItselfOrBelowAndSelectsItselfAgainAFrameLater) {
    struct Case {
        const char* what;
        bool ignoreChildSelect;
        bool pressChild;  // else a press on an object beside it
        Lines atPress;
        Lines nextFrame;
    };
    // Selecting the pressed button deselects the panel. Pressed on a child with the flag set, the
    // panel logs nothing at the press and "select true" one frame later, when it takes the
    // selection back. In the other two cases it logs "select false" at once and stays deselected.
    const Case cases[] = {
        {"a press on a child", true, true, {}, {"select true"}},
        {"a press beside it", true, false, {"select false"}, {}},
        {"a press on a child, children not ignored", false, true, {"select false"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::RectTransform* panel = Area("Panel", {}, {400, 400});
        auto* select = panel->GetGameObject()->AddComponent<CSelect>();
        select->ignoreChildSelect = c.ignoreChildSelect;
        select->AddSelect(HearBool("select"));
        engine::RectTransform* child = Area("Child", {}, {100, 100}, panel);
        child->GetGameObject()->AddComponent<engine::Button>();
        engine::RectTransform* beside = Area("Beside", {600, 0});
        beside->GetGameObject()->AddComponent<engine::Button>();

        ui.Select(panel->GetGameObject());
        ASSERT_EQ(Take(), Lines{"select true"});
        ui.Click(c.pressChild ? child->GetGameObject() : beside->GetGameObject());
        EXPECT_EQ(Take(), c.atPress);
        ui.Step();
        EXPECT_EQ(Take(), c.nextFrame);
        // Asks the event system as well, since a logged "select true" alone would not prove that
        // the panel holds the selection.
        const bool reselected = engine::EventSystem::Current().CurrentSelectedGameObject() == panel->GetGameObject();
        EXPECT_EQ(reselected, !c.nextFrame.empty());

        // Deselecting may log a line of its own, so the log is emptied to let the next case start
        // from nothing.
        ui.Select(nullptr);
        Take();
        engine::Object::DestroyImmediate(panel->GetGameObject());
        engine::Object::DestroyImmediate(beside->GetGameObject());
        h.Step(0.5f);
    }
}

}  // namespace
