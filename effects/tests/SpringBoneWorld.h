#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliderBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/testing/Harness.h"

namespace springtest {

// A collider that counts the calls it gets and moves nothing: one call per non-root particle per step.
class CountingCollider : public SpringBoneColliderBase {
public:
    int calls = 0;
    bool Collide(engine::Vector3&, float) override {
        ++calls;
        return false;
    }
};

// A character at `origin` with a hair root below it and bones hanging one unit apart straight down.
class SpringWorld : public ::testing::Test {
protected:
    engine::testing::Harness h;  // first: the objects below need its engine
    engine::GameObject* character = engine::GameObject::Create("Character");
    engine::Transform* hairRoot = nullptr;
    std::vector<engine::Transform*> bones;  // bones[0] is the root

    // `count` bones, the first the root, under `parent` (the character when null).
    std::vector<engine::Transform*> Chain(const std::string& name, int count, engine::Transform* parent = nullptr) {
        std::vector<engine::Transform*> chain;
        engine::Transform* above = parent ? parent : character->GetTransform();
        for (int i = 0; i < count; ++i) {
            engine::Transform* t = engine::GameObject::Create(name + std::to_string(i))->GetTransform();
            t->SetParent(above, false);
            t->SetLocalPosition(i == 0 ? engine::Vector3(0, 2, 0) : engine::Vector3(0, -1, 0));
            chain.push_back(t);
            above = t;
        }
        return chain;
    }

    // A chain component on the character over a fresh chain of `count` bones.
    SpringBone* SpringChain(int count) {
        bones = Chain("Bone", count);
        hairRoot = bones[0];
        auto* chain = character->AddComponent<SpringBone>();
        chain->m_Root = hairRoot;
        return chain;
    }

    static engine::Vector3 Along(const engine::Transform* t) { return t->Rotation() * engine::Vector3(0, -1, 0); }
};

}  // namespace springtest
