#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boot/LuaBind/Join/LuaBindLogger.h"
#include "boot/LuaBind/Join/LuaClientMod.h"
#include "boot/LuaBind/Join/LuaUtil.h"
#include "boot/tests/LuaHostTestSupport.h"
#include "engine/lua/LuaLooper.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Value.h"

namespace {

using Assets::Plugins::Scripts::Comlib::GLog;
using Assets::Plugins::Scripts::Comlib::LogLevel;
using Assets::Plugins::Scripts::Comlib::LogShowType;
using engine::reflect::Value;
using lua_host_test::HostWorld;
using lua_host_test::Trace;
using Script::LuaBind::Join::LuaClientMod;
using Script::LuaBind::Join::LuaEngine;
using Script::LuaBind::Join::LuaHostHooks;
using Script::LuaBind::Join::LuaRegister;
using Script::LuaBind::Join::LuaUtil;
using testing::ElementsAre;

// A component and a record the dispatcher receives as tables of their members.
struct Probe : engine::Component {
    std::string label = "probe";
    int32_t secret = 7;
    int32_t Count() const { return 3; }
};
struct Reward {
    std::string item;
    int32_t amount = 0;
};

void RegisterProbeTypes(engine::reflect::Registry& registry) {
    registry.Class<Probe, engine::Component>("LuaHostTest.Probe")
        .Field("label", &Probe::label)
        .Field("secret", &Probe::secret)
        .Hidden()
        .Property("count", &Probe::Count);
    registry.Class<Reward>("LuaHostTest.Reward").Field("item", &Reward::item).Field("amount", &Reward::amount);
}

// Scripts that report what reached them.
constexpr const char* kMain = R"(
local Trace = LuaHostTest.Trace
Trace.Add("file")
Main = {}
function Main.main() Trace.Add("main") end
function OnApplicationQuit() Trace.Add("quit") end
Dispatcher = {}
function Dispatcher.dispatch(ev, a, b)
    if type(a) == "table" then
        local parts = {}
        for _, t in ipairs(a) do
            local keys = {}
            for k, v in pairs(t) do keys[#keys + 1] = k .. "=" .. tostring(v) end
            table.sort(keys)
            parts[#parts + 1] = "{" .. table.concat(keys, ",") .. "}"
        end
        Trace.Add(ev .. ":" .. table.concat(parts, ";"))
    else
        Trace.Add(ev .. ":" .. tostring(a) .. ":" .. tostring(b))
    end
end
)";

class LuaHost : public testing::Test {
protected:
    void SetUp() override {
        LuaRegister::AddScriptTypes(&RegisterProbeTypes);
        world.WriteScript("Main", kMain);
    }
    void Start() {
        LuaEngine::Instance().InitEngine(world.entry->GetTransform());
        LuaEngine::Instance().CallLuaMain();
    }
    // The lines from the scripts but the start-up ones.
    std::vector<std::string> Events() const {
        std::vector<std::string> events;
        for (const std::string& line : Trace::lines) {
            if (line != "file" && line != "main") events.push_back(line);
        }
        return events;
    }

    HostWorld world;
};

TEST_F(LuaHost, BuildingTheClientRunsNoScriptUntilCallLuaMain) {
    LuaEngine::Instance().InitEngine(world.entry->GetTransform());
    EXPECT_TRUE(LuaEngine::Instance().IsInit());
    EXPECT_TRUE(Trace::lines.empty());
    engine::GameObject* client = engine::GameObject::Find("Main/LuaEngineClient");
    ASSERT_NE(client, nullptr) << "the client object sits under the root layer";
    EXPECT_NE(client->GetComponent<engine::lua::LuaLooper>(), nullptr);
    LuaEngine::Instance().CallLuaMain();
    EXPECT_THAT(Trace::lines, ElementsAre("file", "main"));
}

TEST_F(LuaHost, AnEventBeforeRequireCompleteReachesTheDispatcher) {
    Start();
    LuaEngine::Instance().DoDispatcher("SDK_LOGIN_SUCCESS", "token");
    EXPECT_THAT(Events(), ElementsAre("SDK_LOGIN_SUCCESS:token:nil"));
}

TEST_F(LuaHost, DispatcherFormsIncludingObjectsAsTablesOfTheirMembers) {
    Start();
    Probe* probe = world.entry->GetGameObject()->AddComponent<Probe>();
    const Reward reward{"gem", 5};
    const std::vector<Value> objects{Value::From(probe), Value(), Value::From(reward)};
    LuaEngine& host = LuaEngine::Instance();
    host.DoDispatcher("A");
    host.DoDispatcher("B", "x");
    host.DoDispatcher("C", "x", "y");
    host.DoDispatcher("D", objects);
    // Base members come too (the object's name and game object); a hidden one stays out; a null is an
    // empty table.
    EXPECT_THAT(
        Events(),
        ElementsAre("A:nil:nil", "B:x:nil", "C:x:y",
                    "D:{count=3,gameObject=Main (engine.GameObject),label=probe,name=Main};{};{amount=5,item=gem}"));
}

TEST_F(LuaHost, WithoutADispatcherOnlyTheEventAloneIsReported) {
    world.WriteScript("Main", "Main = {} function Main.main() end");
    Start();
    LuaEngine::Instance().DoDispatcher("OPEN_LUA_PROFILER");
    LuaEngine::Instance().DoDispatcher("SHOW_MAP_TILE", "1");
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Log,
                                                 "DoDispatcher OPEN_LUA_PROFILER with _luaDispatcher null"));
    EXPECT_FALSE(world.harness.Console().Contains(engine::LogType::Log, "DoDispatcher SHOW_MAP_TILE"));
}

