/*
 * Checks tab buttons, the group that lays them out and selects among them, and the navigation that
 * ties each tab to a page. The group clones its buttons from a template and reports a selection;
 * the navigation hears it, runs its pre-select callback, deals with the page or the shield mask,
 * and runs its select callback. Pages come from templates in the scene or through the loader. The
 * type registry and the open check of VeskUIAgent are global, so they outlast a single test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "engine/ui/Canvas.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/CPanel.h"
#include "ui/Base/CTabNavigation.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/CButtonEffect.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CTabBar.h"
#include "ui/Core/CToggleGroup.h"
#include "ui/tests/UiLoaderWorld.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// A tab button template of 100 x 40, pivot in the middle, with a label; kept outside any group.
CTabBar* MakeTabTemplate(engine::Transform* parent) {
    engine::RectTransform* rect = uitest::MakeRect("Tab", parent, {100, 40});
    auto* tab = rect->GetGameObject()->AddComponent<CTabBar>();
    // The label is a child of the tab, so each clone gets a label of its own and can show its own
    // text.
    tab->label = uitest::MakeRect("Label", rect, {100, 40})->GetGameObject()->AddComponent<CLabel>();
    return tab;
}

// Buttons and pages are cloned through the global registry.
void RegisterTypes() {
    // This runs again for each test on the same global registry, so registering a type twice has
    // to be harmless.
    engine::reflect::Registry& registry = engine::reflect::Registry::Global();
    Qy::Loader::RegisterResourcesScriptTypes(registry);
    Qy::RegisterUiScriptTypes(registry);
}

// Joins the names in list order, which is the order of the tabs and not necessarily that of the
// child objects.
std::string Names(const CToggleGroup& group) {
    std::string names;
    for (const auto& ref : group.toggleList) names += (names.empty() ? "" : " ") + ref->GetGameObject()->Name();
    return names;
}

// One flag for each button in list order, so a test can see the whole selection and not just its
// index.
std::vector<bool> States(const CToggleGroup& group) {
    std::vector<bool> on;
    for (const auto& ref : group.toggleList) on.push_back(ref->IsOn());
    return on;
}

// A tab group under the root, built from the template, with both callbacks written down.
class TabGroups : public uitest::UiWorld {
protected:
    TabGroups() {
        RegisterTypes();
        group = uitest::Child(rootRect->GetGameObject(), "Tabs")->AddComponent<CTabGroup>();
        group->toggleRender = MakeTabTemplate(rootRect);
        // With buttons of 100 x 40 this padding makes a column step of 110 and a row step of 45,
        // the numbers behind the grid positions below.
        group->pad = {10, 5};
        // Both callbacks write to one list, so the tests can check their order and that nothing
        // else was called.
        group->AddSelect([this](int32_t i) { heard.push_back("select " + std::to_string(i)); });
        group->AddDoubleSelect([this](int32_t i) { heard.push_back("double " + std::to_string(i)); });
    }
    void AddTabs(int count) {
        for (int i = 0; i < count; ++i) group->Add();
    }
    Vector2 Pos(int index) const { return group->At(index)->GetRectTransform()->AnchoredPosition(); }
    // Counts scene roots whose name begins with Tab as well as the group's children, so a stray
    // button is noticed whether or not it was given a parent. The comparison adds 1 or 0.
    int TabObjects() const {
        int count = 0;
        for (const GameObject* go : engine::Engine::Instance().Roots()) count += go->Name().rfind("Tab", 0) == 0;
        return count + group->GetGameObject()->GetTransform()->ChildCount();
    }

    CTabGroup* group = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TabGroups, TheSelectionCallsBackOnceForEachRealChangeAndTwiceSelectingIsADoubleSelect) {
    AddTabs(3);
    // The steps run in order on the same group, and each expects the selection that the one before
    // it left.
    struct Step {
        const char* name;
        std::function<void()> run;
        std::vector<std::string> heard;
        std::vector<bool> on;
    };
    // SetSelectIndex reports: a new index gives select, the current one gives double. SetSelect
    // moves the selection silently, even when it really changes, as from 1 to 2.
    const Step steps[] = {
        {"SelectIndex = 1", [&] { group->SetSelectIndex(1); }, {"select 1"}, {false, true, false}},
        {"SelectIndex = 1 again", [&] { group->SetSelectIndex(1); }, {"double 1"}, {false, true, false}},
        {"SetSelect(1)", [&] { group->SetSelect(1); }, {}, {false, true, false}},
        {"SetSelect(2)", [&] { group->SetSelect(2); }, {}, {false, false, true}},
        // What a click on the first button does: the engine toggle switches on and reports.
        {"click on 0", [&] { group->At(0)->SetIsOn(true); }, {"select 0"}, {true, false, false}},
        {"out of range",
         [&] {
             // With three buttons, 3 is the first index past the end. Both calls leave the
             // selection and the callbacks alone.
             group->SetSelectIndex(3);
             group->SetSelectIndex(-1);
         },
         {},
         {true, false, false}},
    };
    for (const Step& step : steps) {
        heard.clear();
        step.run();
        EXPECT_EQ(heard, step.heard) << step.name;
        EXPECT_EQ(States(*group), step.on) << step.name;
    }
    // The last change that took effect was the click on the first button, so the index follows
    // clicks as well as calls.
    EXPECT_EQ(group->SelectIndex(), 0);
}

TEST_F(TabGroups, TheGridStartsAtTheTopLeftCornerAndBreaksRowsByListIndex) {
    struct Case {
        int32_t columns;
        std::vector<Vector2> positions;
    };
    // The anchor is the top left corner and the pivot the middle, so the first button of 100 x 40
    // sits at (50, -20). The next column is at 50 + 110 = 160 and the next row at -20 - 45 = -65.
    // A column count of 0 or below puts them all in one row.
    const Case cases[] = {
        {1, {{50, -20}, {50, -65}, {50, -110}}},
        {0, {{50, -20}, {160, -20}, {270, -20}}},
        {-1, {{50, -20}, {160, -20}, {270, -20}}},
        {2, {{50, -20}, {160, -20}, {50, -65}}},
    };
    for (const Case& c : cases) {
        // The group is emptied before columns changes, so the buttons of each case are laid out
        // with that case's value from the start.
        group->RemoveAll();
        group->columns = c.columns;
        AddTabs(3);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Pos(i), c.positions[static_cast<size_t>(i)]) << c.columns << " " << i;
    }

    // Two columns, the second of five hidden: the third and fourth share the first row, and the row
    // breaks after list index 3.
    group->RemoveAll();
    group->columns = 2;
    AddTabs(5);
    group->SetVisible(1, false);
    // A hidden button takes no place, and the row break that would follow list index 1 is not
    // made. So indexes 0, 2 and 3 fill the first row at 50, 160 and 270, and index 4 starts the
    // second.
    EXPECT_EQ(Pos(0), Vector2(50, -20));
    EXPECT_EQ(Pos(2), Vector2(160, -20));
    EXPECT_EQ(Pos(3), Vector2(270, -20));
    EXPECT_EQ(Pos(4), Vector2(50, -65));
    const engine::RectTransform* rect = group->At(0)->GetRectTransform();
    // Both anchors are at the parent's top left corner, so positions count from there and y goes
    // negative downwards.
    EXPECT_EQ(rect->AnchorMin(), Vector2(0, 1));
    EXPECT_EQ(rect->AnchorMax(), Vector2(0, 1));
    // An index outside the list is ignored.
    group->SetVisible(7, false);
}

TEST_F(TabGroups, AddingAppendsOrInsertsNamesOnlyTheNewButtonAndRefusesAnIndexPastTheEnd) {
    AddTabs(3);
    // An index of 0 does not insert at the front: the button is appended and gets the name Tab3.
    group->Add(0);
    EXPECT_EQ(Names(*group), "Tab0 Tab1 Tab2 Tab3");

    group->RemoveAll();
    h.Step();
    AddTabs(3);
    group->SetSelect(1);
    // The new button is named after its index, 1, and the others keep their names, so Tab1 appears
    // twice. A button's name is therefore no key to its place.
    engine::Toggle* inserted = group->Add(1, "新");
    EXPECT_EQ(group->At(1), inserted);
    EXPECT_EQ(Names(*group), "Tab0 Tab1 Tab1 Tab2");
    EXPECT_EQ(static_cast<CTabBar*>(inserted)->Text(), "新");
    // The selected button moved from index 1 to 2, and the index was moved along with it.
    EXPECT_EQ(group->SelectIndex(), 2) << "the selection stays on its button";
    EXPECT_EQ(inserted->GetGroup(), group);

    // Counted before the refused call, so that a button made and then dropped would show as a
    // difference.
    const int before = TabObjects();
    EXPECT_EQ(group->Add(5), nullptr);
    EXPECT_TRUE(Logged(engine::LogType::Error, "index 5 is past the 4 buttons"));
    EXPECT_EQ(group->Count(), 4);
    EXPECT_EQ(TabObjects(), before) << "nothing was instantiated";
}

TEST_F(TabGroups, TheSelectionFollowsItsButtonThroughRemovals) {
    AddTabs(3);
    group->SetSelectIndex(1);
    group->RemoveAll();
    EXPECT_EQ(group->SelectIndex(), -1);
    AddTabs(3);
    heard.clear();
    // The index is the same as before RemoveAll, yet it reports select and not double, because the
    // old selection went with its button.
    group->SetSelectIndex(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"select 1"}));
    EXPECT_EQ(States(*group), (std::vector<bool>{false, true, false}));

    group->SetSelect(2);
    // The selection stands at 2 of three; with the first button gone, the same button is at index
    // 1.
    group->Remove(0);
    EXPECT_EQ(group->SelectIndex(), 1) << "removing before the selection shifts it";
    group->Remove(1);
    EXPECT_EQ(group->SelectIndex(), -1) << "removing the selected button leaves no selection";
    heard.clear();
    // One button is left, and selecting it counts as a new selection since there was none.
    group->SetSelectIndex(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"select 0"}));
    EXPECT_EQ(States(*group), (std::vector<bool>{true}));
    // Only index 0 exists now, so removing 3 does nothing.
    group->Remove(3);
    EXPECT_EQ(group->Count(), 1);
}

TEST_F(TabGroups, TabButtonsFollowTheSelectionAndTheirHookPlaysTriggersEachTimeItWasEnabled) {
    // All the settings go on the template before AddTabs, because the buttons are clones and take
    // over what it holds at that moment.
    auto* tmpl = static_cast<CTabBar*>(group->toggleRender.Get());
    tmpl->selectLabelColor = {1, 0, 0, 1};
    tmpl->selectLabelPos = {0, 4};
    tmpl->normalLabelPos = {0, -4};
    // The mark is made inside the template, so each button gets its own and can switch it apart
    // from the others.
    engine::GameObject* mark = uitest::Child(tmpl->GetGameObject(), "Mark");
    tmpl->checkMarkObject = mark;
    tmpl->redTip = uitest::Child(tmpl->GetGameObject(), "Dot")->AddComponent<CSprite>();
    tmpl->selectTipPos = {30, 10};
    auto* animator = tmpl->GetGameObject()->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(
        engine::MakeAsset<engine::RuntimeAnimatorController>(
            "Tab", std::vector{engine::MakeAsset<engine::AnimationClip>("onSelect", 1.0f)})
            .get());
    tmpl->GetGameObject()->AddComponent<CTabSelectedEffect>();
    AddTabs(2);
    auto* tab = static_cast<CTabBar*>(group->At(1));
    h.Step();  // the buttons start: the press effect goes on

    group->SetSelectIndex(1);
    EXPECT_EQ(tab->label->GetColor(), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(tab->labelTransform->AnchoredPosition(), Vector2(0, 4));
    // Selecting moves the red tip too, to selectTipPos.
    EXPECT_EQ(tab->redTipTransfrom->AnchoredPosition(), Vector2(30, 10));
    EXPECT_TRUE(tab->checkMarkObject->ActiveSelf());
    EXPECT_TRUE(tab->GetGameObject()->GetComponent<CButtonEffect>()->Enabled());
    // The tip is hidden by switching off its game object; the component stays in place.
    group->ShowRedTip(1, false);
    EXPECT_FALSE(tab->redTip->GetGameObject()->ActiveSelf());

    // Enabled a second time, the hook hears every change twice.
    auto* effect = tab->GetGameObject()->GetComponent<CTabSelectedEffect>();
    effect->SetEnabled(false);
    effect->SetEnabled(true);
    auto* tabAnimator = tab->GetGameObject()->GetComponent<engine::Animator>();
    // The calls recorded so far are dropped, so the list holds only what the next change causes.
    tabAnimator->ClearCalls();
    // Selecting the first tab deselects the second, and it is the second tab's animator that is
    // read.
    group->SetSelectIndex(0);
    using Kind = engine::AnimatorCall::Kind;
    // One deselection resets onSelect and then sets onDeselect; heard twice, that makes these four
    // calls in this order.
    const std::deque<engine::AnimatorCall> twice = {{Kind::ResetTrigger, "onSelect"},
                                                    {Kind::SetTrigger, "onDeselect"},
                                                    {Kind::ResetTrigger, "onSelect"},
                                                    {Kind::SetTrigger, "onDeselect"}};
    EXPECT_EQ(tabAnimator->Calls(), twice);
    EXPECT_EQ(tab->labelTransform->AnchoredPosition(), Vector2(0, -4));
    EXPECT_FALSE(tab->checkMarkObject->ActiveSelf());

    // Disabled, it does nothing.
    effect->SetEnabled(false);
    tabAnimator->ClearCalls();
    group->SetSelectIndex(1);
    EXPECT_TRUE(tabAnimator->Calls().empty());

    tab->SetOpenButtonEffect(false);
    // The effect component is kept and only disabled.
    EXPECT_FALSE(tab->GetGameObject()->GetComponent<CButtonEffect>()->Enabled());
}

TEST_F(TabGroups, ALabelListLabelsOnlyTheButtonsThatHaveAnItem) {
    AddTabs(3);
    // Each tab gets a known text first, so the check can tell a label that was cleared from one
    // that was not touched.
    for (int i = 0; i < 3; ++i) group->SetLabel(i, "old");
    using engine::reflect::ScriptValue;
    // The list has two items for three tabs: the number 7 clears the second label, and the third
    // has no item and keeps its text.
    group->SetTabBarLabelList({ScriptValue::From("背包"), ScriptValue::From(7)});
    EXPECT_EQ(static_cast<CTabBar*>(group->At(0))->Text(), "背包");
    EXPECT_EQ(static_cast<CTabBar*>(group->At(1))->Text(), "") << "an item that is no text";
    EXPECT_EQ(static_cast<CTabBar*>(group->At(2))->Text(), "old");
}

// A window: a panel sorting at 100, under it a navigation over a tab group of three, a shield
// mask template with its canvas and "Txt" label, and pages made from templates (Directly).
class TabNavigations : public uitest::UiWorld {
protected:
    // Builds the window in the order the navigation needs: the group with its buttons, then the
    // mask, then the navigation with its fields, and the wake last.
    TabNavigations() {
        RegisterTypes();
        GameObject* window = uitest::Child(rootRect->GetGameObject(), "Window");
        panel = window->AddComponent<CPanel>();
        panel->SetSortingOrder(100);
        GameObject* navObject = uitest::Child(window, "Nav");
        group = uitest::Child(navObject, "Tabs")->AddComponent<CTabGroup>();
        group->toggleRender = MakeTabTemplate(rootRect);
        for (int i = 0; i < 3; ++i) group->Add();
        engine::RectTransform* mask = uitest::MakeRect("Shield", rootRect);
        mask->GetGameObject()->AddComponent<engine::Canvas>();
        // The tests look this label up by the name Txt under the mask, so the name has to stay.
        uitest::MakeRect("Txt", mask)->GetGameObject()->AddComponent<CLabel>();
        navObject->SetActive(false);  // fields first, then the wake, as a template's
        nav = navObject->AddComponent<CTabNavigation>();
        // In this mode the page for tab i is made from templateList[i], so nothing has to be
        // loaded.
        nav->mode = CTabNavigation::BindMode::Directly;
        nav->shieldMaskTemplate = mask->GetGameObject();
        // Templates and views are added in step: index i in both lists belongs to tab i.
        for (int i = 0; i < 3; ++i) {
            nav->templateList.emplace_back(uitest::MakeRect("Page" + std::to_string(i), rootRect)->GetGameObject());
            nav->AddView(std::make_shared<BaseView>());
        }
        nav->tabBars = group;
        navObject->SetActive(true);
        nav->AddSelect([this](int32_t i) { heard.push_back("select " + std::to_string(i)); });
        nav->AddPreSelect([this](int32_t i) { heard.push_back("pre " + std::to_string(i)); });
        // This static text is what the mask's label is expected to show.
        VeskUIAgent::FUNCTION_SHIELD = "功能未开放";
    }
    // The check function is static and may hold references to a test's locals, so it is cleared
    // before the next test can reach it.
    ~TabNavigations() override { VeskUIAgent::SetCheckOpenFun(nullptr); }

    // Null until the page is made. The index is not checked here and must lie within the view
    // list.
    GameObject* Page(int index) const { return nav->ViewList()[static_cast<size_t>(index)]->MyObj(); }
    // False for a page that has not been made as well as for one that is hidden.
    bool Shown(int index) const { return Page(index) && Page(index)->ActiveSelf(); }

    CPanel* panel = nullptr;
    CTabGroup* group = nullptr;
    CTabNavigation* nav = nullptr;
    std::vector<std::string> heard;
};

TEST_F(TabNavigations, PagesAreMadeOnTheirFirstSelectionUnderTheNavigationThenShownAndHidden) {
    // The click goes to the group and not to the navigation, which must hear it from there.
    group->At(1)->SetIsOn(true);  // a click on the second tab
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 1", "select 1"}));
    ASSERT_TRUE(Page(1));
    EXPECT_EQ(Page(1)->GetTransform()->Parent(), nav->GetGameObject()->GetTransform());
    EXPECT_TRUE(Shown(1));
    // Page 0 was never selected, so it has not been made.
    EXPECT_FALSE(Page(0));

    // Kept to compare later: returning to the tab must show this same object and not a second
    // clone.
    GameObject* first = Page(1);
    nav->SetSelectIndex(0);
    EXPECT_FALSE(Shown(1));
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(group->At(0)->IsOn());
    nav->SetSelectIndex(1);
    EXPECT_EQ(Page(1), first) << "made once";

    heard.clear();
    // The second argument allows the select callback and the third the pre-select one, so this
    // call reports only select and the next only pre.
    nav->SetSelect(2, true, false);
    EXPECT_EQ(heard, (std::vector<std::string>{"select 2"}));
    heard.clear();
    nav->SetSelect(0, false, true);
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 0"}));

    // Refresh runs the callbacks again without hiding the page first.
    heard.clear();
    nav->Refresh();
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 0", "select 0"}));
    EXPECT_TRUE(Shown(0));

    // Hiding the selected tab hides its page and keeps the selection.
    nav->SetVisible(0, false);
    EXPECT_FALSE(group->At(0)->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(Shown(0));
    EXPECT_EQ(nav->SelectIndex(), 0);
}

TEST_F(TabNavigations, AShieldedTabShowsTheMaskAboveThePanelWithoutItsPageUntilUnshielded) {
    // Tab 1 is not selected yet, so this only marks it; the mask is made when the tab is selected.
    nav->ShieldTab(1, true);
    EXPECT_FALSE(nav->ShieldMask()) << "only the selected tab needs the mask";
    nav->SetSelectIndex(1);
    GameObject* mask = nav->ShieldMask();
    ASSERT_TRUE(mask);
    EXPECT_TRUE(mask->ActiveSelf());
    EXPECT_EQ(mask->GetTransform()->Parent(), nav->GetGameObject()->GetTransform());
    EXPECT_EQ(mask->GetTransform()->LocalPosition(), engine::Vector3(0, -16, 0));
    // The panel sorts at 100, so a mask canvas at 601 is drawn above it.
    EXPECT_EQ(mask->GetComponent<engine::Canvas>()->SortingOrder(), 601);
    EXPECT_EQ(mask->GetTransform()->Find("Txt")->GetGameObject()->GetComponent<CLabel>()->GetText(), "功能未开放");
    // The page is not even made while its tab is shielded, though both callbacks run as usual.
    EXPECT_FALSE(Page(1));
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 1", "select 1"}));

    heard.clear();
    // Unshielding the selected tab hides the mask, makes the page that was held back, and runs
    // both callbacks again.
    nav->ShieldTab(1, false);
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 1", "select 1"})) << "unshielding refreshes";
    // The mask is kept after it is hidden, for the next shielded tab.
    EXPECT_EQ(nav->ShieldMask(), mask) << "made once";
}

TEST_F(TabNavigations, ARefusedOrMissingPageStaysHiddenWhileBothCallbacksRun) {
    std::vector<std::string> asked;
    // The function refuses whatever it is asked about and writes each question down, so the list
    // also shows that one selection asks once.
    VeskUIAgent::SetCheckOpenFun([&asked](const std::string& key, CTabNavigation*) {
        asked.push_back(key);
        return false;
    });
    nav->SetSelectIndex(2);
    EXPECT_EQ(asked, (std::vector<std::string>{""}));
    // Refused before it was made, the page does not exist at all.
    EXPECT_FALSE(Page(2));
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 2", "select 2"}));

    // A tab beyond the view list has no page to show.
    VeskUIAgent::SetCheckOpenFun(nullptr);
    // The three tabs stay while the views are gone, so selecting tab 1 must not read past the end
    // of the list.
    nav->ClearViewList();
    heard.clear();
    nav->SetSelectIndex(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"pre 1", "select 1"}));
    EXPECT_TRUE(nav->ViewList().empty());
}

TEST_F(TabNavigations, DataReachesOnlyPagesAlreadyMadeAndLabelsGoToTheTabs) {
    using engine::reflect::ScriptValue;
    nav->SetData(1, ScriptValue::From("early"));
    // Data for a page not yet made is dropped and not kept for later: it is still nil, and a
    // caller has to send it after the first selection.
    EXPECT_TRUE(nav->ViewList()[1]->data().IsNil());
    nav->SetSelectIndex(1);
    nav->SetData(1, ScriptValue::From("late"));
    EXPECT_EQ(*nav->ViewList()[1]->data().String(), "late");
    // There are three views, so index 5 is ignored, as is the label for tab -1 below.
    nav->SetData(5, ScriptValue::From("nowhere"));

    nav->SetTabBarLabel(0, "商店");
    nav->SetTabBarLabel(-1, "none");
    EXPECT_EQ(static_cast<CTabBar*>(group->At(0))->Text(), "商店");
    // This switches off the whole group object, not the single tabs.
    nav->SetTabBarsVisible(false);
    EXPECT_FALSE(group->GetGameObject()->ActiveSelf());
}

// Pages loaded by asset name through the real loader.
class TabLoads : public uitest::UiLoaderWorld {};

TEST_F(TabLoads, AByLoadPageIsLoadedOnceOnItsFirstAllowedSelection) {
    using Json = nlohmann::ordered_json;
    // The smallest page that will do: one object named Bag with a RectTransform.
    const Json page = {{"name", "Bag"}, {"components", Json::array({{{"type", "engine.RectTransform"}}})}};
    RegisterTypes();
    // The bundle must be in place before a selection asks for the page.
    Write(engine::testing::BundleFixture("ui/bag/templates/bag.ab").AddTemplate("Bag", page));

    GameObject* navObject = uitest::Child(rootRect->GetGameObject(), "Nav");
    auto* group = uitest::Child(navObject, "Tabs")->AddComponent<CTabGroup>();
    group->toggleRender = MakeTabTemplate(rootRect);
    group->Add();
    group->Add();
    // The navigation is added to an inactive object, so it wakes only after tabBars is set.
    navObject->SetActive(false);
    auto* nav = navObject->AddComponent<CTabNavigation>();
    nav->tabBars = group;
    navObject->SetActive(true);
    auto view = std::make_shared<BaseView>();
    // The views get an asset name here in place of an entry in templateList, and mode is left at
    // its default.
    nav->AddView(view, "UI/Bag/Templates/Bag");
    // A second view with the same asset name, so that loads can be counted for each view.
    nav->AddView(std::make_shared<BaseView>(), "UI/Bag/Templates/Bag");

    bool open = false;
    // The lambda holds open by reference, so changing the variable later changes the answer
    // without setting the function again.
    VeskUIAgent::SetCheckOpenFun([&open](const std::string&, CTabNavigation*) { return open; });
    nav->SetSelectIndex(0);
    RunUntilIdle();
    EXPECT_TRUE(templateLoads.empty()) << "refused: nothing loads";

    open = true;
    // Tab 0 is selected already, though its page was refused, so going to 1 and back makes its
    // selection a real change that asks again.
    nav->SetSelectIndex(1);
    nav->SetSelectIndex(0);
    // The load has been started but cannot finish before RunUntilIdle, which leaves room for the
    // next two changes to happen during it.
    EXPECT_TRUE(view->IsLoadingTemplate());
    // Leaving and returning while the page is loading must not start a second load.
    nav->SetSelectIndex(1);
    nav->SetSelectIndex(0);
    RunUntilIdle();
    ASSERT_TRUE(view->MyObj());
    EXPECT_EQ(view->MyObj()->GetTransform()->Parent(), navObject->GetTransform());
    nav->SetSelectIndex(1);
    nav->SetSelectIndex(0);
    // Two views with one load each, although both tabs were selected several times before, during
    // and after loading.
    EXPECT_EQ(templateLoads.size(), 2u) << "each page once";
    EXPECT_TRUE(view->MyObj()->ActiveSelf());
    // The function refers to the local variable open, so it has to be cleared before this test
    // returns.
    VeskUIAgent::SetCheckOpenFun(nullptr);
}

}  // namespace
