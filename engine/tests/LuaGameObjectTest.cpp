/*
 * Runs Lua chunks against a small tree of game objects and checks from C++ what the scripts saw
 * and changed. The fixture registers the engine types, starts the runtime, builds the tree and
 * publishes its top object as the global root. A test then runs a chunk, whose names assigned
 * without local become globals, and reads them back with Global<T>. Script errors are either
 * caught by pcall inside the chunk or make Run return false, and AllErrors() is then printed.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using engine::GameObject;

// Root with children A (holding B) and C.
class ScriptGameObjects : public ::testing::Test, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    // The objects exist before this body runs, because default member initialisers come first. A
    // goes under root before C, so A is child 0 and C is child 1, which GetChild(1) relies on.
    ScriptGameObjects() {
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
        a->GetTransform()->SetParent(root->GetTransform());
        b->GetTransform()->SetParent(a->GetTransform());
        c->GetTransform()->SetParent(root->GetTransform());
        runtime->SetGlobal("root", root);
    }
    // The runtime sits in the base class, which is destroyed after this class's members. Resetting
    // it here ends it while harness still exists.
    ~ScriptGameObjects() override { runtime.reset(); }

    // Must stay above the object pointers: members are initialised in order of declaration, so the
    // harness is up before the first Create call.
    engine::testing::Harness harness;
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* c = GameObject::Create("C");
};

TEST_F(ScriptGameObjects, ScriptsWalkTheTreeAndReachComponentsByTypeName) {
    ASSERT_TRUE(Run(R"(
        local t = root.transform
        name = root.name
        childCount = t.childCount
        secondName = t:GetChild(1).gameObject.name
        local deep = t:Find("A/B").gameObject
        deepName = deep.name
        upTwice = deep.transform.parent.parent == t
        missing = t:Find("A/Z") == nil
        topHasNoParent = t.parent == nil
        transformByName = root:GetComponent("engine.Transform") == t and root:GetComponent("Transform") == t
        noGroupYet = root:GetComponent("engine.CanvasGroup") == nil

        local group = root:AddComponent("engine.CanvasGroup")
        group.alpha = 0.5
        groupAlpha = root:GetComponent("CanvasGroup").alpha
        groupOwner = group.gameObject == root
    )")) << AllErrors();
    EXPECT_EQ(Global<std::string>("name"), "Root");
    EXPECT_EQ(Global<int>("childCount"), 2);
    EXPECT_EQ(Global<std::string>("secondName"), "C");
    EXPECT_EQ(Global<std::string>("deepName"), "B");
    EXPECT_EQ(Global<bool>("upTwice"), true);
    EXPECT_EQ(Global<bool>("missing"), true);
    EXPECT_EQ(Global<bool>("topHasNoParent"), true);
    EXPECT_EQ(Global<bool>("transformByName"), true);
    EXPECT_EQ(Global<bool>("noGroupYet"), true);
    EXPECT_FLOAT_EQ(*Global<float>("groupAlpha"), 0.5f);
    EXPECT_EQ(Global<bool>("groupOwner"), true);
    ASSERT_NE(root->GetComponent<engine::CanvasGroup>(), nullptr);
    EXPECT_FLOAT_EQ(root->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f);

    // The local deep of the first chunk is gone, so B is looked up again. Root's own flag is the
    // one that changes; B keeps activeSelf true while activeInHierarchy turns false through its
    // ancestor.
    ASSERT_TRUE(Run(R"(
        local deep = root.transform:Find("A/B").gameObject
        root:SetActive(false)
        rootSelf = root.activeSelf
        deepSelf = deep.activeSelf
        deepInHierarchy = deep.activeInHierarchy
    )")) << AllErrors();
    EXPECT_FALSE(root->ActiveSelf());
    EXPECT_EQ(Global<bool>("rootSelf"), false);
    EXPECT_EQ(Global<bool>("deepSelf"), true);
    EXPECT_EQ(Global<bool>("deepInHierarchy"), false);
}

TEST_F(ScriptGameObjects, BadTypeNamesAndIndicesRaiseClearErrors) {
    struct Case {
        const char* call;
        const char* message;
    };
    // Root has two children, so 0 and 1 are the valid indices, and 2 and -1 are the nearest ones
    // outside.
    const Case cases[] = {
        {"root:GetComponent('Nope')", "engine.GameObject.GetComponent: no type named 'Nope'"},
        {"root:AddComponent('Nope')", "engine.GameObject.AddComponent: no type named 'Nope'"},
        {"root:GetComponent('engine.Sprite')", "engine.Sprite is not a component type"},
        {"root:AddComponent('engine.Sprite')", "engine.Sprite is not a component type"},
        {"root:AddComponent('engine.Component')", "engine.Component is abstract and cannot be added"},
        {"root:AddComponent('engine.Graphic')", "engine.Graphic is abstract and cannot be added"},
        {"root.transform:GetChild(2)", "engine.Transform.GetChild: Transform child out of bounds"},
        {"root.transform:GetChild(-1)", "engine.Transform.GetChild: Transform child out of bounds"},
    };
    // Compared again after the loop: a refused AddComponent must not leave a component behind.
    const size_t components = root->ComponentCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // pcall keeps the error inside the chunk, so Run still succeeds and errors stays empty.
        // The globals ok and err are overwritten in each round.
        ASSERT_TRUE(Run(std::string("ok, err = pcall(function() return ") + c.call + " end)")) << AllErrors();
        EXPECT_EQ(Global<bool>("ok"), false);
        const std::string err = Global<std::string>("err").value_or("");
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
    EXPECT_EQ(root->ComponentCount(), components);
    EXPECT_TRUE(errors.empty()) << AllErrors();
}

}  // namespace