TEST_F(LuaHost, RequireCompleteCachesTheFunctionsATenthOfASecondLater) {
    world.WriteScript("Main", std::string(kMain) + R"(
NetConnection = {}
function NetConnection.close(flag) LuaHostTest.Trace.Add("close:" .. tostring(flag)) end
function NetConnection.receiveHB(t) LuaHostTest.Trace.Add("hb:" .. tostring(t)) end
)");
    Start();
    LuaEngine::Instance().DoCloseConnect();
    EXPECT_TRUE(Events().empty()) << "nothing is cached before the scripts say they have loaded";
    LuaUtil::LuaRequireComplete();
    world.harness.Step(0.05f);
    LuaEngine::Instance().DoCloseConnect();
    EXPECT_TRUE(Events().empty());
    world.harness.Step(0.1f, 2);
    LuaEngine::Instance().DoCloseConnect();
    LuaEngine::Instance().DoNetRecieveHb(4000000000u);
    world.harness.Step();
    EXPECT_THAT(Events(), ElementsAre("close:false", "hb:4000000000"));
}

TEST_F(LuaHost, ALogLinePostedToTheScriptsDoesNotFeedBack) {
    world.WriteScript("Main", std::string(kMain) + R"(
DebugMgr = {}
function DebugMgr.recieveLogStr(msg, level)
    LuaHostTest.Trace.Add("log:" .. level .. ":" .. msg)
    print("echo " .. msg)
end
)");
    GLog::SetLogLevel(LogShowType::GameConsole, LogLevel::All);
    Start();
    GLog::Info("before the cache");
    world.harness.Step();
    LuaEngine::Instance().LuaRequireComplete();
    GLog::Info("ping");
    world.harness.Step(1.0f / 60, 5);
    GLog::SetLogLevel(LogShowType::GameConsole, LogLevel::None);
    const std::vector<std::string> events = Events();
    ASSERT_EQ(events.size(), 1u) << "the receiver's own print is not posted again: " << testing::PrintToString(events);
    EXPECT_TRUE(events[0].starts_with("log:Info:[Info]")) << events[0];
    EXPECT_NE(events[0].find("ping"), std::string::npos);
}

