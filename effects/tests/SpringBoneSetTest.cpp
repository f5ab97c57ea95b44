/*
 * Exercises the set that steers several spring-bone chains together: their weight, scene
 * colliders, freezing and wind. The fixture builds three chains below one character and takes a
 * step so that the set gathers them, and the tests then call the set and read the chains. Collider
 * rules are text, paired with scene names by index, and chains are addressed by their place in the
 * set. The wind tests depend on engine time and random draws, so they recompute the expected
 * force, count over a long run or fix the seed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effects/SpringBone/SpringBone.h"
#include "effects/SpringBone/SpringBoneColliders.h"
#include "effects/SpringBone/SpringBoneSet.h"
#include "effects/tests/SpringBoneWorld.h"
#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace springtest {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Object;
using engine::Ref;
using engine::Vector3;
using Colliders = std::vector<Ref<SpringBoneColliderBase>>;

// A character with three chains (the last on an inactive object) and the set that gathers them.
class SetWorld : public SpringWorld {
protected:
    // Added before any chain exists, so the gathering has to happen later, by the end of the first
    // step.
    SpringBoneSet* set = character->AddComponent<SpringBoneSet>();
    std::vector<SpringBone*> chains;
    Colliders colliders;

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            GameObject* holder = GameObject::Create("Hair" + std::to_string(i));
            holder->GetTransform()->SetParent(character->GetTransform(), false);
            auto* chain = holder->AddComponent<SpringBone>();
            chain->m_Root = Chain("Strand" + std::to_string(i), 2, holder->GetTransform())[0];
            chains.push_back(chain);
            colliders.emplace_back(
                GameObject::Create("Rock" + std::to_string(i))->AddComponent<SpringBoneSphereCollider>());
        }
        // Switched off before the step, so the set has to find this chain on an inactive object.
        chains[2]->GetGameObject()->SetActive(false);
        h.Step();
    }

    // Gives the number of scene colliders per chain, in the order the chains were created, so one
    // comparison covers all three.
    std::vector<size_t> EnvSizes() const {
        std::vector<size_t> sizes;
        for (const SpringBone* chain : chains) sizes.push_back(chain->m_EnvColliders.size());
        return sizes;
    }
};

TEST_F(SetWorld, GathersEveryChainBelowInactiveOnesIncluded) {
    ASSERT_EQ(set->bones.size(), 3u);
    set->SetSpringBoneWeight(0.25f);
    for (const SpringBone* chain : chains) EXPECT_EQ(chain->GetWeight(), 0.25f);
}

TEST_F(SetWorld, EnvironmentRulesGiveChainsTheCollidersTheyName) {
    set->envObjNames = {"Well", "Gate"};
    // Groups are split by a bar; the first number names the chain and the rest name colliders. For
    // Gate, chain 0 gets collider 2 and drops 5, and chain 1 is left with none because 3 is out of
    // range.
    set->bonesToColliders = {"1,0", "0,2,5|1,3"};
    set->SetEnvCollider("Gate", colliders);
    EXPECT_EQ(EnvSizes(), (std::vector<size_t>{1, 0, 0})) << "5 and 3 are outside three colliders";
    EXPECT_EQ(chains[0]->m_EnvColliders[0], colliders[2]);
    // A name without a rule still clears what the last one gave.
    set->SetEnvCollider("Nowhere", colliders);
    EXPECT_EQ(EnvSizes(), (std::vector<size_t>{0, 0, 0}));
    set->SetEnvCollider("Well", colliders);
    EXPECT_EQ(EnvSizes(), (std::vector<size_t>{0, 1, 0}));
    set->SetEnvColliderEmpty();
    EXPECT_EQ(EnvSizes(), (std::vector<size_t>{0, 0, 0}));
}

TEST_F(SetWorld, RulesThatDoNotFitAreSkippedWithWarnings) {
    struct Case {
        const char* name;
        std::vector<std::string> rules;
        std::vector<size_t> sizes;
        bool warns;
    };
    // A group that fails to parse or names a chain outside the set is skipped with a warning while
    // the other groups still apply. Collider numbers out of range are dropped silently: "0,-1,3,1"
    // keeps just collider 1.
    const Case cases[] = {
        {"no rule at the name's index", {}, {0, 0, 0}, false},
        {"a group that does not parse", {"0,x|1, 2"}, {0, 1, 0}, true},
        {"a chain outside the set", {"9,0|2,1"}, {0, 0, 1}, true},
        {"a negative chain", {"-1,0"}, {0, 0, 0}, true},
        {"negative and too-large colliders", {"0,-1,3,1"}, {1, 0, 0}, false},
        {"a lone number", {"0|1,1"}, {0, 1, 0}, false},
    };
    set->envObjNames = {"Gate"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so a warning from the one before is not counted again.
        h.Console().Clear();
        set->bonesToColliders = c.rules;
        EXPECT_NO_THROW(set->SetEnvCollider("Gate", colliders));
        EXPECT_EQ(EnvSizes(), c.sizes);
        EXPECT_EQ(h.Console().Count(LogType::Warning) > 0, c.warns);
    }
    // A destroyed chain is passed by.
    set->bonesToColliders = {"0,0|1,1"};
    Object::DestroyImmediate(chains[0]->GetGameObject());
    // The test's own list drops the dead pointer, so its first entry is now the former chain 1.
    // The rule still reaches that chain as number 1, so the set's numbering has not shifted.
    chains.erase(chains.begin());
    EXPECT_NO_THROW(set->SetEnvCollider("Gate", colliders));
    EXPECT_EQ(chains[0]->m_EnvColliders.size(), 1u);
}

TEST_F(SetWorld, FreezeRunsOnRealTimeThroughAPause) {
    // Scaled time stands still, so the freeze can end only if it counts real time.
    h.GetEngine().SetTimeScale(0);
    set->Freeze(2);
    EXPECT_TRUE(set->Freezed());
    // 1.5 of the 2 seconds have passed, so the chains are still off; the next half second reaches
    // the end.
    h.Step(0.5f, 3);
    EXPECT_FALSE(chains[0]->Enabled());
    EXPECT_FALSE(chains[1]->Enabled());
    h.Step(0.5f);
    EXPECT_FALSE(set->Freezed());
    EXPECT_TRUE(chains[0]->Enabled());
    EXPECT_TRUE(chains[2]->Enabled()) << "inactive, but enabled with the rest";
}

TEST_F(SetWorld, WindPushesEveryChainAndSwitchingItOffStopsIt) {
    set->windPower = 100;
    set->SetWindActive(true);
    EXPECT_TRUE(set->windActive);
    h.Step(0.37f);
    const float t = h.GetEngine().Time();
    const float strength = engine::Mathf::PerlinNoise(t, t) * 100 * 0.001f;
    // The wind starts at 180 degrees, so its x part is the negated strength. The noise is sampled
    // at the engine's time on both axes, and the downward part does not depend on the wind's
    // power.
    const Vector3 expected(strength * std::cos(180 * engine::Mathf::Deg2Rad), -0.98f * 0.001f, 0);
    EXPECT_EQ(set->CurWindForce(), expected);
    for (const SpringBone* chain : chains) EXPECT_EQ(chain->m_Force, expected);
    set->SetWindActive(false);
    EXPECT_FALSE(set->windActive);
    h.Step(0.37f, 3);
    // Switching off also takes back the last force, which would otherwise keep pushing the chains.
    for (const SpringBone* chain : chains) EXPECT_EQ(chain->m_Force, Vector3::Zero());
}

TEST_F(SetWorld, AboutHalfTheWindTicksChangeDirectionAtThresholdOneHalf) {
    set->windInterval = 1;
    set->SetWindActive(true);
    int changes = 0;
    bool turning = false;
    // 10,000 frames of 0.1 s are 1000 s, so about 1000 ticks and, at one half, about 500 changes.
    // The bounds leave room for chance.
    for (int frame = 0; frame < 10'000; ++frame) {  // a tick every ten frames
        h.Step(0.1f);
        const bool now = engine::TweenManager::Instance().IsTweening(set);
        // Counts the frame where a turn begins, so a turn that spans several frames counts once.
        if (now && !turning) ++changes;
        turning = now;
        const float dir = set->WindDir();
        // While turning, the direction may pass between the two bands, so it is checked only at
        // rest.
        if (!now) {
            ASSERT_TRUE((dir >= 0 && dir <= 30) || (dir >= 150 && dir <= 180)) << dir;
        }
    }
    EXPECT_GT(changes, 420);
    EXPECT_LT(changes, 560);
}

TEST_F(SetWorld, PlaneWindTurnsTheShortWayRound) {
    // This seed's draws: a change to 350, then a change drawing 10.
    set->randomSeed = 727400;
    set->planeWind = true;
    set->windInterval = 1;
    // Seed, mode and interval are in place before the wind starts, so its draws follow from them.
    set->SetWindActive(true);
    while (h.GetEngine().Time() < 1.75f) h.Step(0.25f);
    EXPECT_EQ(set->WindDir(), 350);
    while (h.GetEngine().Time() < 2.75f) h.Step(0.25f);
    // From 350 to 10 the short way is 20 forward and not 340 back. The angle runs on to 370 and is
    // not wrapped, which leaves its sine and cosine the same as at 10.
    EXPECT_EQ(set->WindDir(), 370);
    const float t = h.GetEngine().Time();
    const float strength = engine::Mathf::PerlinNoise(t, t) * 0.001f;
    EXPECT_NEAR(set->CurWindForce().z, strength * std::sin(370 * engine::Mathf::Deg2Rad), 1e-9f);
}

TEST(SpringBoneSetRemap, MapsLinearlyBetweenRanges) {
    // 5 is half of 0..10, so the result is 100 + 0.5 * 100 = 150.
    EXPECT_FLOAT_EQ(SpringBoneSet::Remap(5, 0, 10, 100, 200), 150);
    // Input outside the range is carried on along the line, not clamped.
    EXPECT_FLOAT_EQ(SpringBoneSet::Remap(-1, 0, 1, 0, 30), -30);
}

}  // namespace
}  // namespace springtest
