/*
 * Checks how a UIRoot component claims the class's static pointers when it is added, which canvas
 * figures the statics report, and when the pointers are let go. The cases make a Harness first,
 * because the scene objects live in its engine world, then build a scaled canvas object and add
 * the component to it. Registration is read back straight after AddComponent, while the canvas
 * figures and the removal of a second root are read after a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Console.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "ui/Base/UIRoot.h"
#include "ui/tests/UiWorld.h"

namespace {

using engine::GameObject;
using engine::LogType;

engine::testing::HarnessOptions Portrait() {
    engine::testing::HarnessOptions options;
    options.facts.screenWidth = 1080;
    options.facts.screenHeight = 1920;
    return options;
}

// The entry's scene object: a screen canvas scaled to the design width.
GameObject* SceneRoot() {
    engine::RectTransform* rect = uitest::MakeRect("UIRoot");
    GameObject* go = rect->GetGameObject();
    go->AddComponent<engine::Canvas>();
    auto* scaler = go->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({UIRoot::STANDARD_WIDTH, UIRoot::STANDARD_HEIGHT});
    return go;
}

TEST(UIRootRegistration, TheEntrysSceneObjectBecomesTheRootAndReportsItsCanvasSize) {
    engine::testing::Harness h(Portrait());
    GameObject* go = SceneRoot();
    UIRoot* root = go->AddComponent<UIRoot>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(UIRoot::root.Get(), go);
    EXPECT_EQ(UIRoot::rootTransform.Get(), go->GetTransform());
    h.Step();
    // 1080 x 1920 matched on the width of 720: a factor of 1.5.
    EXPECT_FLOAT_EQ(UIRoot::Width(), 720);
    EXPECT_FLOAT_EQ(UIRoot::Height(), 1280);
    EXPECT_FLOAT_EQ(UIRoot::Scale(), 1.5f);
    // The rate is screen width over height, 0.5625 here, and does not involve the design size.
    EXPECT_FLOAT_EQ(UIRoot::CurrentRate(), 1080.0f / 1920.0f);
    // This is 1 / 720, one over the design width, so the screen size plays no part in it.
    EXPECT_FLOAT_EQ(UIRoot::StandardScale(), 0.0013888889f);
}

TEST(UIRootRegistration, ASecondRootWarnsAndRemovesItselfAndOnlyTheFirstClearsTheStatics) {
    engine::testing::Harness h;
    GameObject* first = SceneRoot();
    first->AddComponent<UIRoot>();
    GameObject* other = uitest::MakeRect("Other")->GetGameObject();
    other->AddComponent<UIRoot>();
    EXPECT_TRUE(h.Console().Contains(LogType::Warning, "Only one UIRoot in the scene"));
    // The warning is already logged when the component is added; its removal is looked for after a
    // frame.
    h.Step();
    EXPECT_EQ(other->GetComponent<UIRoot>(), nullptr) << "the second removed itself";
    EXPECT_EQ(UIRoot::root.Get(), first);

    // Another copy woken and destroyed again leaves the registered one alone.
    GameObject* third = uitest::MakeRect("Third")->GetGameObject();
    third->AddComponent<UIRoot>();
    engine::Object::DestroyImmediate(third);
    EXPECT_EQ(UIRoot::root.Get(), first);

    // Destroying the component alone, with its object left alive, is enough to clear both
    // pointers, and the width then reads 0 instead of failing.
    engine::Object::DestroyImmediate(first->GetComponent<UIRoot>());
    EXPECT_EQ(UIRoot::root, nullptr);
    EXPECT_EQ(UIRoot::rootTransform, nullptr);
    EXPECT_FLOAT_EQ(UIRoot::Width(), 0);

    // With the root gone a new one may register.
    GameObject* next = SceneRoot();
    next->AddComponent<UIRoot>();
    EXPECT_EQ(UIRoot::root.Get(), next);
}

}  // namespace
