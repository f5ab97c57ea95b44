/*
 * Drives the console's model with the engine's own log calls and checks what it keeps, drops and
 * passes on. A line goes from Console::Write through the info tag and the use filters into msgList
 * and on to the live hook; errors also reach the view hook, whose calls the fixture records in
 * tips and hides. The command tests find an entry of consoleCodeList by name and run it inside the
 * engine's dispatch, so a throw comes back as a captured line. The substring matcher is tested
 * alone at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "boot/Util/SystemConfig.h"
#include "diagnostics/DebugConsole/DebugConsole.h"
#include "diagnostics/DebugConsole/SubstringSet.h"
#include "diagnostics/tests/ConsoleWorld.h"
#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using consoletest::ConsoleWorld;
using consoletest::DebugConsole;
using consoletest::DebugConsoleMsg;
using consoletest::LogLevel;
using engine::Console;
using engine::LogType;
using Strings = std::vector<std::string>;

const std::string kSeparator = "<color=#ff0000ff>\n==============↑↑信息↑↑======↓↓堆栈↓↓==============\n</color>";

// ---- capture

using Capture = ConsoleWorld;

// Two tag states times five types give ten writes. Assert is the telling row: it maps to Info like
// a plain log but is kept with the tag off, so the drop goes by the engine's type and not by the
// mapped level.
TEST_F(Capture, EachEngineTypeGetsItsLevelAndInfoTagDropsOnlyPlainLogs) {
    struct Case {
        LogType type;
        LogLevel level;
        bool keptWithoutInfo;
    };
    const Case cases[] = {
        {LogType::Error, LogLevel::Error, true},      {LogType::Assert, LogLevel::Info, true},
        {LogType::Warning, LogLevel::Warning, true},  {LogType::Log, LogLevel::Info, false},
        {LogType::Exception, LogLevel::Except, true},
    };
    for (const bool infoTag : {true, false}) {
        console->SetInfoTag(infoTag);
        for (const Case& c : cases) {
            SCOPED_TRACE(static_cast<int>(c.type));
            console->msgList.clear();
            Console::Write(c.type, "lvl");
            const bool kept = infoTag || c.keptWithoutInfo;
            ASSERT_EQ(console->msgList.size(), kept ? 1u : 0u) << "info tag " << infoTag;
            if (kept) {
                EXPECT_EQ(console->msgList[0].type, c.level);
            }
        }
    }
}

// The time stands in msg alone; trace starts with the bare text. 9:5:7 is unpadded, where a padded
// time would read 09:05:07.
TEST_F(Capture, KeptTextHasTheTimeWithoutLeadingZerosAndTheTraceItsStackBelowTheRedRule) {
    Console::Write(LogType::Warning, "x", "at Main.Update");
    ASSERT_EQ(console->msgList.size(), 1u);
    EXPECT_EQ(console->msgList[0].msg, "9:5:7 x");
    EXPECT_EQ(console->msgList[0].trace, "x" + kSeparator + "at Main.Update");
}

// Both dropped lines match a default use filter, hb--- and sequenceId. The error matches hb--- as
// well and still gets through, so its level outweighs the filter.
TEST_F(Capture, UseFiltersDropAllButErrorsAndErrorsRaiseTheRedMarkWhileTheViewIsClosed) {
    EXPECT_EQ(console->useFilterList(), (Strings{"m_move_walk_tos", "m_move_walk_path_tos", "sequenceId",
                                                 "m_map_slice_enter_toc", "m_monster_walk_toc", "m_role_hmp_change_toc",
                                                 "m_system_hb_toc", "m_system_hb_tos", "收到战斗", "hb---"}));
    EXPECT_EQ(console->preFilterList, (Strings{"发送协议", "收到协议", "Actor"}));

    Console::Warning("ping hb--- 3");
    Console::Log("sequenceId 9");
    EXPECT_TRUE(Kept().empty());
    EXPECT_TRUE(view.tips.empty());

    Console::Error("failed hb--- 3");
    EXPECT_EQ(Kept(), Strings{"9:5:7 failed hb--- 3"});
    // tips gets one entry per call of the view hook: true raises the red mark, false clears it.
    EXPECT_EQ(view.tips, std::vector<bool>{true});

    view.showing = true;
    Console::Write(LogType::Exception, "thrown");
    EXPECT_EQ(Kept("thrown").size(), 1u);
    EXPECT_EQ(view.tips, std::vector<bool>{true}) << "no red mark while the view shows";

    // The lists are the user's: Init fills defaults only the first time.
    console->RemoveUseFilter(9);
    // The call above took out index 9, the tenth default, which is hb---; 42 lies past the end and
    // must change nothing. Nine entries stay, and Init must not bring the tenth back.
    console->RemoveUseFilter(42);
    console->AddPreFilter("hb---");
    console->Init();
    EXPECT_EQ(console->useFilterList().size(), 9u);
    EXPECT_EQ(console->preFilterList.back(), "hb---");
    // hb--- now stands in the pre-filter list alone. The warning is kept, so that list drops
    // nothing by itself.
    Console::Warning("ping hb--- 4");
    EXPECT_EQ(Kept("ping").size(), 1u);
}

// The limit is exclusive: exactly kMaxMsgCount messages stay, and one more empties the whole list
// instead of trimming the oldest. While the view shows, even an overfull list is left alone.
TEST_F(Capture, TheCountCheckEmptiesAListPastTenThousandUnlessTheViewShows) {
    const auto fill = [&](size_t n) {
        console->msgList.clear();
        for (size_t i = 0; i < n; ++i) console->HandleLog("m", "", LogType::Log);
    };
    // Four frames of 0.35 s make 1.4 s, so a check that comes round once a second falls due at
    // least once.
    const auto aSecondLater = [&] { h.Step(0.35f, 4); };

    fill(DebugConsole::kMaxMsgCount);
    aSecondLater();
    EXPECT_EQ(console->msgList.size(), DebugConsole::kMaxMsgCount);

    fill(DebugConsole::kMaxMsgCount + 1);
    view.showing = true;
    aSecondLater();
    EXPECT_EQ(console->msgList.size(), DebugConsole::kMaxMsgCount + 1);
    EXPECT_TRUE(view.tips.empty());

    view.showing = false;
    aSecondLater();
    EXPECT_TRUE(console->msgList.empty());
    EXPECT_EQ(view.tips, std::vector<bool>{false}) << "the red mark is cleared with the list";
}

// The hook sits behind the filters: the hb--- warning reaches neither it nor the list. Removing
// the hook stops the calls but not the capture, so three lines are kept and two are heard.
TEST_F(Capture, TheLiveHookGetsEachKeptMessageUntilRemoved) {
    Strings heard;
    console->AddLogBack([&](const DebugConsoleMsg& m) { heard.push_back(m.msg); });
    Console::Log("one");
    Console::Warning("hb--- dropped");
    Console::Error("two");
    console->RemoveLogBack();
    Console::Log("three");
    EXPECT_EQ(heard, (Strings{"9:5:7 one", "9:5:7 two"}));
    EXPECT_EQ(Kept().size(), 3u);
}

TEST_F(Capture, AWorkerThreadsLineArrivesOnTheMainThreadNextFrame) {
    // join waits until the worker has written, so the empty list below shows a line held back for
    // the main thread and not one still on its way.
    std::thread([] { Console::Warning("from a worker"); }).join();
    EXPECT_TRUE(Kept().empty());
    h.Step();
    EXPECT_EQ(Kept(), Strings{"9:5:7 from a worker"});
}

// The fixture has already started the console, so a second subscription would store the one line
// twice.
TEST_F(Capture, ASecondStartSubscribesNothingMore) {
    console->InitDebugConsole();
    Console::Log("once");
    EXPECT_EQ(Kept("once").size(), 1u);
}

// The counter goes from 10001 to 2, not to 1. Odd and even therefore keep taking turns across the
// wrap, which the message cells need for their alternating shade.
TEST_F(Capture, MsgIndexStepsAsTheCellsDo) {
    EXPECT_EQ(console->MsgIndex(), 1);
    EXPECT_EQ(console->MsgIndex(), 2);
    console->msgIndex = 10001;
    EXPECT_EQ(console->MsgIndex(), 2);
}

// ---- commands

struct Commands : ConsoleWorld {
    // Runs the named command as a click on its button does: through the engine's dispatch, which
    // writes what the command throws to the console.
    void Run(const std::string& name, const std::string& input = "") {
        const auto& codes = console->consoleCodeList;
        const auto it = std::find_if(codes.begin(), codes.end(), [&](const auto& c) { return c.name == name; });
        ASSERT_NE(it, codes.end()) << name;
        // SafeCall catches what the command throws, so a failing command does not stop the test;
        // its error has to be looked for in the captured lines.
        h.GetEngine().SafeCall(nullptr, "UI event", [&] { it->Run(input); });
    }
};

// The view tests pick commands by position, entry 0 for the frame rate and entry 5 for hiding, so
// a new command in the middle would shift them.
TEST_F(Commands, TheTableInOrder) {
    Strings names;
    std::vector<Assets::Script::Module::DebugConsole::ConsoleCodeType> types;
    for (const auto& code : console->consoleCodeList) {
        names.push_back(code.name);
        types.push_back(code.type);
    }
    EXPECT_EQ(names, (Strings{"设置帧率", "退出游戏", "截图质量", "Info上传", "复制账号", "隐藏控制", "录像隐藏",
                              "写入分包配置"}));
    using Assets::Script::Module::DebugConsole::ConsoleCodeType;
    EXPECT_EQ(types[0], ConsoleCodeType::HasInput);
    EXPECT_EQ(types[1], ConsoleCodeType::HasNoInput);
    EXPECT_EQ(types[2], ConsoleCodeType::HasInput);
    console->Init();
    EXPECT_EQ(console->consoleCodeList.size(), 8u) << "the table is built anew, not appended to";
}

TEST_F(Commands, FrameRateTakesTheFirstArgument) {
    Run("设置帧率", "45,9");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
    Run("设置帧率", "");
    EXPECT_EQ(engine::Application::TargetFrameRate(), 45);
}

TEST_F(Commands, PictureQualityOutsideOneToAHundredBecomesTwentyAndTextIsAFormatError) {
    struct Case {
        const char* input;
        int32_t quality;
    };
    // 1 and 100 are the inclusive ends; 0, 101 and -5 fall back to 20 instead of being clamped to
    // the nearer end. Blanks around a number are accepted.
    const Case cases[] = {{"100", 100}, {"0", 20}, {"55", 55}, {"101", 20}, {" 7 ", 7}, {"-5", 20}, {"1", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // 33 is not an expected result in the table, so a command that did nothing would fail its
        // row.
        console->picQuaValue = 33;
        Run("截图质量", c.input);
        EXPECT_EQ(console->picQuaValue, c.quality);
    }
    Run("截图质量", "");
    EXPECT_EQ(console->picQuaValue, 1) << "no argument, no change";
    console->picQuaValue = 64;
    // The parse fails before a value is stored, so 64 stays. The exception travels through
    // SafeCall into the engine's console and is captured from there at level Error, not Except.
    Run("截图质量", "x");
    EXPECT_EQ(console->picQuaValue, 64);
    EXPECT_EQ(Kept("Input string was not in a correct format").size(), 1u) << "the click's error is captured";
    EXPECT_EQ(console->msgList.back().type, LogLevel::Error);
}

// The info command flips the flag, so two runs end where the first began. Quitting merely sets a
// request on the engine, which lets the test go on and read it.
TEST_F(Commands, SwitchesClipboardQuitAndHide) {
    Run("Info上传");
    EXPECT_TRUE(console->infoUpLoadTag);
    Run("Info上传");
    EXPECT_FALSE(console->infoUpLoadTag);

    Qy::SystemConfig::SetAccount("player-42");
    Run("复制账号");
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "player-42");

    Run("隐藏控制");
    EXPECT_EQ(view.hides, 1);

    EXPECT_FALSE(h.GetEngine().QuitRequested());
    Run("退出游戏");
    EXPECT_TRUE(h.GetEngine().QuitRequested());
}

TEST_F(Commands, RecordingHideFadesTheRoleScreensNamedChildrenOnly) {
    // The scripts' login screen, as far as the command sees it: one named child is missing and a
    // seventh is not on the list.
    engine::GameObject* root = engine::GameObject::Create("UIRoot");
    engine::GameObject* panel = engine::GameObject::Create("LoginPanel(Clone)");
    panel->GetTransform()->SetParent(root->GetTransform());
    engine::GameObject* roleView = engine::GameObject::Create("CreateRoleView");
    roleView->GetTransform()->SetParent(panel->GetTransform());
    const Strings named = {"Btn_CreateRole", "Img", "Btn_backRole", "cateContainer", "ImgJobName"};
    std::vector<engine::GameObject*> children;
    for (const std::string& name : named) {
        children.push_back(engine::GameObject::Create(name));
        children.back()->GetTransform()->SetParent(roleView->GetTransform());
    }
    engine::GameObject* other = engine::GameObject::Create("Btn_Other");
    other->GetTransform()->SetParent(roleView->GetTransform());
    // Shares the listed name Img but sits one level down, below Btn_Other, so a recursive search
    // would fade it too.
    engine::GameObject* deeper = engine::GameObject::Create("Img");
    deeper->GetTransform()->SetParent(other->GetTransform());

    Run("录像隐藏");

    for (engine::GameObject* child : children) {
        const auto* group = child->GetComponent<engine::CanvasGroup>();
        ASSERT_TRUE(group) << child->Name();
        EXPECT_EQ(group->Alpha(), 0) << child->Name();
    }
    EXPECT_FALSE(other->GetComponent<engine::CanvasGroup>());
    EXPECT_FALSE(deeper->GetComponent<engine::CanvasGroup>()) << "direct children only";
    EXPECT_EQ(view.hides, 1);
    // A throw over the missing child would be caught by SafeCall in Run and show up just as a
    // captured line, hence the search in the log.
    EXPECT_TRUE(Kept("Exception").empty());

    engine::Object::DestroyImmediate(root);
    Run("录像隐藏");
    EXPECT_EQ(view.hides, 2) << "without the login screen it only hides the console";
}

TEST_F(Commands, PackageConfigNeedsBundleMode) {
    Qy::SystemConfig::IsResFromAB = false;
    Run("写入分包配置");
    EXPECT_EQ(Kept("当前非ab模式，请将资源改成读ab模式！").size(), 1u);
    EXPECT_EQ(console->msgList.back().type, LogLevel::Warning);

    Qy::SystemConfig::IsResFromAB = true;
    Run("写入分包配置");
    EXPECT_EQ(Kept("写入下载资源队列成功！").size(), 1u);
}

TEST_F(Commands, WithoutAViewHookHidingDoesNothing) {
    // An empty hook replaces the fixture's. Hiding and raising the mark must then be skipped,
    // while capture goes on as before.
    console->SetViewHook({});
    Run("隐藏控制");
    Console::Error("a lone error");
    EXPECT_EQ(view.hides, 0);
    EXPECT_TRUE(view.tips.empty());
    EXPECT_EQ(Kept("a lone error").size(), 1u);
}

}  // namespace

namespace {

// An empty pattern counts as found, while an empty list finds nothing. A text shorter than the
// pattern is a miss. 收到战斗 and 收到协议 share their first two characters, six bytes of UTF-8, so a
// match has to compare beyond them.
TEST(SubstringSet, FindsAnyPatternAnywhereAndNothingElse) {
    using Assets::Script::Module::DebugConsole::SubstringSet;
    struct Case {
        Strings patterns;
        const char* text;
        bool found;
    };
    const Case cases[] = {
        {{"hb---", "sequenceId"}, "ping hb--- 3", true},
        {{"hb---", "sequenceId"}, "a sequenceId", true},  // at the very end
        {{"hb---", "sequenceId"}, "sequenceI", false},    // cut one short
        {{"hb---", "sequenceId"}, "hb-- hb-", false},
        {{"收到战斗"}, "【收到战斗】", true},
        {{"收到战斗"}, "收到协议", false},
        {{"x"}, "abcx", true},
        {{"x"}, "abc", false},
        {{"ab"}, "a", false},
        {{""}, "anything", true},
        {{}, "anything", false},
        {{"abc", "abd"}, "xxabd", true},  // two patterns behind one pair
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SubstringSet set;
        set.Assign(c.patterns);
        EXPECT_EQ(set.FoundIn(c.text), c.found);
    }
}

}  // namespace
