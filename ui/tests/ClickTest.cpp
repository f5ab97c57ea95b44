/*
 * Drives one click component with a simulated pointer and compares what its callbacks log, in
 * order, with an expected list. Frames are stepped by hand, so a wait is a number of frames times
 * a frame length. Reading the log empties it, so a check covers just the events since the previous
 * read. Sounds are collected in a separate list that a test clears itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CClick.h"
#include "ui/tests/EventWorld.h"

namespace {

using Heard = std::vector<std::string>;

struct Clicks : uitest::EventWorld {
    // Declared before click, whose initializer uses it: members are initialised in declaration
    // order.
    engine::GameObject* area = Area("Area")->GetGameObject();
    CClick* click = area->AddComponent<CClick>();

    Clicks() {
        click->AddClick(Hear("click"));
        click->AddDoubleClick(Hear("double"));
        click->AddMouseDown(Hear("down", false));
        click->AddMouseUp(Hear("up"));
        click->AddFirstLongClick(HearObject("first long"));
        click->AddLongClick(HearObject("long"));
    }
};

TEST_F(Clicks, SingleAndDoubleClicksAsTheDoubleClickIsOccupiedOrNot) {
    struct Case {
        const char* what;
        bool occupyDoubleClick;
        int32_t clicks;
        Heard atOnce;     // by the time the last click is released
        Heard afterWait;  // in the half second after it
    };
    const Case cases[] = {
        {"a click at once", false, 1, {"down", "up 1", "click 1"}, {}},
        {"a waiting click after 0.3 s", true, 1, {"down", "up 1"}, {"click 1"}},
        {"a double click, its first click at once",
         false,
         2,
         {"down", "up 1", "click 1", "down", "up 2", "double 2"},
         {}},
        {"a double click cancels the waiting one", true, 2, {"down", "up 1", "down", "up 2", "double 2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        click->occupyDoubleClick = c.occupyDoubleClick;
        ui.Click(area, c.clicks, 0.1f);
        EXPECT_EQ(Take(), c.atOnce);
        // Ten frames of 0.05 s make 0.5 s, enough for a click held back 0.3 s to arrive. The wait
        // also runs out before the next case, which uses the same component.
        h.Step(0.05f, 10);
        EXPECT_EQ(Take(), c.afterWait);
        // The count constructor gives one sound per click, so a double click expects two.
        EXPECT_EQ(sounds, std::vector<std::string>(c.clicks, "3100000001"));
        sounds.clear();
    }
}

TEST_F(Clicks, AWaitingClickCountsUnscaledTimeAndWaitsMoreThanItsTime) {
    click->occupyDoubleClick = true;
    h.GetEngine().SetTimeScale(0);
    ui.Click(area);
    Take();
    // 0.125 is exact in binary, so the sums are too: two frames give 0.25 s, under the 0.3 s wait,
    // and a third gives 0.375 s, over it.
    h.Step(0.125f, 2);
    EXPECT_TRUE(Take().empty()) << "0.25 s: still waiting";
    h.Step(0.125f);
    EXPECT_EQ(Take(), Heard{"click 1"}) << "0.375 s, with time stopped";
    h.Step(0.125f, 4);
    EXPECT_TRUE(Take().empty()) << "delivered once";
}

TEST_F(Clicks, APressHeldPastHalfASecondIsLongThenRepeatsEveryTenthOfASecondUntilReleased) {
    h.GetEngine().SetTimeScale(0);
    ui.Press(area);
    Take();
    std::vector<int> firstAt, repeatsAt;
    // Replaces the fixture's logging callback, so long clicks leave frame numbers here and nothing
    // in the log checked below.
    click->AddFirstLongClick([&](const engine::reflect::ScriptValue& v) {
        EXPECT_TRUE(v.IsNil());
        firstAt.push_back(h.GetEngine().FrameCount());
    });
    click->AddLongClick([&](const engine::reflect::ScriptValue&) { repeatsAt.push_back(h.GetEngine().FrameCount()); });
    const int start = h.GetEngine().FrameCount();
    // 1/16 s frames: 0.5 s after eight of them is not yet past it.
    h.Step(1.0f / 16, 14);
    ui.Release();
    h.Step(1.0f / 16, 8);
    // Frame 9, at 0.5625 s, is the first past half a second. Repeats begin one frame later and
    // then come every second frame: one frame of 0.0625 s is short of 0.1 s, two make 0.125 s.
    ASSERT_EQ(firstAt, std::vector<int>{start + 9});
    EXPECT_EQ(repeatsAt, (std::vector<int>{start + 10, start + 12, start + 14}));
    EXPECT_EQ(Take(), (Heard{"up 1", "click 1"})) << "the release ends the press, and lands where it went down";

    // The next press counts from zero, and a short one is never long.
    firstAt.clear();
    ui.Press(area);
    // Eight frames are exactly 0.5 s, still not past the limit. Had the time of the first press
    // carried over, this one would turn long.
    h.Step(1.0f / 16, 8);
    ui.Release();
    h.Step(1.0f / 16, 8);
    EXPECT_TRUE(firstAt.empty());
}

TEST_F(Clicks, WhileTwoFingersAreDownPressesReleasesAndClicksAreIgnored) {
    ui.TouchDown(0, engine::Vector2{10, 10});
    ui.TouchDown(1, engine::Vector2{30, 10});
    ASSERT_EQ(ui.TouchCount(), 2);
    ui.Click(area);
    h.Step(0.1f, 8);
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(sounds.empty());

    ui.TouchUp(1);
    ui.TouchUp(0);
    h.Step();
    ui.Click(area);
    EXPECT_EQ(Take(), (Heard{"down", "up 1", "click 1"})) << "with the fingers up it hears again";
}

TEST_F(Clicks, APressGivenASoundKeyReplacesTheClicksSoundAndAnEmptyOnePlaysNone) {
    click->AddMouseDown(Hear("down"), "audio_tap");
    ui.Click(area);
    h.Step(0.5f);
    // No key is given here, and the earlier one stays in use: the first two clicks both play it.
    click->AddMouseDown(Hear("down"));
    ui.Click(area);
    h.Step(0.5f);
    click->AddMouseDown(Hear("down"), "");
    ui.Click(area);
    EXPECT_EQ(sounds, (std::vector<std::string>{"audio_tap", "audio_tap"}));
}

TEST_F(Clicks, ASecondAddReplacesTheCallbackAndRemoveClearsIt) {
    click->AddClick(Hear("other"));
    ui.Click(area);
    EXPECT_EQ(Take(), (Heard{"down", "up 1", "other 1"}));
    click->RemoveMouseDown();
    click->RemoveMouseUp();
    h.Step(0.5f);
    click->RemoveClick();
    ui.Click(area);
    h.Step(0.5f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(Clicks, DestructionHandsTheComponentToTheAgentsDisposal) {
    std::vector<engine::Object*> disposed;
    VeskUIAgent::SetDisposeFun([&disposed](engine::Object* obj) { disposed.push_back(obj); });
    engine::Object::DestroyImmediate(area);
    // Cleared before the assertion, which can leave the test early: the callback refers to a local
    // vector and must not outlive it.
    VeskUIAgent::SetDisposeFun(nullptr);
    ASSERT_EQ(disposed.size(), 1u);
    // Just the address is compared, since the component was destroyed with its object.
    EXPECT_EQ(disposed[0], static_cast<engine::Object*>(click));
}

}  // namespace
