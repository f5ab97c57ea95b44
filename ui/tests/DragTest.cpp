/*
 * Drags cards with a simulated pointer and checks the callback log, the final positions and the
 * shared record of the drag. A source moves its target or a copy of it and registers its data with
 * a manager that holds one drag at a time; a drop target is handed the data from there. Drag
 * entries in the log carry that data and a mark when the card was letting rays through. The
 * manager is shared by the tests, so one that sets its layer or starts a drag by hand also undoes
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/ScriptValue.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CDrop.h"
#include "ui/Core/DragManager.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;
using engine::testing::UiDriver;
using Lines = std::vector<std::string>;

// A value that is not a string reads as "nil", which is how the log shows that no drag is
// recorded.
std::string TextOf(const ScriptValue& value) {
    const std::string* text = value.String();
    return text ? *text : "nil";
}

bool BlocksRaycasts(const GameObject* go) {
    // An object without a canvas group counts as blocking, so a card that was never dragged needs
    // no special case. Groups on parents are not looked at.
    const auto* group = go->GetComponent<engine::CanvasGroup>();
    return !group || group->BlocksRaycasts();
}

struct Drags : uitest::EventWorld {
    // A card that drags itself, carrying "card".
    CDrag* Card(const std::string& name, Vector2 at, CDrag::DragMode mode = CDrag::DragMode::Entity) {
        RectTransform* rect = Area(name, at);
        auto* drag = rect->GetGameObject()->AddComponent<CDrag>();
        drag->mode = mode;
        // The card is its own target, so in Entity mode the object that hears the pointer is also
        // the one that moves. Some tests point it at another object or at nothing.
        drag->target = rect;
        drag->SetData(ScriptValue::From("card"));
        drag->AddInitDrag(Hear("init", false));
        drag->AddBeginDrag(Hear("begin", false));
        // Reads the manager and the card's canvas group during the event itself, since both are
        // back to their resting state once the drag has ended.
        drag->AddDrag([this, drag](const engine::PointerEventData&) {
            heard.push_back("drag " + TextOf(DragManager::DragData()) +
                            (BlocksRaycasts(drag->GetGameObject()) ? "" : " unhit"));
        });
        drag->AddEndDrag(Hear("end", false));
        return drag;
    }
    static Vector2 PointOf(const GameObject* go) { return UiDriver::ScreenPointOf(go); }
    static Vector2 At(const CDrag* drag) { return drag->GetRectTransform()->AnchoredPosition(); }
};

TEST_F(Drags, AnEntityMovesWithThePointerFromWhereItWasGrabbedWhileTheDragIsRecorded) {
    struct Case {
        const char* what;
        bool dragOnCenter;
        Vector2 end;
    };
    const Case cases[] = {
        {"grabbed where hit", false, {200, 100}},
        {"grabbed by its centre, which jumps under the pointer", true, {220, 110}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDrag* card = Card("Card", {0, 0});
        card->dragOnCenter = c.dragOnCenter;
        // Grabbed 20, 10 off the centre. Kept as an offset, the grab moves the card by the
        // pointer's 200, 100 alone; centred on the pointer, the card ends at 220, 110.
        const Vector2 from = PointOf(card->GetGameObject()) + Vector2{20, 10};
        ui.Drag(UiDriver::Line(from, from + Vector2{200, 100}, 4));
        EXPECT_EQ(At(card), c.end);
        // The line has four points, hence four drag entries. The rays are already off at the first
        // of them.
        EXPECT_EQ(Take(), (Lines{"init", "begin", "drag card unhit", "drag card unhit", "drag card unhit",
                                 "drag card unhit", "end"}));
        EXPECT_FALSE(DragManager::IsDraging());
        EXPECT_TRUE(DragManager::DragData().IsNil());
        EXPECT_TRUE(BlocksRaycasts(card->GetGameObject())) << "hit again after the drag";
        engine::Object::DestroyImmediate(card->GetGameObject());
        h.Step(0.5f);
    }
}

TEST_F(Drags, ADragBoundedByARectKeepsTheTargetsEdgesInsideItAtEveryMove) {
    // The bounds span x -300..300 and y -200..200; the card is 100 x 100 with an off-centre pivot.
    RectTransform* bounds = uitest::MakeRect("Bounds", rootRect, {600, 400});
    // With a size of 100 and this pivot, the edges lie 20 left, 80 right, 70 below and 30 above
    // the card's position. The position can therefore run from -280 to 220 across and from -130 to
    // 170 up, which is where the far moves in the table end.
    const Vector2 pivot{0.2f, 0.7f};
    struct Case {
        const char* what;
        Vector2 move;
        Vector2 end;  // the card's position at the end
    };
    const Case cases[] = {
        {"left", {-1000, 0}, {-300 + 20, 0}},
        {"right", {1000, 0}, {300 - 80, 0}},
        {"down", {0, -1000}, {0, -200 + 70}},
        {"up", {0, 1000}, {0, 200 - 30}},
        {"into a corner", {900, -900}, {300 - 80, -200 + 70}},
        {"inside", {50, -40}, {50, -40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDrag* card = Card("Card", {0, 0});
        RectTransform* rect = card->GetRectTransform();
        rect->SetPivot(pivot);
        // Puts the new pivot point at the origin, from which the table's end positions are
        // counted.
        rect->SetAnchoredPosition({0, 0});
        card->boundTransform = bounds;
        const Vector2 from = PointOf(card->GetGameObject());
        ui.Press(from);
        // Checked after every move, because a card that left the bounds midway and came back would
        // still pass the check at the end.
        for (const Vector2& point : UiDriver::Line(from, from + c.move, 10)) {
            ui.Move(point);
            const Vector2 p = rect->AnchoredPosition();
            // The extra 0.001 on each side allows for float rounding.
            EXPECT_GE(p.x - 100 * pivot.x, -300.001f);
            EXPECT_LE(p.x + 100 * (1 - pivot.x), 300.001f);
            EXPECT_GE(p.y - 100 * pivot.y, -200.001f);
            EXPECT_LE(p.y + 100 * (1 - pivot.y), 200.001f);
        }
        ui.Release();
        EXPECT_NEAR(At(card).x, c.end.x, 1e-3f);
        EXPECT_NEAR(At(card).y, c.end.y, 1e-3f);
        Take();
        engine::Object::DestroyImmediate(card->GetGameObject());
        h.Step(0.5f);
    }
}

TEST_F(Drags, ACloneDragMovesACopyOnTheDragLayerAndDestroysItAtTheEnd) {
    // Centred on the root, so a position under the layer reads the same as one under the root.
    RectTransform* layer = uitest::MakeRect("Layer", rootRect, {1920, 1080});
    EXPECT_EQ(DragManager::DragLayer(), rootRect) << "the UI root until set";
    DragManager::SetDragLayer(layer);
    RectTransform* original = Area("Original", {300, 0}, {80, 60});
    // A depth scale, which the grab offset (in the copy's own units) does not see.
    original->SetLocalScale({1, 1, 1.5f});
    CDrag* handle = Card("Handle", {-300, 0}, CDrag::DragMode::Clone);
    // The handle hears the pointer while another object is copied. The copy therefore starts at
    // the original's x of 300, not at the handle's -300, and a pointer move of 200 up brings it to
    // 300, 200.
    handle->target = original;
    const Vector2 from = PointOf(handle->GetGameObject());
    ui.Press(from);
    for (const Vector2& point : UiDriver::Line(from, from + Vector2{0, 200}, 4)) ui.Move(point);

    ASSERT_EQ(layer->ChildCount(), 1);
    auto* clone = dynamic_cast<RectTransform*>(layer->GetChild(0));
    // This reference turns false once its object is destroyed. It is taken while the copy exists,
    // as a raw pointer could not be tested afterwards.
    engine::Ref<GameObject> cloneObject(clone->GetGameObject());
    EXPECT_EQ(clone->AnchoredPosition(), (Vector2{300, 200})) << "the copy follows the pointer from the original";
    EXPECT_EQ(clone->LocalScale(), original->LocalScale());
    EXPECT_EQ(clone->GetRect().width, 80);
    EXPECT_EQ(clone->GetRect().height, 60);
    EXPECT_FALSE(BlocksRaycasts(clone->GetGameObject()));
    ui.Release();
    // Gives the copy's destruction a frame to take effect before the reference is tested.
    h.Step();
    EXPECT_FALSE(cloneObject) << "destroyed at the end";
    EXPECT_EQ(original->AnchoredPosition(), (Vector2{300, 0}));
    EXPECT_EQ(At(handle), (Vector2{-300, 0}));
    EXPECT_TRUE(BlocksRaycasts(original->GetGameObject()));
    // No entry is marked unhit: the rays are switched off on the copy, while the handle, which the
    // log looks at, keeps its own.
    EXPECT_EQ(Take(), (Lines{"init", "begin", "drag card", "drag card", "drag card", "drag card", "end"}));
    // The layer is held by the manager and not by the fixture, so it is unset here; the next test
    // expects copies under the UI root.
    DragManager::SetDragLayer(nullptr);
}

TEST_F(Drags, ASourceDestroyedMidDragEndsTheDragAndTakesItsCopyWithIt) {
    RectTransform* original = Area("Original", {300, 0});
    CDrag* handle = Card("Handle", {-300, 0}, CDrag::DragMode::Clone);
    handle->target = original;
    const Vector2 from = PointOf(handle->GetGameObject());
    ui.Press(from);
    ui.Move(from + Vector2{0, 50});
    ASSERT_TRUE(DragManager::IsDraging());
    // The original, the handle and the copy, in that order: with no layer set, the copy becomes
    // the root's last child.
    ASSERT_EQ(rootRect->ChildCount(), 3);
    engine::Ref<GameObject> clone(rootRect->GetChild(2)->GetGameObject());

    engine::Object::Destroy(handle->GetGameObject());
    h.Step();
    EXPECT_FALSE(DragManager::IsDraging());
    EXPECT_TRUE(DragManager::DragData().IsNil());
    EXPECT_FALSE(clone);
    // The pointer is still down although its source is gone. Moving and releasing it must not make
    // another copy, so the original is the one child left.
    ui.Move(from + Vector2{0, 100});
    ui.Release();
    EXPECT_EQ(rootRect->ChildCount(), 1);
}

TEST_F(Drags, WithoutSomethingToMoveOnlyTheCallbacksAndTheRecordRun) {
    struct Case {
        const char* what;
        CDrag::DragMode mode;
        bool dragAble;
        Lines heard;
        bool error;
    };
    // The two logs differ in the data seen during the drag: nil means the manager recorded none.
    // Both have two drag entries, one for each point of the line below.
    const Lines recorded = {"init", "begin", "drag card", "drag card", "end"};
    const Lines unrecorded = {"init", "begin", "drag nil", "drag nil", "end"};
    // A missing target matters by mode. An entity is still recorded, whereas a clone has nothing
    // to copy, logs an error and is not recorded. With no mode the callbacks run without a record,
    // and a card that is not draggable stays silent.
    const Case cases[] = {
        // The drag still runs as written: the mode's missing target simply has no rays to switch.
        {"an entity without a target", CDrag::DragMode::Entity, true, recorded, false},
        {"a clone without a target", CDrag::DragMode::Clone, true, unrecorded, true},
        {"no mode", CDrag::DragMode::None, true, unrecorded, false},
        {"not draggable", CDrag::DragMode::Entity, false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors are counted for each case, so those of the previous one have to go first.
        h.Console().Clear();
        CDrag* card = Card("Card", {0, 0}, c.mode);
        card->target = nullptr;
        card->dragAble = c.dragAble;
        const Vector2 from = PointOf(card->GetGameObject());
        ui.Drag(UiDriver::Line(from, from + Vector2{100, 0}, 2));
        EXPECT_EQ(Take(), c.heard);
        EXPECT_EQ(At(card), (Vector2{0, 0}));
        EXPECT_EQ(rootRect->ChildCount(), 1) << "no copy made";
        EXPECT_EQ(Logged(engine::LogType::Error, "there is no target to clone!"), c.error);
        // Together with the line above, this shows that the expected error came once and that no
        // other error was logged.
        EXPECT_EQ(h.Console().Count(engine::LogType::Error), c.error ? 1u : 0u);
        EXPECT_FALSE(DragManager::IsDraging());
        engine::Object::DestroyImmediate(card->GetGameObject());
        h.Step(0.5f);
    }
}

TEST_F(Drags, ADropHearsTheDataOfTheDragUnderWayAndNothingWithoutOne) {
    GameObject* slot = Area("Slot", {300, 0}, {200, 200})->GetGameObject();
    auto* drop = slot->AddComponent<CDrop>();
    drop->AddDrop([this](const ScriptValue& data) { heard.push_back("drop " + TextOf(data)); });
    // Drawn over the slot, so the drop finds the slot only while the card takes no rays.
    CDrag* card = Card("Card", {-300, 0});

    ui.Drop(card->GetGameObject(), slot);
    // The drop comes before the end, while the data is still recorded. Ending the drag first would
    // leave the drop nothing to read.
    EXPECT_EQ(Take(), (Lines{"init", "begin", "drag card unhit", "drag card unhit", "drag card unhit",
                             "drag card unhit", "drop card", "end"}));

    h.Step(0.5f);
    card->mode = CDrag::DragMode::None;
    // The first drop carried the card onto the slot, so it is moved back to start clear of it.
    card->GetRectTransform()->SetAnchoredPosition({-300, 0});
    ui.Drop(card->GetGameObject(), slot);
    EXPECT_EQ(Take(), (Lines{"init", "begin", "drag nil", "drag nil", "drag nil", "drag nil", "end"}))
        << "a drop with no drag recorded calls nothing";

    // Another source holds the drag: this one's is refused, and the drop hears the other's data.
    h.Step(0.5f);
    card->mode = CDrag::DragMode::Entity;
    card->GetRectTransform()->SetAnchoredPosition({-300, 0});
    GameObject* other = uitest::MakeRect("Other", rootRect)->GetGameObject();
    DragManager::StartDrag(other, ScriptValue::From("other"));
    ui.Drop(card->GetGameObject(), slot);
    // The card's own data is never seen, yet its rays are still switched off, and that is what
    // lets the drop reach the slot.
    EXPECT_EQ(Take(), (Lines{"init", "begin", "drag other unhit", "drag other unhit", "drag other unhit",
                             "drag other unhit", "drop other", "end"}));
    EXPECT_EQ(TextOf(DragManager::DragData()), "other") << "the card's end does not stop another's drag";
    // The drag started by hand has to be stopped with the same source, as the card's end leaves it
    // running.
    DragManager::StopDarg(other);
}

// The first source keeps the record until it stops the drag itself or is destroyed. A start by a
// second source, a stop by that source and a stop with null all leave the record as it was.
TEST_F(Drags, OneDragAtATimeHeldWeaklySoADestroyedSourceEndsIt) {
    GameObject* first = uitest::MakeRect("First", rootRect)->GetGameObject();
    GameObject* second = uitest::MakeRect("Second", rootRect)->GetGameObject();
    EXPECT_FALSE(DragManager::IsDraging());
    DragManager::StartDrag(first, ScriptValue::From("first"));
    DragManager::StartDrag(second, ScriptValue::From("second"));
    EXPECT_TRUE(DragManager::IsDraging());
    EXPECT_EQ(TextOf(DragManager::DragData()), "first") << "a second source is refused";
    DragManager::StopDarg(second);
    EXPECT_EQ(TextOf(DragManager::DragData()), "first") << "only the recorded source stops its drag";
    DragManager::StopDarg(nullptr);
    EXPECT_TRUE(DragManager::IsDraging());

    // No stop is called for the first source: its destruction alone frees the manager for the
    // second.
    engine::Object::DestroyImmediate(first);
    EXPECT_FALSE(DragManager::IsDraging()) << "its source destroyed, the drag is over";
    EXPECT_TRUE(DragManager::DragData().IsNil());
    DragManager::StartDrag(second, ScriptValue::From("second"));
    EXPECT_EQ(TextOf(DragManager::DragData()), "second");
    DragManager::StopDarg(second);
    EXPECT_FALSE(DragManager::IsDraging());
}

}  // namespace
