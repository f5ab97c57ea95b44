#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BootScreenTestSupport.h"
#include "boot/First/BootScreenScriptTypes.h"
#include "engine/lua/LuaRef.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using bootscreens::BootScreenTest;
using Qy::CoolingManager;
using Qy::FirstLoading;

using BootScreenScripts = BootScreenTest;

TEST_F(BootScreenScripts, ReachBothScreensThroughTheirSingletons) {
    WriteLoading();
    WriteCooling();
    engine::reflect::Registry& registry = engine::reflect::Registry::Global();
    Qy::RegisterBootScreenScriptTypes(registry);
    std::vector<std::string> errors;
    auto lua = engine::testing::NewScriptRuntime(registry, errors);
    ASSERT_TRUE(lua->DoString(R"(
        local screen = Qy.FirstLoading.Instance
        screen:Show(""):ShowMainInfo("m", 0.5, 0, true)
        ends = 0
        screen:AddEndCallback(function() ends = ends + 1 end)
        screen:SetProgressBar(1, 0, true)
        showing = Qy.FirstLoading.Instance:IsShowing()
        Qy.FirstLoading.Instance:Hide()
        hidden = not screen:IsShowing()
        Qy.Single_CoolingManager.Instance:Show()
        hasCheckHide = Qy.FirstLoading.Instance.CheckHide ~= nil
        result = {ends = ends, showing = showing, hidden = hidden, hasCheckHide = hasCheckHide}
    )",
                              "boot_screens"))
        << (errors.empty() ? "" : errors.front());
    {
        const engine::lua::LuaTableRef result = lua->GetTable("result");
        EXPECT_EQ(result.Get<int32_t>("ends"), 1);
        EXPECT_EQ(result.Get<bool>("showing"), true);
        EXPECT_EQ(result.Get<bool>("hidden"), true);
        EXPECT_EQ(result.Get<bool>("hasCheckHide"), false);
    }
    EXPECT_TRUE(CoolingManager::Instance().IsShowing());
    EXPECT_EQ(FirstLoading::Instance().TxtBottom()->GetText(), "m");

    engine::Ref<engine::GameObject> first = FirstLoading::Instance().Obj();
    ASSERT_TRUE(lua->DoString("Qy.FirstLoading.DestroyInstance()", "destroy"));
    Frames(1);
    EXPECT_FALSE(first);
    lua->Dispose();
}

}  // namespace