TEST_F(LuaHost, AReloadQuitsTheOldRuntimeBeforeTheNewOneRunsMainOnce) {
    Start();
    LuaClientMod* first = LuaClientMod::Instance;
    LuaEngine::Instance().LuaRequireComplete();
    LuaEngine::Instance().Reload();
    LuaEngine::Instance().Reload();  // while the first waits for its frame
    EXPECT_THAT(Trace::lines, ElementsAre("file", "main")) << "the teardown waits a frame";
    world.harness.Step(1.0f / 60, 3);
    EXPECT_THAT(Trace::lines, ElementsAre("file", "main", "quit", "file", "main"));
    ASSERT_NE(LuaClientMod::Instance, nullptr);
    EXPECT_NE(LuaClientMod::Instance, first);
    EXPECT_EQ(LuaClientMod::Instance->GetGameObject()->Name(), "LuaEngineClient");
    EXPECT_FALSE(LuaEngine::Instance().isReloadLua);
    // The cache went with the old runtime; events still reach the new one.
    LuaEngine::Instance().DoDispatcher("AFTER", "1");
    EXPECT_EQ(Trace::lines.back(), "AFTER:1:nil");
}

TEST_F(LuaHost, ReloginAndReloadWaitForThePreloadAndReloginClearsThePoolLast) {
    std::vector<std::string> services;
    LuaHostHooks& hooks = LuaHostHooks::Slots();
    hooks.showLoading = [&] { services.push_back("show"); };
    hooks.clearAssetByReload = [&] { services.push_back("clear"); };
    hooks.unregisterSdkCallbacks = [&] { services.push_back("sdk"); };
    std::function<void()> preloadDone;
    hooks.startPreload = [&](std::function<void()> done) {
        services.push_back("preload");
        preloadDone = std::move(done);
    };
    Start();
    struct Case {
        std::function<void()> request;
        std::vector<std::string> afterPreload;
    };
    const std::vector<Case> cases = {
        {&LuaUtil::LuaRelogin, {"clear", "sdk"}},
        {&LuaUtil::LuaReload, {"sdk"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        services.clear();
        Trace::lines.clear();
        cases[i].request();
        world.harness.Step(0.2f, 3);
        EXPECT_THAT(services, ElementsAre("show", "preload"));
        EXPECT_TRUE(Events().empty()) << "no reload before the preload completes";
        services.clear();
        std::exchange(preloadDone, nullptr)();
        world.harness.Step(1.0f / 60, 2);
        EXPECT_EQ(services, cases[i].afterPreload);
        EXPECT_THAT(Trace::lines, ElementsAre("quit", "file", "main"));
    }

    // Without a preload, at once.
    hooks.startPreload = nullptr;
    services.clear();
    Trace::lines.clear();
    LuaUtil::ReLogin();
    world.harness.Step(1.0f / 60, 2);
    EXPECT_THAT(services, ElementsAre("show", "clear", "sdk"));
    EXPECT_THAT(Trace::lines, ElementsAre("quit", "file", "main"));
}

TEST_F(LuaHost, TeardownCallsOnApplicationQuitFirstAndOnlyOnce) {
    world.WriteScript("Main", std::string(kMain) + R"(
function OnApplicationQuit()
    LuaHostTest.Trace.Add("quit with client " .. tostring(Script.LuaBind.Join.LuaUtil.DoFun("Probe.alive")[1]))
end
Probe = { alive = function() return "alive" end }
)");
    Start();
    LuaClientMod* client = LuaClientMod::Instance;
    LuaEngine::Instance().DestroyClient(true, nullptr);
    EXPECT_THAT(Events(), ElementsAre("quit with client alive")) << "the scripts still run when told to quit";
    EXPECT_EQ(LuaClientMod::Instance, nullptr);
    EXPECT_FALSE(LuaEngine::Instance().IsInit());
    EXPECT_FALSE(LuaEngine::Instance().GetFunction("Main.main"));
    EXPECT_EQ(client->luaTranslator(), nullptr);
    world.harness.Step();  // the engine destroys the component: a second Destroy only writes its line
    EXPECT_THAT(Events(), ElementsAre("quit with client alive"));
    size_t lines = 0;
    for (const auto& entry : world.harness.Console().Entries()) {
        lines += entry.message == "LuaClientMod.Destroy=================================" ? 1 : 0;
    }
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(engine::GameObject::Find("Main/LuaEngineClient")->GetComponent<engine::lua::LuaLooper>(), nullptr);
}

TEST_F(LuaHost, DoFunCallsByDottedNameAndGivesNoneWithoutAFunction) {
    world.WriteScript("Main", std::string(kMain) + "Calc = { add = function(a, b) return a + b, 'sum' end }");
    EXPECT_EQ(LuaUtil::DoFun("Calc.add", {Value::From(1), Value::From(2)}), std::nullopt) << "no client yet";
    Start();
    const auto results = LuaUtil::DoFun("Calc.add", {Value::From(1), Value::From(2)});
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ((*results)[0].ToDouble(), 3);
    EXPECT_EQ((*results)[1].ToText(), "sum");
    EXPECT_EQ(LuaUtil::DoFun("Calc.missing", {}), std::nullopt);
}

TEST_F(LuaHost, TheGlobalsComeFromTheirSources) {
    LuaRegister::SetGlobalSource(LuaRegister::ROUTER_INFO, [](engine::lua::LuaRuntime& runtime, std::string_view name) {
        runtime.SetGlobal(name, std::string("router"));
    });
    EXPECT_THROW(LuaRegister::SetGlobalSource("C_Other", nullptr), std::invalid_argument);
    world.WriteScript("Main", std::string(kMain) +
                                  "LuaHostTest.Trace.Add(tostring(C_RouterInfo) .. ',' .. tostring(C_SdkInterface))");
    Start();
    EXPECT_THAT(Events(), ElementsAre("router,nil"));
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Warning, "nothing sets C_SdkInterface"));
}

