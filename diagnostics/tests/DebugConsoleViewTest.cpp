/*
 * Works the console panel from the outside: the fixture loads the panel's prefab from built
 * bundles, and the tests write engine log lines, click the real buttons and read back texts,
 * colours and lists. Open comes before a test looks up a child, and a frame passes after a log
 * line before the panel is read. The model behind the panel is the console object whose lists the
 * tests compare with. The cell tests do without the prefab and feed hand-built cells, and the
 * frame rate tests step known frame times.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "diagnostics/DebugConsole/Render/ConsoleRenders.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/tests/ViewWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/testing/UiDriver.h"
#include "resources/Loader/MassLoader.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace viewtest {
namespace {

using Assets::Script::Module::DebugConsole::ConsoleAssetVoInfoRender;
using Assets::Script::Module::DebugConsole::ConsoleCodeRender;
using Assets::Script::Module::DebugConsole::DebugConsoleMsg;
using engine::Color;
using ::testing::ElementsAre;
using LogLevel = Assets::Plugins::Scripts::Comlib::LogLevel;

class ConsoleView : public ViewWorld {
protected:
    // ActiveInHierarchy also catches a button whose parent panel is closed, so a test cannot press
    // what a user could not see. The frame after the click lets the panel settle before it is
    // read. A failed ASSERT ends this helper but not the calling test.
    void Click(std::string_view name) {
        engine::GameObject* go = Child(name);
        ASSERT_TRUE(go) << name;
        ASSERT_TRUE(go->ActiveInHierarchy()) << name;
        engine::testing::UiDriver(h).Click(go);
        h.Step();
    }
    bool RedMark() const { return Child("RedTip") && Child("RedTip")->ActiveSelf(); }
};

TEST_F(ConsoleView, TheTemplateLoadsOnceAtItsPriorityAndIsPlacedUnderTheUiRoot) {
    view->Show();
    view->Show();
    // One request, waiting or in flight, at the view's priority.
    int32_t requests = Qy::Loader::MassLoader::waitList.GetCount(DebugConsoleView::kLoadPriority);
    // The request may already have left the wait list for the loads in flight, so both places are
    // added up. Priority tells it apart from other requests the loader may hold.
    for (const auto& [bundle, waiters] : Qy::Loader::MassLoader::inloadDict) {
        for (const auto& waiter : waiters) requests += waiter->priority == DebugConsoleView::kLoadPriority ? 1 : 0;
    }
    EXPECT_EQ(requests, 1);
    ASSERT_TRUE(h.RunUntil([this] { return view->HasInit(); }));
    engine::GameObject* console = view->Console();
    EXPECT_EQ(console->GetTransform()->Parent(), Qy::SystemConfig::uiRoot->GetTransform());
    EXPECT_EQ(console->GetTransform()->LocalPosition(), engine::Vector3(0, 0, DebugConsoleView::kDepth));
    EXPECT_TRUE(console->ActiveInHierarchy());
    EXPECT_EQ(console->GetTransform()->GetSiblingIndex(), console->GetTransform()->Parent()->ChildCount() - 1);
    EXPECT_FALSE(view->IsShow()) << "the panel starts closed";
    EXPECT_FALSE(Child("View")->ActiveSelf());
    EXPECT_FALSE(Child("Btn_FlexDown")->ActiveSelf());
    EXPECT_EQ(ChildAs<CSprite>("Img_WatchState")->GetColor(), Color(1, 0, 0, 1));
    const auto pooled = Qy::Loader::ResPool::GetAsset("ui/loginsystem/prefabs/debugconsole.ab");
    ASSERT_TRUE(pooled);
    // Two calls of Show took a single reference on the bundle.
    EXPECT_EQ(pooled->RefCount(), 1);
}

// The first two lines are written before the panel opens, so they reach its list by a refill from
// the model. The last error comes while it is open and is added without raising the mark.
TEST_F(ConsoleView, AnErrorWhileClosedRaisesTheRedMarkAndOpeningClearsItAndRefills) {
    Open();
    engine::Console::Log("first line");
    engine::Console::Error("went wrong");
    h.Step();
    EXPECT_TRUE(RedMark());
    Click("Btn_Enter");
    EXPECT_TRUE(view->IsShow());
    EXPECT_FALSE(RedMark());
    EXPECT_THAT(Shown(), ElementsAre("first line", "went wrong"));
    // Errors seen while open raise nothing.
    engine::Console::Error("again");
    h.Step();
    EXPECT_FALSE(RedMark());
    EXPECT_EQ(Shown().back(), "again");
    Click("Btn_CloseConsole");
    EXPECT_FALSE(view->IsShow());
}

// The toggles hide stored lines without deleting them: Info off leaves warned and broken, Error
// off leaves warned, and a second click on Btn_Error brings broken back. The button of a level
// that is off shrinks to 0.9 of its size.
TEST_F(ConsoleView, SearchIsCaseBlindAndLevelTogglesFilterAndScaleTheirButtons) {
    Open();
    engine::Console::Log("holds abc here");
    engine::Console::Warning("warned");
    engine::Console::Error("broken");
    h.Step();
    Click("Btn_Enter");
    ChildAs<CTextInput>("Input_Search")->SetText("ABC");
    EXPECT_THAT(Shown(), ElementsAre("holds abc here"));
    ChildAs<CTextInput>("Input_Search")->SetText("");
    Click("Btn_Info");
    EXPECT_THAT(Shown(), ElementsAre("warned", "broken"));
    EXPECT_EQ(Child("Btn_Info")->GetTransform()->LocalScale(), engine::Vector3(0.9f, 0.9f, 0));
    Click("Btn_Error");
    EXPECT_THAT(Shown(), ElementsAre("warned"));
    Click("Btn_Error");
    EXPECT_EQ(Child("Btn_Error")->GetTransform()->LocalScale(), engine::Vector3(1, 1, 0));

    // Through the live hook: with Info off a warning is appended, an info line not.
    engine::Console::Warning("live warning");
    engine::Console::Log("live info");
    h.Step();
    EXPECT_EQ(Shown().back(), "live warning");
    // warned, broken and live warning make three; the live info line was filtered out before it
    // reached the list.
    EXPECT_EQ(Shown().size(), 3u);
}

// After a click, a switch's text names what the next click will do: 开始滚动 offers to start scrolling
// because it has just stopped, and 开启Info收集 offers collecting because InfoTag is now false.
TEST_F(ConsoleView, SwitchesSelectionTraceCopyAndClear) {
    Open();
    engine::Console::Warning("pick me");
    h.Step();
    Click("Btn_Enter");
    Click("Btn_AutoSroll");
    EXPECT_EQ(ChildAs<CButton>("Btn_AutoSroll")->Text(), "开始滚动");
    Click("Btn_InfoSwitch");
    EXPECT_EQ(ChildAs<CButton>("Btn_InfoSwitch")->Text(), "开启Info收集");
    EXPECT_FALSE(console->InfoTag());
    // Selecting a row puts its trace, not the visible line, into the text field, and Btn_Copy
    // takes the same trace.
    ChildAs<CList>("List_Msg")->SetSelectIndex(0);
    EXPECT_EQ(ChildAs<CLabel>("Txt_TraceMsg")->GetText(), console->msgList[0].trace);
    Click("Btn_Copy");
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), console->msgList[0].trace);
    Click("Btn_FlexUp");
    EXPECT_FALSE(Child("Btn_FlexUp")->ActiveSelf());
    EXPECT_TRUE(Child("Btn_FlexDown")->ActiveSelf());
    // Clearing empties the model as well as the list, and the trace field with them, so no text of
    // a deleted message stays on screen.
    Click("Btn_Clear");
    EXPECT_TRUE(Shown().empty());
    EXPECT_TRUE(console->msgList.empty());
    EXPECT_EQ(ChildAs<CLabel>("Txt_TraceMsg")->GetText(), "");
    Click("Btn_Shot");
    EXPECT_TRUE(Plugins::Scripts::GUIDebugger::AllowDebugging);
    // The flag is static and would outlive this test, so it is put back by hand.
    Plugins::Scripts::GUIDebugger::AllowDebugging = false;
}

// Selecting in one list enables the button that moves the entry to the end of the other list and
// disables the opposite button. After the move Add is off again until the next choice.
TEST_F(ConsoleView, AddAndDelMoveFiltersAndSetTheButtons) {
    Open();
    Click("Btn_Enter");
    Click("Btn_Filter");
    auto* add = ChildAs<CButton>("Btn_Add");
    auto* del = ChildAs<CButton>("Btn_Del");
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_FALSE(del->IsEnabled());
    ChildAs<CList>("List_PreFilter")->SetSelectIndex(1);
    EXPECT_TRUE(add->IsEnabled());
    EXPECT_FALSE(del->IsEnabled());
    // Index 1 is 收到协议; it leaves the pre-filters and lands last in the use list.
    view->OnAddFilter();
    EXPECT_THAT(console->preFilterList, ElementsAre("发送协议", "Actor"));
    EXPECT_EQ(console->useFilterList().back(), "收到协议");
    EXPECT_FALSE(add->IsEnabled());
    ChildAs<CList>("List_UseFilter")->SetSelectIndex(0);
    EXPECT_FALSE(add->IsEnabled());
    EXPECT_TRUE(del->IsEnabled());
    // Index 0 of the use list is m_move_walk_tos, so that entry turns up at the end of the
    // pre-filters.
    view->OnDelFilter();
    EXPECT_EQ(console->preFilterList.back(), "m_move_walk_tos");
    EXPECT_EQ(ChildAs<CList>("List_UseFilter")->DataCount(), static_cast<int32_t>(console->useFilterList().size()));
    // Typed text goes straight to the use filters without a stop in the pre-filter list, and the
    // field is emptied for the next entry.
    ChildAs<CTextInput>("Input_Filter")->SetText("noise");
    Click("Btn_AddFilter");
    EXPECT_EQ(console->useFilterList().back(), "noise");
    EXPECT_EQ(ChildAs<CTextInput>("Input_Filter")->GetText(), "");
    Click("Btn_CloseFilter");
    EXPECT_FALSE(Child("FilterView")->ActiveSelf());
}

TEST_F(ConsoleView, ACommandCellRunsWithItsInputSplitAtCommas) {
    Open();
    Click("Btn_Enter");
    Click("Btn_DebugCode");
    auto* list = ChildAs<CList>("List_Code");
    ASSERT_EQ(list->DataCount(), static_cast<int32_t>(console->consoleCodeList.size()));
    // RenderOf is asked after a frame, which gives the list time to build its cells.
    h.Step();
    BaseRender* cell = list->RenderOf(0);  // "设置帧率"
    ASSERT_TRUE(cell);
    engine::Transform* self = cell->SelfTransform();
    EXPECT_EQ(Assets::Script::Module::DebugConsole::ChildComponent<CButton>(self, "Btn")->Text(), "设置帧率");
    auto* input = Assets::Script::Module::DebugConsole::ChildComponent<CTextInput>(self, "Input");
    ASSERT_TRUE(input->GetGameObject()->ActiveSelf());
    input->SetText("45,9");
    // Btn is looked up below this cell's own transform, because the name belongs to a part of a
    // cell and not to one button of the console.
    engine::GameObject* btn = Qy::SceneObjectUtil::GetChildObjByName(self, "Btn");
    engine::testing::UiDriver(h).Click(btn);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
    // A command without input hides its field.
    BaseRender* quit = list->RenderOf(1);
    ASSERT_TRUE(quit);
    EXPECT_FALSE(Qy::SceneObjectUtil::GetChildObjByName(quit->SelfTransform(), "Input")->ActiveSelf());
    Click("Btn_CloseCode");
    EXPECT_FALSE(Child("CodeView")->ActiveSelf());
}

// The button sends the same event name as the F7 key does through the dev keyboard, so scripts
// need one handler for both.
TEST_F(ConsoleView, QuickShopSendsItsEventAndClosesThePanel) {
    Open();
    Click("Btn_Enter");
    Click("Btn_QuickFreeShop");
    // No scripts run here: the dispatcher says it had nowhere to send the event.
    EXPECT_TRUE(
        h.Console().Contains(engine::LogType::Log, "DoDispatcher DevKeyboard_Click_F7 with _luaDispatcher null"));
    EXPECT_FALSE(view->IsShow());
}

// In the expected order the bundles have 0, 1, 2 and 0 references. By its count ui/kept.ab would
// tie for first place; it comes last because KEEP outranks the count. The bundle with one
// reference is the console's own prefab, held since Open.
TEST_F(ConsoleView, TheBundlePanelListsKeptBundlesLastAndTheOthersByReferenceCount) {
    Open();
    auto pool = [](const std::string& url, int refs, bool keep) {
        auto vo = std::make_shared<Qy::Loader::AssetVo>(url);
        if (keep) vo->SetLoadType(Qy::Loader::LoadType::KEEP);
        for (int i = 0; i < refs; ++i) vo->AddCount();
        Qy::Loader::ResPool::SetAsset(vo);
    };
    pool("ui/kept.ab", 0, true);
    pool("ui/two.ab", 2, false);
    pool("ui/none.ab", 0, false);
    view->OnPrintAssetVo();
    std::vector<std::string> order;
    for (const auto& vo : view->AssetVoList()) order.push_back(vo->url);
    EXPECT_THAT(order, ElementsAre("ui/none.ab", "ui/loginsystem/prefabs/debugconsole.ab", "ui/two.ab", "ui/kept.ab"));
    EXPECT_TRUE(Child("AssetVoView")->ActiveSelf());
    EXPECT_EQ(ChildAs<CList>("List_AssetVo")->SelectIndex(), 0);
    // The same call works as a toggle: the second one lets go of the collected bundles and empties
    // the list on screen.
    view->OnPrintAssetVo();
    EXPECT_TRUE(view->AssetVoList().empty());
    EXPECT_EQ(ChildAs<CList>("List_AssetVo")->DataCount(), 0);
}

// Hiding switches off the whole console object and not just the panel inside it. Show then reuses
// the loaded object: no wait for a load stands between the call and the checks, and the depth is
// the same as after the first load.
TEST_F(ConsoleView, HideLeavesTheConsoleInactiveAndALaterShowShowsItAgain) {
    Open();
    Click("Btn_Enter");
    console->consoleCodeList[5].Run("");  // "隐藏控制", through the model's hook
    EXPECT_FALSE(view->Console()->ActiveSelf());
    EXPECT_FALSE(view->IsShow());
    view->Show();
    EXPECT_TRUE(view->Console()->ActiveInHierarchy());
    EXPECT_EQ(view->Console()->GetTransform()->LocalPosition(), engine::Vector3(0, 0, DebugConsoleView::kDepth));
}

// Builds a private copy of the demo bundle without the button and opens the panel from it. The
// bundles have to be built before Open, which loads what it finds there.
TEST_F(ConsoleView, ATemplateWithoutACopyButtonStillWorks) {
    engine::testing::TempDir source("vesk-console-template");
    std::filesystem::create_directories(source.Path() / "ui");
    std::filesystem::copy(DemoBundles() / "ui/loginsystem", source.Path() / "ui/loginsystem",
                          std::filesystem::copy_options::recursive);
    const auto file = source.Path() / "ui/loginsystem/prefabs/debugconsole/debugconsole.prefab.json";
    nlohmann::json tree = nlohmann::json::parse(std::ifstream(file));
    // Every "Btn_Copy" goes, wherever it sits.
    std::function<void(nlohmann::json&)> prune = [&](nlohmann::json& node) {
        if (!node.contains("children")) return;
        auto& children = node["children"];
        for (auto it = children.begin(); it != children.end();) {
            if ((*it)["name"] == "Btn_Copy") {
                // erase hands back the iterator to the next element, so it is not advanced again;
                // doing both would skip a sibling.
                it = children.erase(it);
            } else {
                // The iterator moves on before the call, and the recursion alters just the child's
                // own array, so it stays valid.
                prune(*it++);
            }
        }
    };
    prune(tree);
    // The temporary stream closes at the end of this statement, which puts the whole file on disk
    // before BuildBundles reads it.
    std::ofstream(file) << tree.dump();
    BuildBundles(source.Path());
    Open();
    EXPECT_FALSE(Child("Btn_Copy"));
    engine::Console::Warning("still shown");
    h.Step();
    Click("Btn_Enter");
    EXPECT_THAT(Shown(), ElementsAre("still shown"));
    // No button is left to click, so the handler is called directly; it passes by returning
    // normally.
    view->OnCopy();
}

// ---- cells

class ConsoleCells : public ViewWorld {
protected:
    // A cell of the template's shape: a CBaseRender with the named label children.
    template <class Render>
    std::shared_ptr<Render> Cell(std::initializer_list<const char*> labels) {
        engine::GameObject* go = engine::GameObject::Create("Item");
        go->AddComponent<engine::RectTransform>();
        CBaseRender* cell = go->AddComponent<CBaseRender>();
        for (const char* name : labels) {
            engine::GameObject* child = engine::GameObject::Create(name);
            child->AddComponent<engine::RectTransform>()->SetParent(go->GetTransform(), false);
            // The bundle cell colours InfoBg as a background picture, so it needs a sprite; the
            // other names are text.
            if (std::string_view(name) == "InfoBg") {
                child->AddComponent<CSprite>();
            } else {
                child->AddComponent<CLabel>();
            }
        }
        auto render = std::make_shared<Render>();
        // Comes after the children are in place, because the bundle cell already hides its InfoBg
        // in this call, before it has data.
        render->SetRender(cell);
        return render;
    }
    template <class T>
    static engine::reflect::ScriptValue Item(T value) {
        return engine::reflect::ScriptValue::Record(std::make_shared<T>(std::move(value)),
                                                    engine::reflect::Registry::Global().Of<T>());
    }
};

TEST_F(ConsoleCells, MessageCellsColourByLevelAndAlternateTheirShade) {
    auto render = Cell<Assets::Script::Module::DebugConsole::ConsoleMsgRender>({"Txt"});
    auto* txt = Assets::Script::Module::DebugConsole::ChildComponent<CLabel>(render->SelfTransform(), "Txt");
    const std::vector<std::pair<LogLevel, Color>> cases = {{LogLevel::Info, Color::White()},
                                                           {LogLevel::Warning, Color(1, 1, 0, 1)},
                                                           {LogLevel::Error, Color(1, 0, 0, 1)},
                                                           {LogLevel::Except, Color(1, 0, 0, 1)}};
    // One cell is reused for all rows, so each colour has to replace the one before. Error and
    // Except share red.
    for (const auto& [level, colour] : cases) {
        render->SetData(Item(DebugConsoleMsg{level, "text", "trace"}));
        EXPECT_EQ(txt->GetText(), "text");
        EXPECT_EQ(txt->GetColor(), colour) << static_cast<int>(level);
    }
    // SetData steps the shared counter, and the new value picks the shade: 10001 is odd and gives
    // white at a tenth of full opacity, then the counter wraps to 2, which is even and gives
    // black.
    console->msgIndex = 10000;
    render->SetData(Item(DebugConsoleMsg{LogLevel::Info, "a", ""}));
    EXPECT_EQ(console->msgIndex, 10001);
    EXPECT_EQ(render->Render()->GetColor(), Color(1, 1, 1, 0.1f));
    render->SetData(Item(DebugConsoleMsg{LogLevel::Info, "b", ""}));
    EXPECT_EQ(console->msgIndex, 2);
    EXPECT_EQ(render->Render()->GetColor(), Color(0, 0, 0, 0.1f));
}

// The kept bundle has three references and still gets the 预加载 mark, so KEEP decides before the
// count. The plain bundle comes after two shaded ones and so also shows that a reused cell hides
// its background again.
TEST_F(ConsoleCells, BundleCellsMarkKeptAndUnreferencedBundles) {
    auto render = Cell<ConsoleAssetVoInfoRender>({"TxtAssetInfo", "InfoBg"});
    auto* txt = Assets::Script::Module::DebugConsole::ChildComponent<CLabel>(render->SelfTransform(), "TxtAssetInfo");
    auto* bg = Assets::Script::Module::DebugConsole::ChildComponent<CSprite>(render->SelfTransform(), "InfoBg");
    EXPECT_FALSE(bg->GetGameObject()->ActiveSelf()) << "hidden at start";
    struct Case {
        bool keep;
        int refs;
        std::string text;
        std::optional<Color> shade;
    };
    // The blue is 62, 95 and 161 out of 255.
    const std::vector<Case> cases = {{true, 3, "ui/a.ab(预加载)", Color(0.24313726f, 0.37254903f, 0.6313726f, 1)},
                                     {false, 0, "ui/a.ab(无引用)", Color(1, 0, 0, 1)},
                                     {false, 1, "ui/a.ab", std::nullopt}};
    for (const Case& c : cases) {
        auto vo = std::make_shared<Qy::Loader::AssetVo>("ui/a.ab");
        if (c.keep) vo->SetLoadType(Qy::Loader::LoadType::KEEP);
        for (int i = 0; i < c.refs; ++i) vo->AddCount();
        render->SetData(
            engine::reflect::ScriptValue::Record(vo, engine::reflect::Registry::Global().Of<Qy::Loader::AssetVo>()));
        EXPECT_EQ(txt->GetText(), c.text);
        EXPECT_EQ(bg->GetGameObject()->ActiveSelf(), c.shade.has_value()) << c.text;
        if (c.shade) {
            EXPECT_EQ(bg->GetColor(), *c.shade);
        }
    }
}

// ---- frame rate

TEST(FpsColourTest, GreenFromThirtyYellowFromTwentyRedBelow) {
    // The rows sit on both sides of each limit: 30 and 29 for green, 20 and 19 for yellow.
    const std::vector<std::pair<int32_t, Color>> cases = {{30, Color(0, 1, 0, 1)},
                                                          {29, Color(1, 235.0f / 255, 4.0f / 255, 1)},
                                                          {20, Color(1, 235.0f / 255, 4.0f / 255, 1)},
                                                          {19, Color(1, 0, 0, 1)}};
    for (const auto& [fps, colour] : cases) EXPECT_EQ(DebugConsoleView::FpsColor(fps), colour) << fps;
}

// 1/32, 3/64 and 1/16 s are exact in binary floating point, so adding them up brings no error and
// a rate of 32 cannot slip to 31 when it is cut to a whole number. For 3/64 s the rate is 11 /
// 0.515625 = 21.33, shown as 21.
TEST_F(ConsoleView, TheFpsButtonShowsTheTruncatedRateInItsColour) {
    Open();
    auto* enter = ChildAs<CButton>("Btn_Enter");
    const std::vector<std::tuple<float, std::string, Color>> cases = {
        {1.0f / 32, "32", Color(0, 1, 0, 1)},
        {3.0f / 64, "21", Color(1, 235.0f / 255, 4.0f / 255, 1)},  // 11 frames in 0.515625 s
        {1.0f / 16, "16", Color(1, 0, 0, 1)}};
    for (const auto& [dt, text, colour] : cases) {
        // Steps about 1.2 s: 38 frames at 1/32 s, 25 at 3/64 s and 19 at 1/16 s. That is long
        // enough for frames at the previous rate to drop out of the measured span.
        h.Step(dt, static_cast<int>(1.2f / dt));
        EXPECT_EQ(enter->Text(), text);
        EXPECT_EQ(enter->label->GetColor(), colour) << text;
    }
}

}  // namespace
}  // namespace viewtest
