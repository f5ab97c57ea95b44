/*
 * Checks colour space conversion, gradient evaluation and the copying of a gradient through the
 * reflection registry. The conversion and evaluation tests run tables of inputs, with cases at the
 * points where the formula or the chosen key changes. The last test reads a Gradient into a record
 * and writes it to a second one, so keys and mode must survive without being set directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Gradient.h"
#include "engine/reflect/Record.h"
#include "engine/reflect/Registry.h"

namespace {

using engine::Color;
using engine::Gradient;
using engine::GradientMode;

TEST(ColorSpace, TheSrgbTransferFunctionsAreExactAndLeaveAlpha) {
    struct Case {
        float c, gamma, linear;
    };
    // 0.0031308 and 0.04045 are the last inputs on the straight part of the gamma and linear
    // curves, so both limits are inclusive. The expected values use float arithmetic throughout,
    // which lets the results be compared exactly.
    for (const Case& k :
         {Case{0, 0, 0}, Case{0.003f, 0.003f * 12.92f, 0.003f / 12.92f},
          Case{0.0031308f, 0.0031308f * 12.92f, 0.0031308f / 12.92f},
          Case{0.04045f, 1.055f * std::pow(0.04045f, 1 / 2.4f) - 0.055f, 0.04045f / 12.92f},
          Case{0.5f, 1.055f * std::pow(0.5f, 1 / 2.4f) - 0.055f, std::pow((0.5f + 0.055f) / 1.055f, 2.4f)},
          Case{1, 1.055f - 0.055f, std::pow(1.055f / 1.055f, 2.4f)}}) {
        SCOPED_TRACE(k.c);
        // An alpha of 0.25 would change visibly if it went through either curve.
        const Color g = Color(k.c, k.c, k.c, 0.25f).gamma();
        const Color l = Color(k.c, k.c, k.c, 0.25f).linear();
        EXPECT_EQ(g.r, k.gamma);
        EXPECT_EQ(g.b, k.gamma);
        EXPECT_EQ(l.g, k.linear);
        EXPECT_EQ(g.a, 0.25f);
        EXPECT_EQ(l.a, 0.25f);
    }
    EXPECT_NEAR(Color(0.5f, 0.5f, 0.5f).linear().gamma().r, 0.5f, 1e-6) << "the two undo each other";
}

TEST(Gradients, BlendAndFixedModesHoldTheEndKeys) {
    Gradient g;
    EXPECT_EQ(g.Evaluate(0.3f), Color::White()) << "opaque white by default";
    // Given out of order, with a time outside 0..1.
    g.SetKeys({{Color(0, 0, 1), 1.5f}, {Color(1, 0, 0), 0.2f}, {Color(0, 1, 0), 0.6f}}, {{0, 0}, {1, 1}});
    EXPECT_EQ(g.colorKeys().front().time, 0.2f);
    EXPECT_EQ(g.colorKeys().back().time, 1) << "clamped";
    struct Case {
        GradientMode mode;
        float t;
        Color expected;
    };
    // Blend at 0.4 is halfway between red at 0.2 and green at 0.6, so it gives (0.5, 0.5, 0), with
    // alpha 0.4 from its own keys. Fixed takes the next key at or after the time: 0.6 is still
    // green and 0.61 is already blue. Alpha follows the same rule, so it is 1 at these times.
    for (const Case& k :
         {Case{GradientMode::Blend, -1, Color(1, 0, 0, 0)}, Case{GradientMode::Blend, 0.2f, Color(1, 0, 0, 0.2f)},
          Case{GradientMode::Blend, 0.4f, Color(0.5f, 0.5f, 0, 0.4f)}, Case{GradientMode::Blend, 2, Color(0, 0, 1, 1)},
          Case{GradientMode::Fixed, 0.4f, Color(0, 1, 0, 1)}, Case{GradientMode::Fixed, 0.6f, Color(0, 1, 0, 1)},
          Case{GradientMode::Fixed, 0.61f, Color(0, 0, 1, 1)}, Case{GradientMode::Fixed, 0.1f, Color(1, 0, 0, 1)}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(k.mode) << " at " << k.t);
        g.mode = k.mode;
        const Color c = g.Evaluate(k.t);
        EXPECT_NEAR(c.r, k.expected.r, 1e-6);
        EXPECT_NEAR(c.g, k.expected.g, 1e-6);
        EXPECT_NEAR(c.b, k.expected.b, 1e-6);
        EXPECT_NEAR(c.a, k.expected.a, 1e-6);
    }
    g.SetColorKeys({});
    EXPECT_EQ(g.Evaluate(0.5f).r, 1) << "an empty list is one white key";
}

TEST(Gradients, AGradientIsASerialisedRecordOfItsKeys) {
    engine::reflect::Registry registry;
    // The registry starts without the gradient types, so they are registered before the lookup.
    engine::RegisterGradientTypes(registry);
    const engine::reflect::TypeInfo* type = registry.Of<Gradient>();
    ASSERT_TRUE(type);
    Gradient source;
    source.SetKeys({{Color::Black(), 0}, {Color::Red(), 0.5f}, {Color::White(), 1}}, {{1, 0}});
    source.mode = GradientMode::Fixed;
    // The source has three colour keys but a single alpha key, so the two lists must be recorded
    // with their own lengths.
    const auto record = engine::reflect::RecordValue::Read(*type, &source);
    Gradient copy;
    record->WriteTo(&copy);
    EXPECT_EQ(copy.mode, GradientMode::Fixed);
    ASSERT_EQ(copy.colorKeys().size(), 3u);
    EXPECT_EQ(copy.colorKeys()[1].color, Color::Red());
    EXPECT_EQ(copy.alphaKeys().size(), 1u);
}

}  // namespace
