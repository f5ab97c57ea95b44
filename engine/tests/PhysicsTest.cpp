/*
 * Drives the physics world through ray casts, contact callbacks, layer names and script calls. Box
 * and Ball build the scene objects, and a ContactLog on an object turns its callbacks into lines
 * of text stamped with the frame. Those lines go to a vector owned by the test, which the test's
 * Listen hands to the ContactLog. The contact tests place their objects first, then advance the
 * Harness in steps of kStep and compare the whole log, so both the order and the step of a contact
 * matter.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::BoxCollider;
using engine::Collider;
using engine::Collision;
using engine::GameObject;
using engine::LayerMask;
using engine::Physics;
using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Ray;
using engine::RaycastHit;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// One engine step of this length is expected to run one fixed step, which lets the logs use the
// frame count as the fixed step number.
constexpr float kStep = 0.02f;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The size is in the collider's own space, so a later scale on the transform stretches it. The
// default is a unit cube with faces 0.5 from its position.
GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size = {1, 1, 1}) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->size = size;
    return go;
}

GameObject* Ball(const std::string& name, const Vector3& position, float radius) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->radius = radius;
    return go;
}

// Writes down every contact its object hears, with the fixed step it came in.
struct ContactLog : engine::Component, engine::ITriggerHandler, engine::ICollisionHandler {
    // Write uses this pointer without a check, so it must be set before the first step that can
    // report a contact.
    std::vector<std::string>* log = nullptr;
    void Write(const char* what, const Collider* other) {
        // A line reads step, own name, event, other name, as in "4 gate trigger-enter body".
        log->push_back(fmt::format("{} {} {} {}", engine::Engine::Instance().FrameCount(), GetGameObject()->Name(),
                                   what, other->GetGameObject()->Name()));
    }
    void OnTriggerEnter(Collider* other) override { Write("trigger-enter", other); }
    void OnTriggerStay(Collider* other) override { Write("trigger-stay", other); }
    void OnTriggerExit(Collider* other) override { Write("trigger-exit", other); }
    void OnCollisionEnter(const Collision& c) override { Write("enter", c.collider.Get()); }
    void OnCollisionStay(const Collision& c) override { Write("stay", c.collider.Get()); }
    void OnCollisionExit(const Collision& c) override { Write("exit", c.collider.Get()); }
};

// Moves its object along x by a fixed amount each fixed step.
struct Mover : engine::Component {
    float speed = 0;
    void FixedUpdate() override { GetGameObject()->GetTransform()->Translate({speed, 0, 0}, false); }
};

struct PhysicsTest : ::testing::Test {
    engine::testing::Harness h;
    std::vector<std::string> log;

    ContactLog* Listen(GameObject* go) {
        auto* l = go->AddComponent<ContactLog>();
        l->log = &log;
        return l;
    }
    void Steps(int n) { h.Step(kStep, n); }
};

TEST_F(PhysicsTest, ARayFindsTheNearestColliderItEntersOnTheMasksLayers) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    GameObject* ball = Ball("ball", {5, 0, 0}, 1);
    GameObject* tall = Box("tall", {0, 8, 0});
    tall->GetTransform()->SetLocalScale({1, 4, 1});
    // The ray from x -5 meets the end of the long side at -2 after 3 units; without the turn it
    // would meet a face at -0.5 after 4.5.
    tall->GetTransform()->SetRotation(Quaternion::Euler(0, 0, 90));  // lies along x now: x in [-2, 2]
    ball->SetLayer(9);
    Box("ignored", {0, 0, 5})->SetLayer(2);

    // The box is 2 deep around z 10, so its near face is at 9 and a limit of 8.9 falls short. The
    // box on layer 2 has its face at 4.5, in front of the other, and the default mask must look
    // through it.
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        int32_t mask;
        const char* hit;  // null: no hit
        Vector3 point, normal;
        float distance;
    };
    const int32_t defaults = Physics::DefaultRaycastLayers;
    // clang-format off
    const Case cases[] = {
        {"a box's near face", {{0, 0, 0}, {0, 0, 1}}, kInfinity, defaults, "box", {0, 0, 9}, {0, 0, -1}, 9},
        {"any length of direction", {{0, 0, 0}, {0, 0, 5}}, kInfinity, defaults, "box", {0, 0, 9}, {0, 0, -1}, 9},
        {"a sphere", {{0, 0, 0}, {1, 0, 0}}, kInfinity, defaults, "ball", {4, 0, 0}, {-1, 0, 0}, 4},
        {"a scaled and turned box", {{-5, 8, 0}, {1, 0, 0}}, kInfinity, defaults, "tall", {-2, 8, 0}, {-1, 0, 0}, 3},
        {"Ignore Raycast is only in a mask that names it", {{0, 0, 0}, {0, 0, 1}}, kInfinity, Physics::AllLayers,
         "ignored", {0, 0, 4.5f}, {0, 0, -1}, 4.5f},
        {"too short", {{0, 0, 0}, {0, 0, 1}}, 8.9f, defaults, nullptr, {}, {}, 0},
        {"a mask without the layer", {{0, 0, 0}, {1, 0, 0}}, kInfinity, ~(1 << 9), nullptr, {}, {}, 0},
        {"starting inside", {{0, 0, 10}, {0, 0, 1}}, kInfinity, defaults, nullptr, {}, {}, 0},
        {"pointing away", {{0, 0, 0}, {0, 0, -1}}, kInfinity, defaults, nullptr, {}, {}, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast(c.ray, hit, c.maxDistance, c.mask);
        // Asserted before anything else, because hit.collider is dereferenced below and means
        // something only after a hit.
        ASSERT_EQ(found, c.hit != nullptr) << c.name;
        if (!found) continue;
        EXPECT_EQ(hit.collider->GetGameObject()->Name(), c.hit) << c.name;
        EXPECT_EQ(hit.point, c.point) << c.name;
        EXPECT_EQ(hit.normal, c.normal) << c.name;
        EXPECT_NEAR(hit.distance, c.distance, 1e-5) << c.name;
    }
}

TEST_F(PhysicsTest, ABodyCrossingATriggerIsHeardEnterOnceStayEachStepAndExitOnceByBoth) {
    GameObject* gate = Box("gate", {0, 0, 0}, {2, 2, 2});
    gate->GetComponent<BoxCollider>()->isTrigger = true;
    GameObject* body = Box("body", {-3, 0, 0});
    body->AddComponent<Rigidbody>();
    // From x -3 at 0.5 a step, three moves bring the body to -1.5, where its right face at -1
    // meets the gate's left face. Step ten leaves it at 1.5, still touching, which counts as a
    // stay, and step eleven at 2 is clear.
    body->AddComponent<Mover>()->speed = 0.5f;
    Listen(gate);
    Listen(body);
    Steps(11);
    // The mover starts after the first step; its faces touch the gate's at x -1.5 in the fourth and
    // leave them past 1.5 in the eleventh.
    std::vector<std::string> expected = {"4 gate trigger-enter body", "4 body trigger-enter gate"};
    for (int step = 5; step <= 10; ++step) {
        expected.push_back(fmt::format("{} gate trigger-stay body", step));
        expected.push_back(fmt::format("{} body trigger-stay gate", step));
    }
    expected.push_back("11 gate trigger-exit body");
    expected.push_back("11 body trigger-exit gate");
    // Comparing the whole log also rules out a second enter, and a stay in the step of the enter
    // or the exit.
    EXPECT_EQ(log, expected);
    // The exit must drop the pair from the world as well as report it.
    EXPECT_EQ(h.GetEngine().Service<PhysicsWorld>().ContactCount(), 0u);
}

// Each case lets a wall and a ball touch for two steps, ends the contact in one way between steps,
// then runs two more. The end is therefore heard in step 3, and step 4 stays silent unless a new
// contact has begun.
TEST(PhysicsContacts, HowAContactEnds) {
    struct Case {
        const char* name;
        bool trigger;
        std::function<void(GameObject* wall, GameObject* body)> end;
        std::vector<std::string> heard;  // after the enter and the stay
    };
    // Turning the trigger flag off gives an end and a beginning in one step, with both exits ahead
    // of both enters. A deactivated listener hears nothing though its partner still gets the exit,
    // and a destroyed body gives no exit to either side.
    const Case cases[] = {
        {"the wall's collider disabled",
         false,
         [](GameObject* wall, GameObject*) { wall->GetComponent<Collider>()->SetEnabled(false); },
         {"3 wall exit body", "3 body exit wall"}},
        {"the body's object deactivated: only the wall hears",
         true,
         [](GameObject*, GameObject* body) { body->SetActive(false); },
         {"3 wall trigger-exit body"}},
        {"the body destroyed: nobody hears",
         true,
         [](GameObject*, GameObject* body) { engine::Object::DestroyImmediate(body); },
         {}},
        {"the trigger flag turned off: the trigger contact ends, a collision begins",
         true,
         [](GameObject* wall, GameObject*) { wall->GetComponent<Collider>()->isTrigger = false; },
         {"3 wall trigger-exit body", "3 body trigger-exit wall", "3 wall enter body", "3 body enter wall",
          "4 wall stay body", "4 body stay wall"}},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the frame count again, so the step numbers in the
        // table hold for every row.
        engine::testing::Harness world;
        std::vector<std::string> log;
        const auto Listen = [&log](GameObject* go) { go->AddComponent<ContactLog>()->log = &log; };
        GameObject* wall = Box("wall", {0, 0, 0});
        wall->GetComponent<Collider>()->isTrigger = c.trigger;
        // Radius 0.5 at x 0.9 reaches back to 0.4, which is 0.1 inside the wall's face at 0.5, so
        // the two touch from the first step.
        GameObject* body = Ball("body", {0.9f, 0, 0}, 0.5f);
        body->AddComponent<Rigidbody>()->isKinematic = true;
        Listen(wall);
        Listen(body);
        world.Step(kStep, 2);
        const std::string kind = c.trigger ? "trigger-" : "";
        const std::vector<std::string> met = {"1 wall " + kind + "enter body", "1 body " + kind + "enter wall",
                                              "2 wall " + kind + "stay body", "2 body " + kind + "stay wall"};
        // The meeting is asserted first, since a silent ending would prove nothing about a contact
        // that never began.
        ASSERT_EQ(log, met) << c.name;
        log.clear();
        c.end(wall, body);
        world.Step(kStep, 2);
        EXPECT_EQ(log, c.heard) << c.name;
    }
}

// A pair needs a body on at least one side, and not the same body on both. The static boxes
// overlap by 0.5 but have no body, and left and right overlap by 0.5 but hang under one body.
TEST_F(PhysicsTest, OnlyPairsWithABodyOfTheirOwnMeet) {
    Listen(Box("static a", {0, 0, 0}));
    Listen(Box("static b", {0.5f, 0, 0}));
    GameObject* body = GameObject::Create("body");
    body->AddComponent<Rigidbody>();
    GameObject* left = Box("left", {5, 0, 0});
    GameObject* right = Box("right", {5.5f, 0, 0});
    left->GetTransform()->SetParent(body->GetTransform());
    right->GetTransform()->SetParent(body->GetTransform());
    Listen(left);
    Listen(right);
    EXPECT_EQ(left->GetComponent<Collider>()->AttachedRigidbody(), body->GetComponent<Rigidbody>());
    Steps(2);
    // The message is evaluated only when the check fails, and then the log has a line, so front()
    // is never called on an empty vector.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PhysicsTest, LayerNamesAreTheEnginesAndThoseTheGameFolderDeclares) {
    // Written before the first lookup in this test, and complete by then because the temporary
    // stream closes at the end of the statement.
    std::ofstream(h.GameFolder() + "/layers.json")
        << R"({"8": "Floor", "9": "Role", "10": "Monster", "11": "UnitNoShadow", "3": "Early", "40": "Far"})";
    struct Case {
        const char* name;
        int32_t layer;
    };
    // The file's entries for 3 and 40 are refused, so their names give -1 just like undeclared
    // ones. A name must match whole: "Monsters" does not find "Monster".
    const Case cases[] = {{"Default", 0},  {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4}, {"UI", 5},
                          {"Floor", 8},    {"UnitNoShadow", 11}, {"Early", -1},         {"Far", -1},  {"", -1},
                          {"Monsters", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        if (c.layer >= 0) {
            EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
        }
    }
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // Layers 8, 9, 10 and 11 give 0x100 + 0x200 + 0x400 + 0x800 = 0xF00. The undeclared name adds
    // no bit and does not spoil the rest of the mask.
    EXPECT_EQ(LayerMask::GetMask({"Floor", "Role", "Nothing", "Monster", "UnitNoShadow"}), 0xF00);
    EXPECT_EQ(LayerMask::GetMask({}), 0);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "layer \"3\" is not a game layer"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "layer \"40\" is not a game layer"));
}

// PhysicsTest is the first base, so its Harness is built before the script fixture and before the
// constructor body runs.
struct PhysicsScriptTest : PhysicsTest, engine::testing::ScriptFixture {
    using engine::testing::ScriptFixture::Run;

    PhysicsScriptTest() {
        // The core types go into the registry before the runtime starts, so that scripts can find
        // names such as engine.RaycastHit.
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
    }
};

TEST_F(PhysicsScriptTest, ScriptsCastRaysIntoTheirOwnHitRecord) {
    Box("box", {0, 0, 10}, {2, 2, 2});
    // The results are assigned without local, which makes them globals that Global can read back.
    // The first cast leaves out distance and mask and so takes the defaults; the second stops at
    // 5, short of the face at 9, and must return false.
    ASSERT_TRUE(Run(R"(
        local hit = engine.RaycastHit()
        found = engine.Physics.Raycast({origin = {x = 0, y = 0, z = 0}, direction = {x = 0, y = 0, z = 1}}, hit)
        distance, name = hit.distance, hit.collider.gameObject.name
        all = engine.Physics.AllLayers
        missed = engine.Physics.Raycast({origin = {x = 0, y = 0, z = 0}, direction = {x = 0, y = 0, z = 1}}, hit,
                                        5, engine.Physics.AllLayers)
        mask = engine.LayerMask.GetMask({"Default", "UI"})
    )")) << AllErrors();
    EXPECT_EQ(Global<bool>("found"), true);
    EXPECT_EQ(Global<int>("distance"), 9);
    EXPECT_EQ(Global<std::string>("name"), "box");
    EXPECT_EQ(Global<int>("all"), -1);
    EXPECT_EQ(Global<bool>("missed"), false);
    // Default is layer 0 and UI is layer 5, so the mask is 1 + 32 = 33, which is 0x21.
    EXPECT_EQ(Global<int>("mask"), 0x21);
}

}  // namespace
