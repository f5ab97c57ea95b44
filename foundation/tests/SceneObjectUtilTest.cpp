#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/reflect/Registry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"
#include "engine/ui/RectTransform.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/AssemblyLoader.h"
#include "foundation/Util/RoutineUtil.h"
#include "foundation/Util/SceneObjectUtil.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;
using Qy::SceneObjectUtil;

struct Weapon {
    int32_t damage = 0;
};

class Hero : public Component {
public:
    Weapon weapon{42};
    int32_t level = 3;
    int32_t Level() const { return level; }
    void Shout() {}
};

class Knight : public Hero {};
class Unregistered : public Component {};

void RegisterTypes() {
    auto& r = engine::reflect::Registry::Global();
    r.Class<Weapon>("SceneTest.Weapon").Field("damage", &Weapon::damage);
    r.Class<Hero, Component>("SceneTest.Hero").Field("weapon", &Hero::weapon).Property("Level", &Hero::Level);
    r.Class<Knight, Hero>("SceneTest.Knight");
}

GameObject* Child(GameObject* parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    return go;
}

struct SceneUtil : ::testing::Test {
    engine::testing::Harness h;
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* a1 = Child(a, "a1");
    GameObject* b = Child(root, "b");
    void SetUp() override { RegisterTypes(); }
};

TEST_F(SceneUtil, TagSkipsInactiveDescendantsWhileTagAndLayerReachThem) {
    a->SetActive(false);
    SceneObjectUtil::SetSceneObjTag(root, "Player");
    EXPECT_EQ(root->Tag(), "Player");
    EXPECT_EQ(b->Tag(), "Player");
    EXPECT_EQ(a->Tag(), "Untagged");
    EXPECT_EQ(a1->Tag(), "Untagged");
    SceneObjectUtil::SetSceneObjTagAndLayer(root, "Enemy", 5);
    for (GameObject* go : {root, a, a1, b}) {
        EXPECT_EQ(go->Tag(), "Enemy") << go->Name();
        EXPECT_EQ(go->Layer(), 5) << go->Name();
    }
    SceneObjectUtil::SetSceneObjLayer(root, 9);
    EXPECT_EQ(a1->Layer(), 9);
}

TEST_F(SceneUtil, ChildrenAreFoundByNameIncludingTheRootAndInactiveOnes) {
    a->SetActive(false);
    EXPECT_EQ(SceneObjectUtil::GetChildByName(root->GetTransform(), "root"), root->GetTransform());
    EXPECT_EQ(SceneObjectUtil::GetChildObjByName(root->GetTransform(), "a1"), a1);
    EXPECT_EQ(SceneObjectUtil::GetChildByName(root->GetTransform(), "zzz"), nullptr);
    auto* hero = a1->AddComponent<Hero>();
    EXPECT_EQ(SceneObjectUtil::GetChildComponent(root->GetTransform(), "a1", "SceneTest.Hero"), hero);
    EXPECT_EQ(SceneObjectUtil::GetChildComponent(root->GetTransform(), "b", "SceneTest.Hero"), nullptr);
}

TEST_F(SceneUtil, AllChildrenComeInPreOrderAppendedToTheGivenList) {
    std::vector<Transform*> list{b->GetTransform()};
    SceneObjectUtil::GetAllChildren(root->GetTransform(), list);
    EXPECT_EQ(list, (std::vector<Transform*>{b->GetTransform(), root->GetTransform(), a->GetTransform(),
                                             a1->GetTransform(), b->GetTransform()}));
}

TEST_F(SceneUtil, AllChildComponentsSkipInactiveObjectsAndReportMissingScripts) {
    auto* onRoot = root->AddComponent<Hero>();
    auto* onB = b->AddComponent<Knight>();
    a1->AddComponent<Hero>();
    a->SetActive(false);
    b->AddComponent<Unregistered>();
    b->AddComponent<Unregistered>();
    Component* sentinel = root->GetTransform();
    std::vector<Component*> list{nullptr, nullptr, sentinel};
    const auto* heroType = engine::reflect::Registry::Global().Find("SceneTest.Hero");
    SceneObjectUtil::GetAllChildComponents(root->GetTransform(), heroType, &list);
    EXPECT_EQ(list, (std::vector<Component*>{onRoot, onB, sentinel}));
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "root存在丢失的脚本"));

    struct Bad {
        engine::Ref<Transform> tar;
        const engine::reflect::TypeInfo* type;
        std::vector<Component*>* list;
        const char* text;
    };
    const Bad cases[] = {
        {nullptr, heroType, &list, "参数错误：tar == null"},
        {root->GetTransform(), nullptr, &list, "参数错误：comType == null"},
        {root->GetTransform(), heroType, nullptr, "参数错误：list == null"},
    };
    for (const Bad& c : cases) {
        try {
            SceneObjectUtil::GetAllChildComponents(c.tar, c.type, c.list);
            ADD_FAILURE() << c.text;
        } catch (const Qy::ArgumentNullException& e) {
            EXPECT_NE(e.Message().find(std::string("SceneObjectUtil.GetAllChildComponents") + c.text),
                      std::string::npos);
        }
    }
}

