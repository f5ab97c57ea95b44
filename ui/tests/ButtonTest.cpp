#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TweenManager.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;
using engine::PointerEventData;
using engine::Vector3;
using engine::reflect::ScriptValue;
using Frames = std::vector<int32_t>;

// A button drawn by a sprite on an overlay canvas, with a label and an icon, set up while inactive
// as a template sets it, then woken; every slot writes down what it heard.
class Buttons : public uitest::UiWorld {
protected:
    Buttons() {
        engine::RectTransform* canvas = uitest::MakeRect("Canvas");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        canvas->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        canvasObject = canvas->GetGameObject();
        VeskUIAgent::SetPlaySoundFun([this](const std::string& key) { sounds.push_back(key); });
    }
    ~Buttons() override { VeskUIAgent::SetPlaySoundFun(nullptr); }

    CButton* MakeButton(bool isCanSetGray = true) {
        GameObject* go = uitest::Child(canvasObject, "Button");
        go->SetActive(false);
        go->AddComponent<CSprite>()->showWhiteSource = true;
        button = go->AddComponent<CButton>();
        label = uitest::Child(go, "Label")->AddComponent<CLabel>();
        label->SetColor({1, 0.5f, 0, 1});
        icon = uitest::Child(go, "Icon")->AddComponent<CSprite>();
        button->label = label;
        button->icon = icon;
        button->isCanSetGray = isCanSetGray;
        button->AddClick([this](const PointerEventData& e) { clicks.push_back(e.clickCount); });
        button->AddDoubleClick([this](const PointerEventData&) { ++doubleClicks; });
        button->AddMouseDown([this](const PointerEventData&) { ++downs; });
        button->AddMouseUp([this](const PointerEventData&) { ++ups; });
        button->AddTimeProtectCallBack([this](const ScriptValue& left) { protects.push_back(*left.Number()); });
        go->SetActive(true);
        h.Step();
        return button;
    }

    GameObject* canvasObject = nullptr;
    CButton* button = nullptr;
    CLabel* label = nullptr;
    CSprite* icon = nullptr;
    engine::testing::UiDriver ui{h};
    std::vector<std::string> sounds;
    std::vector<int32_t> clicks;
    std::vector<double> protects;
    int doubleClicks = 0, downs = 0, ups = 0;
};

TEST_F(Buttons, ALongPressComesOnTheFrameAfterTheThresholdAndRepeatsFasterTheLongerItLasts) {
    MakeButton();
    int32_t frame = 0;
    Frames firsts, repeats;
    button->AddFirstLongClick([&](const ScriptValue&) { firsts.push_back(frame); });
    button->AddLongClick([&](const ScriptValue&) { repeats.push_back(frame); });
    auto hold = [&](int32_t frames) {
        frame = 0;
        firsts.clear();
        repeats.clear();
        ui.Press(button->GetGameObject());
        for (frame = 1; frame <= frames; ++frame) h.Step();
        ui.Release();
    };

    hold(200);
    EXPECT_EQ(firsts, (Frames{31}));
    Frames expected{50, 90, 110, 120, 126, 130, 135};
    for (int32_t f = 140; f <= 200; f += 5) expected.push_back(f);
    EXPECT_EQ(repeats, expected);

    hold(60);  // the release put the interval back to the threshold
    EXPECT_EQ(firsts, (Frames{31}));
    EXPECT_EQ(repeats, (Frames{50}));
}

TEST_F(Buttons, ClicksWithinOneWholeSecondAreOneClickAndTheSecondStillReachesTheDoubleClick) {
    MakeButton();
    ui.Click(button->GetGameObject(), 2, 0.1f);
    EXPECT_EQ(clicks, (std::vector<int32_t>{1}));
    EXPECT_EQ(protects, (std::vector<double>{1}));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(sounds, (std::vector<std::string>(2, CButton::DEFAULT_SOUND)));

    button->ClearCD();
    ui.Click(button->GetGameObject());
    EXPECT_EQ(clicks.size(), 2u) << "cleared: the next click passes";
}

TEST_F(Buttons, TheProtectionCountsWholeSecondsOfUnixTime) {
    MakeButton();
    h.Step(1.45f);  // 00:00:01.45 plus the frame the button woke in
    ui.Click(button->GetGameObject(), 2, 0.1f);
    EXPECT_EQ(clicks.size(), 2u) << "0.1 s apart across a second's boundary";
    EXPECT_TRUE(protects.empty());
}

TEST_F(Buttons, WhatReachesTheSlots) {
    struct Case {
        const char* name;
        int32_t clickTimeProtect;
        engine::InputButton pressButton;
        bool interactable;
        size_t clicks, downs;
    };
    const Case cases[] = {
        {"no protection", 0, engine::InputButton::Left, true, 3, 3},
        {"right button", 1, engine::InputButton::Right, true, 0, 0},
        {"not interactable", 1, engine::InputButton::Left, false, 0, 0},
    };
    for (const Case& c : cases) {
        MakeButton();
        clicks.clear();
        downs = ups = 0;
        button->clickTimeProtect = c.clickTimeProtect;
        button->SetInteractable(c.interactable);
        for (int i = 0; i < 3; ++i) {
            ui.Press(button->GetGameObject(), c.pressButton);
            ui.Release();
            h.Step(0.5f);  // past the double-click time: each press is a first click
        }
        EXPECT_EQ(clicks.size(), c.clicks) << c.name;
        EXPECT_EQ(static_cast<size_t>(downs), c.downs) << c.name;
        EXPECT_EQ(static_cast<size_t>(ups), c.downs) << c.name;
        engine::Object::DestroyImmediate(button->GetGameObject());
    }
}

