#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/imgui/GUI.h"
#include "engine/imgui/GUIBehaviour.h"
#include "engine/imgui/GUILayout.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/testing/Harness.h"

namespace engine {
namespace {

class Panel : public GUIBehaviour {
public:
    std::function<void()> draw;
    void OnGUI() override {
        if (draw) draw();
    }
};

testing::HarnessOptions Screen800x600() {
    testing::HarnessOptions options;
    options.facts.screenWidth = 800;
    options.facts.screenHeight = 600;
    return options;
}

class ImGuiLayoutTest : public ::testing::Test {
protected:
    Panel* Draw(std::function<void()> draw) {
        Panel* panel = GameObject::Create("panel")->AddComponent<Panel>();
        panel->draw = std::move(draw);
        return panel;
    }
    GUIRecorder& Recorder() { return GUIRecorder::Current(); }
    const GUICall& Call(GUICallKind kind, const std::string& text) {
        const GUICall* call = Recorder().Find(kind, text);
        if (!call) throw std::runtime_error("no call " + text);
        return *call;
    }

    testing::Harness h{Screen800x600()};
};

void ExpectRect(const Rect& r, float x, float y, float w, float hgt) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, hgt);
}

// The fixed metrics: half a size per narrow character, a full size per wide one, lines of 1.25.
TEST_F(ImGuiLayoutTest, AColumnStretchesItsControlsAndARowGivesEachWhatItsTextNeeds) {
    GUIStyle plain;  // font 14 (the skin's), no padding
    Draw([&] {
        GUILayout::Label("ab", plain);  // 14 wide, 17.5 high
        GUILayout::BeginHorizontal();
        GUILayout::Label("abcd", plain);  // 28
        GUILayout::Label("中文", plain);  // 28
        GUILayout::Button("w", plain, {GUILayout::Width(50), GUILayout::Height(30)});
        GUILayout::EndHorizontal();
        GUILayout::Space(10);
        GUILayout::Label("end", plain);
    });
    h.Step();
    ExpectRect(Call(GUICallKind::Label, "ab").rect, 0, 0, 800, 17.5f);
    ExpectRect(Call(GUICallKind::Label, "abcd").rect, 0, 17.5f, 28, 17.5f);
    ExpectRect(Call(GUICallKind::Label, "中文").rect, 28, 17.5f, 28, 17.5f);
    ExpectRect(Call(GUICallKind::Button, "w").rect, 56, 17.5f, 50, 30);
    // The row is as high as its highest control; then the space.
    ExpectRect(Call(GUICallKind::Label, "end").rect, 0, 17.5f + 30 + 10, 800, 17.5f);
}

TEST_F(ImGuiLayoutTest, FlexibleSpacesShareWhatIsLeftOfARowOfKnownWidth) {
    GUIStyle plain;
    Draw([&] {
        GUILayout::BeginHorizontal({GUILayout::Width(200)});
        GUILayout::Label("ab", plain);  // 14
        GUILayout::FlexibleSpace();
        GUILayout::Label("cd", plain);
        GUILayout::FlexibleSpace();
        GUILayout::Label("ef", plain);
        GUILayout::EndHorizontal();
        // Across a row of unknown width a flexible space takes nothing.
        GUILayout::BeginVertical({GUILayout::Width(100)});
        GUILayout::BeginHorizontal();
        GUILayout::FlexibleSpace();
        GUILayout::Label("gh", plain);
        GUILayout::EndHorizontal();
        GUILayout::EndVertical();
    });
    h.Step();
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "ab").rect.x, 0);
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "cd").rect.x, 14 + 79);  // (200 - 42) / 2 = 79
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "ef").rect.x, 28 + 158);
    // A row inside a column knows the column's width.
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "gh").rect.x, 100 - 14);
}

TEST_F(ImGuiLayoutTest, GroupsWindowsAndStyledGroupsOffsetTheirContents) {
    GUIStyle padded;
    padded.name = "panel";
    padded.padding = {5, 5, 4, 4};
    GUIStyle plain;
    Draw([&] {
        GUI::BeginGroup(Rect(100, 50, 300, 200));
        GUI::Label(Rect(10, 10, 20, 20), "fixed");
        GUILayout::Label("laid", plain);
        GUI::BeginGroup(Rect(20, 30, 100, 100));
        GUILayout::BeginVertical(padded);
        GUILayout::Label("inner", plain);
        GUILayout::EndVertical();
        GUI::EndGroup();
        GUI::EndGroup();
        GUI::Window(
            3, Rect(400, 300, 200, 100), [&](int32_t) { GUILayout::Label("in window", plain); }, "W");
    });
    h.Step();
    ExpectRect(Call(GUICallKind::Group, "").rect, 100, 50, 300, 200);
    ExpectRect(Call(GUICallKind::Label, "fixed").rect, 110, 60, 20, 20);
    ExpectRect(Call(GUICallKind::Label, "laid").rect, 100, 50, 300, 17.5f);
    // The styled column draws a box around its padded contents.
    ExpectRect(Call(GUICallKind::Label, "inner").rect, 125, 84, 90, 17.5f);
    const GUICall* box = Recorder().FindAll(GUICallKind::Box).at(0);
    ExpectRect(box->rect, 120, 80, 100, 25.5f);
    EXPECT_EQ(box->style.name, "panel");
    // A window's layout starts inside its style's padding, in the window's coordinates.
    const RectOffset pad = GUI::skin().window.padding;
    const GUICall& windowed = Call(GUICallKind::Label, "in window");
    EXPECT_EQ(windowed.windowId, 3);
    ExpectRect(windowed.rect, static_cast<float>(pad.left), static_cast<float>(pad.top),
               200 - static_cast<float>(pad.Horizontal()), 17.5f);
}

