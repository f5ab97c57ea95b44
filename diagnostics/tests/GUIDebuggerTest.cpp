/*
 * Drives the debugger window through recorded immediate-mode GUI calls instead of a real screen.
 * The fixture puts a GUIDebugger into the console view's world; each test queues clicks, toggles,
 * drags or typed text, steps the harness so that a frame consumes them, and then reads the last
 * drawn calls or the debugger's own fields. Where a press changes what is drawn, tests often step
 * once more before looking. The switches of GUIDebugger and MemoryReporter are static and outlive
 * a test, so the fixture resets them on both sides.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "diagnostics/tests/ViewWorld.h"
#include "engine/assets/Profiler.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Console.h"
#include "engine/core/GC.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/render/Graphics.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace viewtest {
namespace {

using engine::Color;
using engine::GUICall;
using engine::GUICallKind;
using engine::LogType;
using Plugins::Scripts::DebugType;
using Plugins::Scripts::GUIDebugger;
using ::testing::ElementsAre;

// Expected in two places: the FPS tint after a warning, and the content colour of a warning's
// entry in the log list.
const Color kYellow(1, 235.0f / 255, 4.0f / 255, 1);

// The window on the entry object of the console view's world, on a 1920 x 1080 screen.
class Debugger : public ViewWorld {
protected:
    // The screen size is set before the component exists, so its first frame already sees 1920 x
    // 1080. Debugging starts switched off; a test that needs the window turns it on itself.
    void SetUp() override {
        ViewWorld::SetUp();
        engine::Facts& facts = h.GetEngine().GetFacts();
        facts.screenWidth = 1920;
        facts.screenHeight = 1080;
        GUIDebugger::AllowDebugging = false;
        MemoryReporter::TurnOff();
        debugger = engine::GameObject::Create("Debugger")->AddComponent<GUIDebugger>();
        h.Step();
    }
    // Also clears the picture switch, which the memory tab's test leaves on. The statics are reset
    // before the base class takes the world down.
    void TearDown() override {
        GUIDebugger::AllowDebugging = false;
        MemoryReporter::TurnOff();
        MemoryReporter::setSendPicOpen(false);
        ViewWorld::TearDown();
    }

    engine::GUIRecorder& Gui() { return engine::GUIRecorder::Current(); }
    // Null when the last pass drew no window. Call it again after each step rather than keeping
    // the pointer, since every frame is recorded afresh.
    const GUICall* Window() { return Gui().Find(GUICallKind::Window, "DEBUGGER"); }
    // Keeps the order of the recorded calls; the ElementsAre checks on the memory and system tabs
    // depend on it.
    std::vector<std::string> Texts(GUICallKind kind) {
        std::vector<std::string> texts;
        for (const GUICall* call : Gui().FindAll(kind)) texts.push_back(call->text);
        return texts;
    }
    bool Has(GUICallKind kind, const std::string& text) { return Gui().Find(kind, text) != nullptr; }
    // The text is taken by value because a caller may pass the text of a recorded call, and the
    // step replaces that recording. The step is what delivers the queued press.
    void Click(std::string text) {
        Gui().ClickButton(std::move(text));
        h.Step();
    }
    // Switched on, expanded, on that tab, drawn.
    void OpenTab(const char* tab) {
        GUIDebugger::AllowDebugging = true;
        h.Step();
        // The caption contains the current rate, so it has to be built from _fps at the moment of
        // the click. The button toggles, so this expects a collapsed window: calling OpenTab on an
        // expanded one would close it.
        Click("FPS:" + std::to_string(debugger->_fps));
        Click(tab);
        h.Step();
    }
    // Logged through the engine, kept at the next frame.
    void Log(LogType type, const std::string& text, const std::string& stack = {}) {
        engine::Console::Write(type, text, stack);
        h.Step();
    }

    GUIDebugger* debugger = nullptr;
};

TEST_F(Debugger, LogStoreKeepsTheNewest200WhileTheCountersKeepCounting) {
    // Building the world may already have logged something, which would shift both the store and
    // the counter.
    debugger->ClearLogs();
    for (int i = 0; i < 201; ++i) debugger->HandleLog("line " + std::to_string(i), "", LogType::Log);
    ASSERT_EQ(debugger->_logInformations.size(), GUIDebugger::kMaxLogs);
    EXPECT_EQ(debugger->_logInformations.front().message, "line 1");
    EXPECT_EQ(debugger->_logInformations.back().message, "line 200");
    EXPECT_EQ(debugger->_infoLogCount, 201);
}

TEST_F(Debugger, EngineTypesBecomeTypeNamesAndTintTheFps) {
    struct Case {
        LogType type;
        const char* name;
    };
    // Five engine types map to four names, as Error and Exception both become "Error". Assert is
    // the one that turns into "Fatal".
    const Case cases[] = {{LogType::Assert, "Fatal"},
                          {LogType::Log, "Info"},
                          {LogType::Warning, "Warning"},
                          {LogType::Error, "Error"},
                          {LogType::Exception, "Error"}};
    for (const Case& c : cases) {
        Log(c.type, std::string("typed ") + c.name, "at here");
        const auto& last = debugger->_logInformations.back();
        EXPECT_EQ(last.type, c.name);
        EXPECT_EQ(last.message, std::string("typed ") + c.name);
        EXPECT_EQ(last.stackTrace, "at here");
        EXPECT_THAT(last.time, ::testing::MatchesRegex("[0-9][0-9]:[0-9][0-9]:[0-9][0-9]"));
    }
    debugger->ClearLogs();
    // The error cases above set this flag. It is put back by hand so that the check after the
    // warning shows that a warning leaves it alone.
    debugger->hasErrorLog = false;
    Log(LogType::Warning, "careful");
    EXPECT_EQ(debugger->_fpsColor, kYellow);
    EXPECT_FALSE(debugger->hasErrorLog);
    Log(LogType::Error, "broken");
    EXPECT_EQ(debugger->_fpsColor, Color(1, 0, 0, 1));
    EXPECT_TRUE(debugger->hasErrorLog);
}

TEST_F(Debugger, SwitchedOffItStoresButNeitherSamplesNorDraws) {
    // Memory is sampled while its tab is the current one. Selecting the tab first makes the zero
    // count below the result of the switch, not of the tab.
    debugger->_debugType = DebugType::Memory;
    // Four seconds is longer than the three that suffice for a sample once debugging is on, so a
    // missing sample is not just a matter of waiting.
    h.Step(1.0f, 4);
    Log(LogType::Log, "kept while off");
    EXPECT_EQ(debugger->_logInformations.back().message, "kept while off");
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(debugger->_fps, 0);
    EXPECT_EQ(debugger->_memory.Of(engine::LoadedKind::Component).count, 0) << "nothing sampled";

    GUIDebugger::AllowDebugging = true;
    // Same component, same tab, less time than before: AllowDebugging is what has changed.
    h.Step(1.0f, 3);
    EXPECT_NE(Window(), nullptr);
    EXPECT_GT(debugger->_memory.Of(engine::LoadedKind::Component).count, 0);
}

TEST_F(Debugger, BadgeExpandsToTheScreenAndCollapsesBack) {
    GUIDebugger::AllowDebugging = true;
    h.Step();
    ASSERT_NE(Window(), nullptr);
    // The scale is screen width over 750, here 1920 / 750 = 2.56. The sizes below are multiples of
    // it.
    EXPECT_FLOAT_EQ(debugger->totalScale, 1920.0f / 750);
    EXPECT_FLOAT_EQ(Window()->rect.x, 100);
    EXPECT_FLOAT_EQ(Window()->rect.y, 100);
    // 160 x 2.56 is 409.6 and 100 x 2.56 is 256. The position stays at 100, 100, so it is not
    // scaled.
    EXPECT_FLOAT_EQ(Window()->rect.width, 409.6f);
    EXPECT_FLOAT_EQ(Window()->rect.height, 256);
    const GUICall* fps = Gui().Find(GUICallKind::Button, "FPS:" + std::to_string(debugger->_fps));
    ASSERT_NE(fps, nullptr);
    // 28 x 2.56 is 71.68, and the cast cuts it to 71. Rounding to 72 would fail here.
    EXPECT_EQ(fps->style.fontSize, static_cast<int32_t>(28 * 1920.0f / 750));
    EXPECT_TRUE(Has(GUICallKind::Label, "Debugger"));
    EXPECT_TRUE(Has(GUICallKind::DragWindow, ""));
    // The strip that takes the drag is 38 x 2.56 = 97.28 high.
    EXPECT_FLOAT_EQ(Gui().FindAll(GUICallKind::DragWindow).front()->rect.height, 38 * 1920.0f / 750);

    Click(fps->text);
    h.Step();
    EXPECT_TRUE(debugger->_expansion);
    // Expanded, the window keeps a fixed margin of 10 on each side, without the scale: 1920 - 20
    // by 1080 - 20.
    EXPECT_EQ(Window()->rect, engine::Rect(10, 10, 1900, 1060));
    EXPECT_THAT(Texts(GUICallKind::Button),
                ::testing::IsSupersetOf({"Console", "Memory", "System", "Hierarchy", "Game"}));
    // The current tab full bright, the others at half.
    EXPECT_EQ(Gui().Find(GUICallKind::Button, "Console")->contentColor, Color::White());
    EXPECT_EQ(Gui().Find(GUICallKind::Button, "Memory")->contentColor, Color(0.5f, 0.5f, 0.5f, 1));

    // The caption is rebuilt, not reused from above, because the rate may have changed in the
    // frames since.
    Click("FPS:" + std::to_string(debugger->_fps));
    h.Step();
    EXPECT_FALSE(debugger->_expansion);
    EXPECT_FLOAT_EQ(Window()->rect.width, 409.6f);
    EXPECT_FLOAT_EQ(Window()->rect.height, 256);
}

// The red "Error" title follows hasErrorLog. Redrawing the badge leaves the flag set, while
// drawing the title of the expanded window clears it, so after collapsing again the badge reads
// "Debugger".
TEST_F(Debugger, ErrorTitleStaysUntilTheExpandedTitleIsDrawn) {
    GUIDebugger::AllowDebugging = true;
    Log(LogType::Error, "broken");
    h.Step();
    const GUICall* title = Gui().Find(GUICallKind::Label, "Error");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->style.normal.textColor, Color(1, 0, 0, 1));
    h.Step();
    EXPECT_TRUE(Has(GUICallKind::Label, "Error")) << "the badge does not clear it";
    Click("FPS:" + std::to_string(debugger->_fps));
    h.Step();
    EXPECT_FALSE(debugger->hasErrorLog);
    Click("FPS:" + std::to_string(debugger->_fps));
    h.Step();
    EXPECT_TRUE(Has(GUICallKind::Label, "Debugger"));
}

TEST_F(Debugger, DraggingTheStripMovesTheBadge) {
    GUIDebugger::AllowDebugging = true;
    h.Step();
    // The press at y 10 falls within the strip's 97.28, so the window moves by the whole delta:
    // 100 + 30 is 130 and 100 + 40 is 140.
    Gui().DragWindow(0, {20, 10}, {30, 40});
    h.Step();
    EXPECT_FLOAT_EQ(Window()->rect.x, 130);
    EXPECT_FLOAT_EQ(Window()->rect.y, 140);
    Gui().DragWindow(0, {20, 200}, {30, 40});  // below the strip
    h.Step();
    EXPECT_FLOAT_EQ(Window()->rect.x, 130);
}

// Both periods end on an exact tie, which tells the rounding rules apart: half up would give 3 and
// 4, cutting off would give 2 and 3, and half to even gives 2 and 4.
TEST_F(Debugger, FpsIsRoundedHalfToEvenOverTheInterval) {
    GUIDebugger::AllowDebugging = true;
    debugger->UpdateInterval = 2;
    // Restart the period from the current frame.
    h.Step(2.0f);
    // 5 frames in 2 s: 2.5 gives 2.
    h.Step(0.25f, 4);
    // Four frames of 0.25 s and this one make exactly 2 s. Steps of 0.25, 0.5 and 1 add up without
    // error in binary; a step such as 0.1 could end the period a frame early or late.
    h.Step(1.0f);
    EXPECT_EQ(debugger->_fps, 2);
    // 7 frames in 2 s: 3.5 gives 4.
    h.Step(0.25f, 6);
    // 6 x 0.25 + 0.5 is again 2 s, now with seven frames.
    h.Step(0.5f);
    EXPECT_EQ(debugger->_fps, 4);
}

TEST_F(Debugger, ConsoleTabFiltersSelectsAndClears) {
    OpenTab("Console");
    // Cleared after the tab is open, so that neither start-up nor opening adds to the counts in
    // the captions below.
    debugger->ClearLogs();
    Log(LogType::Log, "hello", "stack of hello");
    Log(LogType::Warning, "careful");
    h.Step();
    EXPECT_THAT(Texts(GUICallKind::Toggle),
                ::testing::IsSupersetOf({"Info [1]", "Warning [1]", "Error [0]", "Fatal [0]"}));
    // An entry's caption is its type, time and message. The time comes from the wall clock, so it
    // is read back from the stored log instead of being written out here.
    const std::string entry = "[Info] [" + debugger->_logInformations[0].time + "] hello";
    ASSERT_TRUE(Has(GUICallKind::Toggle, entry));
    EXPECT_EQ(
        Gui().Find(GUICallKind::Toggle, "[Warning] [" + debugger->_logInformations[1].time + "] careful")->contentColor,
        kYellow);

    Gui().SetToggle(entry, true);
    h.Step();
    // The selection is the log's index in _logInformations, where "hello" came first.
    EXPECT_EQ(debugger->_currentLogIndex, 0);
    h.Step();
    // The detail text is the message, an empty line and the stack trace. It is looked for one
    // frame after the selection took effect.
    EXPECT_TRUE(Has(GUICallKind::Label, "hello\n\nstack of hello"));

    // The filter's caption carries the count, so it matches this text as long as exactly one info
    // line is stored.
    Gui().SetToggle("Info [1]", false);
    h.Step();
    h.Step();
    EXPECT_FALSE(Has(GUICallKind::Toggle, entry)) << "info hidden";

    // Clearing also undoes what depended on the logs: the selection returns to -1, as index 0
    // would now point past the end, and the warning's yellow goes from the FPS colour.
    Click("Clear");
    EXPECT_TRUE(debugger->_logInformations.empty());
    EXPECT_EQ(debugger->_currentLogIndex, -1);
    EXPECT_EQ(debugger->_warningLogCount, 0);
    EXPECT_EQ(debugger->_fpsColor, Color::White());
}

TEST_F(Debugger, MemoryTabSamplesWarnsListsBundlesAndUnloads) {
    GUIDebugger::AllowDebugging = true;
    // The window opens on the Console tab. Three seconds pass there so that the zero count has had
    // time to be wrong.
    h.Step(3.0f);
    EXPECT_EQ(debugger->_memory.Of(engine::LoadedKind::Component).count, 0) << "the Console tab samples nothing";
    OpenTab("Memory");
    h.Step(3.0f);
    h.Step();
    EXPECT_GT(debugger->_memory.Of(engine::LoadedKind::Component).count, 0);
    EXPECT_TRUE(Has(GUICallKind::Label, "unit:MB"));

    // Past each limit the warning style; at it, the plain one.
    struct Limit {
        engine::ProfilerFigure figure;
        const char* label;
        int64_t limitMb;
    };
    const Limit limits[] = {{engine::ProfilerFigure::TotalReserved, "Total Reserved Memory:", 500},
                            {engine::ProfilerFigure::TotalAllocated, "Use Memory:", 300},
                            {engine::ProfilerFigure::ManagedHeap, "Managed Heap Memory:", 60},
                            {engine::ProfilerFigure::ManagedUsed, "Managed Used Memory:", 50}};
    for (const Limit& limit : limits) {
        // The comparison is strict: 500 MB still draws white and 501 MB red, and likewise for the
        // other limits.
        for (const int64_t mb : {limit.limitMb, limit.limitMb + 1}) {
            SCOPED_TRACE(std::string(limit.label) + std::to_string(mb));
            // The profiler counts bytes while the row shows megabytes with two decimals: 500 x
            // 1048576 bytes reads "500.00".
            engine::Profiler::SetFigure(limit.figure, mb * 1048576);
            // Sampled directly, since waiting for the tab's own period would cost seconds of
            // frames for each of the eight values.
            debugger->SampleMemory();
            h.Step();
            // Withdrawn as soon as the row is drawn, so one limit's figure does not carry into the
            // next. The lookup below reads the recording and is not affected.
            engine::Profiler::SetFigure(limit.figure, std::nullopt);
            const GUICall* row = Gui().Find(GUICallKind::Label, limit.label + std::to_string(mb) + ".00");
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->style.normal.textColor, mb > limit.limitMb ? Color(1, 0, 0, 1) : Color::White());
        }
    }
    std::vector<std::string> kinds;
    for (const std::string& text : Texts(GUICallKind::Label)) {
        const size_t mark = text.find("内存");
        // Cuts each label after the first colon past the mark, because the figures behind it vary
        // from run to run. Searching from the mark keeps the 2 in "Texture内存2:". Without a colon,
        // npos + 1 wraps to 0 and the empty string fails the comparison below.
        if (mark != std::string::npos) kinds.push_back(text.substr(0, text.find(':', mark) + 1));
    }
    EXPECT_THAT(kinds, ElementsAre("Texture内存:", "Texture内存2:", "Audio内存:", "Font内存:", "GameObject内存:",
                                   "Component内存:", "TextAsset内存:", "Mesh内存:", "Material内存:", "Animation内存:",
                                   "AssetBundle内存:", "Shader内存:", "ScriptObject内存:"));

    // The console's template bundle is pooled as a UI bundle.
    Click("UI");
    h.Step();
    // Guards the loop: with no UI bundle in the pool it would check nothing and still pass.
    bool listed = false;
    for (const auto& vo : Qy::Loader::ResPool::GetAssetVoList()) {
        if (vo->GetResType() != Qy::Loader::ResType::UI) continue;
        listed = true;
        EXPECT_TRUE(Has(GUICallKind::Label, vo->url + " [" + std::to_string(vo->RefCount()) + "]")) << vo->url;
    }
    EXPECT_TRUE(listed);
    Click("SHADER");
    EXPECT_EQ(debugger->resType, Qy::Loader::ResType::SHADER);

    // The switches of the reporter.
    Gui().SetToggle("Upload Memory Data", true);
    Gui().SetToggle("Upload Game Pic", true);
    h.Step();
    EXPECT_TRUE(MemoryReporter::IsOn());
    EXPECT_TRUE(MemoryReporter::isOpenSendPic);
    // Just the memory switch goes back off here; isOpenSendPic stays set until TearDown clears it.
    Gui().SetToggle("Upload Memory Data", false);
    h.Step();
    EXPECT_FALSE(MemoryReporter::IsOn());

    // Read right before the click, since collections may have run earlier. The difference of one
    // is what the button causes.
    const int32_t collections = engine::GC::CollectionCount();
    Click("使用GC垃圾回收");
    EXPECT_EQ(engine::GC::CollectionCount(), collections + 1);
    int32_t unloads = 0;
    // The hook captures a local by reference, so it has to be removed before the test returns.
    const int32_t hook = engine::Resources::AddCollectHook([&] { ++unloads; });
    Click("卸载未使用的资源");
    h.Step();
    engine::Resources::RemoveCollectHook(hook);
    EXPECT_EQ(unloads, 1);
}

TEST_F(Debugger, SystemTabShowsTheFactsInOrderAndStepsTheQuality) {
    engine::Facts& facts = h.GetEngine().GetFacts();
    facts.graphicsDeviceVendor = "Acme";
    // An empty pipeline name has its own case: the row then shows 空 instead of ending after the
    // colon.
    facts.renderPipeline.clear();
    OpenTab("System");
    std::vector<std::string> labels;
    for (const std::string& text : Texts(GUICallKind::Label)) {
        // The rows of this tab separate name and value with the full-width colon. It takes several
        // bytes in UTF-8, but cutting in front of it needs only its first byte's position.
        const size_t mark = text.find("：");
        if (mark != std::string::npos) labels.push_back(text.substr(0, mark));
    }
    EXPECT_THAT(labels,
                ElementsAre("DPI", "分辨率", "SafeArea", "项目名称", "项目版本", "引擎版本", "公司名称", "IsDebug",
                            "IsDebugBuild", "SyscfgPath", "ExtSyscfgPath", "ResPathPackOut", "ResPathPackIn", "LogPath",
                            "DownPath", "RootPath", "LuaFilePath", "jsonPath", "RouterUrl", "操作系统", "系统内存",
                            "CPU", "CPU NUM", "显卡", "显卡类型", "显存", "显卡标识", "显卡供应商", "显卡供应商标识码",
                            "设备模式", "设备名称", "设备类型", "设备标识", "管线", "图形质量", "shadowmaskMode",
                            "shadows", "shadowProjection", "shadowDistance", "shadowCascades"));
    EXPECT_TRUE(Has(GUICallKind::Label, "分辨率：1920 x 1080 @ 60Hz"));
    EXPECT_TRUE(Has(GUICallKind::Label, "显卡供应商：Acme"));
    EXPECT_TRUE(Has(GUICallKind::Label, "系统内存：8192MB"));
    EXPECT_TRUE(Has(GUICallKind::Label, "管线：空"));
    EXPECT_TRUE(Has(GUICallKind::Label, "图形质量：High"));
    EXPECT_TRUE(Has(GUICallKind::Label, "SafeArea：" + engine::ToString(engine::Rect(0, 0, 1920, 1080))));

    Click("提升一级图形质量");
    // One press up from "High" gives level 4. The next gives 5 and the third changes nothing, so
    // one press down lands on 4 again, which the row names "Very High".
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
    Click("提升一级图形质量");
    Click("提升一级图形质量");
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5) << "no level past the last";
    Click("降低一级图形质量");
    h.Step();
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 4);
    EXPECT_TRUE(Has(GUICallKind::Label, "图形质量：Very High"));
}

TEST_F(Debugger, HierarchyTabDescendsReadsAPropertyAndGoesBack) {
    engine::GameObject* container = engine::GameObject::Create("SceneContainer");
    engine::GameObject* child = engine::GameObject::Create("Probe");
    // Parented before the tab opens, so that Probe is listed under SceneContainer and not among
    // the roots.
    child->GetTransform()->SetParent(container->GetTransform());
    OpenTab("Hierarchy");
    EXPECT_TRUE(Has(GUICallKind::Button, "UIRoot"));
    EXPECT_TRUE(Has(GUICallKind::Button, "SceneContainer"));

    Click("SceneContainer");
    Click("Probe");
    h.Step();
    // Each click went one level down: first into the container, then onto its child.
    EXPECT_EQ(debugger->_currentTransform.Get(), child->GetTransform());
    EXPECT_TRUE(Has(GUICallKind::Label, "Probe"));
    EXPECT_TRUE(Has(GUICallKind::Label, "ComponentProperty"));

    // A registered component's field, read by its name.
    MemoryReporter* reporter = child->AddComponent<MemoryReporter>();
    reporter->appId = 42;
    h.Step();
    ASSERT_TRUE(Has(GUICallKind::Button, "MemoryReporter"));
    Click("MemoryReporter");
    EXPECT_TRUE(Has(GUICallKind::Label, "MemoryReporter")) << "the selected component's type";
    // Typing, reading and drawing take a frame each: the field has to hold the name before 获取 is
    // pressed, and the value is drawn after it was read.
    Gui().TypeText("属性", "appId");
    h.Step();
    Click("获取");
    h.Step();
    EXPECT_EQ(debugger->_valueText, "42");
    EXPECT_TRUE(Has(GUICallKind::Label, "42"));
    Gui().TypeText("属性", "noSuchMember");
    h.Step();
    Click("获取");
    // A name the component does not have leaves an empty text, replacing the 42 from the read
    // before.
    EXPECT_EQ(debugger->_valueText, "");

    // "Active" switches the object; "Parent" climbs.
    debugger->_currentTransform = child->GetTransform();
    h.Step();
    Gui().SetToggle("Active", false);
    h.Step();
    EXPECT_FALSE(child->ActiveSelf());
    // Probe is inactive by now, yet it stays selected and can still be left through its parent.
    Click("Parent");
    EXPECT_EQ(debugger->_currentTransform.Get(), container->GetTransform());
    Click("Parent");
    h.Step();
    // A null current transform stands for the list of roots, which is where climbing from a root
    // object ends.
    EXPECT_EQ(debugger->_currentTransform.Get(), nullptr);
    EXPECT_TRUE(Has(GUICallKind::Button, "SceneContainer")) << "back at the roots";
}

TEST_F(Debugger, GameTabSendsEachEventAndCollapsesForThree) {
    struct Case {
        const char* button;
        const char* event;
        bool collapses;
    };
    // The last case matters for what follows the loop: GC leaves the window expanded, so "Memory
    // Upload" is there to be clicked.
    const Case cases[] = {{"Show grid", "DevKeyboard_Click_F6", true},
                          {"LuaProfiler", "OPEN_LUA_PROFILER", true},
                          {"Free Shop", "DevKeyboard_Click_F7", true},
                          {"GC", "DevKeyboard_Click_F9", false}};
    OpenTab("Game");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The case before may have collapsed the window, which takes the tab's buttons away. The
        // Game tab is still the current one after expanding again.
        if (!debugger->_expansion) {
            Click("FPS:" + std::to_string(debugger->_fps));
            h.Step();
        }
        Click(c.button);
        // No scripts run: the dispatcher's console line, and nothing fails.
        EXPECT_TRUE(h.Console().Contains(LogType::Log, std::string("DoDispatcher ") + c.event));
        EXPECT_EQ(debugger->_expansion, !c.collapses);
    }
    Click("Memory Upload");
    EXPECT_TRUE(MemoryReporter::IsOn());
}

TEST_F(Debugger, LightmapLevelIsAskedOfBothTexturesOfEachLightmap) {
    auto color = engine::Texture2D::Create(4, 4);
    auto dir = engine::Texture2D::Create(4, 4);
    // The second lightmap has no direction texture, so the change has to step over a null. Both
    // share the colour texture, which is simply asked twice.
    engine::LightmapSettings::lightmaps() = {{color, dir}, {color, nullptr}};
    EXPECT_EQ(debugger->curLightmapLevel, 7);
    debugger->ChangeLightmapLevel(2);
    EXPECT_EQ(color->requestedMipmapLevel, 2);
    EXPECT_EQ(dir->requestedMipmapLevel, 2);
    // The list is global; left filled, it would hand these textures to later tests.
    engine::LightmapSettings::lightmaps().clear();
}

TEST_F(Debugger, StartShowsTheConsoleView) {
    // The view takes a number of frames to initialise, so the test runs until it is ready instead
    // of stepping a fixed count.
    ASSERT_TRUE(h.RunUntil([this] { return view->HasInit(); }));
    EXPECT_TRUE(view->Console()->ActiveInHierarchy());
}

}  // namespace
}  // namespace viewtest
