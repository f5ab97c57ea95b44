/*
 * Follows pages and child trees from a request to the finished instance, through the agent's
 * hooks, the bundle loader and its pool. The fixture writes small bundles; the cases then ask a
 * view or a tree node for a template, run the harness until no load is active, and look at the
 * instance, its place in the scene and the bundle's reference count. Loads finish later than the
 * call that starts them, so the cases also cover owners that are destroyed or deleted in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/BundleFixture.h"
#include "resources/Loader/ResPool.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"
#include "ui/Core/BaseView.h"
#include "ui/Core/CTree.h"
#include "ui/Core/TreeRender.h"
#include "ui/tests/RenderWorld.h"
#include "ui/tests/UiLoaderWorld.h"

namespace {

using Json = nlohmann::ordered_json;
using Qy::Loader::ResPool;
using uitest::CountingView;
using uitest::ScriptValue;

// A bundle is named after the requested path in lower case with .ab added: UI/Bag/Templates/Bag
// comes from ui/bag/templates/bag.ab.
constexpr const char* kPageBundle = "ui/bag/templates/bag.ab";
constexpr const char* kTreeBundle = "ui/veskui/templates/ctree.ab";

// Pages and child trees come through the toolkit's agent from the real loader, out of bundles.
class ViewLoads : public uitest::UiLoaderWorld {
protected:
    // The base set-up runs first because it opens the loader world and installs the hooks that
    // record each requested path. The types are registered before any template is loaded, since
    // the templates refer to their components by type name.
    void SetUp() override {
        UiLoaderWorld::SetUp();
        engine::reflect::Registry& registry = engine::reflect::Registry::Global();
        Qy::Loader::RegisterResourcesScriptTypes(registry);
        Qy::RegisterUiScriptTypes(registry);
        // A page whose template is placed away from the origin, turned and scaled.
        const Json page = {{"name", "Bag"},
                           {"components", Json::array({{{"type", "engine.RectTransform"},
                                                        {"fields",
                                                         {{"localRotation", {0, 0, 0.7071068, 0.7071068}},
                                                          {"localScale", {2, 2, 2}},
                                                          {"anchoredPosition", {30, 40}}}}}})}};
        Write(engine::testing::BundleFixture(kPageBundle).AddTemplate("Bag", page));
        const Json tree = {{"name", "CTree"},
                           {"components", Json::array({{{"type", "engine.RectTransform"}}, {{"type", "CTree"}}})}};
        Write(engine::testing::BundleFixture(kTreeBundle).AddTemplate("CTree", tree));
        // This bundle exists but holds only text, so a load from it finishes without yielding a
        // template.
        Write(engine::testing::BundleFixture("ui/bag/templates/notes.ab").AddText("notes", "no template"));
        parent = uitest::Child(rootRect->GetGameObject(), "Pages")->GetTransform();
    }

    // Gives -1 when the pool has no entry for the bundle, which keeps that apart from a pooled
    // bundle with no references, which gives 0.
    static int RefCount(const char* bundle) {
        const auto vo = Pooled(bundle);
        return vo ? vo->RefCount() : -1;
    }
    // Objects at the scene root that come from the page or the tree template.
    static int StrayInstances() {
        int count = 0;
        for (const engine::GameObject* go : engine::Engine::Instance().Roots()) {
            // A rfind from position 0 that returns 0 is a prefix test, so an instance still counts
            // if its name has something appended to the template's.
            count += go->Name().rfind("Bag", 0) == 0 || go->Name().rfind("CTree", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    engine::Transform* parent = nullptr;
};

TEST_F(ViewLoads, ANativeViewPutsItsPageUnderItsParentGivesItTheDataAndKeepsTheHandle) {
    CountingView view;
    view.SetParentTransfrom(parent);
    // The data is handed over before the load is even started, so the view has to hold on to it
    // until the page exists.
    view.SetData(ScriptValue::From("bag data"));
    view.LoadTemplate("UI/Bag/Templates/Bag");
    EXPECT_TRUE(view.IsLoadingTemplate());
    RunUntilIdle();
    EXPECT_FALSE(view.IsLoadingTemplate());
    engine::GameObject* page = view.MyObj();
    ASSERT_TRUE(page);
    engine::Transform* transform = page->GetTransform();
    EXPECT_EQ(transform->Parent(), parent);
    // The template was written with an offset of 30, 40, a quarter turn about z and a scale of 2;
    // under its parent the page must have lost all three.
    EXPECT_EQ(transform->LocalPosition(), engine::Vector3::Zero());
    EXPECT_EQ(transform->LocalRotation(), engine::Quaternion::Identity());
    EXPECT_EQ(transform->LocalScale(), engine::Vector3::One());
    EXPECT_EQ(view.SelfTransform(), transform);
    EXPECT_EQ(view.initUI, 1);
    ASSERT_EQ(view.drawn.size(), 1u) << "the data set before the page came is applied to it";
    EXPECT_EQ(*view.drawn[0].String(), "bag data");
    view.OnDestroy();
    EXPECT_EQ(RefCount(kPageBundle), 1) << "the instance's reference is never given back";
}

TEST_F(ViewLoads, ALoadGivingNoTemplateLeavesNoPageAndClearsTheLoadingFlag) {
    CountingView view;
    view.SetParentTransfrom(parent);
    view.LoadTemplate("UI/Bag/Templates/Notes");
    RunUntilIdle();
    EXPECT_FALSE(view.IsLoadingTemplate());
    EXPECT_EQ(view.MyObj(), nullptr);
    // The page set-up hook is not run when there is no page.
    EXPECT_EQ(view.initUI, 0);
    EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(ViewLoads, EveryChildTreeIsANewInstanceOfTheTreeTemplateAndANodeWithoutChildDataLoadsNothing) {
    TreeRender node;
    std::vector<engine::GameObject*> trees;
    const auto collect = [&trees](engine::GameObject* tree) { trees.push_back(tree); };
    // No child data has been set yet, so this call ends without a request and without calling
    // back.
    node.CreatChildTree(collect);
    RunUntilIdle();
    EXPECT_TRUE(trees.empty());
    EXPECT_TRUE(templateLoads.empty()) << "nothing is asked of the loader";

    node.SetChildData(TreeRender::Items{ScriptValue::From(1)});
    // Both requests are made before the loader gets a chance to run, so the second cannot simply
    // be given the finished tree of the first.
    node.CreatChildTree(collect);
    node.CreatChildTree(collect);
    RunUntilIdle();
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_NE(trees[0], trees[1]);
    ASSERT_TRUE(trees[1]->GetComponent<CTree>());
    // With two trees delivered, the node holds on to the later one.
    EXPECT_EQ(node.ChildTree(), trees[1]->GetComponent<CTree>());
    EXPECT_EQ(templateLoads, (std::vector<std::string>{"UI/VeskUI/Templates/CTree", "UI/VeskUI/Templates/CTree"}));
    EXPECT_EQ(RefCount(kTreeBundle), 2) << "each instance's reference is kept";
}

// Without the guard such a result would take an instance left at the scene root, and a reference
// nobody gives back.
TEST_F(ViewLoads, ATemplateArrivingAfterOnDestroyOrAfterTheOwnerIsGoneTakesNoInstance) {
    // Four owners are covered: a view and a tree node that get OnDestroy but stay alive, and one
    // of each deleted outright without OnDestroy. In all four the request is already under way.
    CountingView destroyed;
    destroyed.SetParentTransfrom(parent);
    destroyed.LoadTemplate("UI/Bag/Templates/Bag");
    destroyed.OnDestroy();
    auto deleted = std::make_unique<CountingView>();
    deleted->LoadTemplate("UI/Bag/Templates/Bag");
    deleted.reset();

    TreeRender node;
    node.SetChildData(TreeRender::Items{ScriptValue::From(1)});
    // Shared by both node callbacks and declared in the test body, so it outlives them whenever
    // they might run.
    bool calledBack = false;
    node.CreatChildTree([&calledBack](engine::GameObject*) { calledBack = true; });
    node.OnDestroy();
    auto gone = std::make_unique<TreeRender>();
    gone->SetChildData(TreeRender::Items{ScriptValue::From(1)});
    gone->CreatChildTree([&calledBack](engine::GameObject*) { calledBack = true; });
    gone.reset();

    // The loads are allowed to finish, and two more frames pass, so the checks below are made
    // after the late results have arrived.
    RunUntilIdle();
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(destroyed.MyObj(), nullptr);
    EXPECT_EQ(destroyed.initUI, 0);
    EXPECT_FALSE(calledBack);
    EXPECT_EQ(node.ChildTree(), nullptr);
    EXPECT_EQ(StrayInstances(), 0);
    // Zero, not -1, shows that the bundle did load and is in the pool, with no reference held on
    // it.
    EXPECT_EQ(RefCount(kPageBundle), 0);
    EXPECT_EQ(RefCount(kTreeBundle), 0);
}

}  // namespace
