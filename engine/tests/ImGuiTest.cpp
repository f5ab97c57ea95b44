#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/imgui/GUI.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

// Draws whatever the test hands it, counting its passes.
class Panel : public GUIBehaviour {
public:
    std::function<void(Panel&)> draw;
    int passes = 0;
    void OnGUI() override {
        ++passes;
        if (draw) draw(*this);
    }
};

class ImGuiTest : public ::testing::Test {
protected:
    Panel* MakePanel(std::function<void(Panel&)> draw) {
        Panel* panel = GameObject::Create("panel")->AddComponent<Panel>();
        panel->draw = std::move(draw);
        return panel;
    }
    GUIRecorder& Recorder() { return GUIRecorder::Current(); }

    testing::Harness h;
};

TEST_F(ImGuiTest, RecordsEachPassInCallOrderWithWindowCoordinates) {
    MakePanel([](Panel&) {
        GUI::Label(Rect(1, 2, 3, 4), "outside");
        GUI::Window(
            7, Rect(10, 20, 200, 100),
            [](int32_t) {
                GUI::Label(Rect(5, 5, 50, 10), "inside");
                GUI::Button(Rect(5, 20, 50, 10), "ok");
                GUI::DragWindow(Rect(0, 0, 200, 20));
            },
            "Title");
    });
    h.Step();

    const std::vector<GUICall>& calls = Recorder().LastPass();
    ASSERT_EQ(calls.size(), 5u);
    const std::vector<std::pair<GUICallKind, int32_t>> expected = {{GUICallKind::Label, -1},
                                                                   {GUICallKind::Window, 7},
                                                                   {GUICallKind::Label, 7},
                                                                   {GUICallKind::Button, 7},
                                                                   {GUICallKind::DragWindow, 7}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(calls[i].kind, expected[i].first) << i;
        EXPECT_EQ(calls[i].windowId, expected[i].second) << i;
    }
    EXPECT_EQ(calls[1].text, "Title");
    EXPECT_EQ(calls[1].rect, Rect(10, 20, 200, 100));
    EXPECT_EQ(calls[2].rect, Rect(5, 5, 50, 10));
    EXPECT_EQ(calls[1].style.name, "window") << "the skin's style when none is given";
    EXPECT_FALSE(calls[3].pressed);

    // Each pass replaces the last one's record.
    h.Step();
    EXPECT_EQ(Recorder().LastPass().size(), 5u);
    EXPECT_EQ(Recorder().PassCount(), 2);
}

TEST_F(ImGuiTest, AClickPressesTheFirstButtonOfThatTextInTheNextPassOnly) {
    std::vector<std::string> pressed;
    MakePanel([&](Panel&) {
        for (const char* text : {"a", "b", "b"}) {
            if (GUI::Button(Rect(0, 0, 10, 10), text)) pressed.push_back(text);
        }
    });
    Recorder().ClickButton("b");
    Recorder().ClickButton("missing");
    h.Step();
    EXPECT_EQ(pressed, std::vector<std::string>{"b"});
    EXPECT_TRUE(Recorder().LastPass()[1].pressed);
    EXPECT_FALSE(Recorder().LastPass()[2].pressed);

    // Clicks are used up or dropped with their pass.
    h.Step();
    EXPECT_EQ(pressed.size(), 1u);
}

TEST_F(ImGuiTest, ADragMovesTheWindowOnlyFromInsideItsDragStrip) {
    Rect where(100, 100, 50, 50);
    MakePanel([&](Panel&) {
        where = GUI::Window(
            3, where, [](int32_t) { GUI::DragWindow(Rect(0, 0, 50, 10)); }, "w");
    });
    Recorder().DragWindow(3, Vector2(5, 5), Vector2(20, -30));
    h.Step();
    EXPECT_EQ(where, Rect(120, 70, 50, 50));
    EXPECT_EQ(Recorder().Find(GUICallKind::Window, "w")->rect, where);

    Recorder().DragWindow(3, Vector2(5, 40), Vector2(20, 0));  // below the strip
    Recorder().DragWindow(4, Vector2(5, 5), Vector2(20, 0));   // another window
    h.Step();
    EXPECT_EQ(where, Rect(120, 70, 50, 50));
}

TEST_F(ImGuiTest, OnlyActiveEnabledLiveBehavioursDraw) {
    Panel* shown = MakePanel(nullptr);
    Panel* disabled = MakePanel(nullptr);
    Panel* inactive = MakePanel(nullptr);
    Panel* destroyed = MakePanel(nullptr);
    disabled->SetEnabled(false);
    inactive->GetGameObject()->SetActive(false);
    Object::DestroyImmediate(destroyed->GetGameObject());
    h.Step();
    EXPECT_EQ(shown->passes, 1);
    EXPECT_EQ(disabled->passes, 0);
    EXPECT_EQ(inactive->passes, 0);
}

TEST_F(ImGuiTest, AFailingBehaviourIsReportedAndTheOthersStillDraw) {
    Panel* failing = MakePanel([](Panel&) {
        GUI::Window(
            1, Rect(), [](int32_t) { throw std::runtime_error("broken window"); }, "w");
    });
    // One that destroys another in the middle of the pass.
    Panel* victim = nullptr;
    MakePanel([&](Panel&) {
        if (victim) Object::DestroyImmediate(victim->GetGameObject());
        victim = nullptr;
        GUI::Window(
            2, Rect(), [](int32_t) { GUI::Label(Rect(), "second"); }, "w2");
    });
    victim = MakePanel(nullptr);
    h.Step();
    EXPECT_EQ(failing->passes, 1);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "broken window"));
    const GUICall* label = Recorder().Find(GUICallKind::Label, "second");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->windowId, 2) << "the broken window was closed";
}

TEST_F(ImGuiTest, ControlsRefuseToRunOutsideAPassOrAWindow) {
    EXPECT_THROW(GUI::Label(Rect(), "x"), std::logic_error);
    MakePanel([](Panel&) { GUI::DragWindow(Rect()); });
    MakePanel([](Panel&) {
        GUI::Window(
            1, Rect(), [](int32_t) { GUI::Window(2, Rect(), nullptr, "nested"); }, "outer");
    });
    h.Step();
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "within a window"));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "do not nest"));
}

TEST_F(ImGuiTest, SkinStylesAreFoundIgnoringCase) {
    EXPECT_EQ(GUI::skin().GetStyle("Button").name, "button");
    EXPECT_EQ(GUI::skin().GetStyle("WINDOW").name, "window");
    EXPECT_EQ(GUI::skin().GetStyle("nope").name, "none");
    EXPECT_TRUE(h.Console().Contains(LogType::Warning, "Unable to find style 'nope'"));
}

}  // namespace
}  // namespace engine
