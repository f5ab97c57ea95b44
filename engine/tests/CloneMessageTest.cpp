/*
 * Drives cloning, messages sent by object name and components added by type name on a live engine,
 * then checks the objects that result. Every fixture test starts with a Harness and a run of
 * RegisterTypes, because cloning goes by the registered fields and messages are matched to
 * registered handlers. The cloning tests fill a Unit, instantiate its object and compare the copy
 * with the source. The message tests post with SendMessage and need a Step before the handlers'
 * records or the console warnings can be read.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::testing::Harness;

struct Stats {
    int32_t hp = 0;
    std::string title;
};

// Covers the kinds of field a clone has to carry: plain numbers, a list, a nested registered
// struct and references to an object and to a component.
class Unit : public Component {
public:
    int32_t level = 1;
    float speed = 0;
    std::vector<std::string> tags;
    Stats stats;
    Ref<GameObject> target;  // into the tree or out of it
    Ref<Component> buddy;
    // Not registered as a field, so a clone can't inherit it: 7 in a clone means its own Awake ran
    // after level was copied, 1 would mean Awake ran too early and -1 that it never ran.
    int awakeLevel = -1;  // what Awake saw: members must be copied before it runs
    void Awake() override { awakeLevel = level; }
};

class Listener : public Component {
public:
    std::vector<std::string> heard;
    void OnInitSuccess(const std::string& text) { heard.push_back("init:" + text); }
    void OnPing() { heard.push_back("ping"); }
};

// Adds no handlers of its own, so whatever it hears was found through Listener's registration.
class QuietListener : public Listener {};

class Unregistered : public Component {};

// Runs before each fixture test against the one global registry, so registering the same types
// again has to be harmless. Unregistered is left out on purpose for the warning check in the first
// test.
void RegisterTypes() {
    auto& r = engine::reflect::Registry::Global();
    r.Class<Stats>("Test.Stats").Field("hp", &Stats::hp).Field("title", &Stats::title);
    r.Class<Unit, Component>("Test.Unit")
        .Field("level", &Unit::level)
        .Field("speed", &Unit::speed)
        .Field("tags", &Unit::tags)
        .Field("stats", &Unit::stats)
        .Field("target", &Unit::target)
        .Field("buddy", &Unit::buddy);
    r.Class<Listener, Component>("Test.Listener")
        .Message("OnInitSuccess", &Listener::OnInitSuccess)
        .Message("OnPing", &Listener::OnPing);
    r.Class<QuietListener, Listener>("Test.QuietListener");
}

struct Clone : ::testing::Test {
    Harness h;
    void SetUp() override { RegisterTypes(); }
};

TEST_F(Clone, DeepCopiesRegisteredFieldsAndChildren) {
    GameObject* outside = GameObject::Create("outside");
    GameObject* original = GameObject::Create("hero");
    original->SetLayer(5);
    original->GetTransform()->SetLocalPosition({1, 2, 3});
    GameObject* weapon = GameObject::Create("weapon");
    weapon->GetTransform()->SetParent(original->GetTransform(), false);
    weapon->GetTransform()->SetLocalScale({2, 2, 2});
    weapon->SetActive(false);
    auto* unit = original->AddComponent<Unit>();
    unit->level = 7;
    unit->speed = 2.5f;
    unit->tags = {"a", "b"};
    unit->stats = {40, "knight"};
    // The three references cover both cases: target and buddy point inside the tree being cloned,
    // while the weapon's own target points at an object outside it.
    unit->target = weapon;
    auto* weaponUnit = weapon->AddComponent<Unit>();
    unit->buddy = weaponUnit;
    weaponUnit->target = outside;
    original->AddComponent<Unregistered>();

    GameObject* clone = GameObject::Instantiate(original);
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->Name(), "hero(Clone)");
    EXPECT_EQ(clone->Layer(), 5);
    EXPECT_EQ(clone->GetTransform()->Position(), (Vector3{1, 2, 3}));
    auto* copy = clone->GetComponent<Unit>();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, unit);
    EXPECT_EQ(copy->awakeLevel, 7);
    EXPECT_EQ(copy->speed, 2.5f);
    EXPECT_EQ(copy->tags, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(copy->stats.hp, 40);
    EXPECT_EQ(copy->stats.title, "knight");

    ASSERT_EQ(clone->GetTransform()->ChildCount(), 1);
    GameObject* weaponCopy = clone->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(weaponCopy->Name(), "weapon");
    EXPECT_FALSE(weaponCopy->ActiveSelf());
    EXPECT_EQ(weaponCopy->GetTransform()->LocalScale(), (Vector3{2, 2, 2}));
    // References inside the cloned tree point at the clone; the rest are kept.
    EXPECT_TRUE(copy->target == Ref<GameObject>(weaponCopy));
    // A component reference is remapped like an object reference: it names the Unit on the cloned
    // weapon, not the one on the original.
    EXPECT_TRUE(copy->buddy == Ref<Component>(weaponCopy->GetComponent<Unit>()));
    EXPECT_TRUE(weaponCopy->GetComponent<Unit>()->target == Ref<GameObject>(outside));
    // The copy is independent of the original.
    unit->tags.push_back("c");
    EXPECT_EQ(copy->tags.size(), 2u);
    // A component of an unregistered type is left off the clone with a warning, and the rest of
    // the clone is still made.
    EXPECT_EQ(clone->GetComponent<Unregistered>(), nullptr);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Warning, "no registered type"));
}

TEST_F(Clone, UnderAParentKeepsLocalPlacementAndReturnsTheComponent) {
    GameObject* parent = GameObject::Create("parent");
    parent->GetTransform()->SetPosition({10, 0, 0});
    GameObject* original = GameObject::Create("item");
    original->GetTransform()->SetLocalPosition({1, 0, 0});
    auto* unit = original->AddComponent<Unit>();
    unit->level = 3;
    // Passing a component clones its whole object and returns the matching component of the copy,
    // here placed under the given parent.
    Unit* copy = GameObject::Instantiate(unit, parent->GetTransform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->level, 3);
    EXPECT_EQ(copy->GetTransform()->Parent(), parent->GetTransform());
    // The local position (1, 0, 0) is kept under a parent at (10, 0, 0), so the world position is
    // 11 on x.
    EXPECT_EQ(copy->GetTransform()->Position(), (Vector3{11, 0, 0}));
}

TEST_F(Clone, MessagesPostedFromAnotherThreadReachOnlyTheirObjectNextFrame) {
    auto* mine = GameObject::Create("SdkCallBack")->AddComponent<Listener>();
    // Sits on the same object as `mine`, so one message has to reach both components.
    auto* derived = mine->GetGameObject()->AddComponent<QuietListener>();
    auto* other = GameObject::Create("Other")->AddComponent<Listener>();
    std::thread poster([] {
        engine::SendMessage("SdkCallBack", "OnInitSuccess", "{\"code\":0}");
        engine::SendMessage("SdkCallBack", "OnPing", "");
    });
    // Joining first makes sure both messages are posted, so the empty list on the next line shows
    // that delivery waits for the frame.
    poster.join();
    EXPECT_TRUE(mine->heard.empty());
    h.Step();
    // Messages arrive in the order they were posted. OnInitSuccess gets the text, while OnPing is
    // registered without a parameter and is called without it.
    EXPECT_EQ(mine->heard, (std::vector<std::string>{"init:{\"code\":0}", "ping"}));
    EXPECT_EQ(derived->heard, mine->heard);  // handlers are found through the base type
    EXPECT_TRUE(other->heard.empty());
}

TEST_F(Clone, UnhandledOrUndeliverableMessagesWarn) {
    GameObject::Create("SdkCallBack")->AddComponent<Listener>();
    // Two separate failures: here the object exists but no component handles the name, and in the
    // next call no object has the name.
    engine::SendMessage("SdkCallBack", "OnNothing", "x");
    engine::SendMessage("Nobody", "OnPing", "");
    h.Step();
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Warning, "OnNothing has no receiver"));
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Warning, "no object named Nobody"));
}

class Adder : public Component {
public:
    void Start() override { GetGameObject()->AddComponent<Listener>(); }
};

TEST_F(Clone, ComponentsCanBeAddedAndFoundByRegisteredName) {
    GameObject* go = GameObject::Create("named");
    Component* added = go->AddComponent("Test.Listener");
    ASSERT_NE(added, nullptr);
    // The lookup finds the type without its "Test." prefix.
    EXPECT_EQ(go->GetComponent("Listener"), added);
    go->AddComponent<QuietListener>();
    // The QuietListener counts as well, since a lookup by a base type's name includes derived
    // components.
    EXPECT_EQ(go->GetComponents("Test.Listener").size(), 2u);
    // An unknown type name gives null and a console error instead of an exception.
    EXPECT_EQ(go->AddComponent("Test.Nope"), nullptr);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "Test.Nope"));
}

}  // namespace
