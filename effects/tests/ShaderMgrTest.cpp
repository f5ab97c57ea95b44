/*
 * Checks the order in which a shader name is looked up: first among the shaders the engine holds,
 * then in the shader bundle if the resource pool already has it. The pool is shared static state,
 * so the fixture empties it around each test, and a test that needs the bundle writes a small one
 * to disk and pools it first. Console output and the pool's count tell the outcomes apart, since
 * an unknown name gives null both with and without the bundle.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "effects/Effect/ShaderMgr.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Console.h"
#include "engine/testing/BundleFixture.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/LoopManager.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/Vo/AssetVo.h"

namespace {

using Assets::Script::Com::Shaders::ShaderMgr;
using engine::LogType;
using Qy::Loader::AssetVo;
using Qy::Loader::ResPool;

class ShaderMgrTest : public ::testing::Test {
protected:
    // The harness member is built before this body and destroyed after the destructor's, so both
    // resets run while the engine is up.
    ShaderMgrTest() { ResPool::Reset(); }
    ~ShaderMgrTest() override {
        ResPool::Reset();
        Qy::LoopManager::Dispose();
    }

    // A shader the engine itself holds, as its built-in ones are.
    std::shared_ptr<engine::Shader> EngineShader(const std::string& name) {
        std::string error;
        auto shader = engine::Shader::FromJson(name, R"({"name": ")" + name + R"("})", error);
        EXPECT_TRUE(shader) << error;
        return shader;
    }
    // The client's shader bundle, pooled as the loader leaves it; none of its shaders loaded yet.
    void PoolShaderBundle() {
        // The bundle goes into the harness's own persistent path and holds a single shader, so any
        // other name is missing from it.
        const std::string path = engine::testing::BundleFixture(ShaderMgr::SHADER_URL)
                                     .AddShader("QY/QYGray", {{"name", "QY/QYGray"}})
                                     .WriteTo(h.PersistentPath());
        auto vo = std::make_shared<AssetVo>(ShaderMgr::SHADER_URL);
        vo->BindAssetBundle(engine::AssetBundle::LoadFromFile(path));
        ResPool::SetAsset(vo);
    }
    // Matches the message up to the name, so it catches a report for any shader.
    bool LoggedMissing() { return h.Console().Contains(LogType::Log, "找不到Shader："); }

    engine::testing::Harness h;
};

TEST_F(ShaderMgrTest, AnEngineShaderIsFoundWithoutTheBundle) {
    auto builtIn = EngineShader("UI/Default");
    EXPECT_EQ(ShaderMgr::Find("UI/Default"), builtIn);
    // The pool is still empty, so the answer came from the engine.
    EXPECT_EQ(ResPool::GetAssetVoCount(), 0);
}

TEST_F(ShaderMgrTest, WithoutThePooledBundleAnUnknownNameIsNoneAndNothingIsLogged) {
    EXPECT_EQ(ShaderMgr::Find("QY/QYGray"), nullptr);
    EXPECT_FALSE(LoggedMissing());
    EXPECT_EQ(ResPool::GetAssetVoCount(), 0) << "a lookup never starts a load";
}

TEST_F(ShaderMgrTest, ThePooledBundleAnswersWhatTheEngineLacks) {
    PoolShaderBundle();
    auto gray = ShaderMgr::Find("QY/QYGray");
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->Name(), "QY/QYGray");
    EXPECT_FALSE(LoggedMissing());

    // The engine's own shader still wins over the bundle.
    auto builtIn = EngineShader("UI/Default");
    EXPECT_EQ(ShaderMgr::Find("UI/Default"), builtIn);
}

TEST_F(ShaderMgrTest, ANameThePooledBundleLacksIsLoggedAndNone) {
    PoolShaderBundle();
    EXPECT_EQ(ShaderMgr::Find("QY/Missing"), nullptr);
    // A miss is logged only once the bundle is pooled, and the message carries the name that was
    // asked for.
    EXPECT_TRUE(h.Console().Contains(LogType::Log, "找不到Shader：QY/Missing"));
}

}  // namespace
