/*
 * Builds a small bag from a JSON template, clones it, and puts both trees through the same checks.
 * The path runs from the registered types through FromJson and Instantiate to
 * GameObject::Instantiate, so a field that is lost in parsing shows up under "built" and one lost
 * in copying under "cloned". References are compared with objects looked up in the tree under
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "ui/Core/AnimationEventRegister.h"
#include "ui/Core/CBoxCollider.h"
#include "ui/Core/CClick.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CSelect.h"
#include "ui/Core/EventScriptTypes.h"
#include "ui/tests/UiWorld.h"

namespace {

// The target is written as a path of names from the top of the template: "Slot/Icon" is the child
// of Slot further down.
constexpr const char* kBag = R"({
  "name": "Bag",
  "components": [
    {"type": "engine.RectTransform", "fields": {"sizeDelta": [600, 400]}},
    {"type": "CSelect", "fields": {"ignoreChildSelect": false}}
  ],
  "children": [
    {"name": "Slot", "components": [
      {"type": "engine.RectTransform", "fields": {"sizeDelta": [100, 100]}},
      {"type": "CBoxCollider", "fields": {"showWhiteSource": false}},
      {"type": "CClick", "fields": {"voiceID": "3100000002", "occupyDoubleClick": true}},
      {"type": "CDrag", "fields": {"mode": "Clone", "dragOnCenter": true, "target": {"object": "Slot/Icon"},
          "boundTransform": {"object": ""}}}],
     "children": [{"name": "Icon", "components": [{"type": "engine.RectTransform"}]}]},
    {"name": "Glow", "components": [{"type": "engine.Animator"}, {"type": "AnimationEventRegister"}]}
  ]
})";

using EventTemplates = uitest::UiWorld;

TEST_F(EventTemplates, TemplatesSetTheEventComponentsAndACloneCopiesThem) {
    // The event types go into the global registry before the JSON that names them is read.
    Qy::RegisterEventScriptTypes(engine::reflect::Registry::Global());
    std::string error;
    auto asset = engine::GameObjectTemplate::FromJson("Bag", kBag, error);
    ASSERT_TRUE(asset) << error;
    engine::GameObject* bag = asset->Instantiate();
    ASSERT_TRUE(bag);
    EXPECT_EQ(h.Console().Count(engine::LogType::Warning), 0u);
    engine::GameObject* clone = engine::GameObject::Instantiate(bag);

    // Reference checks are relative to `root`: a clone whose target or boundTransform still
    // pointed into the first bag would fail here.
    for (engine::GameObject* root : {bag, clone}) {
        SCOPED_TRACE(root == bag ? "built" : "cloned");
        engine::GameObject* slot = root->GetTransform()->Find("Slot")->GetGameObject();
        EXPECT_FALSE(root->GetComponent<CSelect>()->ignoreChildSelect);
        EXPECT_FALSE(slot->GetComponent<CBoxCollider>()->ShowWhiteSource());
        const auto* click = slot->GetComponent<CClick>();
        EXPECT_EQ(click->voiceID, "3100000002");
        EXPECT_TRUE(click->occupyDoubleClick);
        const auto* drag = slot->GetComponent<CDrag>();
        EXPECT_EQ(drag->mode, CDrag::DragMode::Clone);
        EXPECT_TRUE(drag->dragOnCenter);
        // The template leaves dragAble out, so this reads the default, which must survive beside
        // the fields that were set.
        EXPECT_TRUE(drag->dragAble);
        EXPECT_EQ(drag->target.Get(), slot->GetTransform()->Find("Icon"));
        EXPECT_EQ(drag->boundTransform.Get(), root->GetTransform());
        EXPECT_NE(root->GetTransform()->Find("Glow")->GetGameObject()->GetComponent<AnimationEventRegister>(), nullptr);
    }
}

}  // namespace