TEST_F(Buttons, ADisabledButtonTurnsGrayWithItsChildrenOrOnlyColoursItsLabel) {
    MakeButton(true);
    auto* effect = button->GetGameObject()->GetComponent<CButtonEffect>();
    ASSERT_TRUE(effect && effect->Enabled()) << "on from the first frame";
    button->SetIsEnabled(false);
    EXPECT_FALSE(button->Interactable());
    EXPECT_FALSE(effect->Enabled());
    EXPECT_TRUE(label->Gray());
    EXPECT_TRUE(icon->Gray());
    EXPECT_TRUE(button->GetGameObject()->GetComponent<CSprite>()->Gray());
    button->SetIsEnabled(true);
    EXPECT_TRUE(effect->Enabled());
    EXPECT_FALSE(label->Gray());
    engine::Object::DestroyImmediate(button->GetGameObject());

    MakeButton(false);
    button->SetIsEnabled(false);
    EXPECT_FALSE(label->Gray());
    EXPECT_EQ(label->GetColor(), button->disableTxtColor);
    button->SetIsEnabled(true);
    EXPECT_EQ(label->GetColor(), (engine::Color{1, 0.5f, 0, 1})) << "the colour it woke with";
}

TEST_F(Buttons, TheEffectWaitsForTheFirstFrameAndThePartsLeaveTheRaysToTheButton) {
    GameObject* go = uitest::Child(canvasObject, "Button");
    go->SetActive(false);
    auto* effect = go->AddComponent<CButtonEffect>();
    auto* b = go->AddComponent<CButton>();
    b->icon = go->AddComponent<CSprite>();
    go->SetActive(true);
    EXPECT_FALSE(effect->Enabled()) << "switched off at wake";
    h.Step();
    EXPECT_TRUE(effect->Enabled());
    EXPECT_FALSE(b->icon->RaycastTarget());
}

TEST_F(Buttons, APressShrinksFromTheWakingScaleAlsoInTheMiddleOfTheSpring) {
    MakeButton();
    auto* effect = button->GetGameObject()->GetComponent<CButtonEffect>();
    engine::Transform* t = button->GetTransform();
    ui.Press(button->GetGameObject());
    h.Step(0.04f, 2);
    EXPECT_EQ(t->LocalScale(), (Vector3{0.95f, 0.95f, 0.95f}));
    ui.Release();
    h.Step(0.1f);
    ASSERT_TRUE(engine::TweenManager::Instance().IsTweening(t)) << "the release's tween still runs";

    ui.Press(button->GetGameObject());
    EXPECT_EQ(t->LocalScale(), effect->orginScale) << "restarted from the waking scale";
    h.Step(0.04f, 2);
    EXPECT_EQ(t->LocalScale(), (Vector3{0.95f, 0.95f, 0.95f}));
    ui.Release();

    effect->SetEnabled(false);
    EXPECT_EQ(t->LocalScale(), effect->orginScale) << "disabling stops the spring where it started";
    button->SetInteractable(false);
    effect->SetEnabled(true);
    ui.Press(button->GetGameObject());
    h.Step(0.1f);
    EXPECT_EQ(t->LocalScale(), effect->orginScale) << "a button that cannot be used does not move";
}

// A list cell on the canvas that writes down its clicks.
class Cells : public Buttons {
protected:
    CBaseRender* MakeCell() {
        auto* cell = uitest::Child(canvasObject, "Cell")->AddComponent<CBaseRender>();
        cell->showWhiteSource = true;
        cell->AddClick([this](const PointerEventData&) { ++cellClicks; });
        h.Step();
        return cell;
    }
    int cellClicks = 0;
};

TEST_F(Cells, ALogicClickVetoLastsOnePressAndEndsWithItsHandler) {
    CBaseRender* cell = MakeCell();
    cell->AddLogicClick([cell](const PointerEventData&) { cell->SetCurrentLogicClickIsValid(false); });
    ui.Click(cell->GetGameObject());
    EXPECT_EQ(cellClicks, 0);
    EXPECT_EQ(sounds.size(), 1u);

    cell->RemoveLogicClick();
    h.Step(0.5f);
    ui.Click(cell->GetGameObject());
    EXPECT_EQ(cellClicks, 1);
}

TEST_F(Cells, TheFirstLongPressReportsTheIndexOnce) {
    CBaseRender* cell = MakeCell();
    cell->Index = 7;
    std::vector<int32_t> indices;
    cell->AddFirstLongClick([&indices](int32_t index) { indices.push_back(index); });
    ui.Press(cell->GetGameObject());
    h.Step(1.0f / 60, 30);
    EXPECT_TRUE(indices.empty());
    h.Step(1.0f / 60, 60);
    EXPECT_EQ(indices, (std::vector<int32_t>{7}));
}

TEST_F(Cells, SelectionShowsTheSelectedBackgroundAndHidesTheCellsOwn) {
    CBaseRender* cell = MakeCell();
    auto* selectBg = uitest::Child(cell->GetGameObject(), "Selected")->AddComponent<CSprite>();
    selectBg->SetAlpha(0.3f);
    cell->selectBg = selectBg;
    cell->selectHide = true;
    std::vector<bool> heard;
    cell->AddSelect([&heard](bool value) { heard.push_back(value); });

    cell->SetSelect(false);  // the first set applies whatever the value
    cell->SetSelect(false);
    EXPECT_EQ(heard, (std::vector<bool>{false}));
    EXPECT_FALSE(selectBg->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(cell->Alpha(), 1);
    cell->SetSelect(true);
    EXPECT_TRUE(selectBg->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(selectBg->Alpha(), 1);
    EXPECT_FLOAT_EQ(cell->Alpha(), 0);
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

}  // namespace
