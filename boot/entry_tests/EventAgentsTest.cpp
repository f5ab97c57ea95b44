// The agents that hand animator states, collisions and trigger exits to script handlers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boot/Scene/AnimatorEventAgent.h"
#include "boot/Scene/UnitAgent.h"
#include "engine/anim/AnimatorStates.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMessages.h"
#include "engine/testing/Harness.h"
#include "foundation/Comlib/Exceptions.h"

namespace {

using engine::GameObject;

struct Agents : ::testing::Test {
    engine::testing::Harness h;
};

struct AnimatorAgents : Agents {
    std::shared_ptr<engine::AnimatorController> controller =
        std::make_shared<engine::AnimatorController>("Hero", std::vector<std::shared_ptr<engine::AnimationClip>>{});
    AnimatorEventAgent* agent = nullptr;
    GameObject* unit = GameObject::Create("Unit");
    engine::Animator* animator = nullptr;

    AnimatorAgents() {
        const int32_t base = controller->AddLayer("Base Layer");
        controller->AddState(base, "Idle");
        agent = controller->AddState(base, "Attack").AddStateMachineBehaviour<AnimatorEventAgent>();
        GameObject* model = GameObject::Create("Model");
        model->GetTransform()->SetParent(unit->GetTransform(), false);
        model->SetActive(false);
        animator = model->AddComponent<engine::Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
    }
};

TEST_F(AnimatorAgents, GetAnimatorAndAgentFindsAnInactiveAnimatorBelowAndItsFirstAgent) {
    engine::Animator* found = nullptr;
    AnimatorEventAgent* foundAgent = nullptr;
    AnimatorEventAgent::GetAnimatorAndAgent(unit, found, foundAgent);
    EXPECT_EQ(found, animator);
    EXPECT_EQ(foundAgent, agent);

    GameObject* bare = GameObject::Create("Bare");
    AnimatorEventAgent::GetAnimatorAndAgent(bare, found, foundAgent);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(foundAgent, nullptr);
    EXPECT_THROW(AnimatorEventAgent::GetAnimatorAndAgent(nullptr, found, foundAgent), Qy::NullReferenceException);
}

TEST_F(AnimatorAgents, AddEnterHandlerTwiceKeepsOnlyTheSecondAndStatesReportTheirHashAndLayer) {
    std::vector<std::string> heard;
    agent->AddEnterHandler([&](int32_t, int32_t, const engine::AnimatorStateInfo&) { heard.push_back("first"); });
    agent->AddEnterHandler([&](int32_t name, int32_t layer, const engine::AnimatorStateInfo& info) {
        heard.push_back("second " + std::to_string(name == engine::StringToHash("Attack")) + " " +
                        std::to_string(layer) + " " + std::to_string(info.shortNameHash == name));
    });
    agent->AddExitHandler([&](int32_t, int32_t, const engine::AnimatorStateInfo&) { heard.push_back("exit"); });
    controller->EnterState(*animator, 0, "Attack");
    controller->StateIK(*animator, 0, "Attack");
    controller->ExitState(*animator, 0, "Attack");
    controller->EnterState(*animator, 0, "Idle");  // no agent on that state
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1 0 1", "exit"}));

    agent->ClearHandler();
    controller->EnterState(*animator, 0, "Attack");
    controller->ExitState(*animator, 0, "Attack");
    EXPECT_EQ(heard.size(), 2u) << "cleared slots ignore their events";
}

TEST(AnimatorStateHash, IsTheCrc32OfTheNameReadSigned) {
    EXPECT_EQ(engine::StringToHash(""), 0);
    EXPECT_EQ(engine::StringToHash("123456789"), static_cast<int32_t>(0xCBF43926u));
    EXPECT_EQ(engine::StringToHash("Idle"), engine::StringToHash(std::string("Idle")));
}

struct Units : Agents {
    GameObject* go = GameObject::Create("Unit");
    UnitAgent* unit = go->AddComponent<UnitAgent>();
    GameObject* other = GameObject::Create("Other");
};

TEST_F(Units, SetLocalPositionWithIsParentAndNoParentMovesNothingButKeepsTem) {
    unit->SetLocalPosition(1, 2, 3, true);
    EXPECT_EQ(go->GetTransform()->LocalPosition(), (engine::Vector3{0, 0, 0}));
    EXPECT_EQ(unit->tem, (engine::Vector3{1, 2, 3}));

    GameObject* mount = GameObject::Create("Mount");
    mount->GetTransform()->SetPosition({10, 0, 0});
    go->GetTransform()->SetParent(mount->GetTransform(), false);
    unit->SetLocalPosition(4, 5, 6, true);
    EXPECT_EQ(mount->GetTransform()->LocalPosition(), (engine::Vector3{4, 5, 6}));
    unit->SetLocalPosition(1, 0, 0, false);
    EXPECT_EQ(go->GetTransform()->Position(), (engine::Vector3{5, 5, 6}));
    unit->SetPosition(7, 8, 9, false);
    EXPECT_EQ(go->GetTransform()->Position(), (engine::Vector3{7, 8, 9}));
    EXPECT_EQ(unit->tem, (engine::Vector3{7, 8, 9}));
}

TEST_F(Units, EachEnableCallsTheEnableAction) {
    int enabled = 0;
    unit->SetOnEnableCallBack([&] { ++enabled; });
    go->SetActive(false);
    go->SetActive(true);
    unit->SetEnabled(false);
    unit->SetEnabled(true);
    EXPECT_EQ(enabled, 2);
}

TEST_F(Units, EachEventReachesOnlyItsOwnSlotAndUnsetSlotsIgnoreTheirs) {
    auto* box = other->AddComponent<engine::BoxCollider>();
    auto* flat = other->AddComponent<engine::BoxCollider2D>();
    std::vector<std::string> heard;
    unit->AddOnCollisionEnter2DHandler([&](const engine::Collision2D& c) {
        heard.push_back("collision2D " + std::to_string(c.collider.Get() == flat));
    });
    unit->AddOnTriggerExit2DHandler(
        [&](engine::Collider2D* c) { heard.push_back("exit2D " + std::to_string(c == flat)); });
    // A 3D trigger exit with only the 2D handlers set does nothing.
    engine::PhysicsMessages::TriggerExit(go, box);
    engine::PhysicsMessages::CollisionEnter(go, box);
    EXPECT_TRUE(heard.empty());

    engine::PhysicsMessages::CollisionEnter2D(go, flat);
    engine::PhysicsMessages::TriggerExit2D(go, flat);
    unit->AddOnTriggerExitHandler([&](engine::Collider* c) { heard.push_back("exit " + std::to_string(c == box)); });
    unit->AddOnCollisionEnterHandler([&](const engine::Collision& c) {
        heard.push_back("collision " + std::to_string(c.gameObject.Get() == other));
    });
    engine::PhysicsMessages::TriggerExit(go, box);
    engine::PhysicsMessages::CollisionEnter(go, box);
    EXPECT_EQ(heard, (std::vector<std::string>{"collision2D 1", "exit2D 1", "exit 1", "collision 1"}));
}

}  // namespace
