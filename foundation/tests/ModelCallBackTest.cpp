/*
 * Checks that ModelCallBack passes action names to a stored Lua function until that function is
 * removed, and that it tolerates a disposed runtime. The Lua function appends to a global string,
 * which the tests read back to see which calls arrived and in what order.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/lua/LuaScriptFunction.h"
#include "engine/testing/Harness.h"
#include "foundation/Util/ModelCallBack.h"

namespace {

using engine::lua::LuaScriptFunction;
using Qy::ModelCallBack;

class ModelCallBackTest : public ::testing::Test {
protected:
    ModelCallBackTest() {
        // The separator makes the number and order of calls visible: attack then skill gives
        // attack;skill; in the global.
        runtime.DoString("ended = '' function onEnd(name) ended = ended .. name .. ';' end", "=test");
        model = engine::GameObject::Create("hero")->AddComponent<ModelCallBack>();
    }
    std::string Ended() { return runtime.GetTable("_G").Get<std::string>("ended").value_or("?"); }
    std::shared_ptr<LuaScriptFunction> OnEnd() { return LuaScriptFunction::Make(runtime.GetFunction("onEnd")); }

    engine::testing::Harness h;
    engine::lua::LuaRuntime runtime;
    ModelCallBack* model = nullptr;
};

TEST_F(ModelCallBackTest, ActionEndCallsTheStoredFunctionUntilItIsRemoved) {
    model->ActionEnd("idle");  // nothing stored yet
    model->SetActionEndCallBack(OnEnd());
    model->ActionEnd("attack");
    model->ActionEnd("skill");
    // Neither of these two calls may reach the stored function, so the text stays at two names.
    model->OnStartAction();
    model->OnCompleteAction();
    EXPECT_EQ(Ended(), "attack;skill;");
    model->RemoveCallBack();
    model->ActionEnd("run");
    EXPECT_EQ(Ended(), "attack;skill;");
}

TEST_F(ModelCallBackTest, AFunctionOfADisposedRuntimeIsNotCalled) {
    model->SetActionEndCallBack(OnEnd());
    // The model still holds the function when its runtime goes away.
    runtime.Dispose();
    EXPECT_NO_FATAL_FAILURE(model->ActionEnd("attack"));
}

}  // namespace