TEST_F(ImGuiLayoutTest, ColoursInForceAreRecordedAndEachBehaviourStartsWhite) {
    Draw([] {
        GUI::SetColor(Color(1, 0, 0, 1));
        GUI::SetContentColor(Color(0, 1, 0, 1));
        GUI::SetBackgroundColor(Color(0, 0, 1, 1));
        GUI::Box(Rect(0, 0, 10, 10), "tinted");
    });
    Draw([] { GUI::Label(Rect(0, 0, 10, 10), "plain"); });
    h.Step();
    const GUICall& tinted = Call(GUICallKind::Box, "tinted");
    EXPECT_EQ(tinted.color, Color(1, 0, 0, 1));
    EXPECT_EQ(tinted.contentColor, Color(0, 1, 0, 1));
    EXPECT_EQ(tinted.backgroundColor, Color(0, 0, 1, 1));
    EXPECT_EQ(Call(GUICallKind::Label, "plain").color, Color::White());
}

TEST_F(ImGuiLayoutTest, TogglesFieldsAndScrollViewsTakeInputForTheNextPassOnly) {
    bool a = false, b = false;
    std::string name = "x", other = "y";
    Vector2 scroll;
    Draw([&] {
        a = GUILayout::Toggle(a, "A");
        b = GUILayout::Toggle(b, "B");
        GUILayout::Label("Name:");
        name = GUILayout::TextField(name);
        other = GUILayout::TextField(other);
        scroll = GUILayout::BeginScrollView(scroll, {GUILayout::Height(40)});
        GUILayout::Label("row");
        GUILayout::EndScrollView();
    });
    h.Step();
    Recorder().SetToggle("B", true);
    Recorder().SetToggleAt(0, true);
    Recorder().TypeText("Name:", "typed");
    Recorder().TypeTextAt(1, "second");
    Recorder().ScrollTo(0, {0, 12});
    Recorder().SetToggle("missing", true);
    h.Step();
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_EQ(name, "typed");
    EXPECT_EQ(other, "second");
    EXPECT_EQ(scroll, Vector2(0, 12));
    EXPECT_TRUE(Call(GUICallKind::Toggle, "B").on);
    EXPECT_EQ(Recorder().FindAll(GUICallKind::TextField).at(0)->value, "typed");
    const GUICall* view = Recorder().FindAll(GUICallKind::ScrollView).at(0);
    EXPECT_FLOAT_EQ(view->rect.height, 40);
    EXPECT_EQ(view->scroll, Vector2(0, 12));
    // The content moves up by the position.
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "row").rect.y, view->rect.y - 12);
    // Input is for one pass: the values stay what the behaviour keeps.
    a = false;
    h.Step();
    EXPECT_FALSE(a);
    EXPECT_EQ(name, "typed");
}

TEST_F(ImGuiLayoutTest, UnbalancedCallsThrowAndWhatABehaviourLeavesOpenCloses) {
    std::vector<std::string> caught;
    auto expectThrow = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const std::logic_error& e) {
            caught.emplace_back(e.what());
        }
    };
    Draw([&] {
        expectThrow([] { GUILayout::EndHorizontal(); });
        expectThrow([] { GUI::EndGroup(); });
        GUILayout::BeginVertical();
        expectThrow([] { GUILayout::EndScrollView(); });
        GUILayout::BeginHorizontal({GUILayout::Width(100)});
        GUILayout::FlexibleSpace();
        GUILayout::Label("right", GUIStyle());
        // Left open: the row closes with the behaviour, its flexible space applied.
    });
    Draw([] { GUILayout::Label("next"); });
    h.Step();
    EXPECT_EQ(caught.size(), 3u);
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "right").rect.x, 100 - 35);
    EXPECT_FLOAT_EQ(Call(GUICallKind::Label, "next").rect.y, 0) << "each behaviour lays out from the top";
    EXPECT_THROW(GUILayout::Label("outside"), std::logic_error);
}

TEST(GUIStyleTest, CalcSizeMeasuresLinesWithoutMarkupAndAddsPadding) {
    GUIStyle style;
    style.fontSize = 20;
    style.padding = {1, 2, 3, 4};
    EXPECT_EQ(style.CalcSize("ab\nabcd"), Vector2(40 + 3, 50 + 7));
    EXPECT_EQ(style.CalcSize("<color=#ff0000ff>ab</color>"), Vector2(20 + 3, 25 + 7));
    style.richText = false;
    EXPECT_EQ(style.CalcSize("<b>").x, 30 + 3);
}

}  // namespace
}  // namespace engine
