#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::InputState;
using engine::Touch;
using engine::TouchPhase;

const char* PhaseName(TouchPhase phase) {
    constexpr const char* kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    return kNames[static_cast<int>(phase)];
}

std::string Describe(const Touch& t) {
    return fmt::format("{} {} ({},{}) d({},{})", t.fingerId, PhaseName(t.phase), t.position.x, t.position.y,
                       t.deltaPosition.x, t.deltaPosition.y);
}

std::string Describe(const std::vector<Touch>& touches) {
    std::string all;
    for (const Touch& t : touches) all += (all.empty() ? "" : " | ") + Describe(t);
    return all;
}

struct InputTest : ::testing::Test {
    engine::testing::Harness h;
    InputState& input = InputState::Current();
};

TEST_F(InputTest, EachFrameSeesTheTouchesReportedBeforeItAndFollowersHearEveryChangeInOrder) {
    std::vector<std::string> heard;
    input.AddFollower({[&](const Touch& t) { heard.push_back(Describe(t)); }, nullptr});
    struct Frame {
        std::function<void(InputState&)> report;
        std::string touches;  // the frame's list
        std::vector<std::string> heard;
    };
    const Frame frames[] = {
        {[](InputState& in) {
             in.BeginTouch(0, {10, 10});
         },
         "0 Began (10,10) d(0,0)",
         {"0 Began (10,10) d(0,0)"}},
        {nullptr, "0 Stationary (10,10) d(0,0)", {}},
        {[](InputState& in) {
             in.MoveTouch(0, {15, 10});
             in.MoveTouch(0, {20, 12});
         },
         "0 Moved (20,12) d(10,2)",
         {"0 Moved (15,10) d(5,0)", "0 Moved (20,12) d(10,2)"}},
        // A finger that goes down and moves in one frame is Began for the frame; one that lifts is
        // still listed.
        {[](InputState& in) {
             in.BeginTouch(1, {50, 50});
             in.MoveTouch(1, {55, 50});
             in.EndTouch(0, {21, 12});
         },
         "0 Ended (21,12) d(1,0) | 1 Began (55,50) d(5,0)",
         {"1 Began (50,50) d(0,0)", "1 Moved (55,50) d(5,0)", "0 Ended (21,12) d(1,0)"}},
        {nullptr, "1 Stationary (55,50) d(0,0)", {}},
        // Lifted and down again within one frame: one new touch.
        {[](InputState& in) {
             in.EndTouch(1, {55, 50});
             in.BeginTouch(1, {70, 70});
         },
         "1 Began (70,70) d(0,0)",
         {"1 Ended (55,50) d(0,0)", "1 Began (70,70) d(0,0)"}},
        {[](InputState& in) { in.CancelTouch(1); }, "1 Canceled (70,70) d(0,0)", {"1 Canceled (70,70) d(0,0)"}},
        {nullptr, "", {}},
    };
    std::string previous;
    int frame = 0;
    for (const Frame& f : frames) {
        ++frame;
        heard.clear();
        if (f.report) f.report(input);
        EXPECT_EQ(Describe(input.Touches()), previous) << "reports wait for the next frame";
        h.Step();
        EXPECT_EQ(Describe(input.Touches()), f.touches) << "frame " << frame;
        EXPECT_EQ(input.TouchCount(), static_cast<int32_t>(input.Touches().size()));
        EXPECT_EQ(heard, f.heard) << "frame " << frame;
        previous = f.touches;
    }
}