TEST_F(LuaHost, ScriptPrintsAndErrorsReachTheLog) {
    world.WriteScript("Main", "Main = {} function Main.main() print('hello', 1) error('broken main') end");
    Start();
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Log, "[Lua]"));
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Log, "hello\t1"));
    EXPECT_TRUE(world.harness.Console().Contains(engine::LogType::Error, "broken main"));
}

TEST(LuaBindLoggerTest, MapsTheRuntimeLinesOntoTheLog) {
    struct Case {
        engine::LogType type;
        bool logged;
        engine::LogType lands;
    };
    const Case cases[] = {
        {engine::LogType::Error, true, engine::LogType::Error},
        {engine::LogType::Warning, true, engine::LogType::Warning},
        {engine::LogType::Exception, true, engine::LogType::Log},
        {engine::LogType::Log, false, engine::LogType::Log},
        {engine::LogType::Assert, false, engine::LogType::Log},
    };
    HostWorld world;
    using Script::LuaBind::Join::LuaBindLogger;
    LuaBindLogger::ResetErrors();
    int n = 0;
    for (const Case& c : cases) {
        const std::string message = "binding line " + std::to_string(++n);
        LuaBindLogger::Log(message, "", c.type);
        bool seen = false;
        for (const auto& entry : world.harness.Console().Entries()) {
            seen = seen || entry.message.find(message) != std::string::npos;
        }
        EXPECT_EQ(seen, c.logged) << message;
        if (c.logged) {
            EXPECT_TRUE(world.harness.Console().Contains(c.lands, message)) << message;
        }
    }
    // Only errors are tallied, the first one kept whole for the host's last word.
    LuaBindLogger::Log("second error\nstack traceback:", "", engine::LogType::Error);
    EXPECT_EQ(LuaBindLogger::Errors().count, 2);
    EXPECT_EQ(LuaBindLogger::Errors().first, "binding line 1");
    LuaBindLogger::ResetErrors();
    EXPECT_EQ(LuaBindLogger::Errors().count, 0);
    EXPECT_EQ(LuaBindLogger::Errors().first, "");
}

}  // namespace
