/*
 * Puts toggles, scrollbars and input fields through pointer and text events and checks their
 * state, their parts and what they report. Each fixture builds its control from separate rects,
 * wires them up in SetUp and adds listeners that append to a list. Comparing a whole list shows
 * the order of the reports, and that refused, unchanged or silent changes gave none. Pointer
 * positions are screen coordinates worked out from the layout, with the canvas at scale 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace {

using engine::EventSystem;
using engine::Image;
using engine::InputField;
using engine::RectTransform;
using engine::Scrollbar;
using engine::Toggle;
using engine::ToggleGroup;
using engine::Vector2;
using uitest::UiTest;

// The screen's centre is the canvas's origin.
constexpr Vector2 kCentre{960, 540};

// ---- Toggle and ToggleGroup

// Three toggles side by side (each 100 wide, centred at -150, 0, 150), each with a check mark.
struct ToggleTest : UiTest {
    // Members are built in this order, so canvas has to come before group, which is placed under
    // it.
    engine::Canvas* canvas = MakeCanvas();
    ToggleGroup* group = Add<ToggleGroup>(MakeRect("Group", RectOf(canvas), {0, 0}));
    std::vector<Toggle*> toggles;
    std::vector<Image*> checks;
    std::vector<std::string> reports;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const std::string name = "Tog" + std::to_string(i);
            RectTransform* rect = MakeRect(name, RectOf(canvas), {100, 100});
            rect->SetAnchoredPosition({-150.0f + 150.0f * i, 0});
            Add<Image>(rect);
            Toggle* toggle = Add<Toggle>(rect);
            Image* check = Add<Image>(MakeRect(name + "Check", rect, {50, 50}));
            // The check mark covers the middle of its toggle, so it must not catch the click meant
            // for the toggle.
            check->SetRaycastTarget(false);
            toggle->SetGraphic(check);
            toggle->OnValueChanged().AddListener(
                [this, name](bool on) { reports.push_back(name + (on ? " on" : " off")); });
            toggles.push_back(toggle);
            checks.push_back(check);
        }
    }
    // Repeats the placing formula of SetUp, giving screen x 810, 960 and 1110; the two must change
    // together.
    void ClickToggle(int i) { EventSystem::Current().Click(kCentre + Vector2(-150.0f + 150.0f * i, 0)); }
    void JoinGroup() {
        for (Toggle* t : toggles) t->SetGroup(group);
    }
    std::vector<bool> States() const {
        std::vector<bool> on;
        for (const Toggle* t : toggles) on.push_back(t->IsOn());
        return on;
    }
};

TEST_F(ToggleTest, AClickFlipsItAndTheCheckMarkFollows) {
    EXPECT_FALSE(checks[0]->Enabled());
    ClickToggle(0);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_TRUE(checks[0]->Enabled());
    ClickToggle(0);
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FALSE(checks[0]->Enabled());
    EXPECT_EQ(reports, (std::vector<std::string>{"Tog0 on", "Tog0 off"}));

    // Without a report the check mark still follows; the click on the non-interactable toggle
    // below changes nothing, so the count stays at 2.
    toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(checks[0]->Enabled());
    toggles[0]->SetIsOn(true);  // unchanged
    toggles[0]->SetInteractable(false);
    ClickToggle(0);
    EXPECT_TRUE(toggles[0]->IsOn());
    EXPECT_EQ(reports.size(), 2u);
}

TEST_F(ToggleTest, TurningOneOnTurnsTheOthersOffBeforeItReports) {
    JoinGroup();
    ClickToggle(0);
    // Tog0 is switched off and reports before Tog2 reports, so a listener that hears "on" finds
    // the group already settled.
    ClickToggle(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(reports, (std::vector<std::string>{"Tog0 on", "Tog0 off", "Tog2 on"}));
    EXPECT_FALSE(checks[0]->Enabled());
    ASSERT_EQ(group->ActiveToggles().size(), 1u);
    EXPECT_EQ(group->ActiveToggles()[0], toggles[2]);

    // Silent switching keeps the others silent too.
    reports.clear();
    toggles[1]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(ToggleTest, TheOnToggleOfAGroupCannotSwitchItselfOff) {
    JoinGroup();
    ClickToggle(1);
    reports.clear();
    // A click and both setters are refused while the group disallows switching off, and no report
    // of a brief change slips out.
    ClickToggle(1);
    toggles[1]->SetIsOn(false);
    toggles[1]->SetIsOnWithoutNotify(false);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_TRUE(checks[1]->Enabled());
    EXPECT_TRUE(reports.empty());

    group->SetAllowSwitchOff(true);
    ClickToggle(1);
    EXPECT_FALSE(toggles[1]->IsOn());
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(reports, (std::vector<std::string>{"Tog1 off"}));
}

TEST_F(ToggleTest, SetAllTogglesOffOverridesTheGroupRule) {
    JoinGroup();
    ClickToggle(0);
    reports.clear();
    // Goes past the rule once without changing the setting: the toggle goes off with a report, or
    // silently when false is passed.
    group->SetAllTogglesOff();
    EXPECT_FALSE(group->AnyTogglesOn());
    EXPECT_EQ(reports, (std::vector<std::string>{"Tog0 off"}));
    EXPECT_FALSE(group->AllowSwitchOff());

    toggles[2]->SetIsOn(true);
    reports.clear();
    group->SetAllTogglesOff(false);
    EXPECT_FALSE(toggles[2]->IsOn());
    EXPECT_TRUE(reports.empty());
    // The rule is back: the next one on stays on.
    ClickToggle(0);
    ClickToggle(0);
    EXPECT_TRUE(toggles[0]->IsOn());
}

TEST_F(ToggleTest, OnlyActiveMembersOfAnActiveGroupFollowItsRule) {
    JoinGroup();
    ClickToggle(0);
    // A toggle that joins while on takes over.
    toggles[1]->SetGroup(nullptr);
    // Outside the group it can be on together with Tog0; rejoining while on turns Tog0 off.
    toggles[1]->SetIsOn(true);
    EXPECT_TRUE(toggles[0]->IsOn());
    toggles[1]->SetGroup(group);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));

    // A deactivated toggle is no member: the group has none on.
    toggles[1]->GetGameObject()->SetActive(false);
    EXPECT_FALSE(group->AnyTogglesOn());
    toggles[1]->GetGameObject()->SetActive(true);
    EXPECT_TRUE(group->AnyTogglesOn());

    // A disabled group has no say.
    group->SetEnabled(false);
    // Tog2 goes on without turning Tog1 off, and the next click turns Tog1 off, leaving only Tog2.
    // An enabled group would have ended with Tog1 on.
    ClickToggle(2);
    ClickToggle(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
}

// ---- Scrollbar

// A 400 x 40 bar at the screen's centre (x 760..1160); its sliding area fills it and the handle
// spans the share of the area that value and size give it.
struct ScrollbarTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* barRect = MakeRect("Bar", RectOf(canvas), {400, 40});
    RectTransform* area = MakeRect("Area", barRect, {0, 0});
    RectTransform* handle = MakeRect("Handle", area, {0, 0});
    Scrollbar* bar = nullptr;
    std::vector<float> changes;

    void SetUp() override {
        // With a size of 0 beyond its anchors, the area takes the whole bar once its anchors span
        // 0 to 1; the handle's extent comes from its anchors in the same way.
        area->SetAnchorMin({0, 0});
        area->SetAnchorMax({1, 1});
        Add<Image>(barRect);
        Add<Image>(handle);
        bar = Add<Scrollbar>(barRect);
        bar->SetHandleRect(handle);
        bar->SetSize(0.25f);
        bar->OnValueChanged().AddListener([this](float v) { changes.push_back(v); });
    }
};

TEST_F(ScrollbarTest, TheHandleSpansItsShareAlongTheDirection) {
    struct Case {
        Scrollbar::Direction direction;
        float value, size;
        Vector2 anchorMin, anchorMax;
    };
    using D = Scrollbar::Direction;
    // The handle starts at value * (1 - size) and is size long: 0.5 * 0.75 = 0.375, up to 0.625.
    // Reversed directions measure from the other end, so value 0 gives 0.75 to 1. At size 1 there
    // is no travel and the value has no effect. Across the bar the anchors stay 0 to 1.
    const Case cases[] = {
        {D::LeftToRight, 0.5f, 0.25f, {0.375f, 0}, {0.625f, 1}},
        {D::LeftToRight, 1, 0.25f, {0.75f, 0}, {1, 1}},
        {D::RightToLeft, 0, 0.25f, {0.75f, 0}, {1, 1}},
        {D::RightToLeft, 1, 0.25f, {0, 0}, {0.25f, 1}},
        {D::BottomToTop, 1, 0.5f, {0, 0.5f}, {1, 1}},
        {D::TopToBottom, 1, 0.5f, {0, 0}, {1, 0.5f}},
        {D::TopToBottom, 0.5f, 1, {0, 0}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.direction) << " " << c.value << " " << c.size);
        bar->SetDirection(c.direction);
        bar->SetSize(c.size);
        bar->SetValue(c.value);
        EXPECT_EQ(handle->AnchorMin(), c.anchorMin);
        EXPECT_EQ(handle->AnchorMax(), c.anchorMax);
    }
}

TEST_F(ScrollbarTest, ValueIsClampedSnappedToStepsAndReportedOnlyWhenItChanges) {
    // From 0: 1.5 clamps to 1 and reports, 1 is no change, -2 clamps to 0 and reports, and NAN
    // reports nothing.
    bar->SetValue(1.5f);
    bar->SetValue(1);
    bar->SetValue(-2);
    bar->SetValue(NAN);
    // Five steps are 0, 0.25, 0.5, 0.75 and 1. 0.3 and 0.26 both snap to 0.25, so only the first
    // reports, and 0.6 snaps to 0.5 silently.
    bar->SetNumberOfSteps(5);
    bar->SetValue(0.3f);
    bar->SetValue(0.26f);  // the same step
    bar->SetValueWithoutNotify(0.6f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.5f);
    EXPECT_EQ(changes, (std::vector<float>{1, 0, 0.25f}));
    bar->SetSize(3);
    EXPECT_FLOAT_EQ(bar->Size(), 1);
}

TEST_F(ScrollbarTest, DraggingMovesTheValueWithThePointer) {
    struct Case {
        const char* name;
        Scrollbar::Direction direction;
        float press, move;  // screen x
        float expected;
    };
    using D = Scrollbar::Direction;
    // The handle is 100 wide and travels 300; at value 0 it spans 760..860 (1060..1160 reversed).
    const Case cases[] = {
        {"grabbed off-centre, keeps the grab", D::LeftToRight, 820, 970, 0.5f},
        {"reversed", D::RightToLeft, 1110, 960, 0.5f},
        {"grabbed on the track, centres there", D::LeftToRight, 1030, 1035, 0.75f},
        {"past the end", D::LeftToRight, 810, 1500, 1},
    };
    // Travel over 300 gives the value: 820 to 970 moves 150, so 0.5. A press at 1030 misses the
    // handle, so its centre goes to the pointer: (1035 - 810) / 300 = 0.75. Past the end it clamps
    // to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bar->SetDirection(c.direction);
        bar->SetValueWithoutNotify(0);
        EventSystem& events = EventSystem::Current();
        events.PointerDown({c.press, 540});
        // The 5 pixels in y must not count, as only movement along the bar does.
        events.PointerMove({c.move, 545});
        events.PointerUp({c.move, 545});
        EXPECT_NEAR(bar->Value(), c.expected, 1e-5f);
    }

    bar->SetValueWithoutNotify(0);
    // The drag below covers 150 of the 300, so an interactable bar would end at 0.5.
    bar->SetInteractable(false);
    EventSystem::Current().PointerDown({810, 540});
    EventSystem::Current().PointerMove({960, 540});
    EventSystem::Current().PointerUp({960, 540});
    EXPECT_EQ(bar->Value(), 0);
}

// ---- InputField

// A 300 x 60 field at the screen's centre with a label and a placeholder.
struct InputFieldTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Input", RectOf(canvas), {300, 60});
    engine::Text* label = Add<engine::Text>(MakeRect("Text", rect, {300, 60}));
    engine::Text* placeholder = Add<engine::Text>(MakeRect("Placeholder", rect, {300, 60}));
    InputField* field = nullptr;
    std::vector<std::string> changes, ends;

    void SetUp() override {
        Add<Image>(rect);
        label->SetRaycastTarget(false);
        placeholder->SetRaycastTarget(false);
        field = Add<InputField>(rect);
        field->SetTextComponent(label);
        field->SetPlaceholder(placeholder);
        field->OnValueChanged().AddListener([this](std::string s) { changes.push_back(std::move(s)); });
        field->OnEndEdit().AddListener([this](std::string s) { ends.push_back(std::move(s)); });
    }
    // The engine outlives the fixture's lists, and a field still focused ends its edit as it goes.
    void TearDown() override {
        field->OnValueChanged().RemoveAllListeners();
        field->OnEndEdit().RemoveAllListeners();
    }
};

TEST_F(InputFieldTest, AnIntegerFieldKeepsDigitsAndALeadingMinus) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    EventSystem::Current().Click(kCentre);
    // Characters are filtered one by one: a is dropped, and the minus too, as it no longer comes
    // first. Each accepted character reports once.
    field->ProcessTextInput("1a2-");
    EXPECT_EQ(field->GetText(), "12");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12"}));

    struct Case {
        const char* input;
        const char* expected;
    };
    // A minus counts as leading by what was kept, not by what was typed: in "x-1" the x is dropped
    // first, so the minus stays, while in "--5" the second one goes.
    const Case cases[] = {{"-12", "-12"}, {"1-2", "12"}, {"--5", "-5"}, {"x-1", "-1"}, {"3.5", "35"}, {"abc", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        field->SetTextWithoutNotify("");
        field->ProcessTextInput(c.input);
        EXPECT_EQ(field->GetText(), c.expected) << "typed";
        field->SetText(c.input);
        EXPECT_EQ(field->GetText(), c.expected) << "set";
    }

    // Switching to integers filters the text already there.
    field->SetContentType(InputField::ContentType::Standard);
    field->SetText("1-b2");
    field->SetContentType(InputField::ContentType::IntegerNumber);
    // The minus follows the 1, so it goes together with the b.
    EXPECT_EQ(field->GetText(), "12");
}

TEST_F(InputFieldTest, TypingNeedsTheFocusAndEditingEndsOnDeselectOrSubmit) {
    field->ProcessTextInput("ignored");
    EXPECT_EQ(field->GetText(), "");

    EventSystem& events = EventSystem::Current();
    events.Click(kCentre);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(events.CurrentSelectedGameObject(), rect->GetGameObject());
    field->ProcessTextInput("hi");
    EXPECT_EQ(label->GetText(), "hi");
    EXPECT_FALSE(placeholder->Enabled());
    events.Click(kCentre + Vector2(400, 0));  // on nothing: deselects
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hi"}));
    field->ProcessTextInput("!");
    EXPECT_EQ(field->GetText(), "hi");

    // Submit ends a focused edit and starts an unfocused one; a click focuses again.
    engine::BaseEventData data;
    events.Click(kCentre);
    field->OnSubmit(data);
    EXPECT_FALSE(field->IsFocused());
    // With the field unfocused this starts an edit, so it adds nothing to ends; the deselect and
    // the two submits that ended an edit make three.
    field->OnSubmit(data);
    EXPECT_TRUE(field->IsFocused());
    field->OnSubmit(data);
    events.Click(kCentre);
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"hi", "hi", "hi"}));

    // Disabling a focused field ends its edit.
    field->SetEnabled(false);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 4u);

    field->SetEnabled(true);
    field->SetInteractable(false);
    events.Click(kCentre);
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(InputFieldTest, TheCharacterLimitCountsUtf16UnitsAndDropsControlCharacters) {
    field->SetCharacterLimit(3);
    field->ActivateInputField();
    // a and b take two of the three units, and the line break and tab are dropped without using
    // any.
    field->ProcessTextInput("a\n\tb\xF0\x9F\x98\x80");  // the emoji takes two units: one too many
    EXPECT_EQ(field->GetText(), "ab");
    // 1 + 2 units fill the limit, so the z is dropped.
    field->SetText("a\xF0\x9F\x98\x80z");
    EXPECT_EQ(field->GetText(), "a\xF0\x9F\x98\x80");
    field->SetCharacterLimit(1);
    EXPECT_EQ(field->GetText(), "a");
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "a\xF0\x9F\x98\x80", "a"}));

    field->SetText("");
    EXPECT_TRUE(placeholder->Enabled());
    EXPECT_EQ(label->GetText(), "");
}

// The keyboard's text reaches the focused field through the engine's input, backspaces included.
TEST_F(InputFieldTest, TheKeyboardTypesIntoTheSelectedFieldAndBackspaceDeletesACharacter) {
    field->SetContentType(InputField::ContentType::IntegerNumber);
    engine::testing::UiDriver driver(h);
    driver.Type("7");  // nothing is selected yet
    EXPECT_EQ(field->GetText(), "");
    driver.Click(rect->GetGameObject());
    driver.Type("1a2-");
    EXPECT_EQ(field->GetText(), "12");
    // The integer filter would drop the wide character typed next. The 12 passes unchanged, so the
    // switch reports nothing.
    field->SetContentType(InputField::ContentType::Standard);
    // From 12 the text goes to 12 plus the wide character, 12, 1, 13, 1, then nothing; the last
    // backspace finds no text and reports nothing.
    driver.Type("\xE4\xBD\xA0\b\b3\n\b\b\b");  // a wide character and the 2 taken back; a return is dropped
    EXPECT_EQ(field->GetText(), "");
    EXPECT_EQ(changes, (std::vector<std::string>{"1", "12", "12\xE4\xBD\xA0", "12", "1", "13", "1", ""}));
    EXPECT_TRUE(field->IsFocused());
}

}  // namespace
