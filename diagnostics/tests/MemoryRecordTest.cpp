/*
 * Checks the MemoryRecord panel from sampling to drawing: a test sets profiler figures or the
 * panel's own fields, steps frames and reads the labels, colours and values of the last GUI pass.
 * One fixture runs without Lua, the other with a small script world, as some rows and buttons
 * depend on the scripts. Both set SystemConfig::main, the component whose object receives the
 * panel, before Enable is called, and send the log path to a temporary directory. The panel itself
 * is reached through its static instance.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "boot/LuaBind/Join/LuaEngine.h"
#include "boot/Util/SystemConfig.h"
#include "boot/tests/LuaHostTestSupport.h"
#include "diagnostics/DebugConsole/ShowFPS.h"
#include "diagnostics/Memory/MemoryRecord.h"
#include "engine/assets/Asset.h"
#include "engine/assets/Material.h"
#include "engine/assets/Profiler.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUIRecorder.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/testing/Harness.h"
#include "engine/testing/TempDir.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace {

using engine::GUICall;
using engine::GUICallKind;
using engine::GUIRecorder;
using engine::Profiler;
using engine::ProfilerFigure;
using Script::LuaBind::Join::LuaEngine;

// Profiler figures are set in bytes and come back from the panel in megabytes, so 100 * kMB reads
// as 100.
constexpr int64_t kMB = 1 << 20;

// Runs the loop manager once per frame, and doubles as the entry component that SystemConfig::main
// points to.
struct Ticker : engine::Component {
    void Update() override { Qy::LoopManager::Loop(); }
};

// The panel's drawing, read from the GUI's last pass.
struct PanelReader {
    static const GUICall* Label(const std::string& text) {
        return GUIRecorder::Current().Find(GUICallKind::Label, text);
    }
    // The value drawn right after a row's label.
    static std::string ValueAfter(const std::string& label) {
        const auto& calls = GUIRecorder::Current().LastPass();
        // The bound i + 1 < size holds for an empty pass as well, where size - 1 would wrap
        // around, and it leaves out a label with nothing drawn after it.
        for (size_t i = 0; i + 1 < calls.size(); ++i) {
            if (calls[i].kind == GUICallKind::Label && calls[i].text == label) return calls[i + 1].text;
        }
        return "<none>";
    }
    // False for a row that was not drawn, as is Green. That is why tests ask for Green outright
    // instead of for not Red, which a missing row would satisfy.
    static bool Red(const std::string& label) {
        const GUICall* call = Label(label);
        return call && call->style.normal.textColor == engine::Color(1, 0, 0, 1);
    }
    static bool Green(const std::string& label) {
        const GUICall* call = Label(label);
        return call && call->style.normal.textColor == engine::Color(0, 1, 0, 1);
    }
};

class MemoryPanel : public ::testing::Test, protected PanelReader {
protected:
    void SetUp() override {
        // The loop manager is static, so callbacks left by an earlier test are dropped first.
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::InitLog();
        Qy::SystemConfig::EnsureInitialised();
        // Set after EnsureInitialised, so that initialising cannot put another path in its place.
        Qy::SystemConfig::LogPath = logs.Str();
        entry = engine::GameObject::Create("Main")->AddComponent<Ticker>();
        Qy::SystemConfig::main = entry;
    }
    void TearDown() override {
        // Cleared first: the pointer is static, while the Ticker belongs to the world of this
        // test.
        Qy::SystemConfig::main = nullptr;
        Qy::Loader::ResPool::Reset();
        LuaEngine::DestroyInstance();
        Qy::LoopManager::Dispose();
        Assets::Plugins::Scripts::Comlib::GLog::ReleaseLog();
    }
    MemoryRecord* Panel() const { return MemoryRecord::instance; }
    // Counts disabled panels too, which lets a test tell a panel that is switched off from one
    // that was removed.
    size_t Panels() const { return entry->GetGameObject()->GetComponents<MemoryRecord>().size(); }

    // Declared first, so the world is built before the other members and destroyed after them.
    engine::testing::Harness h;
    engine::testing::TempDir logs{"vesk-memory-logs"};
    Ticker* entry = nullptr;
};

TEST_F(MemoryPanel, EnableAddsOnePanelThatSamplesAtOnceThenEveryPeriod) {
    Profiler::SetFigure(ProfilerFigure::TotalReserved, 100 * kMB);
    MemoryRecord::Enable();
    MemoryRecord::Enable();
    EXPECT_EQ(Panels(), 1u);
    ASSERT_TRUE(MemoryRecord::isShowing());
    EXPECT_FLOAT_EQ(Panel()->_toalReservedMem, 100) << "sampled at once";
    Profiler::SetFigure(ProfilerFigure::TotalReserved, 200 * kMB);
    // 19 x 0.1 is 1.9 s, just short of the 2 s period. Three more steps make 2.2 s, which leaves
    // room for rounding in the sum of the steps.
    h.Step(0.1f, 19);
    EXPECT_FLOAT_EQ(Panel()->_toalReservedMem, 100);
    h.Step(0.1f, 3);
    EXPECT_FLOAT_EQ(Panel()->_toalReservedMem, 200);
    EXPECT_EQ(ValueAfter("当前分配总内存:"), "200Mb");

    MemoryRecord::Disable();
    EXPECT_FALSE(MemoryRecord::isShowing());
    EXPECT_EQ(Panels(), 1u) << "kept, only disabled";
    Profiler::SetFigure(ProfilerFigure::TotalReserved, 300 * kMB);
    // Three seconds would have been enough for another sample, yet the field keeps 200.
    h.Step(0.1f, 30);
    EXPECT_FLOAT_EQ(Panel()->_toalReservedMem, 200);
    EXPECT_EQ(Label("当前分配总内存:"), nullptr) << "a disabled panel draws nothing";
}

TEST_F(MemoryPanel, TheTypedPeriodTakesOnlyWholeNumbersFromOne) {
    MemoryRecord::Enable();
    h.Step();
    // One of each kind: no number, zero, negative and a fraction. The period stays at its default
    // of 2 after each.
    for (const char* refused : {"a", "0", "-3", "1.5"}) {
        GUIRecorder::Current().TypeText("采样时间(s)：", refused);
        h.Step();
        EXPECT_EQ(Panel()->_autoTime, 2) << refused;
    }
    GUIRecorder::Current().TypeText("采样时间(s)：", "5");
    h.Step();
    EXPECT_EQ(Panel()->_autoTime, 5);
    h.Step();
    EXPECT_EQ(GUIRecorder::Current().FindAll(GUICallKind::TextField).at(0)->text, "5");
    // Sampling now waits 5 s.
    Profiler::SetFigure(ProfilerFigure::TotalAllocated, 42 * kMB);
    // 4.5 s would have covered two of the old periods, so an unchanged figure shows that the new
    // one is in force. Ten more steps reach 5.5 s.
    h.Step(0.1f, 45);
    EXPECT_NE(Panel()->_totalAllocatedMem, 42);
    h.Step(0.1f, 10);
    EXPECT_FLOAT_EQ(Panel()->_totalAllocatedMem, 42);
}

TEST_F(MemoryPanel, AThousandMaterialsDrawGreenOneMoreRed) {
    // The vector holds the references that keep the materials alive while they are counted.
    std::vector<std::shared_ptr<engine::Material>> materials;
    for (int i = 0; i < 1000; ++i) materials.push_back(engine::MakeAsset<engine::Material>("UI/Default"));
    MemoryRecord::Enable();
    h.Step();
    EXPECT_TRUE(Green("Material内存:"));
    EXPECT_THAT(ValueAfter("Material内存:"), ::testing::EndsWith("[1000]"));
    materials.push_back(engine::MakeAsset<engine::Material>("UI/Default"));
    // Sampled by hand, as the new material would otherwise not be counted before the next period.
    Panel()->Sample();
    h.Step();
    EXPECT_TRUE(Red("Material内存:"));
}

TEST_F(MemoryPanel, EachLimitedRowTurnsRedOnlyPastItsLimit) {
    MemoryRecord::Enable();
    Panel()->SetPeriodText("100000");  // no sample overwrites the figures set below
    // Exactly one of mb and count is set in each row. The GameObject, Component and Material rows
    // are judged by their number of objects, the others by megabytes.
    struct Row {
        const char* label;
        float MemoryRecord::*mb;
        int32_t MemoryRecord::*count;
        double limit;
    };
    const std::vector<Row> rows = {
        {"当前分配总内存:", &MemoryRecord::_toalReservedMem, nullptr, 500},
        {"当前使用总内存:", &MemoryRecord::_totalAllocatedMem, nullptr, 300},
        {"托管堆分配内存:", &MemoryRecord::_managedHeapReserved, nullptr, 60},
        {"托管堆使用内存:", &MemoryRecord::_managedHeapUsed, nullptr, 50},
        {"Lua内存:", &MemoryRecord::_luaMem, nullptr, 30},
        {"Texture内存:", &MemoryRecord::_textureMem, nullptr, 100},
        {"Audio内存:", &MemoryRecord::_audioMem, nullptr, 20},
        {"Font内存:", &MemoryRecord::_fontMem, nullptr, 20},
        {"GameObject内存:", nullptr, &MemoryRecord::_sceneObjectNum, 10000},
        {"Component内存:", nullptr, &MemoryRecord::_componentNum, 10000},
        {"TextAsset内存:", &MemoryRecord::_textAssetMem, nullptr, 20},
        {"Mesh内存:", &MemoryRecord::_meshMem, nullptr, 10},
        {"Material内存:", nullptr, &MemoryRecord::_materialNum, 1000},
        {"AssetBundle内存:", &MemoryRecord::_assetBundleMem, nullptr, 20},
        {"Shader内存:", &MemoryRecord::_shaderMem, nullptr, 20},
        {"ScriptObject内存:", &MemoryRecord::_scriptObjectMem, nullptr, 20},
    };
    for (const Row& row : rows) {
        // Writes through the member pointer straight into the panel, so the colour can be tested
        // without creating 10001 objects.
        auto set = [&](double value) {
            if (row.mb) Panel()->*row.mb = static_cast<float>(value);
            if (row.count) Panel()->*row.count = static_cast<int32_t>(value);
        };
        set(row.limit);
        h.Step();
        // The limit itself is still allowed. Past it means one more for a count and 0.01 for a
        // size, which survives the cast to float: near 500, neighbouring floats are about 0.00003
        // apart.
        EXPECT_TRUE(Green(row.label)) << row.label << " at its limit";
        set(row.limit + (row.count ? 1 : 0.01));
        h.Step();
        EXPECT_TRUE(Red(row.label)) << row.label << " past its limit";
        set(0);
    }
    // Never red.
    Panel()->_totalUnusedMem = 1e6f;
    // A million is far beyond each limit in the table, so these two rows have no limit that this
    // could have missed.
    Panel()->_engineTempMem = 1e6f;
    h.Step();
    EXPECT_TRUE(Green("当前待使用内存:"));
    EXPECT_TRUE(Green("临时分配器内存:"));
}

TEST(MemoryRecordSize, TwoDecimalsTiesToEvenShortestText) {
    // 1.125 and 1.375 are exact in binary, so they are true ties: the first goes down to the even
    // 1.12, where half up would give 1.13, and the second goes up to 1.38. Trailing zeros are
    // dropped, so 2 is not "2.00Mb".
    const std::vector<std::pair<double, std::string>> cases = {
        {1.125, "1.12Mb"}, {1.375, "1.38Mb"}, {2, "2Mb"}, {0, "0Mb"}, {12.5, "12.5Mb"}};
    for (const auto& [size, text] : cases) EXPECT_EQ(MemoryRecord::ToSizeString(size), text) << size;
}

TEST_F(MemoryPanel, WithoutLuaTheFigureKeepsItsValueAndTheBindingRowsShowZero) {
    MemoryRecord::Enable();
    // A value put there by hand: a sample that wrote 0 for the absent scripts would wipe it out.
    Panel()->_luaMem = 3;
    Panel()->Sample();
    h.Step();
    EXPECT_FLOAT_EQ(Panel()->_luaMem, 3);
    EXPECT_EQ(ValueAfter("Lua对象池(总数)："), "0");
    EXPECT_EQ(ValueAfter("Lua对象池(空对象数)："), "0");
    // Without scripts there is no object pool to dump, so the button is not drawn and no file
    // appears.
    EXPECT_EQ(GUIRecorder::Current().Find(GUICallKind::Button, "打印Lua对象池"), nullptr);
    EXPECT_FALSE(std::filesystem::exists(logs.Path() / MemoryRecord::kDumpFile));
}

TEST_F(MemoryPanel, SampleInstancesLogsEveryPooledBundle) {
    // The pool lists bundles by asset path, and the log numbers them from 1. TearDown resets the
    // pool, so the count of 2 holds for this test alone.
    Qy::Loader::ResPool::SetAsset(std::make_shared<Qy::Loader::AssetVo>("ui/a.ab"));
    Qy::Loader::ResPool::SetAsset(std::make_shared<Qy::Loader::AssetVo>("ui/b.ab"));
    MemoryRecord::Enable();
    h.Step();
    EXPECT_EQ(ValueAfter("实例池："), "2");
    GUIRecorder::Current().ClickButton("采样实例");
    h.Step(1.0f / 60, 2);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Log, "2个数据：\n1 asset:ui/a.ab\n2 asset:ui/b.ab\n"));
}

TEST_F(MemoryPanel, TheShowFpsLabelDrawsTheRateAndItsButtonTogglesThePanel) {
    auto* fps = engine::GameObject::Create("Fps")->AddComponent<Assets::Script::ShowFPS>();
    // 1/32 is exact in binary, so the rate comes out as 32 without rounding. The 40 frames last
    // 1.25 s.
    h.Step(1.0f / 32, 40);
    EXPECT_EQ(fps->getFPS(), 32);
    const float x = 1920 - 400;
    // The button's caption is five spaces, so it shows no text of its own over the label drawn at
    // the same corner. The spaces are the key to find it by.
    const GUICall* button = GUIRecorder::Current().Find(GUICallKind::Button, "     ");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->rect, engine::Rect(x, 0, 150, 30));
    const GUICall* label = GUIRecorder::Current().Find(GUICallKind::Label, "FPS:32.00");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->rect, engine::Rect(x, 0, 200, 200));
    EXPECT_EQ(label->style.fontSize, 30);
    GUIRecorder::Current().ClickButton("     ");
    h.Step();
    EXPECT_TRUE(MemoryRecord::isShowing());
    GUIRecorder::Current().ClickButton("     ");
    h.Step();
    EXPECT_FALSE(MemoryRecord::isShowing());
}

// ---- with the scripts running

constexpr const char* kScripts = R"(
Main = {}
function Main.main() end
ResMgr = {}
function ResMgr.getLuaMem() return 2048 end
function ResMgr.luaGC() LuaHostTest.Trace.Add("gc") end
)";

class MemoryPanelWithLua : public ::testing::Test, protected PanelReader {
protected:
    void SetUp() override {
        // The script has to be on disk before the engine starts and calls Main.main.
        world.WriteScript("Main", kScripts);
        Qy::SystemConfig::LogPath = logs.Str();
        Qy::SystemConfig::main = world.entry;
        LuaEngine::Instance().InitEngine(world.entry->GetTransform());
        LuaEngine::Instance().CallLuaMain();
    }
    void TearDown() override { Qy::SystemConfig::main = nullptr; }

    // Declared before the world, so the directory outlives it and is still there while the world
    // shuts down.
    engine::testing::TempDir logs{"vesk-memory-logs"};
    lua_host_test::HostWorld world;
};

TEST_F(MemoryPanelWithLua, TheScriptsMemoryAndTheirDestroyedObjectsAreCountedAndDumped) {
    engine::lua::LuaRuntime* runtime = LuaEngine::Instance().luaTranslator();
    ASSERT_TRUE(runtime);
    engine::GameObject* doomed = engine::GameObject::Create("Doomed");
    // Read while the object exists, because the dump is expected to name it by this id after its
    // destruction.
    const int32_t doomedId = doomed->GetInstanceID();
    ASSERT_TRUE(runtime->SetGlobal("Held", doomed));
    // Lua's global still refers to the object, so the binding stays in the pool with nothing
    // behind it. This is what the empty-object count is about.
    engine::Object::DestroyImmediate(doomed);

    MemoryRecord::Enable();
    world.harness.Step();
    // The script reports 2048, and the panel shows it divided by 1024.
    EXPECT_FLOAT_EQ(MemoryRecord::instance->_luaMem, 2);
    EXPECT_EQ(MemoryRecord::instance->_luaBindNullNum, 1);
    EXPECT_EQ(PanelReader::ValueAfter("Lua对象池(空对象数)："), "1");
    // The total depends on what else the scripts hold, so it is taken from the panel and compared
    // with the drawn row and the dump's heading.
    const int32_t held = *MemoryRecord::instance->_luaBindNum;
    EXPECT_EQ(PanelReader::ValueAfter("Lua对象池(总数)："), std::to_string(held));

    GUIRecorder::Current().ClickButton("打印Lua对象池");
    GUIRecorder::Current().ClickButton("luaGC");
    world.harness.Step(1.0f / 60, 2);
    EXPECT_THAT(lua_host_test::Trace::lines, ::testing::Contains("gc"));
    // Opened as binary so that line ends arrive unchanged for the exact comparisons below.
    std::ifstream file(logs.Path() / MemoryRecord::kDumpFile, std::ios::binary);
    ASSERT_TRUE(file);
    std::stringstream text;
    text << file.rdbuf();
    const std::string rule(54, '=');
    const std::string dump = text.str();
    EXPECT_TRUE(dump.starts_with(std::to_string(held) + "个数据：\n" + rule + "\n1-key:")) << dump;
    EXPECT_TRUE(dump.ends_with("\n" + rule + "\n")) << dump;
    EXPECT_THAT(dump, ::testing::HasSubstr("-key:null(engine.GameObject) id:" + std::to_string(doomedId) + "\n"));
    // Appended, not replaced.
    GUIRecorder::Current().ClickButton("打印Lua对象池");
    world.harness.Step(1.0f / 60, 2);
    std::ifstream again(logs.Path() / MemoryRecord::kDumpFile, std::ios::binary);
    std::stringstream twice;
    twice << again.rdbuf();
    // Nothing in the pool changed between the two presses, so the second dump repeats the first
    // byte for byte.
    EXPECT_EQ(twice.str(), dump + dump);
}

}  // namespace
