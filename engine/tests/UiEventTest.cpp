/*
 * Drives the UI event system with simulated mouse, touch, wheel and keyboard input and checks
 * which objects hear about it, in what order and with what data. Small components record the
 * callbacks they receive; a test puts them on raycast targets, acts through `ui`, then compares
 * the records. Records pile up for the whole test, so the looping tests clear them before each
 * case, while others count on the running totals. The last fixture adds a Lua runtime to check
 * what a script receives when a handler passes an event on.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/lua/LuaRef.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace {

using engine::BaseEventData;
using engine::Button;
using engine::Component;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Input;
using engine::PointerEventData;
using engine::RectTransform;
using engine::Transform;
using engine::Vector2;
using engine::testing::UiDriver;
using uitest::UiTest;

// The middle of the screen in pixels and the origin for top-level targets: one placed at (300,
// 200) on the canvas is found at (1260, 740).
constexpr Vector2 kCentre{960, 540};

// A null reference becomes "nothing", so a raycast that hit no object can be compared as plain
// text.
std::string NameOf(const engine::Ref<GameObject>& go) { return go ? go->Name() : "nothing"; }

// Test handlers: each writes down what the event system tells its object.
struct Clicks : Component, engine::IPointerClickHandler {
    // One entry per click callback: the length tells how many clicks arrived, the values how the
    // event system numbered them.
    std::vector<int32_t> counts;
    void OnPointerClick(PointerEventData& e) override { counts.push_back(e.clickCount); }
};

struct Drags : Component, engine::IBeginDragHandler, engine::IDragHandler, engine::IEndDragHandler {
    int32_t begins = 0, ends = 0;
    // The frame number of each drag callback. Equal entries mean that several moves were handled
    // within one frame.
    std::vector<int32_t> dragFrames;
    void OnBeginDrag(PointerEventData&) override { ++begins; }
    void OnDrag(PointerEventData&) override { dragFrames.push_back(engine::Time::FrameCount()); }
    void OnEndDrag(PointerEventData&) override { ++ends; }
};

struct Drops : Component, engine::IDropHandler {
    std::vector<std::string> dropped;  // the dragged object of each drop
    void OnDrop(PointerEventData& e) override { dropped.push_back(NameOf(e.pointerDrag)); }
};

struct Scrolls : Component, engine::IScrollHandler {
    std::vector<Vector2> deltas;
    void OnScroll(PointerEventData& e) override { deltas.push_back(e.scrollDelta); }
};

// "select" or "deselect", then what the causing press went down on, or "-" when no press caused it.
struct Selection : Component, engine::ISelectHandler, engine::IDeselectHandler {
    std::vector<std::string> log;
    void OnSelect(BaseEventData& e) override { log.push_back("select " + Cause(e)); }
    void OnDeselect(BaseEventData& e) override { log.push_back("deselect " + Cause(e)); }
    // A change caused by a press arrives as PointerEventData, one made from code as some other
    // event data, so the cast tells them apart. "-" and "nothing" therefore differ: the first
    // means no press at all, the second a press that hit no object.
    static std::string Cause(BaseEventData& e) {
        const auto* press = dynamic_cast<PointerEventData*>(&e);
        return press ? NameOf(press->pointerCurrentRaycast.gameObject) : "-";
    }
};

// Text and submit are recorded apart, so a test can show that a newline in typed text does not
// count as a submit.
struct Typing : Component, engine::ITextInputHandler, engine::ISubmitHandler {
    std::vector<std::string> texts;
    int32_t submits = 0;
    void OnTextInput(const std::string& text) override { texts.push_back(text); }
    void OnSubmit(BaseEventData&) override { ++submits; }
};

// Every pointer event, with the pointer's id and the touches down as the handler sees them.
struct PointerLog : Component,
                    engine::IPointerEnterHandler,
                    engine::IPointerExitHandler,
                    engine::IPointerDownHandler,
                    engine::IPointerUpHandler,
                    engine::IPointerClickHandler {
    std::vector<std::string> log;
    // Reads the touch count during the callback, not after the step. "up #0 2t" means pointer 0
    // was released while two touches were still listed.
    void Note(const char* what, const PointerEventData& e) {
        log.push_back(fmt::format("{} #{} {}t", what, e.pointerId, Input::TouchCount()));
    }
    void OnPointerEnter(PointerEventData& e) override { Note("enter", e); }
    void OnPointerExit(PointerEventData& e) override { Note("exit", e); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
};

// Base members are built first, so `h` is ready when the canvas is made and the driver is bound to
// it. A fresh canvas and driver for each test keep pointer records from mixing.
struct EventTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    UiDriver ui{h};

    // A raycast target centred `position` from its parent's centre (the screen's, for the canvas).
    RectTransform* Target(const std::string& name, Transform* parent = nullptr, Vector2 position = {},
                          Vector2 size = {100, 100}) {
        RectTransform* rect = MakeRect(name, parent ? parent : RectOf(canvas), size);
        rect->SetAnchoredPosition(position);
        // The Image is what gives the pointer something to hit. Rects made with MakeRect alone
        // serve as plain parents in the hierarchy.
        Add<Image>(rect);
        return rect;
    }
    static GameObject* Go(RectTransform* rect) { return rect->GetGameObject(); }
    static EventSystem& Events() { return EventSystem::Current(); }
};

// The longest gap that still counts lies between the cases: clicks 0.2 s apart give 1, 2, while
// 0.35 s apart the second is a first click again.
TEST_F(EventTest, PressesOnOneObjectWithinTheMultiClickTimeCountUp) {
    RectTransform* a = Target("A", nullptr, {-200, 0});
    RectTransform* b = Target("B", nullptr, {200, 0});
    auto* clicks = Add<Clicks>(a);
    Add<Clicks>(b);
    struct Case {
        float interval;
        int32_t clicks;
        std::vector<int32_t> counts;
    };
    const Case cases[] = {
        {0.2f, 2, {1, 2}},
        {0.35f, 2, {1, 1}},
        {0.1f, 3, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        h.Step(1);  // well apart from the case before
        // All cases click the same object, so the counts of the case before must go first.
        clicks->counts.clear();
        ui.Click(Go(a), c.clicks, c.interval);
        EXPECT_EQ(clicks->counts, c.counts) << c.clicks << " clicks " << c.interval << " s apart";
    }

    // A click elsewhere in between starts the count again.
    h.Step(1);
    clicks->counts.clear();
    // The two clicks on A are about 0.2 s apart, a gap that counted up to 2 in the first case. The
    // click on B is thus what resets the count, not the time.
    ui.Click(Go(a));
    h.Step(0.1f);
    ui.Click(Go(b));
    h.Step(0.1f);
    ui.Click(Go(a));
    EXPECT_EQ(clicks->counts, (std::vector<int32_t>{1, 1}));
}

// The threshold is a straight-line distance of 10 px, itself included: (6, 7) is about 9.2 px and
// does not begin a drag, (6, 8) is exactly 10 and does. The direction plays no part, as (0, -10)
// shows.
TEST_F(EventTest, ADragBeginsOnceThePointerMovedTheThresholdFromThePress) {
    RectTransform* handle = Target("Handle", nullptr, {}, {300, 300});
    auto* drags = Add<Drags>(handle);
    struct Case {
        Vector2 move;
        bool begins;
    };
    const Case cases[] = {
        {{9, 0}, false}, {{10, 0}, true}, {{0, -10}, true}, {{6, 7}, false}, {{6, 8}, true},
    };
    for (const Case& c : cases) {
        drags->begins = drags->ends = 0;
        drags->dragFrames.clear();
        // Two points make a single move, so a case sees one drag callback at most.
        ui.Drag({kCentre, kCentre + c.move});
        EXPECT_EQ(drags->begins, c.begins ? 1 : 0) << c.move.x << ", " << c.move.y;
        // Holds for the short moves too: a press that never became a drag gets no end callback.
        EXPECT_EQ(drags->ends, drags->begins);
        // The move that crosses the threshold both begins the drag and is delivered as a drag, so
        // it is not lost.
        EXPECT_EQ(drags->dragFrames.size(), c.begins ? 1u : 0u);
    }
}

// Source and Bin are 600 px apart, which makes four moves of 150 px. Lid lies in the middle of Bin
// and has no drop handler, so a release over it has to climb to its parent.
TEST_F(EventTest, ADropLandsOnTheHandlerUnderTheReleaseWithTheDraggedObject) {
    RectTransform* source = Target("Source", nullptr, {-300, 0});
    RectTransform* bin = Target("Bin", nullptr, {300, 0});
    RectTransform* lid = Target("Lid", bin, {}, {50, 50});
    auto* drags = Add<Drags>(source);
    auto* drops = Add<Drops>(bin);

    // Four moves of 150 px, all in one frame or one a frame; a drop over the bin's child reaches the bin.
    ui.Drop(Go(source), Go(lid), 4);
    EXPECT_EQ(drops->dropped, (std::vector<std::string>{"Source"}));
    ASSERT_EQ(drags->dragFrames.size(), 4u);
    // The same frame number first and last shows that all four moves were handled in one frame,
    // yet each got its own callback.
    EXPECT_EQ(drags->dragFrames.front(), drags->dragFrames.back());

    drags->dragFrames.clear();
    // With one move per frame the four callbacks fall in frames n to n + 3, hence the difference
    // of 3 below.
    ui.Drop(Go(source), Go(bin), 4, UiDriver::Pace::FramePerMove);
    EXPECT_EQ(drops->dropped.size(), 2u);
    ASSERT_EQ(drags->dragFrames.size(), 4u);
    EXPECT_EQ(drags->dragFrames.back() - drags->dragFrames.front(), 3);

    // Released over nothing: no drop, but the drag ends.
    ui.Drag(UiDriver::Line(UiDriver::ScreenPointOf(Go(source)), {10, 10}, 3));
    EXPECT_EQ(drops->dropped.size(), 2u);
    // The counter was not cleared, so 3 covers all three drags: two that dropped and this one.
    EXPECT_EQ(drags->ends, 3);
}

// Panel listens for selection, Icon is a plain child and Child carries a Button. The log tells
// whether each change came from a press or from code, and what the press hit.
TEST_F(EventTest, APressThatTakesTheSelectionAwayTellsTheDeselectWhatItWentDownOn) {
    RectTransform* panel = Target("Panel", nullptr, {}, {600, 400});
    RectTransform* icon = Target("Icon", panel, {-150, 0});
    RectTransform* child = Target("Child", panel, {150, 0});
    auto* selection = Add<Selection>(panel);
    auto* button = Add<Button>(child);

    ui.Select(Go(panel));
    // The panel's own plain child takes no selection: the panel keeps it.
    ui.Click(Go(icon));
    EXPECT_EQ(selection->log, (std::vector<std::string>{"select -"}));

    // A selectable child takes it, and the deselect reads the child as the press's current raycast.
    ui.Press(Go(child));
    EXPECT_EQ(selection->log, (std::vector<std::string>{"select -", "deselect Child"}));
    EXPECT_EQ(Events().CurrentSelectedGameObject(), Go(child));
    EXPECT_TRUE(button->IsSelected());
    // Ends the held press, so that the clicks below start from a pointer that is up.
    ui.Release();

    selection->log.clear();
    ui.Select(Go(panel));
    // A press on empty space clears the selection but is still a press, so the log reads "deselect
    // nothing". Clearing it from code further down gives "deselect -".
    ui.Click({10, 10});  // on nothing
    ui.Select(Go(panel));
    ui.Select(nullptr);
    EXPECT_EQ(selection->log, (std::vector<std::string>{"select -", "deselect nothing", "select -", "deselect -"}));
}

// The wheel event starts at the object hit and climbs the parents until it meets an enabled scroll
// handler. One handler gets it: when Inner takes the wheel, Outer hears nothing.
TEST_F(EventTest, TheWheelScrollsTheNearestEnabledScrollHandlerAboveTheHit) {
    RectTransform* outer = Target("Outer", nullptr, {}, {800, 600});
    RectTransform* inner = Target("Inner", outer, {-150, 0}, {400, 300});
    // Content has no graphic and no handler, so the event must pass through it on the way from
    // Cell to Inner.
    RectTransform* content = MakeRect("Content", inner, {400, 600});
    RectTransform* cell = Target("Cell", content, {0, 0}, {100, 50});
    // Inner covers x 610 to 1010 on the screen and Side 1210 to 1310. Side is thus outside Inner
    // and has only Outer above it.
    RectTransform* side = Target("Side", outer, {300, 0}, {100, 50});
    Add<Button>(cell);  // a clickable cell does not keep the wheel from its view
    auto* outerScroll = Add<Scrolls>(outer);
    auto* innerScroll = Add<Scrolls>(inner);

    struct Case {
        const char* name;
        Vector2 point;
        bool innerEnabled;
        std::vector<Vector2> inner, outer;
    };
    const Vector2 down{0, -3};
    const Case cases[] = {
        {"cell", UiDriver::ScreenPointOf(Go(cell)), true, {down}, {}},
        {"outer's own child", UiDriver::ScreenPointOf(Go(side)), true, {}, {down}},
        {"cell, inner view off", UiDriver::ScreenPointOf(Go(cell)), false, {}, {down}},
        {"nothing", {10, 10}, true, {}, {}},
    };
    for (const Case& c : cases) {
        innerScroll->deltas.clear();
        outerScroll->deltas.clear();
        // Set in each case, which also turns Inner back on after the case that disabled it.
        innerScroll->SetEnabled(c.innerEnabled);
        ui.Wheel(c.point, down);
        EXPECT_EQ(innerScroll->deltas, c.inner) << c.name;
        EXPECT_EQ(outerScroll->deltas, c.outer) << c.name;
        EXPECT_EQ(Events().Pointer().scrollDelta, Vector2{}) << "the delta belongs to the wheel's event only";
    }
}

// Submit and text go to whatever is selected when they arrive. The selection moves from nothing to
// Ok to Field and back to nothing, and the totals at each stage show that the others heard
// nothing.
TEST_F(EventTest, SubmitAndTypedTextGoToTheSelectedObject) {
    RectTransform* field = Target("Field", nullptr, {-200, 0});
    RectTransform* ok = Target("Ok", nullptr, {200, 0});
    auto* typing = Add<Typing>(field);
    int32_t pressed = 0;
    Add<Button>(ok)->OnClick().AddListener([&] { ++pressed; });

    ui.Submit();  // nothing selected
    ui.Select(Go(ok));
    ui.Submit();
    // The submit sent with nothing selected has no effect, so the count is 1 rather than 2.
    EXPECT_EQ(pressed, 1);
    ui.Type("ok");  // a button takes no text
    // The input string is filled whether or not the selected object handles text.
    EXPECT_EQ(Input::InputString(), "ok");

    // The frame's text arrives once, as typed since the last frame; the next frame has none.
    ui.Select(Go(field));
    // Feeds the input state directly, with no frame in between, so this text and the text typed
    // next must arrive joined in one callback. The escaped bytes are é in UTF-8, and the backspace
    // and newline come through as characters.
    engine::InputState::Current().TypeText("h\xC3\xA9");
    ui.Type("\b\n");
    EXPECT_EQ(typing->texts, (std::vector<std::string>{"h\xC3\xA9\b\n"}));
    EXPECT_EQ(Input::InputString(), "h\xC3\xA9\b\n");
    EXPECT_EQ(typing->submits, 0) << "the return key in the text is the field's to read";
    ui.Step();
    EXPECT_EQ(Input::InputString(), "");
    ui.Submit();
    EXPECT_EQ(typing->submits, 1);
    // Ok is no longer selected, so the submit that reached Field did not press it again.
    EXPECT_EQ(pressed, 1);

    ui.Select(nullptr);
    ui.Type("x");
    EXPECT_EQ(typing->texts.size(), 1u);
}

// Ids from 0 up name fingers and -1 names the mouse. The query looks up the position of that
// pointer, so it also works for a second finger, which sends no pointer events of its own.
TEST_F(EventTest, EachPointerIdIsAskedAboutWhereTheInputHasThatPointer) {
    RectTransform* a = Target("A", nullptr, {-200, 0});
    RectTransform* b = Target("B", nullptr, {200, 0});
    EXPECT_FALSE(Events().IsPointerOverGameObject(-1)) << "the mouse has reported no position";
    ui.TouchDown(0, Go(a));
    ui.TouchDown(1, Vector2{5, 5});
    EXPECT_TRUE(Events().IsPointerOverGameObject(0));
    EXPECT_FALSE(Events().IsPointerOverGameObject(1)) << "over no UI object";
    EXPECT_FALSE(Events().IsPointerOverGameObject(2)) << "no such finger";
    EXPECT_TRUE(Events().IsPointerOverGameObject(-1)) << "the first finger moves the simulated mouse";
    ui.TouchMove(1, UiDriver::ScreenPointOf(Go(b)));
    EXPECT_TRUE(Events().IsPointerOverGameObject(1));
    ui.TouchUp(0);
    EXPECT_FALSE(Events().IsPointerOverGameObject(0)) << "a lifted finger is over nothing";
    ui.TouchUp(1);
    // A lifted finger stays listed for the frame it lifted in. This step lets it go before the
    // mouse takes over.
    ui.Step();
    ui.MouseMove(Vector2{5, 5});
    EXPECT_FALSE(Events().IsPointerOverGameObject(-1));
    ui.MouseMove(UiDriver::ScreenPointOf(Go(b)));
    EXPECT_TRUE(Events().IsPointerOverGameObject(-1));
}

// Finger 1 lands on B and then slides over A while finger 0 is held, and neither object logs
// anything for it.
TEST_F(EventTest, TheFirstFingerDownIsThePointerUntilItLifts) {
    RectTransform* a = Target("A", nullptr, {-200, 0});
    RectTransform* b = Target("B", nullptr, {200, 0});
    auto* logA = Add<PointerLog>(a);
    auto* logB = Add<PointerLog>(b);

    ui.TouchDown(0, Go(a));
    EXPECT_EQ(ui.TouchCount(), 1);
    EXPECT_TRUE(Events().IsPointerOverGameObject());
    ui.TouchDown(1, Go(b));  // while finger 0 is held: not followed, ever
    ui.TouchMove(1, UiDriver::ScreenPointOf(Go(a)));
    EXPECT_EQ(ui.TouchCount(), 2);
    ui.TouchUp(0);  // a lifted finger is still listed in the frame it lifted
    EXPECT_EQ(ui.TouchCount(), 2);
    // Finger 1 is still down on A here, but it does not take over as the pointer when finger 0
    // lifts.
    EXPECT_FALSE(Events().IsPointerOverGameObject());
    ui.TouchUp(1);
    // Finger 0 has dropped off the list by now; the one left is finger 1 in the frame of its own
    // lift.
    EXPECT_EQ(ui.TouchCount(), 1);
    ui.Step();
    EXPECT_EQ(ui.TouchCount(), 0);

    // One finger alone; then a cancelled touch releases without a click.
    ui.TouchDown(3, Go(a));
    ui.TouchUp(3);
    ui.TouchDown(4, Go(a));
    ui.TouchCancel(4);
    // The pointer id is the finger's id, not its place in the list: finger 3 alone logs #3 with
    // one touch. The cancelled finger 4 gets up and exit but no click.
    EXPECT_EQ(logA->log,
              (std::vector<std::string>{"enter #0 1t", "down #0 1t", "up #0 2t", "click #0 2t", "exit #0 2t",  //
                                        "enter #3 1t", "down #3 1t", "up #3 1t", "click #3 1t", "exit #3 1t",  //
                                        "enter #4 1t", "down #4 1t", "up #4 1t", "exit #4 1t"}));
    EXPECT_TRUE(logB->log.empty());
    // A and B hold no selectable component, so pressing them selects nothing.
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);

    // The mouse's buttons are pointers -1, -2, -3.
    ui.Step();
    ui.Click(Go(b));
    ui.Press(Go(b), engine::InputButton::Right);
    ui.Release();
    // The right button's press adds no second enter, because the mouse has stayed over B since the
    // left click.
    EXPECT_EQ(logB->log, (std::vector<std::string>{"enter #-1 0t", "down #-1 0t", "up #-1 0t", "click #-1 0t",
                                                   "down #-2 0t", "up #-2 0t", "click #-2 0t"}));
}

// Scripts hear pointer events through native delegates; what they get is the event's copy.
struct ScriptedClick : Component, engine::IPointerClickHandler {
    // Must be given a Lua function before the object is clicked; the test fetches it from the
    // globals.
    engine::lua::LuaFunctionRef onClick;
    void OnPointerClick(PointerEventData& e) override { onClick.Call(e); }
};

struct PointerScriptTest : EventTest, engine::testing::ScriptFixture {
    using engine::testing::ScriptFixture::Run;

    PointerScriptTest() {
        // The types are registered before the runtime starts, so scripts can read the event's
        // fields and the objects it refers to.
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
    }
};

TEST_F(PointerScriptTest, ScriptsGetACopyOfThePointerDataWithItsObjectsAndPressCamera) {
    // A camera canvas: objects are found on the screen through its camera.
    GameObject* eye = GameObject::Create("Eye");
    auto* camera = eye->AddComponent<engine::Camera>();
    eye->GetTransform()->SetPosition({0, 0, -10});
    canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    RectTransform* target = Target("Target", nullptr, {300, 200}, {120, 60});
    auto* click = Add<ScriptedClick>(target);
    // Lets a frame pass with the new render mode and camera before a screen point is read.
    h.Step();
    EXPECT_LT((UiDriver::ScreenPointOf(Go(target)) - (kCentre + Vector2(300, 200))).Magnitude(), 0.01f);

    // The script stores what it sees in globals, which outlive the call and can be read back from
    // C++. The whole event is kept too, to compare it with the live pointer later.
    ASSERT_TRUE(Run(R"(
        function onClick(e)
            kept = e
            x, y = e.position.x, e.position.y
            count, button, id = e.clickCount, e.button, e.pointerId
            hit = e.pointerCurrentRaycast.gameObject.name
            camera = e.pressEventCamera.name
            isPointerData = e.used == false and e.scrollDelta.y == 0
        end
    )")) << AllErrors();
    click->onClick = runtime->GetTable("_G").GetFunction("onClick");
    // The function runs once per click and overwrites its globals, so the values checked below
    // belong to the second click, with a count of 2.
    ui.Click(Go(target), 2, 0.1f);
    ASSERT_TRUE(Run(R"(
        pressedAfter = kept.pointerPress.name
        left = kept.button == engine.PointerEventData.InputButton.Left
    )")) << AllErrors();
    EXPECT_EQ(Events().Pointer().pointerPress, nullptr) << "the live pointer has moved on";
    EXPECT_EQ(Global<std::string>("pressedAfter"), "Target") << "the script kept the event as it was";
    // 960 + 300 and 540 + 200, with a small tolerance because the point goes through the camera's
    // projection.
    EXPECT_NEAR(*Global<double>("x"), 1260, 0.01);
    EXPECT_NEAR(*Global<double>("y"), 740, 0.01);
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_EQ(Global<int>("id"), -1);
    EXPECT_EQ(Global<bool>("left"), true);
    EXPECT_EQ(Global<std::string>("hit"), "Target");
    EXPECT_EQ(Global<std::string>("camera"), "Eye");
    EXPECT_EQ(Global<bool>("isPointerData"), true);
    EXPECT_TRUE(errors.empty()) << AllErrors();

    // The camera is held weakly: gone, it reads as a destroyed handle, never as a dangling one.
    engine::Object::DestroyImmediate(eye);
    ASSERT_TRUE(Run("cameraGone = IsNull(kept.pressEventCamera)")) << AllErrors();
    EXPECT_EQ(Global<bool>("cameraGone"), true);
}

}  // namespace
