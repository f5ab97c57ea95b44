/*
 * Checks tweens by stepping a harness clock and comparing the values they write with ones worked
 * out by hand. A tween gets a getter and a setter: it reads its start through the getter once its
 * delay is over, then writes through the setter as frames pass. Durations and steps are multiples
 * of 0.25 s, which floats hold exactly, so frames land right on the ends. Counts from the shared
 * manager show that ended tweens have left it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/anim/TweenManager.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Color;
using engine::Ease;
using engine::Tweens;
using engine::Vector3;

struct TweenTest : ::testing::Test {
    engine::testing::Harness h;
    float value = 0;
    // Captures this, so the tween reads and writes the fixture's value; what value holds when the
    // tween starts is its start.
    std::shared_ptr<engine::ValueTween<float>> To(float end, float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, end, duration);
    }
};

TEST_F(TweenTest, ValueAtChosenFramesAndOneCompletion) {
    int completed = 0;
    auto tween = To(10, 1);
    tween->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // The fourth step reaches the end exactly and the fifth runs past it: the value must hold at
    // 10 and OnComplete must not run twice.
    const float expected[] = {2.5f, 5, 7.5f, 10, 10};
    for (float e : expected) {
        h.Step(0.25f);
        EXPECT_FLOAT_EQ(value, e);
    }
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(tween->IsComplete());
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);

    auto quad = To(0, 1);  // the default ease is OutQuad
    h.Step(0.5f);
    // OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, so going from 10 to 0 leaves 2.5.
    EXPECT_FLOAT_EQ(value, 10 - 10 * 0.75f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsReadWhenTheTweenStarts) {
    auto tween = To(10, 1);
    tween->SetDelay(0.5f).SetEase(Ease::Linear);
    h.Step(0.25f);
    value = 4;  // changed during the delay: the tween starts from here
    // Uses up the 0.5 s delay with no time left over, so the value has not moved yet; half a
    // second more takes it halfway from 4 to 10, to 7.
    h.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 4);
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7);
    EXPECT_FLOAT_EQ(tween->StartValue(), 4);

    h.GetEngine().SetTimeScale(0);  // scaled time: nothing moves
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 7);
}

TEST(EaseTest, TableOfEasesAtTheMiddleAndEnds) {
    // Each value is the ease's formula at 0.5: OutQuad gives 1 - 0.25, InCubic 0.5 cubed, and the
    // elastic pair lies 1/64 outside 0..1. Unset has to match OutQuad, the default.
    const std::pair<Ease, float> half[] = {
        {Ease::Linear, 0.5f},
        {Ease::InQuad, 0.25f},
        {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},
        {Ease::InCubic, 0.125f},
        {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},
        {Ease::Unset, 0.75f},
        {Ease::InSine, 1 - std::cos(engine::Mathf::PI / 4)},
        {Ease::OutBounce, 0.765625f},
        {Ease::OutElastic, 1 + 1 / 64.0f},
        {Ease::InElastic, -1 / 64.0f},
        {Ease::InBack, (1.70158f + 1) / 8 - 1.70158f / 4},
    };
    for (const auto& [ease, expected] : half) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_NEAR(engine::EvaluateEase(ease, 0.5f), expected, 1e-5);
    }
    // Walks the enum by number, so it relies on the eases up to InOutBounce having consecutive
    // values from 0. Exact ends let a tween finish on its end value.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 0), 0);
        EXPECT_FLOAT_EQ(engine::EvaluateEase(static_cast<Ease>(e), 1), 1);
    }
    EXPECT_GT(engine::EvaluateEase(Ease::OutBack, 0.7f), 1);  // overshoots
}

TEST_F(TweenTest, KillByTargetOrIdWithAndWithoutCompleting) {
    engine::GameObject* go = engine::GameObject::Create("Target");
    float other = 0;
    int completed = 0;
    To(10, 1)->SetTarget(go).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    // Has an id but no target, so killing by go must leave it running; the count of 1 shows that.
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 8, 1)->SetId("bar").SetEase(Ease::Linear);
    h.Step(0.5f);
    EXPECT_EQ(Tweens::Kill(go), 1);
    EXPECT_FLOAT_EQ(value, 5);  // stays where it was
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tweens::KillById("bar", true), 1);
    EXPECT_FLOAT_EQ(other, 8);  // jumps to the end
    EXPECT_EQ(Tweens::KillById("bar", true), 0);

    To(20, 1)->SetTarget(go).OnComplete([&] { ++completed; });
    EXPECT_TRUE(engine::TweenManager::Instance().IsTweening(go));
    EXPECT_EQ(Tweens::Kill(go, true), 1);  // completing before it started
    EXPECT_FLOAT_EQ(value, 20);
    EXPECT_EQ(completed, 1);
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 20);
}

TEST_F(TweenTest, ADestroyedTargetEndsItsTweenQuietly) {
    engine::GameObject* go = engine::GameObject::Create("Target");
    int completed = 0;
    To(10, 1)->SetTarget(go).OnComplete([&] { ++completed; });
    h.Step(0.25f);
    const float before = value;
    engine::Object::DestroyImmediate(go);
    // Longer than the time left, so a tween still alive would have reached 10 and completed.
    h.Step(1);
    EXPECT_FLOAT_EQ(value, before);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(engine::TweenManager::Instance().ActiveCount(), 0);
}

TEST_F(TweenTest, AFailingSetterEndsOnlyItsTweenAndCallbacksMayStartTweens) {
    Tweens::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter broke"); }, 1, 1)->SetId("bad");
    Vector3 position;
    Color color = Color::White();
    Tweens::To([&] { return position; }, [&](Vector3 v) { position = v; }, Vector3(2, 4, 6), 1)
        ->SetEase(Ease::Linear)
        .OnComplete([&] {
            // Runs while the manager is still going through its tweens, so adding one here must
            // not upset that pass.
            Tweens::To([&] { return color; }, [&](Color c) { color = c; }, Color::Clear(), 1)->SetEase(Ease::Linear);
        });
    h.Step(0.5f);
    EXPECT_TRUE(h.Console().Contains(engine::LogType::Error, "Tween bad failed and was killed: setter broke"));
    EXPECT_EQ(position, Vector3(1, 2, 3));
    h.Step(0.5f);
    EXPECT_EQ(position, Vector3(2, 4, 6));
    EXPECT_EQ(color, Color::White());  // made inside the pass: moves from the next frame
    h.Step(0.5f);
    EXPECT_EQ(color, Color(1, 1, 1, 1) * 0.5f);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementAtChosenFrames) {
    struct Case {
        engine::LoopType type;
        int32_t loops;
        float expected[7];  // after each quarter second; the tween lasts 1 s a loop
    };
    // With 0.5 s a loop, each step is half a loop. A Restart step that falls between loops reads
    // the new loop's start, 0, while the last loop stays on 10. Yoyo ends on 0 after two loops and
    // on 10 after three; Incremental runs its second loop from 10 to 20.
    const Case cases[] = {
        {engine::LoopType::Restart, 2, {5, 0, 5, 10, 10, 10, 10}},
        {engine::LoopType::Yoyo, 2, {5, 10, 5, 0, 0, 0, 0}},
        {engine::LoopType::Yoyo, 3, {5, 10, 5, 0, 5, 10, 10}},
        {engine::LoopType::Incremental, 2, {5, 10, 15, 20, 20, 20, 20}},
        {engine::LoopType::Yoyo, -1, {5, 10, 5, 0, 5, 10, 5}},
    };
    for (const Case& c : cases) {
        value = 0;
        int completed = 0;
        auto tween = To(10, 0.5f);
        tween->SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        for (size_t i = 0; i < std::size(c.expected); ++i) {
            h.Step(0.25f);
            EXPECT_FLOAT_EQ(value, c.expected[i])
                << "type " << static_cast<int>(c.type) << ", loops " << c.loops << ", step " << i;
        }
        // Completion counts once for the whole run of loops, and never for an endless one.
        EXPECT_EQ(completed, c.loops < 0 ? 0 : 1);
        EXPECT_EQ(tween->IsActive(), c.loops < 0);
        tween->Kill();
    }
}

TEST_F(TweenTest, ARelativeEndIsAnOffsetFromTheStartReadAfterTheDelay) {
    engine::GameObject* go = engine::GameObject::Create("mover");
    // The end is an offset: from a start of 2 it leads to 3, so halfway is 2.5. Taken as an
    // absolute end it would shrink the scale to 1.
    auto move = Tweens::LocalScale(*go->GetTransform(), {1, 1, 1}, 1);
    move->SetEase(Ease::Linear).SetRelative().SetDelay(0.5f);
    h.Step(0.25f);
    go->GetTransform()->SetLocalScale({2, 2, 2});  // the start is read once the delay is over
    h.Step(0.25f);
    h.Step(0.5f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(2.5f, 2.5f, 2.5f));
    h.Step(0.5f);
    EXPECT_EQ(go->GetTransform()->LocalScale(), Vector3(3, 3, 3));
    EXPECT_EQ(move->EndValue(), Vector3(1, 1, 1)) << "the given offset is kept as given";
}

TEST_F(TweenTest, ACurveEasesOverTheSpanOfItsKeys) {
    // Up to 1 halfway through, back to 0.5 at the end; keys on 0..2, so progress p reads the curve at 2p.
    auto tween = To(10, 1);
    tween->SetEase(engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0.5f, 0, 0}}));
    h.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 5) << "curve(0.5) = 0.5 by the Hermite cubic with flat ends";
    h.Step(0.25f);
    EXPECT_FLOAT_EQ(value, 10);
    h.Step(0.5f);
    EXPECT_FLOAT_EQ(value, 5) << "the tween ends where its curve ends, not at its end value";
    EXPECT_TRUE(tween->IsComplete());
}

}  // namespace
