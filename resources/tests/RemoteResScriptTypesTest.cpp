/*
 * Drives the same download queue from Lua, to check that the bound GlobalRes functions, their
 * return values and script callbacks work end to end. Lua chunks start each step and leave their
 * results in globals; between chunks the C++ side runs frames until those globals or the server
 * show the step is done.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "RemoteResWorld.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "resources/Loader/RemoteResScriptTypes.h"

namespace {

using restest::RemoteResWorld;

// Scripts driving the background downloads through the binding.
class RemoteResScripts : public RemoteResWorld, protected engine::testing::ScriptFixture {
protected:
    // The Lua run, not the world's frames.
    using engine::testing::ScriptFixture::Run;

    // The world comes first, and both sets of types are registered before the runtime starts.
    void SetUp() override {
        RemoteResWorld::SetUp();
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterRemoteResScriptTypes(registry);
        StartRuntime();
    }
    void TearDown() override {
        // The runtime goes first, while the world it was started in still stands.
        runtime.reset();
        RemoteResWorld::TearDown();
    }
};

TEST_F(RemoteResScripts, AScriptBuildsStartsPausesAndResumesTheQueue) {
    Remote("ui/a.ab", 5);
    Remote("ui/b.ab", 5);
    InitRemote();
    ASSERT_TRUE(Run(R"(
        local G = Qy.Loader.GlobalRes
        assert(Qy.Loader.HttpMassLoader == nil)
        assert(G.isRemote and G.appResVer == "3")
        assert(G.CheckNeedRemote("ui/a.ab") and not G.CheckNeedRemote("ui/none.ab"))
        assert(G.GetResVo("ui/a.ab").v == 5 and G.GetResVo("ui/a.ab").abName == "ui/a.ab")
        assert(G.GetResNewVersion("ui/a.ab", false) == "ui/a_3.ab")
        assert(G.IsExists("ui/a.ab") == false)
        built = false
        G.initRemoteDown(function() built = true end)
    )")) << AllErrors();
    // The callback sets a Lua global, not a local, so it can be read here after the chunk has
    // ended.
    ASSERT_TRUE(RunUntil([this] { return Global<bool>("built") == true; }));
    // StartLoad and PauseDown share one chunk, so no frame passes between them and the pause meets
    // the first download still running.
    ASSERT_TRUE(Run(R"(
        local G = Qy.Loader.GlobalRes
        finished, reports = 0, {}
        G.StartLoad(function() finished = finished + 1 end, function(p) reports[#reports + 1] = p end)
        G.PauseDown()
        paused = G.IsPause()
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("paused"), true);
    // One request alone would also be true in mid-download; the empty inUse list shows it has
    // ended.
    ASSERT_TRUE(RunUntil([this] { return HttpMassLoader::inUse.empty() && server.RequestCount() == 1; }));
    h.Step(1.0f / 60, 20);
    EXPECT_EQ(server.RequestCount(), 1u);
    ASSERT_TRUE(Run("Qy.Loader.GlobalRes.RestartDown()")) << AllErrors();
    ASSERT_TRUE(RunUntil([this] { return Global<int>("finished") == 1; }));
    // With two bundles the reports are 0.5 and 1, both exact in binary, so plain equality holds in
    // Lua.
    ASSERT_TRUE(Run(R"(
        assert(#reports == 2 and reports[1] == 0.5 and reports[2] == 1, tostring(reports[1]))
        assert(Qy.Loader.GlobalRes.IsExists("ui/b.ab"))
        assert(Qy.Loader.GlobalRes.GetAbFilePath("ui/b.ab"):sub(-8) == "/ui/b.ab")
    )")) << AllErrors();
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
