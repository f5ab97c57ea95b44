#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Comlib/Tools/ByteArray.h"
#include "foundation/Util/FoundationScriptTypes.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using Assets::Plugins::Scripts::Comlib::Tools::ByteArray;

class FoundationScripts : public ::testing::Test, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    FoundationScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::RegisterFoundationScriptTypes(registry);
        StartRuntime();
        GLog::SetLogLevel(LogShowType::Editor, LogLevel::None);
        GLog::SetLogLevel(LogShowType::WriteFile, LogLevel::None);
        GLog::SetLogLevel(LogShowType::GameConsole, LogLevel::All);
    }
    ~FoundationScripts() override {
        // The runtime goes before the engine it may use.
        runtime.reset();
        GLog::SetAttackDebugConsoleLog(nullptr);
        GLog::SetGetLuaTraceback(nullptr);
        GLog::InitLog();
        Qy::LoopManager::Dispose();
    }

    engine::testing::Harness harness;
};

// Lines may be logged on any thread; the script's sink only ever runs on the main thread.
TEST_F(FoundationScripts, ConsoleSinkOfAScriptRunsOnTheMainThreadForLinesFromOtherThreads) {
    ASSERT_TRUE(Run(R"(
        lines = {}
        Assets.Plugins.Scripts.Comlib.GLog.attackDebugConsoleLog = function(line, level)
            lines[#lines + 1] = line .. "|" .. level
        end
        Assets.Plugins.Scripts.Comlib.GLog.Info("main")
        count = #lines
    )")) << AllErrors();
    EXPECT_EQ(Global<int>("count"), 1);

    std::thread worker([] { GLog::Warning("worker"); });
    worker.join();
    ASSERT_TRUE(Run("count = #lines")) << AllErrors();
    EXPECT_EQ(Global<int>("count"), 1) << "nothing ran on the worker";

    Qy::LoopManager::Loop();
    ASSERT_TRUE(Run("count = #lines; last = lines[#lines]")) << AllErrors();
    EXPECT_EQ(Global<int>("count"), 2);
    EXPECT_NE(Global<std::string>("last")->find("worker|4"), std::string::npos) << *Global<std::string>("last");
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

// A sink native code installed reads as nil; the script's own reads back as itself, and a script
// traceback is only asked for on the main thread.
TEST_F(FoundationScripts, CallbacksReadBackOnlyAsTheScriptsOwnFunctions) {
    GLog::SetAttackDebugConsoleLog([](const std::string&, LogLevel) {});
    ASSERT_TRUE(Run(R"(
        local GLog = Assets.Plugins.Scripts.Comlib.GLog
        nativeIsNil = GLog.attackDebugConsoleLog == nil
        local f = function() return "trace" end
        GLog.getLuaTraceback = f
        same = GLog.getLuaTraceback == f
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("nativeIsNil"), true);
    EXPECT_EQ(Global<bool>("same"), true);
    EXPECT_EQ(GLog::getLuaTraceback(), "trace");
    std::string fromWorker = "unset";
    std::thread worker([&] { fromWorker = GLog::getLuaTraceback(); });
    worker.join();
    EXPECT_EQ(fromWorker, "");
}

// The bytes a script writes are the bytes native code sees, zeros included, and back.
TEST_F(FoundationScripts, BinaryStringsCrossTheByteBufferUnchangedBothWays) {
    auto native = std::make_shared<ByteArray>();
    native->luaData = {0, 'n', 0, 0xff};
    ASSERT_TRUE(runtime->SetGlobal("native", native));
    ASSERT_TRUE(Run(R"(
        seen = native.luaData
        local ba = Assets.Plugins.Scripts.Comlib.Tools.ByteArray.GetByteArray()
        ba:WriteBytes("\0a\0")
        ba.luaData = "\0\0z"
        made = ba
    )")) << AllErrors();
    EXPECT_EQ(Global<std::string>("seen"), std::string("\0n\0\xff", 4));
    ASSERT_TRUE(Run("bufferHead = made.Buffer:sub(1, made.Length)")) << AllErrors();
    EXPECT_EQ(Global<std::string>("bufferHead"), std::string("\0a\0", 3));
    ASSERT_TRUE(Run("native.luaData = made.luaData")) << AllErrors();
    EXPECT_EQ(native->luaData, (std::vector<uint8_t>{0, 0, 'z'}));
}

}  // namespace
