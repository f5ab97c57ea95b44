/*
 * Drives the form controls through real clicks, touches and typing, and compares what their
 * callbacks reported. Forms builds each control on a hit area, and two further fixtures add a
 * progress bar and a fully wired stepper with their own logs. Callbacks append to a log, and Take
 * empties the shared one, so each check covers just what happened since the last. Tweens and held
 * buttons advance through h.Step or h.RunUntil, which makes the step sizes part of the expected
 * results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CCheckBox.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CNumStepper.h"
#include "ui/Core/CProgressBar.h"
#include "ui/Core/CSlider.h"
#include "ui/Core/CTextInput.h"
#include "ui/Core/CToggle.h"
#include "ui/tests/EventWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using Heard = std::vector<std::string>;

struct Forms : uitest::EventWorld {
    // A control on a fresh hit area, configured while inactive (as a template's copy wakes with its
    // members set), then woken.
    template <class T>
    T* Make(const std::string& name, const std::function<void(T&)>& configure = nullptr, Vector2 at = {}) {
        GameObject* go = Area(name, at)->GetGameObject();
        // Going inactive before AddComponent puts off the control's wake until SetActive(true)
        // below, after `configure` has run. Without it the control would wake with its references
        // still unset.
        go->SetActive(false);
        T* control = go->AddComponent<T>();
        if (configure) configure(*control);
        go->SetActive(true);
        return control;
    }
};

// A subclass that draws its state, as the tab bar does.
class LookingBox : public CCheckBox {
public:
    // Every value given to OnChange, in order, whether or not a callback heard it.
    std::vector<bool> looks;

protected:
    void OnChange(bool value) override {
        looks.push_back(value);
        CCheckBox::OnChange(value);
    }
};

TEST_F(Forms, ACheckBoxCombinesItsCallbacksSoundsOnEveryPressAndSelectsSilently) {
    CLabel* text = nullptr;
    auto* box = Make<LookingBox>("Box", [&](LookingBox& b) {
        text = uitest::Child(b.GetGameObject(), "Label")->AddComponent<CLabel>();
        b.label = text;
    });
    EXPECT_EQ(box->labelTransform.Get(), text->GetRectTransform()) << "found when it wakes";
    box->SetText("同意");
    EXPECT_EQ(text->GetText(), "同意");
    box->AddChange(HearBool("first"));
    box->AddChange(HearBool("second"));

    ui.Click(box->GetGameObject());
    EXPECT_EQ(Take(), (Heard{"first true", "second true"})) << "the callbacks combine";
    // One click, one sound: the two callbacks do not double it.
    EXPECT_EQ(sounds, (Heard{CCheckBox::DEFAULT_SOUND}));

    box->SetSelect(false);
    EXPECT_FALSE(box->IsOn());
    EXPECT_EQ(box->looks, (std::vector<bool>{true, false})) << "the subclass still redraws";
    EXPECT_TRUE(Take().empty()) << "but no callback runs";

    // A press that ends elsewhere changes nothing, yet it sounds.
    box->SetSound("audio_tick");
    // The box covers 910 to 1010 across, so a release at (5, 5) is well outside it and makes no
    // click. The sound count still goes from 1 to 2, and SetSelect above added none.
    ui.Press(box->GetGameObject());
    ui.Release(Vector2{5, 5});
    EXPECT_FALSE(box->IsOn());
    EXPECT_EQ(sounds.back(), "audio_tick");
    EXPECT_EQ(sounds.size(), 2u);

    box->RemoveChange();
    ui.Click(box->GetGameObject());
    // The box was off, so turning on proves that the click worked and the silence comes from the
    // removed callbacks.
    EXPECT_TRUE(box->IsOn());
    EXPECT_TRUE(Take().empty()) << "removing clears every callback";
}

TEST_F(Forms, ASwitchWithAPreChangeCallbackOnlyAsksAndTwoFingersAreIgnored) {
    CLabel *on = nullptr, *off = nullptr;
    auto* toggle = Make<CToggle>("Switch", [&](CToggle& t) {
        on = uitest::Child(t.GetGameObject(), "On")->AddComponent<CLabel>();
        off = uitest::Child(t.GetGameObject(), "Off")->AddComponent<CLabel>();
        t.onFront = on;
        t.offFront = off;
    });
    // The toggle starts off, and its wake enables one front and disables the other to match.
    EXPECT_FALSE(on->Enabled()) << "the wake shows the current state";
    EXPECT_TRUE(off->Enabled());
    toggle->AddChange(HearBool("change"));

    ui.Click(toggle->GetGameObject());
    EXPECT_TRUE(toggle->IsOn());
    EXPECT_TRUE(on->Enabled());
    EXPECT_FALSE(off->Enabled());
    EXPECT_EQ(Take(), (Heard{"change true"}));

    toggle->SetIsOn(true);
    EXPECT_TRUE(Take().empty()) << "the same value calls nothing";
    toggle->SetSelect(false);
    EXPECT_TRUE(off->Enabled());
    EXPECT_TRUE(Take().empty()) << "SetSelect is silent";

    toggle->AddPreChange(HearBool("ask"));
    // Two clicks tell asking from changing: if the first had flipped the toggle, the second would
    // be heard as "ask true".
    for (int i = 0; i < 2; ++i) ui.Click(toggle->GetGameObject());
    EXPECT_FALSE(toggle->IsOn()) << "a click never changes it by itself";
    EXPECT_EQ(Take(), (Heard{"ask false", "ask false"})) << "the callback hears the current state";

    // The pointer follows the first finger; the second is down when it lifts.
    ui.TouchDown(0, toggle->GetGameObject());
    ui.TouchDown(1, Vector2{5, 5});
    ui.TouchUp(0);
    EXPECT_TRUE(Take().empty()) << "two fingers down: the click is ignored";
    ui.TouchUp(1);
    // With both fingers lifted, a single touch must click again, so the ignored one leaves nothing
    // blocked.
    ui.TouchDown(0, toggle->GetGameObject());
    ui.TouchUp(0);
    EXPECT_EQ(Take(), (Heard{"ask false"})) << "one finger clicks";
}

TEST_F(Forms, SlidersAndScrollBarsKeepOneCallbackForTheirValueChanges) {
    auto* slider = Make<CSlider>("Slider");
    auto* bar = Make<CScrollBar>("Bar");
    std::vector<float> heard;
    // -1 here and -2 below lie outside the values set, so either one in `heard` would show that
    // the wrong callback ran. The bar's value is multiplied by 10 to tell it from the slider's:
    // 0.5 is heard as 5.
    slider->AddChange([&](float) { heard.push_back(-1); });
    slider->AddChange([&](float v) { heard.push_back(v); });
    bar->AddChange([&](float v) { heard.push_back(v * 10); });
    slider->SetValue(0.25f);
    bar->SetValue(0.5f);
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 5})) << "a second add replaces the first";
    slider->RemoveChange([&](float) { heard.push_back(-2); });
    bar->RemoveChange();
    slider->SetValue(0.75f);
    bar->SetValue(1);
    EXPECT_EQ(heard.size(), 2u) << "the slider's remove clears whatever it is given";
}

// A bar whose change callbacks write down every value, in order.
struct ProgressBars : Forms {
    // Members are built in this order, so `bar` exists before `values`. The change callback is
    // therefore attached in the constructor body, when the list it writes to is ready.
    CProgressBar* bar = Make<CProgressBar>("Bar");
    std::vector<float> values;
    int32_t done = 0;
    UIDelegates::VoidDelegate countDone = [this] { ++done; };

    ProgressBars() {
        bar->AddChange([this](float v) { values.push_back(v); });
    }
    // Gives the duration of the bar's one running tween, or -1 when there are none or several. A
    // check on the duration thus also proves that an old tween was not left running beside a new
    // one.
    float SegmentDuration() const {
        const auto running = engine::TweenManager::Instance().TweensOf(static_cast<const engine::Object*>(bar));
        return running.size() == 1 ? running.front()->Duration() : -1;
    }
    // Compares floats exactly, which suits the 0 and 1 that the tests ask for: the bar must reach
    // the ends themselves, not values near them.
    int32_t Count(float value) const { return static_cast<int32_t>(std::count(values.begin(), values.end(), value)); }
    bool Idle() const { return !engine::TweenManager::Instance().IsTweening(static_cast<const engine::Object*>(bar)); }
};

TEST_F(ProgressBars, AnOffsetLoopFillsOncePerLevelThenRisesToTheEndAndCallsBackOnce) {
    bar->TweenToOffsetValue(25, 0.4f, countDone);
    // 25 levels hold two full tens, so a segment takes 0.2 - 2 x 0.01 = 0.18 s.
    EXPECT_FLOAT_EQ(SegmentDuration(), 0.18f);
    ASSERT_TRUE(h.RunUntil([&] { return done > 0; }, 2000));
    // Ten more frames give a second completion callback the chance to show itself.
    h.Step(1.0f / 60, 10);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Count(1), 25);
    EXPECT_EQ(Count(0), 25);
    // Writing the bound as i + 1 < size keeps values[i + 1] in range and avoids the unsigned wrap
    // that size - 1 would have on an empty list.
    for (size_t i = 0; i + 1 < values.size(); ++i) {
        if (values[i] == 1) {
            EXPECT_EQ(values[i + 1], 0) << "each fill empties the bar at once, at " << i;
        }
    }
    EXPECT_FLOAT_EQ(values.back(), 0.4f);
    EXPECT_FLOAT_EQ(bar->Value(), 0.4f);
    EXPECT_TRUE(Idle());
}

TEST_F(ProgressBars, SegmentTimesShortenEveryTenLevelsDownToATenthOfASecond) {
    struct Case {
        int32_t levels;
        float seconds;
    };
    // Below zero the time is 0, and no levels at all take 0.5 s. From 1 up it is 0.2 s less 0.01
    // for each full ten: 19 gives 0.19 and 99 gives 0.11. The floor is 0.1 s; without it 5000
    // levels would come out at -4.8.
    const Case cases[] = {{-3, 0},     {0, 0.5f},   {1, 0.2f},   {9, 0.2f},   {10, 0.19f},
                          {19, 0.19f}, {99, 0.11f}, {100, 0.1f}, {5000, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        EXPECT_FLOAT_EQ(CProgressBar::SegmentTime(c.levels), c.seconds);
    }
}

TEST_F(ProgressBars, ANegativeOffsetGoesStraightToTheEndInAZeroSecondTween) {
    bar->TweenToOffsetValue(-3, 0.7f, countDone);
    EXPECT_FLOAT_EQ(SegmentDuration(), 0);
    // Even a tween of zero seconds completes through the tween manager, so the test steps until
    // the callback has run.
    ASSERT_TRUE(h.RunUntil([&] { return done > 0; }, 10));
    h.Step(1.0f / 60, 5);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(values, (std::vector<float>{0.7f})) << "no fill";
}

TEST_F(ProgressBars, ATweenStartedDuringALoopStopsItAndItsCallbackNeverRuns) {
    bar->TweenToOffsetValue(3, 0.5f, countDone);
    // The first 0 marks the moment when one level has filled and emptied, so the new tween cuts in
    // between levels.
    ASSERT_TRUE(h.RunUntil([&] { return Count(0) == 1; }, 200)) << "one level filled";
    bar->SetValueByTween(0.2f, false);
    // 0.5 s is the plain tween's time; a loop segment still running beside it would make this -1.
    EXPECT_FLOAT_EQ(SegmentDuration(), 0.5f);
    ASSERT_TRUE(h.RunUntil([&] { return Idle(); }, 200));
    // Half a second more, long enough for a surviving loop to fill again or call back.
    h.Step(1.0f / 60, 30);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Count(1), 1) << "the loop filled no further";
    EXPECT_FLOAT_EQ(bar->Value(), 0.2f);
}

TEST_F(ProgressBars, ALevelUpFillsEmptiesAndRisesButAStopInItsFirstHalfKeepsTheValue) {
    bar->SetValue(0.5f);
    bar->SetValueByTween(0.3f, true);
    // A level-up is split into two halves of 0.25 s. The bar goes from 0.5 to 1, drops to 0, and
    // then rises to 0.3, which gives the single 1 and single 0 counted below.
    EXPECT_FLOAT_EQ(SegmentDuration(), 0.25f);
    ASSERT_TRUE(h.RunUntil([&] { return Idle(); }, 200));
    EXPECT_EQ(Count(1), 1);
    EXPECT_EQ(Count(0), 1);
    EXPECT_FLOAT_EQ(bar->Value(), 0.3f);

    bar->SetValueByTween(0.6f, true);
    // 0.1 s falls inside the first 0.25 s half, so the bar is on its way from 0.3 to 1 and has not
    // been emptied.
    h.Step(0.1f);
    const float stopped = bar->Value();
    EXPECT_GT(stopped, 0.3f);
    EXPECT_LT(stopped, 1);
    bar->StopTween();
    // One second would cover the whole level-up; an unchanged value shows that the second half did
    // not start either.
    h.Step(0.1f, 10);
    EXPECT_FLOAT_EQ(bar->Value(), stopped) << "a kill never completes: the bar never drops to 0";
    EXPECT_EQ(Count(0), 1);
}

TEST_F(Forms, ATextInputHandsOnItsTextAndASubmitCarriesItToo) {
    auto* input = Make<CTextInput>("Input");
    input->AddChange([this](const std::string& t) { heard.push_back("change " + t); });
    input->AddEndEdit([this](const std::string& t) { heard.push_back("end " + t); });
    input->AddSubmit([this](const std::string& t) { heard.push_back("submit " + t); });
    input->AddFocus(HearObject("focus"));

    ui.Click(input->GetGameObject());
    EXPECT_EQ(Take(), (Heard{"focus"})) << "the focus callback gets nil";
    ui.Type("hi");
    // The callback runs once per typed character and carries the whole text so far, not the new
    // character.
    EXPECT_EQ(Take(), (Heard{"change h", "change hi"}));
    ui.Submit();
    EXPECT_EQ(Take(), (Heard{"end hi", "submit hi"})) << "the field's own submit runs first";

    input->Clear();
    EXPECT_EQ(Take(), (Heard{"change "}));
    input->RemoveChange();
    input->RemoveSubmit();
    input->RemoveEndEdit();
    input->RemoveFocus();
    // The removed callbacks are tested by repeating the full round of focus, typing and submit, so
    // one that was still attached would be heard.
    ui.Click(input->GetGameObject());
    ui.Type("x");
    ui.Submit();
    EXPECT_TRUE(Take().empty());
}

// A stepper with its three buttons and its input, min 1 and max 99 as it starts.
struct Steppers : Forms {
    // The configure function runs while the stepper is inactive, so it wakes with its buttons,
    // input and change callback in place. Each part sits 300 from the centre and is 100 wide,
    // which keeps a press from hitting two of them.
    CNumStepper* stepper = Make<CNumStepper>("Stepper", [this](CNumStepper& s) {
        const auto button = [this](const char* name, Vector2 at) {
            auto* made = Area(name, at)->GetGameObject()->AddComponent<CButton>();
            made->clickTimeProtect = 0;
            return made;
        };
        s.btnDown = button("Down", {-300, 0});
        s.btnUp = button("Up", {300, 0});
        s.btnMax = button("Max", {0, 300});
        s.inputNum = Area("Input", {0, -300})->GetGameObject()->AddComponent<CTextInput>();
        s.AddChange([this](int32_t v) { reported.push_back(v); });
    });
    std::vector<int32_t> reported;

    // This step brings the stepper's first report, the 1 that the tests expect at the head of
    // `reported`. That list is declared after `stepper`, so it is constructed by the time the
    // report arrives.
    Steppers() { h.Step(); }
    std::string Shown() const { return stepper->inputNum->GetText(); }
};

TEST_F(Steppers, StartsAtTheMinimumCapsTypingAtTheTopAndClampsWhenEditingEnds) {
    EXPECT_EQ(Shown(), "1");
    EXPECT_EQ(reported, (std::vector<int32_t>{1}));
    EXPECT_EQ(stepper->inputNum->GetContentType(), engine::InputField::ContentType::IntegerNumber);

    ui.Click(stepper->inputNum->GetGameObject());
    ui.Type("50");
    EXPECT_EQ(Shown(), "99") << "150 is over the top at once";
    EXPECT_EQ(reported.size(), 1u) << "typing reports nothing";

    // Two backspaces remove the capped "99", then 0 is typed into the empty field. The text is now
    // below the minimum of 1 and stays so until the edit ends.
    ui.Type("\b\b0");
    EXPECT_EQ(Shown(), "0") << "the bottom is not held while typing";
    ui.Submit();
    EXPECT_EQ(Shown(), "1") << "editing ended: clamped";
    EXPECT_EQ(reported.size(), 1u) << "still 1: no change to report";

    ui.Click(stepper->btnMax->GetGameObject());
    ui.Click(stepper->btnDown->GetGameObject());
    // Max jumps to 99 and Down takes one off; the typed 50 and 0 left no trace in the reports.
    EXPECT_EQ(reported, (std::vector<int32_t>{1, 99, 98}));
}

TEST_F(Steppers, HoldingUpRepeatsEveryFramePastADelayAndStopsAtTheTop) {
    stepper->SetValue(97);
    ui.Press(stepper->btnUp->GetGameObject());
    // The three steps add up to 0.3 s. The next brings 0.35 s and the first repeat to 98, and the
    // one after that makes 99. From there each frame counts once, whatever its length.
    h.Step(0.1f, 3);
    EXPECT_EQ(stepper->Value(), 97) << "0.3 s is not yet more than the delay";
    h.Step(0.05f);
    EXPECT_EQ(stepper->Value(), 98);
    h.Step(0.05f);
    EXPECT_EQ(stepper->Value(), 99);
    h.Step(0.05f, 5);
    ui.Release();
    EXPECT_EQ(stepper->Value(), 99);
    // The five frames at the top and the release add no report, since the value stays 99.
    EXPECT_EQ(reported, (std::vector<int32_t>{1, 97, 98, 99}));
}

TEST_F(Steppers, StoredBoundsAreTakenAsGivenUntilTheNextChange) {
    // Bottom 5, top 10 and value 20 are stored as they come, so 20 stands above its own top.
    // Passing the same 20 through ChangeValue applies the bounds and gives 10.
    stepper->SetMinMaxValue(5, 10, 20);
    EXPECT_EQ(Shown(), "20");
    EXPECT_EQ(stepper->Value(), 20);
    EXPECT_EQ(reported.size(), 1u) << "silently";
    stepper->ChangeValue(stepper->Value());
    EXPECT_EQ(Shown(), "10");
    EXPECT_EQ(reported.back(), 10);

    // The bottom is now 12 while the top is still 10, and the result is 12: with crossed bounds
    // the bottom wins.
    stepper->SetMin(12);
    EXPECT_EQ(stepper->Value(), 12) << "a bound's setter clamps again";
    // Blanking the text without a notification lets the next check see that SetMax writes it
    // again, though the value stays 12 and nothing is reported.
    stepper->inputNum->SetTextWithoutNotify("");
    stepper->SetMax(15);
    EXPECT_EQ(Shown(), "12") << "written again though unchanged";
    EXPECT_EQ(reported, (std::vector<int32_t>{1, 10, 12}));
}

TEST_F(Steppers, TextThatIsNoNumberCountsAsZero) {
    struct Case {
        const char* text;
        int32_t number;
    };
    // The whole text has to be a number that fits 32 signed bits. "12a" gives 0 rather than 12,
    // and 2147483648, one past the largest value, gives 0 rather than being clamped.
    const Case cases[] = {
        {"42", 42},        {"-7", -7},        {"", 0}, {"-", 0}, {"12a", 0}, {"abc", 0}, {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483649", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CNumStepper::ParseNumber(c.text), c.number);
    }
}

}  // namespace