TEST_F(SceneUtil, ObjectValuesAreReadThroughDottedPaths) {
    auto* hero = root->AddComponent<Hero>();
    struct Case {
        const char* path;
        bool found;
        int64_t value;
    };
    const Case cases[] = {
        {"weapon.damage", true, 42},  {"Level", true, 3}, {"Shout", false, 0},
        {"weapon.nothing", false, 0}, {"", false, 0},     {"weapon..damage", false, 0},
    };
    for (const Case& c : cases) {
        const engine::reflect::Value v = SceneObjectUtil::GetObjectValue(hero, c.path);
        EXPECT_EQ(!v.IsNull(), c.found) << c.path;
        if (c.found) {
            EXPECT_EQ(v.ToInt64(), c.value) << c.path;
        }
    }
    EXPECT_EQ(SceneObjectUtil::GetObjectValue(hero, "name").As<std::string>(), "root");
}

TEST_F(SceneUtil, ComponentsAreAddedOnceByTypeAndRemovedAtOnce) {
    auto* added = SceneObjectUtil::AddComponent(root, "SceneTest.Hero");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(SceneObjectUtil::AddComponent(root, "SceneTest.Hero"), added);
    EXPECT_THROW(SceneObjectUtil::AddComponent(root, "Hero"), Qy::ArgumentException);  // full names only
    EXPECT_EQ(Qy::AssemblyLoader::GetDefType("SceneTest.Nope"), nullptr);
    engine::Ref<Component> ref(added);
    EXPECT_TRUE(SceneObjectUtil::RemoveComponent(ref));
    EXPECT_TRUE(ref.IsDead());
    EXPECT_FALSE(SceneObjectUtil::RemoveComponent(ref));
    Hero* created = SceneObjectUtil::GetOrCreateComponent<Hero>(root);
    EXPECT_EQ(created, root->GetComponent<Hero>());
    EXPECT_EQ(SceneObjectUtil::GetOrCreateComponent<Hero>(root), created);
}

TEST_F(SceneUtil, KindTestsAndRects) {
    auto* rect = a->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});
    rect->SetPivot({0, 1});
    EXPECT_EQ(SceneObjectUtil::GetTransforRect(rect), (engine::Vector4{0, -100, 200, 100}));
    EXPECT_TRUE(SceneObjectUtil::IsRectTransform(rect));
    EXPECT_TRUE(SceneObjectUtil::IsTransform(rect));
    EXPECT_FALSE(SceneObjectUtil::IsRectTransform(root->GetTransform()));
    EXPECT_TRUE(SceneObjectUtil::IsComponent(root->GetTransform()));
    EXPECT_FALSE(SceneObjectUtil::IsComponent(root));
    engine::Ref<GameObject> gone(b);
    GameObject::DestroyImmediate(b);
    EXPECT_TRUE(SceneObjectUtil::IsNull(gone));
    EXPECT_TRUE(SceneObjectUtil::IsNull(nullptr));
}

TEST_F(SceneUtil, AngularVelocityBecomesAConstantZRotationInRadians) {
    auto* ps = root->AddComponent<engine::ParticleSystem>();
    ps->rotationOverLifetime().z.curveMultiplier = 7;
    SceneObjectUtil::SetParticleSystemAngularVelocity(ps, 180);
    EXPECT_FLOAT_EQ(ps->rotationOverLifetime().zMultiplier(), 3.1415927f);
    ps->rotationOverLifetime().z.curveMultiplier = 9;  // a second call with the same value changes nothing
    SceneObjectUtil::SetParticleSystemAngularVelocity(ps, 180);
    EXPECT_EQ(ps->rotationOverLifetime().z.curveMultiplier, 9);
}

TEST_F(SceneUtil, SkinnedMeshRendererIsFoundInTheActiveSubtree) {
    auto* hidden = a1->AddComponent<engine::SkinnedMeshRenderer>();
    a->SetActive(false);
    EXPECT_EQ(SceneObjectUtil::GetSkinnedMeshRenderer(root), nullptr);
    a->SetActive(true);
    EXPECT_EQ(SceneObjectUtil::GetSkinnedMeshRenderer(root), hidden);
}

class HostComponent : public Component {};

engine::Routine Count(int* n) {
    for (;;) {
        ++*n;
        co_await engine::NextFrame{};
    }
}

TEST_F(SceneUtil, RoutinesRunOnTheSharedHostAndStopByName) {
    using Plugins::Scripts::Util::RoutineUtil;
    RoutineUtil::Init(nullptr);
    int n = 0;
    EXPECT_THROW(RoutineUtil::DoRoutine(Count(&n)), Qy::InvalidOperationException);
    EXPECT_EQ(n, 0);
    RoutineUtil::Init(root->AddComponent<HostComponent>());
    RoutineUtil::DoRoutine("Count", Count(&n));
    h.Step();
    EXPECT_EQ(n, 2);
    RoutineUtil::StopRoutine("Count");
    h.Step();
    EXPECT_EQ(n, 2);
    RoutineUtil::Init(nullptr);
}

}  // namespace