TEST_F(InputTest, DriverMistakesAreRefusedAtOnce) {
    input.BeginTouch(0, {1, 1});
    EXPECT_THROW(input.BeginTouch(0, {2, 2}), std::invalid_argument);
    EXPECT_THROW(input.MoveTouch(1, {2, 2}), std::invalid_argument);
    input.EndTouch(0, {1, 1});
    EXPECT_THROW(input.EndTouch(0, {1, 1}), std::invalid_argument);
    EXPECT_THROW(input.CancelTouch(0), std::invalid_argument);
    EXPECT_THROW(input.BeginTouch(-1, {1, 1}), std::invalid_argument) << "negative ids are the mouse's";
    input.BeginTouch(0, {3, 3});  // down again: fine
    h.Step();
    EXPECT_EQ(Describe(input.Touches()), "0 Began (3,3) d(0,0)");
    EXPECT_THROW(input.GetTouch(1), std::out_of_range);
    EXPECT_THROW(input.GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, AFailingFollowerIsReportedAndTheOthersStillHear) {
    int heard = 0;
    input.AddFollower({[](const Touch&) { throw std::runtime_error("follower broke"); }, nullptr});
    const int32_t id = input.AddFollower({[&](const Touch&) { ++heard; }, [&](const std::string&) { ++heard; }});
    input.BeginTouch(0, {1, 1});
    input.MoveTouch(0, {2, 2});
    input.TypeText("a");
    h.Step();
    EXPECT_EQ(heard, 3);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "follower broke"));
    input.RemoveFollower(id);
    input.EndTouch(0, {2, 2});
    h.Step();
    EXPECT_EQ(heard, 3);
}

std::string MouseState(const InputState& in) {
    std::string s;
    for (int32_t b = 0; b < 3; ++b) {
        s += fmt::format("{}{}{}{} ", b, in.GetMouseButtonDown(b) ? "d" : "", in.GetMouseButton(b) ? "h" : "",
                         in.GetMouseButtonUp(b) ? "u" : "");
    }
    return s + fmt::format("({},{}) w({},{})", in.MousePosition().x, in.MousePosition().y, in.MouseScrollDelta().x,
                           in.MouseScrollDelta().y);
}

TEST_F(InputTest, MouseButtonsAreDownInTheFrameTheyGoHeldUntilReleasedAndUpInTheFrameAfter) {
    struct Frame {
        std::function<void(InputState&)> report;
        std::string state;
    };
    const Frame frames[] = {
        {nullptr, "0 1 2 (0,0) w(0,0)"},
        {[](InputState& in) {
             in.MoveMouse({10, 20});
             in.PressMouseButton(0);
         },
         "0dh 1 2 (10,20) w(0,0)"},
        {nullptr, "0h 1 2 (10,20) w(0,0)"},
        {[](InputState& in) {
             in.PressMouseButton(1);
             in.ReleaseMouseButton(0);
             in.ScrollMouse({0, 1});
             in.ScrollMouse({0, 2});
         },
         "0u 1dh 2 (10,20) w(0,3)"},
        {nullptr, "0 1h 2 (10,20) w(0,0)"},
        {[](InputState& in) {
             // A click within one frame: down and up, not held.
             in.PressMouseButton(2);
             in.ReleaseMouseButton(2);
             in.ReleaseMouseButton(1);
         },
         "0 1u 2du (10,20) w(0,0)"},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        if (frames[i].report) frames[i].report(input);
        h.Step();
        EXPECT_EQ(MouseState(input), frames[i].state) << "frame " << i;
    }
    EXPECT_TRUE(input.MousePresent());
    EXPECT_THROW(input.PressMouseButton(3), std::invalid_argument);
    EXPECT_THROW(input.ReleaseMouseButton(0), std::invalid_argument);
    input.PressMouseButton(0);
    EXPECT_THROW(input.PressMouseButton(0), std::invalid_argument);
}

TEST_F(InputTest, AKeyWentDownOnlyInTheFrameItsPressApplies) {
    using engine::KeyCode;
    EXPECT_FALSE(input.AnyKeyDown());
    input.PressKey(KeyCode::A);
    input.PressKey(KeyCode::F1);
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A)) << "reports apply at the start of the next frame";
    h.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_TRUE(input.GetKeyDown(KeyCode::F1));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Space));
    EXPECT_TRUE(input.AnyKeyDown());
    h.Step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::A)) << "still held, but it went down a frame ago";
    EXPECT_FALSE(input.AnyKeyDown());
    // A tap within one frame still went down; a held key pressed again is the driver's mistake.
    input.ReleaseKey(KeyCode::A);
    input.PressKey(KeyCode::A);
    input.ReleaseKey(KeyCode::A);
    h.Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
    EXPECT_THROW(input.PressKey(KeyCode::F1), std::invalid_argument);
    EXPECT_THROW(input.ReleaseKey(KeyCode::A), std::invalid_argument);
    EXPECT_THROW(input.PressKey(static_cast<KeyCode>(engine::kMaxKeyCode + 1)), std::invalid_argument);
    EXPECT_THROW(input.PressKey(static_cast<KeyCode>(-1)), std::invalid_argument);
    EXPECT_FALSE(input.GetKeyDown(static_cast<KeyCode>(-1)));
}

