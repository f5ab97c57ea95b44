/*
 * Builds a combo box by hand, works it with a simulated pointer and checks its list, arrow, text
 * and callbacks. A typical test builds the box, gives it items, opens it with a button click,
 * clicks a cell and then reads the log, where chosen items and closes stand in the order they
 * came. Waking the box leaves one close in the log, so tests that compare the log empty it first.
 * The current box and list sit in fixture members that the next build overwrites.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CComboBox.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CList.h"
#include "ui/Core/CSprite.h"
#include "ui/Util/VeskUIUtil.h"
#include "ui/tests/EventWorld.h"
#include "ui/tests/ListWorld.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::reflect::ScriptValue;

CList::DataList Items(const std::vector<std::string>& texts) {
    CList::DataList items;
    for (const std::string& text : texts) items.push_back(ScriptValue::From(text));
    return items;
}

// A combo box as its template builds it: a button with a label and an arrow, and under the box a
// list on a canvas of its own whose mask fills it, on cells 40 high. Every choice is written down.
class ComboBoxes : public uitest::EventWorld {
protected:
    ComboBoxes() {
        // Cells are copies of their template: the copy reads the registered members.
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
    }

    // Assembles the box while its object is inactive, so the component wakes with its button,
    // arrow, list, style and callbacks already set, then runs one frame. The configure function
    // runs last before that wake and can still change these settings. The box is returned and also
    // kept in the fixture, where the helpers below find it.
    CComboBox* Build(CComboBox::ComboStyle style = CComboBox::ComboStyle::Choose,
                     const std::function<void(CComboBox&)>& configure = {}) {
        RectTransform* rect = uitest::MakeRect("Combo", rootRect, {300, 60});
        GameObject* go = rect->GetGameObject();
        go->SetActive(false);
        auto* shown = Area("Button", {}, {300, 60}, rect)->GetGameObject()->AddComponent<CButton>();
        // A test clicks the button again 0.2 s after the last click, and with zero here that
        // second click still toggles the box.
        shown->clickTimeProtect = 0;
        shown->label = uitest::Child(shown->GetGameObject(), "Label")->AddComponent<CLabel>();
        // The label and the arrow take no rays, so a pointer over them hits the button itself.
        shown->label->SetRaycastTarget(false);
        shown->SetText("请选择");
        auto* arrow = uitest::Child(shown->GetGameObject(), "Arrow")->AddComponent<CSprite>();
        arrow->SetRaycastTarget(false);
        list = uitest::MakeList(rect, {300, 400}, [](CList& l) {
            l.columns = 1;
            l.SetHorizontal(false);
            l.renderTemplate = uitest::MakeCellTemplate({300, 40});
            VeskUIUtil::AutoSize(l.mask->GetRectTransform());
            l.GetGameObject()->AddComponent<engine::Canvas>()->SetOverrideSorting(true);
            // A canvas of its own needs a raycaster of its own for the pointer to reach the cells.
            l.GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        });
        // Half of the box's 60 down from its centre is its lower edge, where a list with its pivot
        // at the top begins.
        list->GetRectTransform()->SetAnchoredPosition({0, -30});
        combo = go->AddComponent<CComboBox>();
        combo->button = shown;
        combo->arrowSprite = arrow;
        combo->list = list;
        combo->style = style;
        combo->AddSelect([this](const ScriptValue& item) { heard.push_back(CComboBox::ItemText(item)); });
        combo->AddCloseCallBack([this] { heard.push_back("closed"); });
        if (configure) configure(*combo);
        go->SetActive(true);
        h.Step();
        return combo;
    }

    // The rect does not include the scale, so the height can be read while the list is folded
    // shut.
    float ListHeight() const { return list->GetRectTransform()->GetRect().height; }
    float ListScaleY() const { return list->GetTransform()->LocalScale().y; }
    bool ListShown() const { return list->GetGameObject()->ActiveSelf(); }
    float ArrowTurn() const { return combo->arrowSprite->GetTransform()->LocalEulerAngles().z; }

    // Opens the box and waits for the fold to end.
    void Open() {
        // The click toggles, so the box must be shut beforehand. Five frames of 0.05 s outlast the
        // fold, which the first test finds finished after four. A failed assertion leaves just
        // this helper, and the calling test goes on.
        ui.Click(combo->button->GetGameObject());
        h.Step(0.05f, 5);
        ASSERT_TRUE(combo->IsOpen());
    }
    // Clicks the cell of `index`, then lets the fold end.
    void Choose(int32_t index) {
        // Stops before the dereference below if the list has no render for this index.
        ASSERT_NE(list->RenderOf(index), nullptr);
        ui.Click(list->RenderOf(index)->Render()->GetGameObject(), 1, 1.0f);
        h.Step(0.05f, 5);
    }

    CList* list = nullptr;
    CComboBox* combo = nullptr;
};

TEST_F(ComboBoxes, TheWakeClosesTheBoxAndAButtonClickFoldsTheListOpenOnTheTopLayer) {
    Build();
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(ListScaleY(), 0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"closed"})) << "the wake's Close calls back";

    combo->SetDataProvider(Items({"甲", "乙", "丙"}));
    EXPECT_EQ(list->SelectIndex(), 0) << "Choose style selects the first item";
    EXPECT_EQ(combo->Text(), "请选择") << "silently";
    EXPECT_TRUE(Take().empty());

    ui.Click(combo->button->GetGameObject());
    EXPECT_TRUE(combo->IsOpen());
    EXPECT_TRUE(ListShown());
    EXPECT_NEAR(ArrowTurn(), 180, 1e-3);
    auto* canvas = list->GetGameObject()->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->SortingLayerName(), "Top");
    EXPECT_EQ(canvas->SortingOrder(), CComboBox::LIST_ORDER);
    EXPECT_EQ(engine::EventSystem::Current().CurrentSelectedGameObject(), combo->GetGameObject());
    h.Step(0.05f);
    EXPECT_GT(ListScaleY(), 0);
    EXPECT_LT(ListScaleY(), 1) << "the fold takes its duration";
    // With the frame before, this makes four frames or 0.2 s, by which time the fold is complete.
    h.Step(0.05f, 3);
    EXPECT_EQ(ListScaleY(), 1);

    ui.Click(combo->button->GetGameObject());
    EXPECT_FALSE(combo->IsOpen());
    h.Step(0.05f);
    EXPECT_TRUE(ListShown()) << "hidden only when the fold ends";
    h.Step(0.05f, 3);
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(ListScaleY(), 0);
    EXPECT_NEAR(ArrowTurn(), 0, 1e-3);
}

TEST_F(ComboBoxes, ChooseReportsAnIndexOnceAndMenuEveryTime) {
    struct Case {
        CComboBox::ComboStyle style;
        std::vector<std::string> heard;
        std::string text;
    };
    const Case cases[] = {
        {CComboBox::ComboStyle::Choose, {"乙"}, "乙"},
        {CComboBox::ComboStyle::Menu, {"乙", "乙"}, "请选择"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        Build(c.style);
        combo->SetDataProvider(Items({"甲", "乙", "丙"}));
        // Drops the close that was logged on waking, so that the comparison below sees choices
        // alone.
        Take();
        // The same index is picked twice, which is what separates the styles: Choose reports a
        // change of index, Menu reports a pick.
        for (int i = 0; i < 2; ++i) {
            Open();
            Choose(1);
            EXPECT_FALSE(ListShown()) << "a choice folds the list";
        }
        // No close entry is expected even though the list folded twice, so folding after a choice
        // does not run the close callback.
        EXPECT_EQ(Take(), c.heard);
        EXPECT_EQ(combo->Text(), c.text);
        // The next case builds its box at the same place, so this one must not be left there to
        // take the clicks.
        engine::Object::DestroyImmediate(combo->GetGameObject());
    }
}

// Setting data in the Choose style selects index 0, so picking index 1 is a change again even if
// it was the last pick from the old items.
TEST_F(ComboBoxes, NewDataMakesThePreviousIndexNewsAgain) {
    Build();
    combo->SetDataProvider(Items({"甲", "乙"}));
    Take();
    Open();
    Choose(1);
    combo->SetDataProvider(Items({"东", "南"}));
    Open();
    Choose(1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"乙", "南"}));
}

// The expected height is items times 40, plus a pad between neighbours, plus the mask's bottom and
// top insets. Three items with a pad of 4 give 120 + 2 * 4 = 128; insets of 5 and 7 give 132. A
// cap counts only above 0. No items give 0, not the -4 that one pad fewer than the items would
// yield. A fixed list keeps the height it had.
TEST_F(ComboBoxes, TheListHeightFollowsItsItemsTheMaskOffsetsAndTheCap) {
    struct Case {
        const char* what;
        int32_t items;
        float pad, bottom, top, maxHeight;
        bool fixed;
        float height;
    };
    const Case cases[] = {
        {"three of 40", 3, 0, 0, 0, 0, false, 120},
        {"capped", 3, 0, 0, 0, 100, false, 100},
        {"a cap of -1 is none", 3, 0, 0, 0, -1, false, 120},
        {"pads between", 3, 4, 0, 0, 0, false, 128},
        {"the mask's insets", 3, 0, 5, 7, 0, false, 132},
        {"none with a pad is 0", 0, 4, 0, 0, 0, false, 0},
        {"fixed", 3, 0, 0, 0, 0, true, 400},
    };
    Build();
    RectTransform* mask = list->mask->GetRectTransform();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have shrunk the list, and the fixed case expects the 400 set here.
        list->GetRectTransform()->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 400);
        list->pad = {0, c.pad};
        mask->SetOffsetMin({0, c.bottom});
        // The upper offset is measured from the parent's top right corner, so an inset there is
        // negative.
        mask->SetOffsetMax({0, -c.top});
        combo->maxHeight = c.maxHeight;
        combo->isFixListHeigth = c.fixed;
        // The height is checked right after this call with no frame between, so the settings above
        // have to be in place first.
        combo->SetDataProvider(Items(std::vector<std::string>(c.items, "x")));
        EXPECT_FLOAT_EQ(ListHeight(), c.height);
        EXPECT_FLOAT_EQ(list->GetRectTransform()->GetRect().width, 300) << "the width is kept";
    }
}

TEST_F(ComboBoxes, APressOnAnotherObjectClosesTheBoxButOnNothingOrOnTheButtonDoesNot) {
    Build();
    combo->SetDataProvider(Items({"甲", "乙"}));
    GameObject* other = Area("Other", {600, 300})->GetGameObject();
    Open();
    Take();

    ui.Press(Vector2{5, 5});
    ui.Release();
    EXPECT_TRUE(combo->IsOpen()) << "a press on nothing";
    EXPECT_TRUE(ListShown());

    // Pressed, not released: the release would be a click, which toggles the box.
    ui.Press(combo->button->GetGameObject());
    EXPECT_TRUE(combo->IsOpen()) << "a press on the button";
    // Released away from the button, so the press does not become a click.
    ui.Release(Vector2{5, 5});
    // Makes the box the selected object again, the state that opening it leaves, before the press
    // elsewhere.
    VeskUIUtil::SetSelectedSceneObject(combo->GetGameObject());

    ui.Press(other);
    EXPECT_FALSE(combo->IsOpen()) << "a press on another object";
    EXPECT_FALSE(ListShown()) << "closed at once";
    EXPECT_EQ(ListScaleY(), 0);
    EXPECT_NEAR(ArrowTurn(), 0, 1e-3);
    EXPECT_EQ(Take(), (std::vector<std::string>{"closed"}));
    ui.Release();
}

TEST_F(ComboBoxes, DisablingClosesAndThePositionPivotsTheList) {
    Build();
    combo->SetDataProvider(Items({"甲"}));
    Open();
    Take();
    // No frame is stepped before the checks: disabling shuts the list at once instead of folding
    // it.
    combo->SetEnabled(false);
    EXPECT_FALSE(combo->IsOpen());
    EXPECT_FALSE(ListShown());
    EXPECT_EQ(Take(), (std::vector<std::string>{"closed"}));
    combo->SetEnabled(false);
    EXPECT_TRUE(Take().empty()) << "closing a shut box calls nothing";

    EXPECT_EQ(combo->Pos(), CComboBox::Position::Below);
    // Above puts the pivot on the list's lower edge, so the list grows upwards; Below puts it on
    // the upper edge. The component is still disabled here, and the setter takes effect all the
    // same.
    combo->SetPos(CComboBox::Position::Above);
    EXPECT_EQ(list->GetRectTransform()->Pivot(), Vector2(0.5f, 0));
    combo->SetPos(CComboBox::Position::Below);
    EXPECT_EQ(list->GetRectTransform()->Pivot(), Vector2(0.5f, 1));
}

TEST_F(ComboBoxes, AnItemShowsItsRecordsLabelOrItsOwnTextForm) {
    // A record's label is read through its registered type, which the fixture's constructor has
    // put in the registry.
    const auto* type = engine::reflect::Registry::Global().Of<ComboBoxBaseVO>();
    ASSERT_NE(type, nullptr);
    auto vo = std::make_shared<ComboBoxBaseVO>();
    vo->label = "武器";
    EXPECT_EQ(CComboBox::ItemText(ScriptValue::Record(vo, type)), "武器");
    EXPECT_EQ(CComboBox::ItemText(ScriptValue::From("盾")), "盾");
    EXPECT_EQ(CComboBox::ItemText(ScriptValue::From(7)), "7");
    EXPECT_EQ(CComboBox::ItemText(ScriptValue()), "");

    Build();
    combo->SetItemRender(std::make_shared<BaseRender>());
    EXPECT_NE(combo->ItemRender(), nullptr);
    EXPECT_NE(combo->ItemRender(), combo->ItemRender()) << "a fresh instance each time";
}

}  // namespace
