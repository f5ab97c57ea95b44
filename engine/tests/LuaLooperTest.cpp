/*
 * Steps the engine frame by frame and checks when a LuaLooper calls the scripts' global frame
 * functions and resumes their coroutines. Each test loads Lua code into the fixture's runtime,
 * advances time with harness.Step(seconds, count) and then reads what the scripts left in globals
 * or in the log table. Script errors gather in errors, so a test can check their number, order and
 * text. Scripted routines run in the engine's own routine system with the looper as their owner,
 * and so depend on both the host object and the runtime.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaLooper.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::lua::LuaLooper;
using engine::lua::LuaRuntime;
using engine::lua::LuaRuntimeOptions;

// Writes into the scripts' log from the native Update and LateUpdate passes.
class Probe : public engine::Component {
public:
    // Must be set before the first step in which the probe updates, because both methods
    // dereference it. Their chunks also need the global log to be a table by then.
    LuaRuntime* runtime = nullptr;
    void Update() override { runtime->DoString("log[#log + 1] = 'native update'"); }
    void LateUpdate() override { runtime->DoString("log[#log + 1] = 'native late'"); }
};

class LuaLoop : public ::testing::Test {
protected:
    LuaLoop() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        runtime = engine::testing::NewScriptRuntime(registry, errors);
        host = engine::GameObject::Create("LuaEngineClient");
        looper = host->AddComponent<LuaLooper>();
        looper->SetRuntime(*runtime);
    }

    bool Run(std::string_view code) { return runtime->DoString(code, "=loop"); }
    // Copies the global table log into C++ strings by way of Lua: the position goes into the
    // global index, a chunk copies log[index] to the global item, and item is read back. Positions
    // start at 1 as in Lua, and an entry that can't be read as a string becomes "?". Scripts under
    // test should not use index or item for themselves.
    std::vector<std::string> Log() {
        std::vector<std::string> out;
        const auto table = runtime->GetTable("log");
        for (int i = 1; i <= table.Length(); ++i) {
            runtime->SetGlobal("index", i);
            Run("item = log[index]");
            out.push_back(runtime->GetTable("_G").Get<std::string>("item").value_or("?"));
        }
        return out;
    }
    // An unset global gives an empty optional, so EXPECT_FALSE(Global<bool>(...)) checks that a
    // script never assigned the name, not that it holds false.
    template <class T>
    std::optional<T> Global(std::string_view name) {
        return runtime->GetTable("_G").Get<T>(name);
    }

    // Destruction runs in reverse order, so the runtime goes before the registry it was built on
    // and before the harness.
    engine::testing::Harness harness;
    engine::reflect::Registry registry;
    std::unique_ptr<LuaRuntime> runtime;
    engine::GameObject* host = nullptr;
    LuaLooper* looper = nullptr;
    std::vector<std::string> errors;
};

TEST_F(LuaLoop, CallsTheScriptsFrameFunctionsInTheirPhases) {
    auto* probe = engine::GameObject::Create("probe")->AddComponent<Probe>();
    probe->runtime = runtime.get();
    ASSERT_TRUE(Run("log = {}"));
    harness.Step(0.025f);  // components start after the frame's fixed steps: this frame has none for them
    ASSERT_TRUE(Run(R"(
        log = {}
        function FixedUpdate(dt) log[#log + 1] = string.format("fixed %.3f", dt) end
        function Update(dt, unscaled) log[#log + 1] = string.format("update %.3f %.3f", dt, unscaled) end
        function LateUpdate() log[#log + 1] = "late" end
    )"));
    // One fixed step of 0.020 s fits: even with 0.005 s carried over from the first frame, 0.030 s
    // is short of a second one. The expected list also pins the order within a phase, script
    // function first, then the probe's method.
    harness.Step(0.025f);
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"fixed 0.020", "update 0.025 0.025", "native update", "late", "native late"}));

    // Paused time: no fixed step, no scaled time, real time still passes.
    ASSERT_TRUE(Run("log = {}"));
    // The frame functions look up log on each call, so they fill the new table. At scale 0 the
    // first argument of Update is 0.000 while the second still gets 0.050, and no fixed step runs
    // although that is more than two steps' worth of real time.
    harness.GetEngine().SetTimeScale(0);
    harness.Step(0.05f);
    EXPECT_EQ(Log(), (std::vector<std::string>{"update 0.000 0.050", "native update", "late", "native late"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(LuaLoop, FunctionsAreFoundEachFrameAndErrorsDoNotStopTheNextFrame) {
    harness.Step();  // nothing defined yet: nothing to call, nothing reported
    // frames is raised before error is called, so the failing frame counts too: three steps give 3
    // frames but one reported error.
    ASSERT_TRUE(Run(R"(
        frames = 0
        function Update()
            frames = frames + 1
            if frames == 1 then error("first frame fails") end
        end
    )"));
    harness.Step(1.0f / 60, 3);
    EXPECT_EQ(Global<int>("frames"), 3);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("first frame fails"), std::string::npos);
    EXPECT_NE(errors[0].find("stack traceback"), std::string::npos);

    runtime->Dispose();
    harness.Step(1.0f / 60, 2);  // the looper of a disposed runtime does nothing
    EXPECT_FALSE(looper->HasRuntime());
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LuaLoop, CoroutinesWaitForFramesSecondsAndTheEndOfTheFrame) {
    ASSERT_TRUE(Run(R"(
        steps = {}
        routine = engine.StartCoroutine(function(a, b)
            steps[#steps + 1] = "start " .. a .. b
            coroutine.yield()
            steps[#steps + 1] = "next frame"
            coroutine.yield(0.5)
            steps[#steps + 1] = "half a second"
            coroutine.yield(engine.WaitForSecondsRealtime(0.3))
            steps[#steps + 1] = "real time"
            coroutine.yield(engine.EndOfFrame)
            steps[#steps + 1] = "end of frame"
        end, "x", "y")
        count = function() return #steps end
    )"));
    // Falls back to -1, which no expectation below accepts, when the length can't be read.
    auto count = [&] {
        Run("n = #steps");
        return Global<int>("n").value_or(-1);
    };
    EXPECT_EQ(count(), 1) << "a routine runs at once to its first yield";
    harness.Step(0.1f);
    EXPECT_EQ(count(), 2);
    harness.Step(0.1f, 3);
    EXPECT_EQ(count(), 2) << "0.3 s of the 0.5 s wait";
    // Six steps make 0.6 s, well past the 0.5 s wait, so rounding in the summed 0.1f steps can't
    // decide the result.
    harness.Step(0.1f, 3);
    EXPECT_EQ(count(), 3);

    // Real time runs while scaled time stands still.
    harness.GetEngine().SetTimeScale(0);
    // Gives 0.5 s of real time for the 0.3 s wait. Both remaining entries appear and the function
    // returns, which is why the routine no longer runs afterwards.
    harness.Step(0.1f, 5);
    EXPECT_EQ(count(), 5) << "the real-time wait, then the end of that same frame";
    Run("running = routine:IsRunning()");
    EXPECT_EQ(Global<bool>("running"), false);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(LuaLoop, CoroutinesWaitForAsyncOperations) {
    auto operation = std::make_shared<engine::AsyncOperation>();
    ASSERT_TRUE(runtime->SetGlobal("op", operation));
    ASSERT_TRUE(Run(R"(
        engine.StartCoroutine(function()
            coroutine.yield(op)
            finished = op.isDone
        end)
    )"));
    harness.Step(1.0f / 60, 3);
    EXPECT_FALSE(Global<bool>("finished"));
    operation->Complete();
    harness.Step();
    EXPECT_EQ(Global<bool>("finished"), true);
}

TEST_F(LuaLoop, FailingAndStoppedCoroutinesEndAndTheOthersGoOn) {
    ASSERT_TRUE(Run(R"(
        ticks = 0
        engine.StartCoroutine(function()
            coroutine.yield()
            error("routine broke")
        end)
        engine.StartCoroutine(function() coroutine.yield("soon") end)
        local stopped = engine.StartCoroutine(function()
            coroutine.yield()
            stoppedRan = true
        end)
        stopped:Stop()
        engine.StartCoroutine(function()
            while true do
                ticks = ticks + 1
                coroutine.yield()
            end
        end)
    )"));
    // The endless routine ticks once when started and once in each of the three steps, hence 4.
    // The routine that yields a string fails at its first yield, inside StartCoroutine, while the
    // first one breaks only when it is resumed in a step; that is why errors lists them in the
    // reverse of their starting order.
    harness.Step(1.0f / 60, 3);
    EXPECT_EQ(Global<int>("ticks"), 4);
    EXPECT_FALSE(Global<bool>("stoppedRan"));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("cannot wait on string"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("routine broke"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("stack traceback"), std::string::npos) << errors[1];

    // Deactivating the host stops its routines, as it does for native ones.
    host->SetActive(false);
    harness.Step(1.0f / 60, 2);
    EXPECT_EQ(Global<int>("ticks"), 4);
}

TEST_F(LuaLoop, DisposingTheRuntimeEndsItsRoutines) {
    ASSERT_TRUE(Run(R"(
        engine.StartCoroutine(function()
            while true do coroutine.yield() end
        end)
    )"));
    engine::Engine& engine = harness.GetEngine();
    // Scripted routines are counted under the looper component, their owner, so this shows Dispose
    // ending them without another step.
    EXPECT_EQ(engine.Routines().RunningCountFor(looper), 1u);
    runtime->Dispose();
    EXPECT_EQ(engine.Routines().RunningCountFor(looper), 0u);
    harness.Step();

    // Without a host, scripts cannot start routines.
    LuaRuntimeOptions options;
    // This runtime is given a registry but no looper. Its error hook appends to the fixture's
    // list, so back() is the message of the failed call.
    options.registry = &registry;
    LuaRuntime hostless(std::move(options));
    hostless.Hooks().error = [this](std::string_view message) { errors.emplace_back(message); };
    EXPECT_FALSE(hostless.DoString("engine.StartCoroutine(function() end)"));
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("no routine host"), std::string::npos);
}

}  // namespace
