/*
 * Plays clones of an effect template in a stepped engine and checks when each clone ends, when its
 * delayed children appear, and what its callback and Lua binding do. The fixture builds the
 * template once per test, and Play clones it and installs a callback that counts its calls.
 * Template fields such as lifeTime have to be set before Play, because the clone takes them over.
 * Tests then step time in binary fractions, so an end or a delay can be pinned to one frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "effects/Effect/Base/QYCurveAnimation.h"
#include "effects/Effect/QYDelayActive.h"
#include "effects/Effect/QYEffect.h"
#include "effects/tests/EffectTestSupport.h"
#include "engine/core/Console.h"
#include "engine/lua/LuaRuntime.h"
#include "engine/render/ParticleSystem.h"

namespace {

using APPLY_TYPE = QYCurveInfo::APPLY_TYPE;
using engine::GameObject;
using engine::LogType;

// An effect template as the content gives one, built in code outside the scene: a root "Hit" with
// the effect, a delayed child "Spark" with a particle system, a child "Now" shown at once, and a
// child "Glow" whose renderer a curve animation scales. Instances are clones of it.
class EffectRoot : public effecttest::EffectWorld {
protected:
    EffectRoot() {
        prototype = GameObject::CreateOutsideScene("Hit");
        auto* root = prototype->AddComponent<QYEffect>();
        root->lifeTime = 2;
        GameObject* spark = Child("Spark");
        spark->AddComponent<QYDelayActive>()->delayTime = 1;
        spark->AddComponent<engine::ParticleSystem>();
        Child("Now")->AddComponent<QYDelayActive>()->delayTime = 0;
        GameObject* glow = Child("Glow");
        glow->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(NewMaterial());
        auto* curve = glow->AddComponent<QYCurveAnimation>();
        curve->durationTime = 0;  // follows the curve's own time, never ends by itself
        curve->autoDestruct = false;
        // The reference is taken after AddCurveInfo has returned the new entry's index, and it is
        // filled in place.
        QYCurveInfo& scale = curve->m_curveInfos[static_cast<size_t>(curve->AddCurveInfo())];
        scale.enabled = true;
        scale.applyType = APPLY_TYPE::SCALE;
        scale.applyOption = {true, true, true, false};
        // The curve's value equals its time up to 10, so the scale keeps changing throughout the
        // effect's life.
        scale.aniCurve = engine::AnimationCurve::Linear(0, 0, 10, 10);
        // A scale other than the default 1 lets the reset test tell a restored value from a
        // default one.
        glow->GetTransform()->SetLocalScale({2, 2, 2});
    }

    // Needs the prototype to exist. The child is parented before it is returned, so callers add
    // components to an object already under the template.
    GameObject* Child(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetParent(prototype->GetTransform(), false);
        return go;
    }

    // An instance, inactive when asked so the test decides when it starts.
    QYEffect* Play(float timeScale = 1, bool active = true) {
        // The time scale and active flag are written to the template itself, so the clone has them
        // from its first moment. They stay there until the next Play.
        prototype->GetComponent<QYEffect>()->m_timeScale = timeScale;
        prototype->SetActive(active);
        effect = GameObject::Instantiate(prototype)->GetComponent<QYEffect>();
        // Tests that install their own callback replace this one, and the counters below then stay
        // untouched.
        effect->SetDestoryCallBack([this] {
            ++callbacks;
            callbackFrame = engine::Engine::Instance().FrameCount();
            EXPECT_FALSE(Go()->ActiveSelf()) << "the effect is deactivated before its callback";
        });
        return effect;
    }
    GameObject* Go() const { return effect->GetGameObject(); }
    // Usable only after Play, and with the name of an existing child, since the result of Find is
    // dereferenced directly.
    GameObject* Part(const char* name) const { return Go()->GetTransform()->Find(name)->GetGameObject(); }

    GameObject* prototype = nullptr;
    QYEffect* effect = nullptr;
    int callbacks = 0;
    // -1 means no callback has run yet.
    int32_t callbackFrame = -1;
};

TEST_F(EffectRoot, AnInstanceCollectsItsPartsAndGivesThemItsTimeScale) {
    Play(0.5f);
    ASSERT_EQ(effect->DelayActives().size(), 2u) << "the delayed child is inactive and still collected";
    // The four are the QYEffect itself, two QYDelayActive and one QYCurveAnimation. The particle
    // system is listed separately.
    EXPECT_EQ(effect->EffectParts().size(), 4u) << "the root and its three parts";
    ASSERT_EQ(effect->ParticleSystems().size(), 1u);
    for (const auto& part : effect->EffectParts()) EXPECT_EQ(part->m_timeScale, 0.5f);
    EXPECT_EQ(effect->ParticleSystems()[0]->main().simulationSpeed, 0.5f);
    EXPECT_EQ(Part("Glow")->GetComponent<QYCurveAnimation>()->m_curveInfos.size(), 1u) << "copied by the clone";

    effect->SetTimeScale(3);
    EXPECT_EQ(Part("Spark")->GetComponent<QYDelayActive>()->m_timeScale, 3);
    EXPECT_EQ(effect->ParticleSystems()[0]->main().simulationSpeed, 3);
}

// A lifetime of 2 at time scale 0.5 lasts 2 / 0.5 = 4 seconds. Started at 1.0, the effect is still
// active at 4.75 and ends at 5.0.
TEST_F(EffectRoot, ASlowEffectLivesLongerAndHandsItselfBackOnce) {
    Play(0.5f, false);
    // Time moves off 0 before the start, because a start at 0 is recorded as 1e-6 and would push
    // the end one frame later.
    StepTo(1.0f, 0.25f);
    Go()->SetActive(true);
    StepTo(4.75f, 0.25f);
    EXPECT_TRUE(Go()->ActiveSelf());
    EXPECT_EQ(callbacks, 0);
    h.Step(0.25f);
    EXPECT_EQ(Now(), 5.0f);
    EXPECT_FALSE(Go()->ActiveSelf());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(callbackFrame, h.GetEngine().FrameCount());
    // Four more frames show that an ended effect does not call back again.
    h.Step(0.25f, 4);
    EXPECT_EQ(callbacks, 1);
}

// At 2.0 only 1.999999 seconds have passed since the start, short of the lifetime of 2, so the end
// falls on the next frame, 2.5.
TEST_F(EffectRoot, AnEffectEnabledBeforeTheFirstFrameEndsOnTheFrameAfterItsLifetime) {
    Play();
    StepTo(2.0f, 0.5f);
    EXPECT_TRUE(Go()->ActiveSelf()) << "it started at 1e-6, not at 0";
    h.Step(0.5f);
    EXPECT_FALSE(Go()->ActiveSelf());
    EXPECT_EQ(callbacks, 1);
}

// A delay of 1 at time scale 2 takes 0.5 seconds, so Spark, started at 1.0, is hidden at 1.375 and
// shown at 1.5.
TEST_F(EffectRoot, DelayedChildrenWaitTheirDelayDividedByTheTimeScale) {
    Play(2, false);
    StepTo(1.0f, 0.125f);
    Go()->SetActive(true);
    EXPECT_TRUE(Part("Now")->ActiveInHierarchy()) << "no delay: shown at once";
    EXPECT_FALSE(Part("Spark")->ActiveSelf());
    StepTo(1.375f, 0.125f);
    EXPECT_FALSE(Part("Spark")->ActiveSelf());
    h.Step(0.125f);
    EXPECT_TRUE(Part("Spark")->ActiveInHierarchy());

    // A replay from the pool starts the delays again.
    Go()->SetActive(false);
    Go()->SetActive(true);
    EXPECT_FALSE(Part("Spark")->ActiveSelf());
}

TEST_F(EffectRoot, ResetRestoresEveryPartButTheRoot) {
    Play();
    h.Step(0.5f, 2);
    engine::Transform* glow = Part("Glow")->GetTransform();
    // Guards the check after the reset: the curve must have moved the scale off 2 first.
    ASSERT_GT(glow->LocalScale().x, 2);
    effect->ToReset();
    EXPECT_EQ(glow->LocalScale(), engine::Vector3(2, 2, 2));
    EXPECT_TRUE(Go()->ActiveSelf());
}

// Lifetime and delay are both 1 and both count from 1e-6, so neither is due at 1.0 and both fall
// in the frame at 1.5. An exception from the callback must not stop that frame's delays.
TEST_F(EffectRoot, AFailingNativeCallbackIsLoggedWithTheEffectsNameAndDelaysStillStep) {
    prototype->GetComponent<QYEffect>()->lifeTime = 1;
    Play();
    effect->SetDestoryCallBack([] { throw std::runtime_error("pool is gone"); });
    StepTo(1.0f, 0.5f);
    ASSERT_FALSE(Part("Spark")->ActiveSelf());
    h.Step(0.5f);
    EXPECT_FALSE(Go()->ActiveSelf());
    EXPECT_EQ(h.Console().Count(LogType::Error), 1u);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "Hit(Clone)"));
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "pool is gone"));
    EXPECT_TRUE(Part("Spark")->ActiveSelf()) << "the delay due in the ending frame still ran";
}

TEST_F(EffectRoot, ScriptsPlayAndPoolAnEffectThroughItsBinding) {
    prototype->GetComponent<QYEffect>()->lifeTime = 1;
    Play();
    engine::lua::LuaRuntime runtime;
    ASSERT_TRUE(runtime.SetGlobal("effect", effect));
    // The script's callback replaces the fixture's, so its calls are counted in the Lua global
    // instead.
    ASSERT_TRUE(runtime.DoString(R"(
        returned = 0
        assert(effect.lifeTime == 1 and effect.autoDestory and effect.m_timeScale == 1)
        assert(math.abs(effect:GetEngineTime() - 1e-6) < 1e-9, "game time 0 reads as 1e-6")
        effect.lifeTime = 2
        effect:SetTimeScale(2)
        effect:SetDestoryCallBack(function() returned = returned + 1 end)
    )",
                                 "=test"));
    EXPECT_EQ(effect->lifeTime, 2);
    EXPECT_EQ(Part("Glow")->GetComponent<QYCurveAnimation>()->m_timeScale, 2);
    // The lifetime set by the script is 2 at scale 2, one second in all. Counted from 1e-6, it is
    // unfinished at 1.0 and over at 1.5.
    StepTo(1.0f, 0.5f);
    EXPECT_TRUE(Go()->ActiveSelf());
    h.Step(0.5f);
    EXPECT_FALSE(Go()->ActiveSelf());
    EXPECT_EQ(runtime.GetTable("_G").Get<double>("returned"), 1);

    // A script error is reported once, by the runtime; the delay due in the same frame still runs.
    ASSERT_TRUE(runtime.DoString(R"(
        effect.lifeTime = 1
        effect:SetTimeScale(1)
        effect:SetDestoryCallBack(function() error('no pool') end)
    )",
                                 "=test"));
    // This replay starts at 1.5, so the lifetime of 1 and Spark's delay of 1 both come due at
    // exactly 2.5.
    Go()->SetActive(true);
    // Emptied before stepping, so the count below covers this replay alone.
    h.Console().Clear();
    StepTo(2.5f, 0.5f);
    ASSERT_FALSE(Go()->ActiveSelf());
    EXPECT_EQ(h.Console().Count(LogType::Error), 1u);
    EXPECT_TRUE(h.Console().Contains(LogType::Error, "no pool"));
    EXPECT_TRUE(Part("Spark")->ActiveSelf());
}

}  // namespace
