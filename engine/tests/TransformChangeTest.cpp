#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

struct TransformChanges : ::testing::Test {
    engine::testing::Harness h;
    Transform* parent = GameObject::Create("parent")->GetTransform();
    Transform* child = GameObject::Create("child")->GetTransform();
    Transform* other = GameObject::Create("other")->GetTransform();
    TransformChanges() {
        child->SetParent(parent);
        for (Transform* t : {parent, child, other}) t->SetHasChanged(false);
    }
};

TEST_F(TransformChanges, AnyChangeOfItsOwnOrOfAnAncestorSetsTheFlagUntilRead) {
    EXPECT_TRUE(GameObject::Create("new")->GetTransform()->HasChanged()) << "a new transform has changed";
    for (Transform* t : {parent, child, other}) EXPECT_FALSE(t->HasChanged());
    struct Case {
        const char* what;
        void (*change)(Transform& parent, Transform& child, Transform& other);
        bool parentChanged, childChanged, otherChanged;
    };
    const Case cases[] = {
        {"parent moves",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalPosition({1, 0, 0});
         },
         true, true, false},
        {"child turns",
         [](Transform&, Transform& c, Transform&) {
             c.SetLocalEulerAngles({0, 30, 0});
         },
         false, true, false},
        {"parent scales",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalScale({2, 2, 2});
         },
         true, true, false},
        {"child changes parent", [](Transform&, Transform& c, Transform& o) { c.SetParent(&o); }, false, true, false},
        {"other, now the child's parent, moves",
         [](Transform&, Transform&, Transform& o) {
             o.SetPosition({0, 1, 0});
         },
         false, true, true},
        {"the old parent moves",
         [](Transform& p, Transform&, Transform&) {
             p.SetLocalPosition({5, 0, 0});
         },
         true, false, false},
    };
    for (const Case& c : cases) {
        c.change(*parent, *child, *other);
        EXPECT_EQ(parent->HasChanged(), c.parentChanged) << c.what;
        EXPECT_EQ(child->HasChanged(), c.childChanged) << c.what;
        EXPECT_EQ(other->HasChanged(), c.otherChanged) << c.what;
        for (Transform* t : {parent, child, other}) t->SetHasChanged(false);
    }
}

TEST_F(TransformChanges, LookAtTurnsForwardToThePointWithUpKeptUp) {
    other->SetPosition({1, 2, 3});
    other->LookAt({1, 2, 13});
    EXPECT_EQ(other->Forward(), Vector3(0, 0, 1));
    other->LookAt({11, 2, 3});
    EXPECT_EQ(other->Forward(), Vector3(1, 0, 0));
    EXPECT_EQ(other->Up(), Vector3(0, 1, 0));
    other->LookAt({1, 12, 3}, {0, 0, -1});
    EXPECT_EQ(other->Forward(), Vector3(0, 1, 0));
    EXPECT_EQ(other->Up(), Vector3(0, 0, -1));
    const engine::Quaternion before = other->Rotation();
    other->LookAt(other->Position());
    EXPECT_EQ(other->Rotation(), before) << "no direction to look in";
}

// Reads the clocks where fixed-step code does.
class ClockReader : public engine::Component {
public:
    std::vector<float> times, deltas;
    void FixedUpdate() override {
        times.push_back(engine::Engine::Instance().Time());
        deltas.push_back(engine::Engine::Instance().DeltaTime());
    }
};

TEST(FixedClock, InsideAFixedStepGameTimeAndDeltaAreTheFixedClocks) {
    engine::testing::Harness h;
    auto* reader = GameObject::Create("reader")->AddComponent<ClockReader>();
    h.GetEngine().SetFixedDeltaTime(0.02f);
    h.Step(0);      // starts the reader
    h.Step(0.05f);  // two fixed steps, at 0.02 and 0.04
    ASSERT_EQ(reader->times.size(), 2u);
    EXPECT_FLOAT_EQ(reader->times[0], 0.02f);
    EXPECT_FLOAT_EQ(reader->times[1], 0.04f);
    EXPECT_FLOAT_EQ(reader->deltas[0], 0.02f);
    EXPECT_FLOAT_EQ(reader->deltas[1], 0.02f);
    EXPECT_FLOAT_EQ(h.GetEngine().Time(), 0.05f) << "outside the step, the frame's clock";
    EXPECT_FLOAT_EQ(h.GetEngine().DeltaTime(), 0.05f);
}

}  // namespace
