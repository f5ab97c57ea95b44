/*
 * Runs one Lua script against the UI components and checks what it left behind. The fixture fills
 * the type registries, starts the Lua runtime and hands it a canvas as a global. The test adds an
 * atlas, lets the script build a sprite, a button and a cell, then sends real clicks from C++.
 * Script and test share state through Lua globals: handlers change counters there, and Global
 * reads them back at the end.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Texture2D.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/testing/UiDriver.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Sprite.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CAtlas.h"
#include "ui/Core/CBaseRender.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/CSprite.h"
#include "ui/tests/UiWorld.h"

namespace {

// The toolkit's graphics, buttons and cells as a script drives them, on an overlay canvas.
class SpriteScripts : public uitest::UiWorld, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    // The types are registered before StartRuntime, so the runtime starts with them in place. The
    // canvas is set last, because SetGlobal needs a running runtime, and it carries a
    // GraphicRaycaster so that its graphics can be clicked.
    SpriteScripts() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        // Scripts add components by name from the registry the engine's own lookups use.
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        StartRuntime();
        engine::RectTransform* canvas = uitest::MakeRect("Canvas");
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        canvas->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
        EXPECT_TRUE(runtime->SetGlobal("canvas", canvas->GetGameObject()));
    }
};

TEST_F(SpriteScripts, AScriptShowsAtlasSpritesAndHearsButtonsAndCells) {
    auto texture = engine::Texture2D::Create(32, 32);
    auto star = engine::Sprite::Create("star", texture, {0, 0, 12, 16});
    // The object's name, icon, is the first half of the path icon.star that the script assigns;
    // the sprite's own name is the second half.
    auto* atlas = engine::GameObject::Create("icon")->AddComponent<CAtlas>();
    atlas->AddSprite(star.get());
    ASSERT_TRUE(runtime->SetGlobal("atlas", atlas));
    // What later chunks or Global must read is a Lua global here (sprite, fade, button, clicks,
    // cell, cellClicks); label and b are local and end with this chunk.
    ASSERT_TRUE(Run(R"(
        -- Apart, so that no part covers another.
        local function Part(name, x, y)
            local rect = VeskUIUtil.CreateSceneObject(canvas, name)
            rect.anchoredPosition = {x = x, y = y}
            return rect.gameObject
        end
        sprite = Part("Star", 0, 150):AddComponent("CSprite")
        sprite.Atlas = atlas
        sprite.Path = "icon.star"
        assert(sprite.SpriteName == "star" and sprite.sprite == atlas:GetSprite("star"))
        sprite.Size = {x = 40, y = 20}
        sprite.Alpha = 0.5
        sprite.Gray = true
        assert(sprite.Width == 40 and sprite.Height == 20 and sprite.Alpha == 0.5 and sprite.Gray)
        fade = sprite:DOFade(0, 1)

        local label = Part("Label", 0, 300):AddComponent("CLabel")
        label.text = "hi"
        label:ValidSize()

        local b = Part("Button", -200, 0)
        b:AddComponent("CSprite").showWhiteSource = true
        button = b:AddComponent("CButton")
        button.label = label
        button.Text = "OK"
        button.clickTimeProtect = 0
        clicks = 0
        button:AddClick(function(e) clicks = clicks + e.clickCount end)

        cell = Part("Cell", 200, 0):AddComponent("CBaseRender")
        cell.showWhiteSource = true
        cell.defaultLabel = Part("Default", 0, -300):AddComponent("CLabel")
        cell:SetDefultLabel({label = "第一"})
        cell:SetDefultLabel({label = ""})
        cellClicks = 0
        cell:AddLogicClick(function(e) cell:SetCurrentLogicClickIsValid(false) end)
        cell:AddClick(function(e) cellClicks = cellClicks + 1 end)
    )")) << AllErrors();
    // One frame runs between building the parts and the first click.
    h.Step();
    engine::testing::UiDriver ui(h);
    auto* button = engine::GameObject::Find("Canvas/Button");
    auto* cell = engine::GameObject::Find("Canvas/Cell");
    ASSERT_TRUE(button && cell);
    ui.Click(button);
    // The logic click handler marks this click as not valid, so the plain click handler is skipped
    // and cellClicks stays 0.
    ui.Click(cell);
    // The count is copied to vetoed before the second click can change it, and the logic handler
    // is removed so that the next click gets through.
    ASSERT_TRUE(Run("vetoed = cellClicks; cell:RemoveLogicClick()")) << AllErrors();
    // The script zeroed clickTimeProtect on the button only, so the cell's two clicks are kept
    // half a second apart.
    h.Step(0.5f);
    ui.Click(cell);
    ASSERT_TRUE(Run(R"(
        labelText = button.Text
        defaultText = cell.DefultLabel
        faded = fade.isComplete
    )")) << AllErrors();
    // The handler adds e.clickCount, so 1 means one call reporting a single click.
    EXPECT_EQ(Global<int>("clicks"), 1);
    EXPECT_EQ(Global<int>("vetoed"), 0);
    EXPECT_EQ(Global<int>("cellClicks"), 1);
    EXPECT_EQ(Global<std::string>("labelText"), "OK");
    // The second SetDefultLabel call passed an empty label, and the text from the first one is
    // still there.
    EXPECT_EQ(Global<std::string>("defaultText"), "第一");
    // The fade was asked to last 1 second, and the half second step leaves it unfinished.
    EXPECT_EQ(Global<bool>("faded"), false);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
