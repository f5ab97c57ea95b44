/*
 * Drives the loader from Lua scripts and checks what the scripts see. A case writes its bundle
 * files, runs a script that starts loads, steps the engine with RunUntilIdle, then runs a second
 * script that asserts on what the callbacks left behind. The two scripts talk through Lua globals
 * such as got, events or failed, which survive because both run in the same runtime. A script that
 * fails makes Run return false, while an error raised in a loader callback goes to the errors
 * vector, which the C++ side examines last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LoaderWorld.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "resources/Loader/ResourcesScriptTypes.h"

namespace {

using Qy::Loader::ResPool;
using restest::LoaderWorld;
using Json = nlohmann::ordered_json;

// Scripts driving the loader through the binding, over a registry of the engine's types and the loader's.
class ScriptLoading : public LoaderWorld {
protected:
    // The base class opens the loader's world first, then both sets of types go into the registry,
    // and the runtime is built last because it takes the filled registry.
    void SetUp() override {
        LoaderWorld::SetUp();
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        runtime = engine::testing::NewScriptRuntime(registry, errors);
    }
    // The runtime goes first, so the callbacks and handles its scripts still hold are dropped
    // while the loader's static state and the scheduler are still in place.
    void TearDown() override {
        runtime.reset();
        LoaderWorld::TearDown();
    }

    // Lua uses a chunk name that begins with "=" as it stands, so messages read "test:line: ...".
    bool Run(std::string_view code) { return runtime->DoString(code, "=test"); }
    std::string Errors() const {
        std::string all;
        for (const std::string& e : errors) all += e + "\n";
        return all;
    }

    engine::reflect::Registry registry;
    std::unique_ptr<engine::lua::LuaRuntime> runtime;
    // Filled by callbacks long after NewScriptRuntime has returned, so it must outlive the
    // runtime. Members are destroyed in reverse order, this one before runtime, which is why
    // TearDown resets the runtime explicitly.
    std::vector<std::string> errors;
};

// Two requests for one bundle are made before a frame passes. "UI/Login" is lower-cased and given
// its extension, so the handle's url is "ui/login.ab", and the pool finds it under any casing.
TEST_F(ScriptLoading, AScriptLoadsABundleAndItsCallbackGetsTheHandle) {
    WriteText("ui/login.ab", "welcome");
    ASSERT_TRUE(Run(R"lua(
        local L = Qy.Loader
        assert(L.Priority.UI == 700 and L.Priority.SILENT == -1 and L.Priority.NOW == 10000)
        assert(L.LoadType.KEEP == 1 and L.ResType.MAP == 6 and L.ResType.UNKNOWN == 11)
        got = {}
        L.AssetLoader.LoadAsset("UI/Login", function(vo) got[#got + 1] = vo end, L.LoadType.DEFAULT, L.Priority.UI)
        L.AssetLoader.LoadAsset("UI/Login", function(vo) got[#got + 1] = vo end)
        assert(L.MassLoader.HasActiveLoads())
    )lua")) << Errors();
    // The callbacks run in later frames; until then got is empty and HasActiveLoads is true.
    RunUntilIdle();
    ASSERT_TRUE(Run(R"lua(
        local L = Qy.Loader
        assert(#got == 2, "completions: " .. #got)
        local vo = got[1]
        assert(vo.url == "ui/login.ab", vo.url)
        assert(vo.resType == L.ResType.UI and vo.LoadType == L.LoadType.DEFAULT)
        assert(vo.MainAssetName == "login" and not vo:IsNil() and vo.Bundle ~= nil)
        assert(vo:GetMainObject().text == "welcome")
        assert(vo.RefCount == 1 and got[2].RefCount == 1)  -- one handle behind both
        vo:Release()
        assert(vo.RefCount == 0 and vo.releaseTime > 0)
        local pool = L.ResPool.pool
        assert(pool.Count == 1 and pool:ContainsKey("UI/Login.ab") and pool:Get("ui/login.ab").url == "ui/login.ab")
        assert(pool:Keys()[1] == "ui/login.ab" and pool:Values()[1].url == "ui/login.ab")
        assert(L.ResPool.GetAssetVoCount() == 1 and L.ResPool.GetAsset("UI/LOGIN.AB").url == "ui/login.ab")
        assert(#L.ResPool.GetAssetVoList() == 1)
        assert(not L.MassLoader.HasActiveLoads())
    )lua")) << Errors();
    // Two LoadAsset calls and two completions, yet one file opened: the second request shares the
    // first one's load.
    EXPECT_EQ(Opened().size(), 1u);
    EXPECT_TRUE(errors.empty()) << Errors();
}

// The list mixes a string and a number: 7 is turned into the name "7.ab". Two entries give the
// progress calls 1/2 and 2/2, then the completion.
TEST_F(ScriptLoading, ScriptsReachTheToolkitHooksListsAndThePool) {
    Write(engine::testing::BundleFixture("ui/shop/templates/panel.ab").AddTemplate("Panel", {{"name", "Panel"}}));
    WriteText("config/a.ab");
    WriteText("7.ab");
    ASSERT_TRUE(Run(R"lua(
        local L = Qy.Loader
        L.AssetLoader.VeskUILoaderTemplate("UI/Shop/Templates/Panel", function(item) panelItem = item end)
        events = {}
        L.AssetLoader.LoadAssetListLua({"config/a", 7}, L.LoadType.KEEP,
            function() events[#events + 1] = "complete" end,
            function(done, total) events[#events + 1] = done .. "/" .. total end)
        L.AssetLoader.LoadUnit("", function() error("an empty unit name loads nothing") end)
    )lua")) << Errors();
    // The bare "7" is a bundle name of its own, relative to the pack-out folder.
    RunUntilIdle();
    // The panel's instance accounts for the single reference, so onRelease takes RefCount from 1
    // to 0 and the bundle is unloaded. In the pool part, SetAsset keeps the handle already there
    // while pool:Set overwrites it, which the differing casing of url makes visible.
    ASSERT_TRUE(Run(R"lua(
        local L = Qy.Loader
        assert(panelItem.resName == "ui/shop/templates/panel.ab", panelItem.resName)
        assert(panelItem:EqualUrl("UI/Shop/Templates/Panel"))
        local panel = panelItem:getInstance()
        assert(panel.name == "Panel(Clone)", panel.name)
        local vo = L.ResPool.GetAsset(panelItem.resName)
        assert(vo.RefCount == 1 and vo.isGetIns)
        panelItem:onRelease()
        assert(vo.RefCount == 0 and vo:IsNil() and vo.unloaded == 1)
        assert(table.concat(events, ",") == "1/2,2/2,complete", table.concat(events, ","))
        assert(L.ResPool.GetAsset("config/a.ab").LoadType == L.LoadType.KEEP)

        -- Handles made by the script: pooled by name (the first stays), written and taken out through the table.
        local own = L.AssetVo("Maps/Own.ab")
        assert(own.resType == L.ResType.MAP and own:GetOutTime() == 3 and own:IsNil())
        L.ResPool.SetAsset(own)
        L.ResPool.SetAsset(L.AssetVo("maps/own.ab"))
        assert(L.ResPool.GetAsset("maps/own.ab").url == "Maps/Own.ab")
        local pool = L.ResPool.pool
        pool:Set("Maps/Own.ab", L.AssetVo("maps/OWN.ab"))
        assert(L.ResPool.GetAsset("maps/own.ab").url == "maps/OWN.ab")
        assert(pool:Remove("maps/own.ab") and not pool:ContainsKey("maps/own.ab"))
        assert(L.ResPool.GetAsset("maps/own.ab") == nil and L.ResPool.GetAsset("config/a.ab") ~= nil)
        L.ResPool.ClearAssetByReload()
        assert(L.ResPool.GetAssetVoCount() == 2)  -- the two KEEP bundles of the list
    )lua")) << Errors();
    // Also shows that LoadUnit with an empty name never called back, since its callback raises an
    // error.
    EXPECT_TRUE(errors.empty()) << Errors();
}

// Both templates wait on the same bundle, and the first callback raises. The missing bundle goes
// through MassLoader directly with a failure callback, which receives the normalised name
// "ui/missing.ab".
TEST_F(ScriptLoading, AFailingScriptCallbackIsReportedAndTheOtherWaitersStillRun) {
    WriteText("ui/a.ab");
    ASSERT_TRUE(Run(R"lua(
        local L = Qy.Loader
        L.AssetLoader.LoadUITemplate("ui/a", function(vo) error("screen broke") end, L.Priority.UI)
        L.AssetLoader.LoadUITemplate("ui/a", function(vo) second = vo.url end)
        local vo = L.LoaderVo.NewVo("ui/missing", function() error("no completion for a failed bundle") end,
                                    function(name) failed = name end)
        L.MassLoader.AddToLoadDepends(vo, L.LoadType.DEFAULT, L.Priority.UI)
    )lua")) << Errors();
    RunUntilIdle();
    ASSERT_TRUE(Run(R"lua(assert(second == "ui/a.ab") assert(failed == "ui/missing.ab"))lua")) << Errors();
    // Exactly one entry: a completion for the missing bundle would have added a second.
    ASSERT_EQ(errors.size(), 1u) << Errors();
    EXPECT_NE(errors[0].find("screen broke"), std::string::npos) << errors[0];
    // The bundle itself loaded, so it stays pooled although one of its callbacks failed.
    EXPECT_TRUE(ResPool::GetAsset("ui/a.ab"));
}

}  // namespace
