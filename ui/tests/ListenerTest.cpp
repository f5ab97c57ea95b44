/*
 * Runs the UIEventListener helpers on real components and checks what the handlers hear. The tests
 * attach handlers made by the event world to one area, drive a pointer over it through ui, then
 * compare the lines from Take() with the expected ones in order. Two rules run through the tests:
 * a helper reuses the component it finds on the object, and a second handler for an event takes
 * the place of the first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/Comlib/Exceptions.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CDrop.h"
#include "ui/Core/CEnterExit.h"
#include "ui/Core/CSelect.h"
#include "ui/Core/UIEventListener.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;
using Lines = std::vector<std::string>;

struct Listener : uitest::EventWorld {
    // gtest builds a new fixture for each test, so components and handlers added in one test do
    // not reach the next.
    GameObject* area = Area("Area")->GetGameObject();
};

// The rows share one area and run in order, so components pile up: press adds the CButton that
// release, click and double click then find, and enter adds the CEnterExit that exit finds.
TEST_F(Listener, EachAddPutsItsHandlerInTheOneSlotOfTheComponentItGetsOrAdds) {
    struct Case {
        const char* what;
        // Attaches the row's handler and returns the component that holds it; `component` looks
        // that component up on its own, so the two can be compared.
        std::function<engine::Component*(GameObject*, uitest::EventWorld&)> add;
        std::function<engine::Component*(GameObject*)> component;
    };
    using L = UIEventListener;
    const auto button = [](GameObject* go) -> engine::Component* { return go->GetComponent<CButton>(); };
    const Case cases[] = {
        {"press", [](GameObject* go, uitest::EventWorld& w) { return L::AddMouseDown(go, w.Hear("down", false)); },
         button},
        {"release", [](GameObject* go, uitest::EventWorld& w) { return L::AddMouseUp(go, w.Hear("up")); }, button},
        {"click", [](GameObject* go, uitest::EventWorld& w) { return L::AddClick(go, w.Hear("click")); }, button},
        {"double click", [](GameObject* go, uitest::EventWorld& w) { return L::AddDoubleClick(go, w.Hear("double")); },
         button},
        {"drag", [](GameObject* go, uitest::EventWorld& w) { return L::AddDrag(go, w.Hear("drag")); },
         [](GameObject* go) -> engine::Component* { return go->GetComponent<CDrag>(); }},
        {"drop", [](GameObject* go, uitest::EventWorld& w) { return L::AddDrop(go, w.HearObject("drop")); },
         [](GameObject* go) -> engine::Component* { return go->GetComponent<CDrop>(); }},
        {"select", [](GameObject* go, uitest::EventWorld& w) { return L::AddSelect(go, w.HearBool("select")); },
         [](GameObject* go) -> engine::Component* { return go->GetComponent<CSelect>(); }},
        {"enter", [](GameObject* go, uitest::EventWorld& w) { return L::AddEnter(go, w.Hear("enter", false)); },
         [](GameObject* go) -> engine::Component* { return go->GetComponent<CEnterExit>(); }},
        {"exit", [](GameObject* go, uitest::EventWorld& w) { return L::AddExit(go, w.Hear("exit", false)); },
         [](GameObject* go) -> engine::Component* { return go->GetComponent<CEnterExit>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = area->ComponentCount();
        engine::Component* added = c.add(area, *this);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added, c.component(area));
        const size_t after = area->ComponentCount();
        // One more component for the first row of a kind, none for a later row that shares it.
        EXPECT_LE(after, before + 1);
        EXPECT_EQ(c.add(area, *this), added) << "the second add gets the same component";
        EXPECT_EQ(area->ComponentCount(), after);
    }
    // Four rows with two adds each went to this one button.
    EXPECT_EQ(area->GetComponents<CButton>().size(), 1u);

    // Each event reaches its handler once: the second add replaced the first, it did not join it.
    area->GetComponent<CButton>()->clickTimeProtect = 0;
    // Two clicks in quick succession, so the second also counts as a double click. The expected
    // numbers go from 1 to 2 with the clicks; handlers made with false log the bare word.
    ui.Click(area, 2, 0.1f);
    ui.Exit();
    // The pointer enters with the first press, which also selects the button.
    EXPECT_EQ(Take(), (Lines{"enter", "select true", "down", "up 1", "click 1", "down", "up 2", "click 2", "double 2",
                             "exit"}));
    EXPECT_THROW(UIEventListener::AddClick(nullptr, Hear("click")), Qy::ArgumentNullException);
}

TEST_F(Listener, ASecondAddClickReplacesTheFirstHandler) {
    UIEventListener::AddClick(area, Hear("first"));
    UIEventListener::AddClick(area, Hear("second"));
    ui.Click(area);
    // Had the handlers been chained, a line "first 1" would stand here too.
    EXPECT_EQ(Take(), Lines{"second 1"});
}

TEST_F(Listener, ChangeDragModeKnowsTwoOneAndZeroAndChangesNothingElse) {
    auto* drag = area->AddComponent<CDrag>();
    struct Case {
        int32_t value;
        CDrag::DragMode from;
        CDrag::DragMode to;
    };
    using M = CDrag::DragMode;
    // In the first three rows `from` differs from `to`, so a call that did nothing would fail. The
    // values 3 and -1 have no mode and must leave the current one, whichever it is.
    const Case cases[] = {
        {2, M::Entity, M::Clone}, {1, M::None, M::Entity}, {0, M::Clone, M::None},
        {3, M::Clone, M::Clone},  {3, M::None, M::None},   {-1, M::Entity, M::Entity},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        drag->mode = c.from;
        UIEventListener::ChangeDragMode(area, c.value);
        EXPECT_EQ(drag->mode, c.to);
    }
    GameObject* plain = Area("Plain")->GetGameObject();
    const size_t count = plain->ComponentCount();
    UIEventListener::ChangeDragMode(plain, 2);
    EXPECT_EQ(plain->ComponentCount(), count) << "no drag is added";
}

TEST_F(Listener, PrintWritesTheTypeTheObjectAndTheEventToTheConsole) {
    // The init-capture copies the pointer out of the fixture, since a member cannot be captured by
    // its bare name.
    UIEventListener::AddClick(
        area, [area = area](const engine::PointerEventData& e) { UIEventListener::Print("click", area, e); });
    ui.Click(area);
    EXPECT_TRUE(Logged(engine::LogType::Log, "[click]Area##pointerId: -1, button: Left, position: (960, 540)"));
    EXPECT_TRUE(Logged(engine::LogType::Log, "clickCount: 1, dragging: false, pointerEnter: Area, pointerPress: Area"));
}

}  // namespace
