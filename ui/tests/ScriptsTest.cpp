/*
 * Runs Lua chunks against a live UI world and checks from the native side what they did. The
 * fixture fills the type registry, starts the runtime and, when it is destroyed, takes back the
 * hooks that scripts may have set. Each test runs a chunk, then reads its Lua globals through
 * Global or looks at the native state the chunk changed. Script errors gather in errors, which
 * each test expects to be empty at its end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/CAutoLayerOut.h"
#include "ui/Base/CTabNavigation.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Base/VeskUIAgent.h"
#include "ui/tests/UiWorld.h"

namespace {

class UiScripts : public uitest::UiWorld, protected engine::testing::ScriptFixture {
protected:
    // The Lua run, not the world's frames.
    using engine::testing::ScriptFixture::Run;

    UiScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        StartRuntime();
    }
    // The hooks are static, so without this they would outlive the fixture and reach the next
    // test. The body runs before the base classes go, while the runtime member still exists.
    ~UiScripts() override {
        VeskUIAgent::InitLoadProxy(nullptr, nullptr);
        VeskUIAgent::SetCheckOpenFun(nullptr);
        VeskUIAgent::SetPlaySoundFun(nullptr);
    }
};

TEST_F(UiScripts, HooksSetByTheScriptsAnswerNativeCallsAndGoQuietWithTheirRuntime) {
    ASSERT_TRUE(Run(R"(
        sounds = {}
        VeskUIAgent.SetPlaySoundFun(function(key) sounds[#sounds + 1] = key end)
        VeskUIAgent.SetCheckOpenFun(function(key, tabNav) return key == "Open" and tabNav ~= nil end)
        -- A script loader answers through the handle it is given.
        VeskUIAgent.InitLoadProxy(function(path, callBack)
            local item = ItemVo()
            item.resName = "ui/textures/" .. path .. ".ab"
            callBack:Invoke(item)
        end, nil)
    )")) << AllErrors();
    auto* tabNav = rootRect->GetGameObject()->AddComponent<CTabNavigation>();
    VeskUIAgent::PlaySound("audio_click");
    EXPECT_TRUE(VeskUIAgent::CheckOpen("Open", tabNav));
    EXPECT_FALSE(VeskUIAgent::CheckOpen("Shut", tabNav));
    std::string loaded;
    // The Lua proxy gets "bg_login" and answers within this call, so loaded can be checked without
    // running a frame. EqualUrl matches although the letter case differs and the item's name ends
    // in ".ab".
    VeskUIAgent::LoadUITexture("bg_login", [&loaded](const std::shared_ptr<ItemVo>& item) {
        loaded = item && item->EqualUrl("UI/Textures/bg_login") ? item->resName : "wrong";
    });
    EXPECT_EQ(loaded, "ui/textures/bg_login.ab");
    ASSERT_TRUE(Run("count = #sounds; first = sounds[1]")) << AllErrors();
    EXPECT_EQ(Global<int>("count"), 1);
    EXPECT_EQ(Global<std::string>("first"), "audio_click");

    // The native side still holds the Lua functions here. "Shut" was refused above and is allowed
    // now, which shows that the check is no longer consulted.
    runtime->Dispose();
    VeskUIAgent::PlaySound("after");
    EXPECT_TRUE(VeskUIAgent::CheckOpen("Shut", tabNav)) << "a dead runtime's check counts as none: open";
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(UiScripts, TheScriptsReachTheRootTheUtilitiesAndTheFittingComponents) {
    // Lengths count characters, not bytes: "ab你" is 3 although it takes 5 bytes in UTF-8. The
    // argument of BR holds a backslash and an n, which become a real line break.
    ASSERT_TRUE(Run(R"(
        assert(UIRoot.STANDARD_WIDTH == 720 and UIRoot.STANDARD_HEIGHT == 1440 and UIRoot.STANDARD_RATE == 0.5)
        assert(UIRoot.Width == 720 and UIRoot.Height == 1280, UIRoot.Width)
        assert(UIRoot.root.name == "UIRoot")
        assert(StringUtil.GetStrLength("ab你") == 3)
        assert(StringUtil.ChangeToLimitStr("abcdef", 5, "..") == "abcde..")
        assert(StringUtil.BR("a\\nb") == "a\nb")
        local rect = VeskUIUtil.CreateSceneObject(UIRoot.root, "Bar")
        VeskUIAgent.FUNCTION_SHIELD = "未开放"
        VeskUIAgent.IsEditorMode = false
        local p = MathUtil.GetLocalByAnchor(rect, {x = 1, y = 1})
        corner = p.x .. "," .. p.y
        time = MathUtil.GetTime()
    )")) << AllErrors();
    EXPECT_EQ(VeskUIAgent::FUNCTION_SHIELD, "未开放");
    EXPECT_EQ(Global<std::string>("corner"), "50,50");
    EXPECT_EQ(Global<double>("time"), 1'767'225'600.0);
    // FUNCTION_SHIELD is static, so the text set by the script is cleared for the tests that
    // follow.
    VeskUIAgent::FUNCTION_SHIELD.clear();
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(UiScripts, AFittingComponentsSettersCheckAtOnceFromTheScripts) {
    using Assets::Plugins::VeskUI::Base::CAutoLayerOut;
    engine::RectTransform* reference = uitest::MakeRect("Reference", rootRect, {200, 50});
    engine::RectTransform* self = uitest::MakeRect("Self", rootRect, {100, 100});
    auto* layout = self->GetGameObject()->AddComponent<CAutoLayerOut>();
    ASSERT_TRUE(runtime->SetGlobal("layout", layout));
    ASSERT_TRUE(runtime->SetGlobal("reference", reference));
    ASSERT_TRUE(Run(R"(
        local Type = Assets.Plugins.VeskUI.Base.CAutoLayerOut.CAutoType
        layout.LayoutType = Type.Width
        layout.Extra = 6
        layout.ReferenceTrans = reference
        width = layout.Width
        remembered = layout.ReferenceWidth
        layout:Check()
    )")) << AllErrors();
    // The reference's 200 plus the Extra of 6. The script reads the width before it calls Check,
    // so the setters alone must have applied it.
    EXPECT_EQ(Global<double>("width"), 206);
    EXPECT_EQ(Global<double>("remembered"), 200);
    EXPECT_EQ(layout->LayoutType(), CAutoLayerOut::CAutoType::Width);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