TEST(KeyCodeName, NamedKeysByNameOthersByNumber) {
    using engine::KeyCode;
    const std::pair<int32_t, const char*> cases[] = {
        {27, "Escape"}, {32, "Space"}, {97, "A"},    {122, "Z"},  {257, "Keypad1"}, {265, "Keypad9"},
        {282, "F1"},    {288, "F7"},   {293, "F12"}, {28, "28"},  {31, "31"},       {256, "256"},
        {266, "266"},   {294, "294"},  {123, "123"}, {0, "None"},
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(engine::KeyCodeName(static_cast<KeyCode>(code)), name) << code;
}

TEST_F(InputTest, TheFirstFingerDownIsMouseButtonZeroUntilItLifts) {
    struct Frame {
        std::function<void(InputState&)> report;
        std::string state;
    };
    const Frame frames[] = {
        {[](InputState& in) { in.BeginTouch(3, {5, 5}); }, "0dh 1 2 (5,5) w(0,0)"},
        {[](InputState& in) { in.BeginTouch(4, {50, 50}); }, "0h 1 2 (5,5) w(0,0)"},
        {[](InputState& in) { in.MoveTouch(3, {7, 8}); }, "0h 1 2 (7,8) w(0,0)"},
        {[](InputState& in) { in.EndTouch(3, {9, 9}); }, "0u 1 2 (9,9) w(0,0)"},
        // The finger still down went down before: it presses nothing.
        {[](InputState& in) { in.MoveTouch(4, {60, 60}); }, "0 1 2 (9,9) w(0,0)"},
        {[](InputState& in) {
             in.EndTouch(4, {60, 60});
             in.BeginTouch(5, {1, 2});
         },
         "0dh 1 2 (1,2) w(0,0)"},
    };
    for (size_t i = 0; i < std::size(frames); ++i) {
        frames[i].report(input);
        h.Step();
        EXPECT_EQ(MouseState(input), frames[i].state) << "frame " << i;
    }

    input.EndTouch(5, {1, 2});
    h.Step();
    input.simulateMouseWithTouches = false;
    input.BeginTouch(6, {30, 30});
    h.Step();
    EXPECT_EQ(MouseState(input), "0 1 2 (1,2) w(0,0)") << "no simulation";
}

struct InputScriptTest : InputTest, engine::testing::ScriptFixture {
    using engine::testing::ScriptFixture::Run;

    InputScriptTest() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
    }
};

TEST_F(InputScriptTest, ScriptsReadTheFramesTouchesAndText) {
    input.BeginTouch(7, {30, 40});
    input.BeginTouch(2, {5, 6});
    input.TypeText("go");
    h.Step();
    ASSERT_TRUE(Run(R"(
        count = engine.Input.touchCount
        local first = engine.Input.GetTouch(0)
        firstId, firstX, firstY = first.fingerId, first.position.x, first.position.y
        began = first.phase == engine.TouchPhase.Began
        secondId = engine.Input.touches[2].fingerId
        text = engine.Input.inputString
        mouseDown, mouseX = engine.Input.GetMouseButtonDown(0), engine.Input.mousePosition.x
        engine.Input.simulateMouseWithTouches = false
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_EQ(Global<int>("firstId"), 7);
    EXPECT_EQ(Global<int>("firstX"), 30);
    EXPECT_EQ(Global<int>("firstY"), 40);
    EXPECT_EQ(Global<bool>("began"), true);
    EXPECT_EQ(Global<int>("secondId"), 2);
    EXPECT_EQ(Global<std::string>("text"), "go");
    EXPECT_EQ(Global<bool>("mouseDown"), true) << "finger 7 went down first";
    EXPECT_EQ(Global<int>("mouseX"), 30);
    EXPECT_FALSE(input.simulateMouseWithTouches);
}

}  // namespace
