#pragma once
// What the tree tests share: the child tree template and a node cell template in bundles behind the
// agent and the real loader, a top tree over a canvas, and a script node class whose instances
// carry the tree-node keys of their data.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/CTree.h"
#include "ui/tests/ListWorld.h"
#include "ui/tests/RenderWorld.h"
#include "ui/tests/UiLoaderWorld.h"

namespace uitest {

inline constexpr const char* kTreeTemplateBundle = "ui/veskui/templates/ctree.ab";
inline constexpr const char* kNodePath = "UI/Tree/Templates/Node";

// Node: each instance takes its data's name, children ("childTreeData", with this class as the
// child render class and the node template as the child cell) and height; `states` logs each
// child tree shown (name+) and hidden (name-).
inline constexpr const char* kNodePrelude = R"(
    states = {}
    Node = {}
    function Node.new()
        return { onChildTreeStateChange = function(self, shown) states[#states + 1] = self.name .. (shown and "+" or "-") end }
    end
    function Node.setData(self, d)
        self.name = d.name
        self.childTreeData = d.children
        self.childRenderName = d.children and "UI/Tree/Templates/Node" or nil
        self.childLuaRenderType = d.children and Node or nil
        self.childTreeHeight = d.height
    end
    function States() local s = table.concat(states, " ") states = {} return s end
)";

class TreeWorld : public UiLoaderWorld, protected RenderScripts {
protected:
    using Json = nlohmann::ordered_json;
    using engine::testing::ScriptFixture::Run;

    void SetUp() override {
        UiLoaderWorld::SetUp();
        engine::reflect::Registry& registry = engine::reflect::Registry::Global();
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        // A child tree: pivoted at its top left, its mask stretched over it.
        const Json tree = Json::parse(R"({
          "name": "CTree",
          "components": [
            {"type": "engine.RectTransform", "fields": {"pivot": [0, 1], "sizeDelta": [200, 100]}},
            {"type": "CTree", "fields": {"content": {"object": "Mask/Content"}, "mask": {"object": "Mask"},
                                         "horizontal": false}}],
          "children": [{"name": "Mask", "components": [
              {"type": "engine.RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "engine.Image"}, {"type": "engine.Mask"}],
            "children": [{"name": "Content", "components": [{"type": "engine.RectTransform"}]}]}]
        })");
        Write(engine::testing::BundleFixture(kTreeTemplateBundle).AddTemplate("CTree", tree));
        const Json node = {
            {"name", "Node"},
            {"components", Json::array({{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {200, 40}}}}},
                                        {{"type", "CBaseRender"}}})}};
        Write(engine::testing::BundleFixture("ui/tree/templates/node.ab").AddTemplate("Node", node));
        StartScripts();
        Check(kNodePrelude);
        canvas = MakeRect("Canvas", nullptr, {1000, 1000});
        canvas->GetGameObject()->AddComponent<engine::Canvas>();
        canvas->GetGameObject()->AddComponent<engine::GraphicRaycaster>();
    }
    void TearDown() override {
        runtime.reset();
        UiLoaderWorld::TearDown();
    }

    // A top tree over a 300 x 400 view: rows of 200 x 50 a gap of 10 apart, child trees 20 in from
    // their node's left edge.
    CTree* BuildTree() {
        engine::RectTransform* view = MakeRect("Tree", canvas, {300, 400});
        view->GetGameObject()->SetActive(false);
        view->GetGameObject()->AddComponent<engine::Image>();
        engine::RectTransform* maskRect = MakeRect("Mask", view, {300, 400});
        maskRect->GetGameObject()->AddComponent<engine::Image>();
        engine::RectTransform* content = MakeRect("Content", maskRect, {50, 50});
        auto* tree = view->GetGameObject()->AddComponent<CTree>();
        tree->SetContent(content);
        tree->mask = maskRect->GetGameObject()->AddComponent<engine::Mask>();
        tree->SetHorizontal(false);
        tree->renderTemplate = MakeCellTemplate({200, 50});
        tree->pad = {0, 10};
        tree->childTreeOffset = {20, 0};
        tree->SetLuaItemRender(Table("Node"));
        view->GetGameObject()->SetActive(true);
        return tree;
    }
    // Loads until the loader is idle, and a frame more for what answered last.
    void Settle() {
        RunUntilIdle();
        h.Step(1.0f / 60, 2);
    }

    engine::RectTransform* canvas = nullptr;
};

}  // namespace uitest
