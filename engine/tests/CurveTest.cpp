/*
 * Checks AnimationCurve from evaluation through key editing to its use in templates, clones and
 * scripts. Expected values come from a separate cubic formula, from straight lines that are easy
 * to work out by hand, or from the same curve built in C++. The shake curve links the first test
 * with the last, where a script builds it from a flat number list and its samples are compared
 * with the C++ one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/testing/Harness.h"
#include "engine/testing/ScriptRuntime.h"

namespace {

using engine::AnimationCurve;
using engine::Keyframe;
using engine::WrapMode;

// The camera shake's default curve: six keys with flat tangents.
AnimationCurve ShakeCurve() {
    // The script test at the end lists the same six keys, so a change here has to be made there
    // too.
    return AnimationCurve({{0, 0}, {0.13f, 0.4f}, {0.33f, -0.33f}, {0.5f, 0.17f}, {0.71f, -0.12f}, {1, 0}});
}

// The Hermite cubic between two flat keys, worked out apart from the curve.
float FlatHermite(float t0, float v0, float t1, float v1, float t) {
    // Turns the time into a fraction of the span. With both tangents zero, the cubic reduces to
    // the blend 3s² - 2s³, which is 0 at the first key, 1 at the second and 0.5 halfway.
    const float s = (t - t0) / (t1 - t0);
    return v0 + (v1 - v0) * (3 * s * s - 2 * s * s * s);
}

TEST(AnimationCurve, ReadsItsKeysAndTheCubicBetweenThem) {
    const AnimationCurve curve = ShakeCurve();
    for (const Keyframe& k : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << k.time;
    struct Case {
        float time;
        int32_t before;  // index of the key before
    };
    // None of these times is the middle of its span, because there the flat cubic meets the
    // straight line and the last check of the loop would fail.
    const Case between[] = {{0.05f, 0}, {0.2f, 1}, {0.4f, 2}, {0.6f, 3}, {0.9f, 4}};
    for (const Case& c : between) {
        const Keyframe& a = curve[c.before];
        const Keyframe& b = curve[c.before + 1];
        const float got = curve.Evaluate(c.time);
        EXPECT_NEAR(got, FlatHermite(a.time, a.value, b.time, b.value, c.time), 1e-6f) << c.time;
        const float linear = a.value + (b.value - a.value) * (c.time - a.time) / (b.time - a.time);
        EXPECT_GT(std::fabs(got - linear), 1e-3f) << "not a straight line at " << c.time;
    }
}

TEST(AnimationCurve, TangentsAreScaledByTheSpanAndAnInfiniteOneSteps) {
    // Slope 2 on a span of 0.5 reaches the line v = 2t: the cubic with matching tangents is that line.
    const AnimationCurve line({{0, 0, 2, 2}, {0.5f, 1, 2, 2}});
    EXPECT_FLOAT_EQ(line.Evaluate(0.125f), 0.25f);
    EXPECT_FLOAT_EQ(line.Evaluate(0.3f), 0.6f);
    // 2.5 is three quarters of the way from 1 to 3, so the value is 2 + 0.75 * 4 = 5.
    EXPECT_FLOAT_EQ(AnimationCurve::Linear(1, 2, 3, 6).Evaluate(2.5f), 5);
    const float inf = std::numeric_limits<float>::infinity();
    // The infinite out-tangent holds the first value through the whole span, and the jump to 5
    // comes exactly at the second key.
    const AnimationCurve step({{0, 1, 0, inf}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 2, 4).Evaluate(1), 2);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 3, 7).Evaluate(1.7f), 7);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0) << "no keys";
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 9}}).Evaluate(-5), 9) << "one key";
}

TEST(AnimationCurve, EachWrapModeReadsPastBothEnds) {
    // On 1..3: 10 at 1, 30 at 3, straight between.
    struct Case {
        WrapMode mode;
        float before;  // at -0.5 (1.5 before the start)
        float after;   // at 3.5 (0.5 after the end)
    };
    // The range is 2 long. Loop takes -0.5 to 1.5 and 3.5 to 1.5, both reading 15. PingPong
    // mirrors at the ends: 1.5 before the start is read at 2.5, and 0.5 after the end is also read
    // at 2.5, giving 25.
    const Case cases[] = {
        {WrapMode::Clamp, 10, 30},   {WrapMode::Once, 10, 30}, {WrapMode::ClampForever, 10, 30},
        {WrapMode::Default, 10, 30}, {WrapMode::Loop, 15, 15}, {WrapMode::PingPong, 25, 25},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 10, 3, 30);
        curve.preWrapMode = c.mode;
        curve.postWrapMode = c.mode;
        EXPECT_NEAR(curve.Evaluate(-0.5f), c.before, 1e-4f) << static_cast<int>(c.mode);
        EXPECT_NEAR(curve.Evaluate(3.5f), c.after, 1e-4f) << static_cast<int>(c.mode);
    }
    AnimationCurve mixed = AnimationCurve::Linear(1, 10, 3, 30);
    mixed.postWrapMode = WrapMode::Loop;
    EXPECT_FLOAT_EQ(mixed.Evaluate(0), 10) << "each end keeps its own mode";
    // Time 4 is 1 past the end, so looping reads it at 2, the middle of the line.
    EXPECT_NEAR(mixed.Evaluate(4), 20, 1e-4f);
}

TEST(AnimationCurve, KeysStaySortedAndATakenTimeIsRefused) {
    engine::testing::Harness h;
    AnimationCurve curve;
    // AddKey returns the index the key has after sorting, so 0 goes in front of 1, and 0.5 then
    // lands between them. A time already in use gives -1.
    EXPECT_EQ(curve.AddKey(1, 10), 0);
    EXPECT_EQ(curve.AddKey(0, 0), 0);
    EXPECT_EQ(curve.AddKey(0.5f, 5), 1);
    EXPECT_EQ(curve.AddKey(0.5f, 99), -1);
    EXPECT_EQ(curve.Length(), 3);
    EXPECT_FLOAT_EQ(curve[1].value, 5) << "the refused key changed nothing";

    // The keys become 0.5, 1 and 2, and the result is the moved key's new index. An index held
    // from before a move may therefore name a different key.
    EXPECT_EQ(curve.MoveKey(0, {2, 20}), 2) << "moved past the others";
    EXPECT_FLOAT_EQ(curve[0].time, 0.5f);
    EXPECT_EQ(curve.MoveKey(0, {1, 1}), -1) << "onto another key's time";
    EXPECT_EQ(curve.MoveKey(5, {3, 3}), -1);
    curve.RemoveKey(7);
    // Three calls above returned -1, yet only two errors are expected in total, so a -1 result
    // isn't always logged.
    EXPECT_EQ(h.Console().Count(engine::LogType::Error), 2u);
    curve.RemoveKey(0);
    EXPECT_EQ(curve.Length(), 2);

    AnimationCurve copy = curve;
    copy.AddKey(5, 50);
    EXPECT_EQ(curve.Length(), 2) << "a copy owns its keys";
    // Replaces the old keys and sorts the new ones, so callers may pass them in any order.
    curve.SetKeys({{3, 3}, {1, 1}, {2, 2}});
    EXPECT_FLOAT_EQ(curve[0].time, 1);
    EXPECT_FLOAT_EQ(curve[2].time, 3);
}

// A component holding a curve, as effects and cameras do.
class CurveHolder : public engine::Component {
public:
    AnimationCurve curve;
};

TEST(AnimationCurve, TemplatesAndClonesCarryTheKeysAndWrapModes) {
    engine::testing::Harness h;
    // Has to come before the template is read, as its JSON names the component by this registered
    // type.
    engine::reflect::Registry::Global()
        .Class<CurveHolder, engine::Component>("test.CurveHolder")
        .Field("curve", &CurveHolder::curve);
    std::string error;
    auto holder = engine::GameObjectTemplate::FromJson("Holder", R"({
      "name": "Holder",
      "components": [{"type": "test.CurveHolder", "fields": {"curve": {
          "keys": [{"time": 1, "value": 4, "inTangent": 0, "outTangent": 0},
                   {"time": 0, "value": 2, "inTangent": 0, "outTangent": 0.5}],
          "preWrapMode": "PingPong", "postWrapMode": "Loop"}}}]
    })",
                                                       error);
    ASSERT_TRUE(holder) << error;
    engine::GameObject* made = holder->Instantiate();
    ASSERT_TRUE(made);
    engine::GameObject* clone = engine::GameObject::Instantiate(made);
    // Changes the source after cloning: a clone sharing its keys would now have 3 instead of 2.
    made->GetComponent<CurveHolder>()->curve.AddKey(0.5f, 100);
    const AnimationCurve& copied = clone->GetComponent<CurveHolder>()->curve;
    ASSERT_EQ(copied.Length(), 2) << "the clone's keys are its own";
    EXPECT_FLOAT_EQ(copied[0].time, 0) << "sorted on the way in";
    EXPECT_FLOAT_EQ(copied[0].outTangent, 0.5f);
    EXPECT_EQ(copied.preWrapMode, WrapMode::PingPong);
    EXPECT_EQ(copied.postWrapMode, WrapMode::Loop);
}

// Listed as the first base of ScriptCurves, so the engine is up before the script fixture is built
// and is taken down after it.
struct WithEngine : ::testing::Test {
    engine::testing::Harness h;
};

class ScriptCurves : public WithEngine, protected engine::testing::ScriptFixture {
protected:
    using engine::testing::ScriptFixture::Run;

    ScriptCurves() {
        // The core types go into the registry before the runtime starts, so scripts can reach
        // AnimationCurve, Keyframe and WrapMode.
        engine::reflect::RegisterEngineCoreTypes(registry);
        StartRuntime();
    }
    // Ends the script runtime while both base classes, and so the engine, are still alive.
    ~ScriptCurves() override { runtime.reset(); }
};

TEST_F(ScriptCurves, ACurveBuiltByAScriptEvaluatesAsTheSameCurveInCode) {
    // Flat lists of four numbers a key, as authored tween curves are stored.
    ASSERT_TRUE(Run(R"(
        local frames = {0, 0, 0, 0,  0.13, 0.4, 0, 0,  0.33, -0.33, 0, 0,  0.5, 0.17, 0, 0,
                        0.71, -0.12, 0, 0,  1, 0, 0, 0}
        curve = engine.AnimationCurve()
        for i = 1, #frames, 4 do
            curve:AddKey(engine.Keyframe(frames[i], frames[i + 1], frames[i + 2], frames[i + 3]))
        end
        refused = curve:AddKey(0.5, 1)
        count = curve.length
        firstValue = curve.keys[2].value
        curve.postWrapMode = engine.WrapMode.PingPong
        samples = {}
        for i = 0, 12 do samples[#samples + 1] = curve:Evaluate(i / 10) end
        line = engine.AnimationCurve.Linear(0, 0, 2, 1):Evaluate(1)
    )")) << AllErrors();
    // The fourth key already sits at 0.5, so the script's extra AddKey is refused and the count
    // stays at 6.
    EXPECT_EQ(Global<int32_t>("refused"), -1);
    EXPECT_EQ(Global<int32_t>("count"), 6);
    // Script lists start at 1, so keys[2] is the key at 0.13 with value 0.4.
    EXPECT_NEAR(*Global<double>("firstValue"), 0.4, 1e-6);
    EXPECT_NEAR(*Global<double>("line"), 0.5, 1e-6);
    AnimationCurve expected = ShakeCurve();
    expected.postWrapMode = WrapMode::PingPong;
    // The last two samples, at 1.1 and 1.2, lie past the final key, so they also check that the
    // wrap mode set by the script took effect: PingPong reads them at 0.9 and 0.8.
    for (int i = 0; i <= 12; ++i) {
        ASSERT_TRUE(Run("v = samples[" + std::to_string(i + 1) + "]")) << AllErrors();
        EXPECT_NEAR(*Global<double>("v"), expected.Evaluate(static_cast<float>(i) / 10), 1e-6) << i;
    }
}

}  // namespace
