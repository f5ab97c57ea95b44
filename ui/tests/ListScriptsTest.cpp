/*
 * Drives a list from scripts, with its cell template loaded from a bundle by the name the render
 * class gives. SetUp writes the bundle, starts the scripts, makes the list and assigns its class;
 * Fill then sets the data, lets the load finish and steps a frame so that the cells are drawn. The
 * scripts record the calls made on their class in a log, which the checks read back by position,
 * so a log is emptied before a step whose calls are to be counted. One test also follows the
 * reference the list holds on the template's bundle.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CList.h"
#include "ui/tests/ListWorld.h"
#include "ui/tests/RenderWorld.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using Json = nlohmann::ordered_json;
using engine::Vector2;

// Corresponds to the class's "UI/List/Templates/Item" in lower case with the bundle ending, and is
// the key RefCount looks up. Changing one name means changing the other.
constexpr const char* kItemBundle = "ui/list/templates/item.ab";

// A list whose scripts set it up: the cell template comes from a bundle through the agent and the
// real loader, named by the render class's "templateName"; the template is twice the cell's size,
// scaled by the class's option.
class ListScripts : public uitest::UiLoaderWorld, protected uitest::RenderScripts {
protected:
    using engine::testing::ScriptFixture::Run;

    void SetUp() override {
        UiLoaderWorld::SetUp();
        Qy::Loader::RegisterResourcesScriptTypes(engine::reflect::Registry::Global());
        Qy::RegisterUiScriptTypes(engine::reflect::Registry::Global());
        const Json item = {
            {"name", "Item"},
            {"components", Json::array({{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {600, 200}}}}},
                                        {{"type", "CBaseRender"}}})}};
        // The bundle has to be written before the class is assigned below, as its templateName is
        // what the list loads.
        Write(engine::testing::BundleFixture(kItemBundle).AddTemplate("Item", item));
        StartScripts();
        Check(uitest::kListPrelude);
        list = uitest::MakeList(rootRect, {300, 400}, [](CList& l) { l.SetHorizontal(false); });
        content = list->Content();
        runtime->SetGlobal("list", list);
        // The template of 600 x 200 at nScale 0.5 gives cells of 300 x 100. Four of them fit the
        // view's height of 400 and the list keeps one more, hence the five cells in the checks.
        Check(R"(
            Item = Recorder(ALL)
            Item.templateName = "UI/List/Templates/Item"
            option = { nScale = 0.5 }
            list.columns = 1
            list.LuaItemRenderOption = option
            list.LuaItemRender = Item
        )");
    }
    void TearDown() override {
        // The script runtime goes first, while the objects its scripts refer to still stand.
        runtime.reset();
        UiLoaderWorld::TearDown();
    }

    // Twenty items { id = 1 } ... { id = 20 }, drawn.
    void Fill() {
        Check(R"(
            data = {}
            for i = 1, 20 do data[i] = { id = i } end
            list.LuaDataProvider = data
        )");
        // The template arrives through the loader, so its load has to finish before the step that
        // draws the cells.
        RunUntilIdle();
        h.Step();
    }
    void ScrollTo(Vector2 position) {
        content->SetAnchoredPosition(position);
        // The new position is acted on in the next frame, so the step is part of the scroll.
        h.Step();
    }
    static int RefCount() {
        const auto vo = Pooled(kItemBundle);
        // A bundle that is not in the pool gives -1, which keeps it apart from one that is pooled
        // with no holder left, 0.
        return vo ? vo->RefCount() : -1;
    }

    CList* list = nullptr;
    engine::RectTransform* content = nullptr;
};

TEST_F(ListScripts, CellsAreMadeBoundAndFedThroughTheRenderProtocol) {
    Fill();
    // Five cells are drawn from a single load.
    EXPECT_EQ(templateLoads, std::vector<std::string>{"UI/List/Templates/Item"});
    // Each cell logs four calls in turn, so entries 1 to 4 belong to the first cell. In an entry
    // [1] is the first argument, which for setObj, setData and tweenIn is the instance that new
    // returned, and n is the number of arguments.
    Check(R"(
        assert(list.RenderTemplatePath == "UI/List/Templates/Item")
        assert(list.itemScale == 0.5 and list.ItemWidth == 300 and list.ItemHeight == 100)
        local five = "new setObj setData tweenIn "
        assert(Keys() == (five .. five .. five .. five .. five):sub(1, -2), Keys())
        assert(rawequal(log[1][1], option) and log[1].n == 1, "new gets the option")
        local instance = log[2][1]
        assert(instance.made == 1 and log[2][2].name == "Item0", "setObj gets the cell's copy")
        assert(rawequal(log[3][1], instance) and rawequal(log[3][2], data[1]))
        assert(rawequal(log[4][1], instance) and log[4][2] == nil, "tweenIn without a callback")
        assert(list.DrawingRenders[1].Render.gameObject.transform.localScale.x == 0.5)
        log = {}
    )");
    // One row of 100 moves the window from 0 to 4 on to 1 to 5. Only index 5 enters, which is
    // data[6] in a table that counts from 1, and it takes over an existing cell, so neither new
    // nor setObj is called.
    ScrollTo({0, 100});
    Check(R"(
        assert(Keys() == "setActive setData scrollTween", Keys())
        assert(log[1][2] == true and rawequal(log[2][2], data[6]) and log[3][2] == 5)
        assert(list:getStartIndex() == 1 and list.NumberChildren == 5)
    )");
    EXPECT_EQ(RefCount(), 1) << "the list holds the template";
    engine::Object::DestroyImmediate(list->GetGameObject());
    EXPECT_EQ(RefCount(), 0) << "given back when the list goes";
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

TEST_F(ListScripts, AClassWithoutNewRaisesToTheCallerAndLeavesNoCell) {
    // The template is loaded before the class is replaced, so the error raised below can come only
    // from the missing `new`.
    RunUntilIdle();
    h.Step();
    ASSERT_NE(list->renderTemplate, nullptr);
    // The second attempt shows that the first left nothing behind: it fails with the same message
    // and there is still no child. The list is passed by hand because pcall takes the bare
    // function.
    Check(R"(
        list.LuaItemRender = Recorder({ "setData" })
        list.DataProvider = { 1, 2, 3 }
        for attempt = 1, 2 do
            local ok, err = pcall(list.DataChanged, list, true)
            assert(not ok and err:find("There is no 'new' call function!", 1, true), err)
            assert(list.NumberChildren == 0, "no orphan cell under the content")
        end
    )");
}

TEST_F(ListScripts, APositionCallbackRunsBesideTheListsOwnRedraw) {
    Fill();
    // The log is emptied after the callback is added, so the one setData found afterwards stems
    // from the scroll.
    Check("list:AddPositionChange(function(p) moved = p.y end) log = {}");
    ScrollTo({0, 100});
    Check(R"(
        assert(moved ~= nil, "the script's callback ran")
        assert(Of("setData") == tostring(data[6]), "and the entering row was drawn")
    )");
}

TEST_F(ListScripts, TheScriptsReachTheSettingsOperationsAndCallbacks) {
    Fill();
    // The start indices follow from the rows: 21 rows of 100 less the view's 400 leave 1700, so
    // the appended item is reached at start 17, and ten steps back give 7. The selection goes from
    // {4, 5} to {5} to {5, 7}. AddDraw comes just before GotoIndex, so `drawn` counts that one
    // draw.
    Check(R"(
        assert(CList.DragMode.Follow == 0 and CList.DragMode.Adhere == 1 and CList.DragMode.FollowAndAdhere == 2)
        list.dragMode = CList.DragMode.Adhere
        assert(list.dragMode == 1 and list.maxSelectNum == 1 and list.canReselect1 and list.reuseItem)
        assert(list.DataCount == 20 and list:GetItemData(0).id == 1 and list:GetItemData(20) == nil)
        assert(list.ItemOffset.y == -50 and list.ItemWidthOffset == 150 and list.ItemHeightOffset == 50)
        selected = {}
        list:AddSelect(function(i) selected[#selected + 1] = i end)
        list.SelectIndex = 2
        assert(list.SelectIndex == 2 and list:IsSelected(2) and selected[1] == 2)
        list.maxSelectNum = 0
        list.LuaSelectList = { 4, 5.0 }
        assert(#list.SelectList == 2 and list.SelectList[2] == 5 and list.LuaSelectList == nil)
        list:DeSelect(4)
        list:AppendSelect(7)
        assert(list.SelectList[1] == 5 and list.SelectList[2] == 7)
        list:AppendData({ id = 21 }, true)
        assert(list.DataCount == 21 and list:getStartIndex() == 17)
        list:AppendDataList({ { id = 22 }, { id = 23 } }, false, false)
        list:MoveStep(-10)
        assert(list:getStartIndex() == 7)
        drawn = 0
        list:AddDraw(function() drawn = drawn + 1 end)
        list:GotoIndex(0, false, function() done = true end)
        assert(done and drawn == 1)
        list:SetDataPrivide({})
        list:RemoveDraw()
        list.Sound = "pick"
        assert(list.Sound == "pick")
        local dymatic = list.gameObject:AddComponent("CListDymatic")
        dymatic.needUpdate = true
        assert(dymatic.isVertical)
        dymatic:UpdateDrawOnce()
    )");
    h.Step();
    // The script above still found reuseItem true, so it was adding the CListDymatic that turned
    // it off.
    EXPECT_FALSE(list->reuseItem) << "the companion took the list";
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
