/*
 * Pins down the behaviour of the engine's math types through small tables of inputs and expected
 * results, plus a few sweeps and algebraic identities. Scalars come first, since the angle
 * comparisons used later rest on Mathf::DeltaAngle; vectors, quaternions, matrices, colours, boxes
 * and text follow. The helpers at the top set how strict a comparison is: EXPECT_EQ on vectors and
 * quaternions goes through an approximate operator==, so tests that need a tighter or looser bound
 * call a helper instead. The tests share no mutable state and can run in any order.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <stdexcept>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
namespace {

// Angles compared on the circle, so that 359.9999 and 0 agree.
void ExpectAnglesNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(Mathf::DeltaAngle(actual.x, expected.x), 0.0f, tolerance) << "x of " << actual;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.y, expected.y), 0.0f, tolerance) << "y of " << actual;
    EXPECT_NEAR(Mathf::DeltaAngle(actual.z, expected.z), 0.0f, tolerance) << "z of " << actual;
}

// Much tighter than operator==, which lets through about 0.16 degrees.
void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected, float degrees = 1e-3f) {
    // Quaternion::Angle is unsigned and reads q and -q as the same rotation, so a single upper
    // bound is enough. A NaN angle fails too, because no comparison with NaN is true.
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees) << actual << " vs " << expected;
}

// For results whose size puts float rounding above operator=='s fixed 1e-5.
void ExpectVectorNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
    // The tolerance bounds the straight-line distance, not each component.
    EXPECT_LT(Vector3::Distance(actual, expected), tolerance) << actual << " vs " << expected;
}

// Walks the storage order, so a reported element i is row i % 4 of column i / 4: element 12 is row
// 0, column 3. The tolerance is absolute, whatever the size of the element.
void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) {
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i << " of\n" << actual;
    }
}

// Gives the other quaternion for the same rotation: rotating a vector uses the quaternion twice,
// so the two signs cancel. Tests pass it in to prove that a result does not depend on which of the
// two it was given.
Quaternion Negated(const Quaternion& q) { return {-q.x, -q.y, -q.z, -q.w}; }

// ---- Mathf

TEST(Mathf, RoundingIsHalfToEven) {
    struct Case {
        float value;
        int rounded;
        int floor;
        int ceil;
    };
    // Only exact ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, while 2.4999 and
    // 2.5001 go to the nearest integer as usual. The negative rows tell floor from truncation:
    // -2.5 has floor -3 and ceiling -2.
    const Case cases[] = {
        {2.5f, 2, 2, 3}, {3.5f, 4, 3, 4},   {-2.5f, -2, -3, -2}, {-3.5f, -4, -4, -3}, {0.5f, 0, 0, 1},
        {1.5f, 2, 1, 2}, {-0.5f, 0, -1, 0}, {2.4999f, 2, 2, 3},  {2.5001f, 3, 2, 3},  {-7.0f, -7, -7, -7},
    };
    for (const Case& c : cases) {
        // All rows run through the same assertions, so the trace is what tells which input failed.
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.rounded);
        // Compared with ==, under which -0.0 equals 0, so the -0.5 row does not fix the sign of
        // the zero.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.rounded));
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floor);
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceil);
    }
}

// Casting an out-of-range or NaN float to int is undefined behaviour in C++, so these results hold
// only if the conversion checks the range before it casts.
TEST(Mathf, IntConversionsSaturateAndMapNaNToZero) {
    EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(Mathf::RoundToInt(-1e20f), INT_MIN);
    EXPECT_EQ(Mathf::FloorToInt(std::numeric_limits<float>::infinity()), INT_MAX);
    EXPECT_EQ(Mathf::CeilToInt(-std::numeric_limits<float>::infinity()), INT_MIN);
    EXPECT_EQ(Mathf::RoundToInt(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST(Mathf, RepeatAndPingPongWrapIntoRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat takes away whole lengths, rounding down: -370 in 360 is -370 + 2 * 360 = 350.
    // PingPong has a period of twice the length and runs backwards in the second half: -0.5 in 2
    // wraps to 3.5 in a period of 4, which reflects to 4 - 3.5 = 0.5. The length itself is outside
    // Repeat's range, so 4 in 2 gives 0.
    const Case cases[] = {
        {5.5f, 2, 1.5f, 1.5f}, {-0.5f, 2, 1.5f, 0.5f}, {4, 2, 0, 0},          {3, 2, 1, 1},
        {-1, 2, 1, 1},         {0, 2, 0, 0},           {-370, 360, 350, 350}, {725, 360, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.t << " in " << c.length);
        EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.repeat);
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.t, c.length), c.pingPong);
    }
}

TEST(Mathf, DeltaAngleIsShortestSignedTurn) {
    struct Case {
        float current, target, delta;
    };
    // Results lie above -180 and up to 180 inclusive. A half turn therefore comes out as +180 in
    // both directions: 0 to -180 gives 180, not -180. Whole turns drop out, so 0 to 540 is also
    // 180 and 1080 to 0 is 0.
    const Case cases[] = {
        {0, 90, 90},   {90, 0, -90},   {350, 10, 20}, {10, 350, -20}, {0, 270, -90},
        {0, 180, 180}, {0, -180, 180}, {0, 540, 180}, {1080, 0, 0},   {-45, 45, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " -> " << c.target);
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.current, c.target), c.delta);
    }
}

TEST(Mathf, InterpolationClampsWhereNamed) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A reversed range works because both differences change sign: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    // An empty range would divide zero by zero; the answer is fixed at 0 instead.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is t * t * (3 - 2t): at 0.25 that is 0.0625 * 2.5 = 0.15625 of the way from 0 to
    // 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
    // Only 1 is left and the step is 3, so the result lands on the target instead of passing it.
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1);
    // Zero counts as positive, with either sign bit, so callers can multiply by the result without
    // losing the value to a zero factor.
    EXPECT_EQ(Mathf::Sign(0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1);
}

TEST(Mathf, SmoothDampIsCriticallyDampedAndNeverPassesTheTarget) {
    constexpr float kNoCap = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float current, target, velocity, maxSpeed, dt;
        float output, velocityAfter;
    };
    // With a smooth time of 0.1 the rate is 2 / 0.1 = 20. One step of 0.02 has x = 20 * 0.02 = 0.4
    // and a decay of 1 / (1 + x + 0.48x² + 0.235x³) = 0.670313, so from rest the value is 100 -
    // 140 * 0.670313 = 6.15616. A cap of 100 limits the distance considered to 100 * 0.1 = 10,
    // which makes both results ten times smaller. The last two rows cover overshoot, where the
    // velocity is cleared as well, and a zero time step, which must not divide by dt.
    const Case cases[] = {
        {"one step from rest", 0, 100, 0, kNoCap, 0.02f, 6.15616f, 536.2505f},
        {"the same step downwards", 100, 0, 0, kNoCap, 0.02f, 93.84384f, -536.2505f},
        {"speed capped", 0, 100, 0, 100, 0.02f, 0.615616f, 53.62505f},
        {"a long step still falls short", 0, 100, 0, kNoCap, 1, 98.99666f, 19.11132f},
        {"too fast: stops on the target", 0, 100, 10000, kNoCap, 0.02f, 100, 0},
        {"no time passes", 3, 100, 7, kNoCap, 0, 3, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SmoothDamp takes the velocity by reference and writes the new one back, so each row
        // needs its own mutable copy.
        float velocity = c.velocity;
        EXPECT_NEAR(Mathf::SmoothDamp(c.current, c.target, velocity, 0.1f, c.maxSpeed, c.dt), c.output, 1e-3f);
        EXPECT_NEAR(velocity, c.velocityAfter, 1e-2f);
    }

    // Value and velocity carry over from frame to frame, as in a game loop. The 120 frames make
    // two seconds, twenty times the smooth time, which is long enough to settle within the final
    // tolerance.
    float value = 0, velocity = 0, previous = 0;
    for (int frame = 0; frame < 120; ++frame) {
        value = Mathf::SmoothDamp(value, 100, velocity, 0.1f, kNoCap, 1.0f / 60);
        // ASSERT leaves the test at the first bad frame; EXPECT would go on to report every later
        // frame that fails as well.
        ASSERT_GE(value, previous);
        ASSERT_LE(value, 100);
        previous = value;
    }
    EXPECT_NEAR(value, 100, 1e-3f);
}

TEST(Mathf, ApproximatelyIsRelativeWithADenormalFloor) {
    struct Case {
        float a, b;
        bool equal;
    };
    // The tolerance grows with the operands: about 1 at 1e6, so a gap of 0.5 passes and 2 does
    // not. Around zero a relative tolerance shrinks to nothing, so a floor of a few denormal steps
    // takes over: 1e-45 becomes the smallest denormal and passes, while 1e-43, some 71 steps,
    // fails.
    const Case cases[] = {
        {1, 1 + 1e-7f, true},    {1, 1.00001f, false}, {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 2, false}, {0, 1e-45f, true},    {0, 1e-43f, false},
        {-1, 1, false},          {0, -0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " ~ " << c.b);
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.equal);
        // Swapping the arguments must not change the answer, so the tolerance cannot be taken from
        // one of them alone.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.equal);
    }
}

// ---- Vectors

TEST(Vector3, EqualityIsApproximate) {
    // The gap of about 1e-6 falls under the 1e-5 bound and the gap of 1e-4 on the next line falls
    // over it. Every EXPECT_EQ on vectors in these tests is therefore approximate.
    EXPECT_EQ(Vector3(1, 2, 3), Vector3(1, 2, 3.000001f));
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    EXPECT_EQ(Vector3(0.1f, 0.2f, 0) + Vector3(0.2f, 0.1f, 0), Vector3(0.3f, 0.3f, 0));
    EXPECT_EQ(Vector2(1, 2), Vector2(1.000001f, 2));
    EXPECT_NE(Vector2(1, 2), Vector2(1.0001f, 2));
}

TEST(Vector3, ArithmeticAndIndexing) {
    Vector3 v(1, 2, 3);
    v += Vector3(1, 1, 1);
    v *= 2;
    v -= Vector3::One();
    // Traced through the three compound operators: (1, 2, 3) becomes (2, 3, 4), then (4, 6, 8),
    // then (3, 5, 7).
    EXPECT_EQ(v, Vector3(3, 5, 7));
    EXPECT_EQ(-v / 2, Vector3(-1.5f, -2.5f, -3.5f));
    EXPECT_EQ(0.5f * v, v * 0.5f);
    EXPECT_EQ(Vector3::Scale(v, Vector3(2, 0, -1)), Vector3(6, 0, -7));
    v[1] = 9;
    // Single components are plain floats and are compared exactly here. The neighbours are checked
    // too, to show that writing index 1 touched nothing else.
    EXPECT_EQ(v[0], 3);
    EXPECT_EQ(v[1], 9);
    EXPECT_EQ(v[2], 7);
    EXPECT_THROW(v[3], std::out_of_range);
    // The index has to stay signed up to the range check for -1 to be reported as out of range.
    EXPECT_THROW(v[-1], std::out_of_range);
    const Vector2 w(4, 5);
    EXPECT_EQ(w[1], 5);
    EXPECT_THROW(w[2], std::out_of_range);
    EXPECT_THROW(Vector4()[4], std::out_of_range);
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
}

TEST(Vector3, LengthsAndNormalizing) {
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).Magnitude(), 5);
    EXPECT_FLOAT_EQ(Vector3(3, 4, 0).SqrMagnitude(), 25);
    EXPECT_EQ(Vector3(0, 3, 4).Normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector3::Distance({1, 1, 1}, {1, 4, 5}), 5);
    // Too short to have a direction.
    EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::Zero());
    EXPECT_EQ(Vector2(1e-6f, 0).Normalized(), Vector2::Zero());
    EXPECT_EQ(Vector2(-3, 4).Normalized(), Vector2(-0.6f, 0.8f));
    EXPECT_FLOAT_EQ(Vector2::Distance({0, 0}, {3, 4}), 5);
    EXPECT_FLOAT_EQ(Vector2::Dot({1, 2}, {3, 4}), 11);
}

TEST(Vector3, LerpClampsT) {
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 0.5f), Vector3(5, 10, 15));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, 1.5f), Vector3(10, 20, 30));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 20, 30}, -1), Vector3(0, 0, 0));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 2), Vector2(10, 20));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {10, 20}, 0.25f), Vector2(2.5f, 5));
}

// Each product taken in cyclic order, X to Y to Z and back to X, gives the third axis. Swapping
// the operands flips the sign, which the last line checks.
TEST(Vector3, CrossOfTheBasisFollowsXYZOrder) {
    EXPECT_EQ(Vector3::Cross(Vector3::Right(), Vector3::Up()), Vector3::Forward());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Forward()), Vector3::Right());
    EXPECT_EQ(Vector3::Cross(Vector3::Forward(), Vector3::Right()), Vector3::Up());
    EXPECT_EQ(Vector3::Cross(Vector3::Up(), Vector3::Right()), Vector3::Back());
}

TEST(Vector3, AngleInDegrees) {
    struct Case {
        Vector3 from, to;
        float degrees;
    };
    // The (3, 0, 0) row needs the lengths divided out, and the zero vector has no direction, so
    // its angle is defined as 0 instead of NaN. In the last row the angle is 1e-4 radians; its
    // cosine is about 1 - 5e-9, and the nearest float to that is 1, so the small angle survives
    // only if the sine side is used as well.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Forward(), Vector3::Back(), 180},
        {Vector3::Forward(), Vector3::Forward() * 5, 0},
        {{1, 1, 0}, {3, 0, 0}, 45},
        {{1, 0, 0}, {-1, 1, 0}, 135},
        {Vector3::Zero(), Vector3::Up(), 0},
        // acos of the float dot product would say 0 here.
        {{1, 0, 0}, {1, 1e-4f, 0}, 0.0057295779f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        EXPECT_FLOAT_EQ(Vector3::Angle(c.from, c.to), c.degrees);
        EXPECT_FLOAT_EQ(Vector3::Angle(c.to, c.from), c.degrees);
    }
}

TEST(Vector4, OperatorsAndEquality) {
    Vector4 v(1, 2, 3, 4);
    v += Vector4::One();
    EXPECT_EQ(v, Vector4(2, 3, 4, 5));
    EXPECT_EQ(v * 2 - Vector4(0, 0, 0, 10), Vector4(4, 6, 8, 0));
    EXPECT_EQ(-v / 2, Vector4(-1, -1.5f, -2, -2.5f));
    // Differs in w alone, so it fails if the comparison stops after three components.
    EXPECT_NE(v, Vector4(2, 3, 4, 5.001f));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 1), Vector4(1, 2, 3, 1));
    EXPECT_EQ(Vector4::Zero(), Vector4());
}

// ---- Quaternion

TEST(Quaternion, RotatesTheBasisLeftHanded) {
    struct Case {
        const char* name;
        Quaternion rotation;
        Vector3 vector, expected;
    };
    // Forward is +Z, right is +X and up is +Y. Looking along an axis in its positive direction
    // does not settle the sense of a turn by itself, so the rows name start and end vectors:
    // positive yaw takes +Z to +X, positive pitch takes +Z to -Y and positive roll takes +X to +Y.
    // A zero axis cannot be normalised and yields no turn at all.
    const Case cases[] = {
        {"yaw +90 turns forward to right", Quaternion::Euler(0, 90, 0), Vector3::Forward(), Vector3::Right()},
        {"yaw -90 turns forward to left", Quaternion::Euler(0, -90, 0), Vector3::Forward(), Vector3::Left()},
        {"pitch -90 turns forward to up", Quaternion::Euler(-90, 0, 0), Vector3::Forward(), Vector3::Up()},
        {"pitch +90 turns forward to down", Quaternion::Euler(90, 0, 0), Vector3::Forward(), Vector3::Down()},
        {"+90 about X turns up to forward", Quaternion::AngleAxis(90, Vector3::Right()), Vector3::Up(),
         Vector3::Forward()},
        {"+90 about Z turns right to up", Quaternion::AngleAxis(90, Vector3::Forward()), Vector3::Right(),
         Vector3::Up()},
        {"roll +90 turns up to left", Quaternion::Euler(0, 0, 90), Vector3::Up(), Vector3::Left()},
        {"yaw 180 turns right to left", Quaternion::Euler(0, 180, 0), Vector3::Right(), Vector3::Left()},
        {"axis need not be unit", Quaternion::AngleAxis(90, Vector3(0, 5, 0)), Vector3::Forward(), Vector3::Right()},
        {"zero axis is identity", Quaternion::AngleAxis(90, Vector3::Zero()), Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {"length is kept", Quaternion::Euler(0, 90, 0), Vector3(0, 2, 3), Vector3(3, 2, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The approximate comparison matters: sines and cosines of float angles can leave a tiny
        // remainder in components that should be 0.
        EXPECT_EQ(c.rotation * c.vector, c.expected) << c.rotation * c.vector;
    }
}

TEST(Quaternion, ProductAppliesRightOperandFirst) {
    const Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    const Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    // Pitch first sends forward down, which yaw leaves alone; yaw first sends it right, which pitch leaves alone.
    EXPECT_EQ((yaw * pitch) * Vector3::Forward(), Vector3::Down());
    EXPECT_EQ((pitch * yaw) * Vector3::Forward(), Vector3::Right());
    const Vector3 v(0.3f, -2, 5);
    // A vector off the axes checks the same rule where no component is zero and a swapped term
    // could not hide.
    EXPECT_EQ((yaw * pitch) * v, yaw * (pitch * v));
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    const Quaternion qx = Quaternion::AngleAxis(30, Vector3::Right());
    const Quaternion qy = Quaternion::AngleAxis(45, Vector3::Up());
    const Quaternion qz = Quaternion::AngleAxis(60, Vector3::Forward());
    const Quaternion q = Quaternion::Euler(30, 45, 60);
    // The rightmost factor acts first, so this product is the Z, X, Y order of the test's name.
    // The tight helper is used because operator== would let a small error in the order of terms
    // through.
    ExpectSameRotation(q, qy * qx * qz);
    EXPECT_EQ(q, Quaternion::Euler(Vector3(30, 45, 60)));
    const Vector3 v(1, 2, 3);
    EXPECT_EQ(q * v, qy * (qx * (qz * v)));
}

TEST(Quaternion, EulerAnglesReadsBackInZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Each angle is brought into [0, 360), so -30 reads back as 330. For {90, 30, 40} the two
    // turns share one axis and only 30 - 40 = -10 can be recovered: Y becomes 350 and Z becomes 0.
    // At -90 the same pair adds up, giving Y = 70.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 45, 60}, {30, 45, 60}},
        {{0, 0, -90}, {0, 0, 270}},
        {{-30, -45, -60}, {330, 315, 300}},
        {{10, 370, 0}, {10, 10, 0}},
        {{0, 180, 0}, {0, 180, 0}},
        {{45, 90, 135}, {45, 90, 135}},
        {{-89, 10, 20}, {271, 10, 20}},
        // Past the pole, X folds back into [-90, 90] and Y and Z turn half round.
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        // At the poles only Y - Z (at +90) or Y + Z (at -90) is known; all of it goes to Y.
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
        {{270, 10, 0}, {270, 10, 0}},
        {{-90, 0, 0}, {270, 0, 0}},
        {{90, 0, 180}, {90, 180, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Euler" << c.input);
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 angles = q.EulerAngles();
        ExpectAnglesNear(angles, c.expected);
        // Several rows read back as different numbers from those put in, so the angles are also
        // turned into a rotation again and compared with the original.
        ExpectSameRotation(Quaternion::Euler(angles), q);
    }
    // ExpectAnglesNear would accept -90 here, as it is the same point on the circle. Plain
    // equality insists on the value 270 itself.
    EXPECT_EQ(Quaternion::Euler(0, 0, -90).EulerAngles(), Vector3(0, 0, 270));
}

TEST(Quaternion, EulerAnglesRoundTripsAcrossTheSphere) {
    // Many of these X values crowd the poles at +90 and -90, where Y and Z stop being independent
    // and rounding is magnified, or lie beyond them, where the angles fold back. The value -0.001
    // wraps to just under 360.
    const float xs[] = {-180,   -135,     -90, -89.9999f, -89.999f, -60, -0.001f, 0,     45,
                        89.99f, 89.9999f, 90,  90.01f,    135,      180, 270,     359.9f};
    const float others[] = {-170, -90, -0.5f, 0, 37, 90, 180, 300};
    for (float x : xs) {
        for (float y : others) {
            for (float z : others) {
                SCOPED_TRACE(testing::Message() << "Euler(" << x << ", " << y << ", " << z << ")");
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 angles = q.EulerAngles();
                for (int i = 0; i < 3; ++i) {
                    EXPECT_GE(angles[i], 0.0f);
                    // The upper bound is strict, and adding 360 is not enough to keep it: floats
                    // just below 360 are about 3e-5 apart, so -1e-6 + 360 rounds to exactly 360
                    // and still has to be brought back to 0.
                    EXPECT_LT(angles[i], 360.0f);
                }
                ExpectSameRotation(Quaternion::Euler(angles), q);
            }
        }
    }
}

TEST(Quaternion, EqualityMeansSameRotation) {
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(q, Negated(q));
    EXPECT_EQ(Quaternion::Euler(0, 0, -90), Quaternion::Euler(0, 0, 270));
    // Equality looks at the dot product, which is the cosine of half the angle. For 0.05 degrees
    // it is about 1e-7 below 1 and passes; for 0.5 degrees it is about 1e-5 below 1 and fails.
    EXPECT_EQ(Quaternion::AngleAxis(0.05f, Vector3::Up()), Quaternion::Identity());
    EXPECT_NE(Quaternion::AngleAxis(0.5f, Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion(), Quaternion::Identity());
}

TEST(Quaternion, InverseUndoes) {
    const Quaternion q = Quaternion::Euler(25, -70, 130);
    EXPECT_EQ(q * Quaternion::Inverse(q), Quaternion::Identity());
    EXPECT_EQ(Quaternion::Inverse(q) * q, Quaternion::Identity());
    const Vector3 v(3, -1, 2);
    EXPECT_EQ(Quaternion::Inverse(q) * (q * v), v);
    // A scaled quaternion still inverts: the norm is divided out.
    const Quaternion scaled(q.x * 2, q.y * 2, q.z * 2, q.w * 2);
    const Quaternion product = scaled * Quaternion::Inverse(scaled);
    // Flipping the signs of x, y and z alone would leave w at 4 here, the squared length of the
    // doubled quaternion.
    EXPECT_NEAR(product.w, 1, 1e-6);
    EXPECT_EQ(q.Normalized(), q);
    EXPECT_EQ(scaled.Normalized(), q);
    EXPECT_NEAR(Quaternion::Dot(scaled.Normalized(), scaled.Normalized()), 1, 1e-6);
    // A zero quaternion has no length to divide by and becomes the identity, not NaN.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::Identity());
}

TEST(Quaternion, AngleBetweenRotations) {
    const Vector3 axis(1, 2, -1);
    EXPECT_FLOAT_EQ(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(90, Vector3::Up())), 90);
    // The rotations are 240 degrees apart about one axis, so the shorter way round is 360 - 240 =
    // 120.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(10, axis), Quaternion::AngleAxis(250, axis)), 120, 1e-4);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::AngleAxis(0, axis), Quaternion::AngleAxis(180, axis)), 180, 1e-4);
    const Quaternion q = Quaternion::Euler(5, 6, 7);
    // The dot product of q and -q is -1; without its absolute value the angle would come out as
    // 360.
    EXPECT_NEAR(Quaternion::Angle(q, Negated(q)), 0, 1e-5);
    // Small angles stay precise, where acos of a float dot product would give 0.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), Quaternion::AngleAxis(0.01f, Vector3::Up())), 0.01f, 1e-5);
}

TEST(Quaternion, SlerpAndLerpTakeTheShortWay) {
    const Quaternion a = Quaternion::Identity();
    const Quaternion b = Quaternion::AngleAxis(90, Vector3::Up());
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::AngleAxis(22.5f, Vector3::Up()));
    // The negated end is the same rotation but lies on the far side of the quaternion sphere.
    // Without flipping one end, the halfway point would be a turn of -135 degrees instead of 45.
    ExpectSameRotation(Quaternion::Slerp(a, Negated(b), 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, Quaternion::AngleAxis(270, Vector3::Up()), 0.5f),
                       Quaternion::AngleAxis(-45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Slerp(a, b, 2), b);
    ExpectSameRotation(Quaternion::Slerp(a, b, -1), a);
    // Without the clamp, t = 2 runs on along the same arc to twice 90 degrees.
    ExpectSameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::AngleAxis(180, Vector3::Up()));
    // Nearly equal ends.
    const Quaternion c = Quaternion::AngleAxis(0.001f, Vector3::Up());
    // Slerp's weights divide by the sine of the angle between the ends, which is almost zero here.
    // The tolerance is tightened because the ends are only 0.001 degrees apart: under the default
    // of 1e-3, returning either end unchanged would pass.
    ExpectSameRotation(Quaternion::Slerp(a, c, 0.5f), Quaternion::AngleAxis(0.0005f, Vector3::Up()), 1e-5f);

    const Quaternion mid = Quaternion::Lerp(a, b, 0.5f);
    ExpectSameRotation(mid, Quaternion::AngleAxis(45, Vector3::Up()));
    // Blending the components cuts across the sphere: the raw midpoint has length cos(22.5°),
    // about 0.924, so the result must be normalised.
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1, 1e-6);
    ExpectSameRotation(Quaternion::Lerp(a, Negated(b), 0.5f), Quaternion::AngleAxis(45, Vector3::Up()));
    ExpectSameRotation(Quaternion::Lerp(a, b, 3), b);
}

TEST(Quaternion, FromToRotationIsTheShortestTurn) {
    struct Case {
        Vector3 from, to;
    };
    // The rows include an almost equal pair, a parallel pair of different lengths and four
    // opposite pairs. Opposite vectors have a zero cross product, so the axis has to be picked
    // some other way, at right angles to the start.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},   {Vector3::Up(), Vector3(3, 3, 0)},
        {Vector3(1, 2, 3), Vector3(-2, 0.5f, 1)}, {Vector3(1, 0, 0), Vector3(1, 1e-4f, 0)},
        {Vector3(1, 2, 3), Vector3(2, 4, 6)},     {Vector3::Right(), Vector3::Left()},
        {Vector3::Up(), Vector3::Down()},         {Vector3::Forward(), Vector3::Back()},
        {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-6);
        EXPECT_EQ(q * c.from.Normalized(), c.to.Normalized()) << q * c.from.Normalized();
        // Many rotations carry one direction onto another; the shortest is the one whose own angle
        // equals the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to), 1e-3);
    }
    // Turning round from forward is a turn about up, leaving up where it was.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back()) * Vector3::Up(), Vector3::Up());
    // A zero vector at either end gives no direction to turn from or to, so the result is no
    // rotation.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Up(), Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUp) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward()), Quaternion::Identity());
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Right()), Quaternion::Euler(0, 90, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Back()), Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Down()), Quaternion::Euler(90, 0, 0));
    // The view stays forward while up moves to the right, which is a roll of -90, since +90 turns
    // up to the left.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Forward(), Vector3::Right()), Quaternion::Euler(0, 0, -90));

    const Vector3 direction(1, 2, -3);
    const Vector3 up(0.2f, 1, 0.1f);
    const Quaternion q = Quaternion::LookRotation(direction, up);
    EXPECT_EQ(q * Vector3::Forward(), direction.Normalized());
    // The rotated up lies in the plane of forward and the wanted up, on the wanted side.
    const Vector3 rotatedUp = q * Vector3::Up();
    // The rotated right is perpendicular to the wanted up, which places the rotated up in the
    // plane described above. This alone would accept an upside-down result, so the next line
    // checks the side.
    EXPECT_NEAR(Vector3::Dot(q * Vector3::Right(), up), 0, 1e-6);
    EXPECT_GT(Vector3::Dot(rotatedUp, up), 0);
    EXPECT_NEAR(Vector3::Dot(rotatedUp, direction), 0, 1e-5);

    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
    // Up parallel to forward leaves the roll open; forward still points where asked.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Up(), Vector3::Up()) * Vector3::Forward(), Vector3::Up());
    EXPECT_EQ(Quaternion::LookRotation(Vector3(0, 0, 2), Vector3::Zero()) * Vector3::Forward(), Vector3::Forward());
}

// ---- Matrix4x4

TEST(Matrix4x4, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::TRS({7, 8, 9}, Quaternion::Identity(), Vector3::One());
    // The element at a row and column sits at m[column * 4 + row], so the translation in column 3
    // fills m[12] to m[14].
    EXPECT_EQ(t.m[12], 7);
    EXPECT_EQ(t.m[13], 8);
    EXPECT_EQ(t.m[14], 9);
    EXPECT_EQ(t.Get(0, 3), 7);
    EXPECT_EQ(t.GetColumn(3), Vector4(7, 8, 9, 1));
    EXPECT_EQ(t.GetRow(1), Vector4(0, 1, 0, 8));
    t.Set(3, 1, 5);
    EXPECT_EQ(t.m[1 * 4 + 3], 5);
    t.SetColumn(2, {1, 2, 3, 4});
    EXPECT_EQ(t.Get(3, 2), 4);
    EXPECT_EQ(t.m[8], 1);
    // Row and column must be checked separately. Row 4 of column 0 would map to m[4], a valid slot
    // that belongs to row 0 of column 1.
    EXPECT_THROW(t.Get(4, 0), std::out_of_range);
    EXPECT_THROW(t.Set(0, -1, 1), std::out_of_range);
    EXPECT_THROW(t.GetColumn(4), std::out_of_range);
    // A default matrix is all zeros, not the identity. Tests below rely on this when they set only
    // the elements they need.
    EXPECT_EQ(Matrix4x4().m[15], 0);
    EXPECT_EQ(Matrix4x4::Identity().GetColumn(2), Vector4(0, 0, 1, 0));
}

// A translation, rotation and scale, in the argument order of Matrix4x4::TRS.
struct TrsCase {
    Vector3 t;
    Quaternion r;
    Vector3 s;
};

// The later rows mix rotation with uneven scale, where transposing the upper 3x3 part would not
// invert it; the last one also mirrors along X.
const TrsCase kTrsCases[] = {
    {{0, 0, 0}, Quaternion::Identity(), {1, 1, 1}},
    {{1, 2, 3}, Quaternion::Euler(0, 90, 0), {1, 1, 1}},
    {{-4, 0.5f, 10}, Quaternion::Euler(30, 45, 60), {2, 3, 0.5f}},
    {{100, -50, 25}, Quaternion::Euler(-80, 200, 15), {-1, 1, 4}},
};

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-7, 4, 1}};
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << "TRS " << c.t << " " << c.r << " " << c.s);
        const Matrix4x4 m = Matrix4x4::TRS(c.t, c.r, c.s);
        for (const Vector3& p : points) {
            // Worked out from the quaternion and the vectors alone, so it is an independent check
            // on the matrix.
            const Vector3 expected = c.t + c.r * Vector3::Scale(c.s, p);
            ExpectVectorNear(m.MultiplyPoint(p), expected);
            // Agrees with MultiplyPoint because the bottom row of a TRS matrix is (0, 0, 0, 1),
            // which leaves w at 1 and the division without effect.
            ExpectVectorNear(m.MultiplyPoint3x4(p), expected);
            // A direction ignores the translation, so c.t is missing from the expected value.
            ExpectVectorNear(m.MultiplyVector(p), c.r * Vector3::Scale(c.s, p));
            const Vector4 h = m * Vector4(p, 1);
            ExpectVectorNear(Vector3(h.x, h.y, h.z), expected);
            EXPECT_EQ(h.w, 1);
        }
    }
}

TEST(Matrix4x4, TrsTimesInverseIsIdentity) {
    for (const TrsCase& c : kTrsCases) {
        SCOPED_TRACE(testing::Message() << "TRS " << c.t << " " << c.r << " " << c.s);
        const Matrix4x4 m = Matrix4x4::TRS(c.t, c.r, c.s);
        const Matrix4x4 inverse = m.Inverse();
        // Multiplying on both sides checks the inverse as a right and as a left inverse.
        ExpectMatrixNear(m * inverse, Matrix4x4::Identity());
        ExpectMatrixNear(inverse * m, Matrix4x4::Identity());
        ExpectVectorNear(inverse.MultiplyPoint3x4(m.MultiplyPoint3x4({3, -2, 1})), Vector3(3, -2, 1));
    }
}

TEST(Matrix4x4, ProductAppliesRightOperandFirst) {
    const Matrix4x4 move = Matrix4x4::TRS({10, 0, 0}, Quaternion::Identity(), Vector3::One());
    const Matrix4x4 turn = Matrix4x4::TRS({}, Quaternion::Euler(0, 90, 0), Vector3::One());
    // Turning first sends (0, 0, 1) to (1, 0, 0), and the move adds 10. In the other order the
    // point moves to (10, 0, 1) and the turn then swings all of it to (1, 0, -10).
    EXPECT_EQ((move * turn).MultiplyPoint(Vector3::Forward()), Vector3(11, 0, 0));
    EXPECT_EQ((turn * move).MultiplyPoint(Vector3::Forward()), Vector3(1, 0, -10));
    const Matrix4x4 grow = Matrix4x4::TRS({}, Quaternion::Identity(), {2, 2, 2});
    EXPECT_EQ(move * turn * grow, Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2}));
}

TEST(Matrix4x4, ProjectiveMatrixDividesByWAndInverts) {
    // A perspective projection: w takes the point's depth.
    Matrix4x4 p;
    p.Set(0, 0, 1.5f);
    p.Set(1, 1, 2);
    p.Set(2, 2, -1.2f);
    p.Set(2, 3, -2.2f);
    p.Set(3, 2, -1);
    const Vector3 point(1, 2, -4);
    // The bottom row makes w = -z = 4. The point becomes (1.5, 4, 4.8 - 2.2) before the division
    // and (0.375, 1, 0.65) after it.
    const Vector3 projected = p.MultiplyPoint(point);
    EXPECT_EQ(projected, Vector3(1.5f / 4, 4.0f / 4, (4.8f - 2.2f) / 4)) << projected;
    // The way back also yields a w other than 1, so both the inverse and MultiplyPoint must treat
    // the bottom row in full.
    ExpectVectorNear(p.Inverse().MultiplyPoint(projected), point);
    ExpectMatrixNear(p * p.Inverse(), Matrix4x4::Identity(), 1e-6f);

    // A dense matrix with no zero to lean on.
    Matrix4x4 dense;
    const float values[16] = {2, -1, 0.5f, 3, 1, 4, -2, 0.25f, -3, 0.5f, 5, 1, 0.75f, 2, -1, 6};
    // Fills the storage in order, so each run of four values is a column.
    for (int i = 0; i < 16; ++i) dense.m[i] = values[i];
    ExpectMatrixNear(dense * dense.Inverse(), Matrix4x4::Identity(), 1e-6f);
    ExpectMatrixNear(dense.Inverse() * dense, Matrix4x4::Identity(), 1e-6f);
}

TEST(Matrix4x4, SingularInverseIsZero) {
    // A zero X scale makes the first column zero and with it the determinant. The inverse is then
    // the zero matrix, which callers can test for, in place of infinities.
    const Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {0, 1, 1});
    EXPECT_EQ(flat.Inverse(), Matrix4x4());
    EXPECT_EQ(Matrix4x4().Inverse(), Matrix4x4());
}

// ---- Color and Rect

TEST(Color, ConstantsLerpAndEquality) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::Clear(), Color(0, 0, 0, 0));
    EXPECT_NE(Color::Black(), Color::Clear());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 4), Color::White());
    // Alpha is interpolated like the other channels, here from 1 towards 0.
    EXPECT_EQ(Color::Lerp(Color::White(), Color::Clear(), 0.25f), Color(0.75f, 0.75f, 0.75f, 0.75f));
    EXPECT_EQ(Color(0.2f, 0.4f, 0.6f, 1) * 0.5f, Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Color(1, 0.5f, 0.5f, 1) * Color(0.5f, 0.5f, 1, 0.5f), Color(0.5f, 0.25f, 0.5f, 0.5f));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f, 1), Color(0.1f, 0.2f, 0.3000001f, 1));
    EXPECT_NE(Color(0.1f, 0.2f, 0.3f, 1), Color(0.1f, 0.2f, 0.301f, 1));
}

TEST(Rect, EdgesCentreAndContainment) {
    const Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMin(), 10);
    EXPECT_EQ(r.yMin(), 20);
    EXPECT_EQ(r.xMax(), 40);
    EXPECT_EQ(r.yMax(), 60);
    EXPECT_EQ(r.center(), Vector2(25, 40));
    EXPECT_EQ(r.size(), Vector2(30, 40));
    EXPECT_EQ(r.position(), Vector2(10, 20));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 40, 60), r);
    EXPECT_EQ(Rect(Vector2(10, 20), Vector2(30, 40)), r);
    EXPECT_NE(Rect(10, 20, 30, 40.5f), r);

    struct Case {
        Vector2 point;
        bool inside;
    };
    // The minimum edges belong to the rectangle and the maximum edges do not: (10, 20) is inside,
    // while x = 40 or y = 60 is outside. Two rectangles side by side thus do not both claim a
    // point on their common edge.
    const Case cases[] = {
        {{25, 40}, true},  {{10, 20}, true},     {{39.99f, 59.99f}, true}, {{40, 40}, false},
        {{25, 60}, false}, {{9.99f, 40}, false}, {{25, 19.99f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(r.Contains(c.point), c.inside);
    }
    EXPECT_TRUE(r.Overlaps(Rect(35, 55, 10, 10)));
    EXPECT_TRUE(r.Overlaps(Rect(0, 0, 100, 100)));
    EXPECT_FALSE(r.Overlaps(Rect(40, 20, 10, 10)));  // shares only an edge
    EXPECT_FALSE(r.Overlaps(Rect(0, 0, 5, 5)));
}

TEST(Bounds, CentreExtentsAndCorners) {
    // The constructor takes the centre and the full size but stores half of it as extents, so a
    // height of 6 becomes 3 and Y runs from -1 to 5.
    Bounds b({1, 2, 3}, {4, 6, 0});
    EXPECT_EQ(b.extents, Vector3(2, 3, 0));
    EXPECT_EQ(b.size(), Vector3(4, 6, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -1, 3));
    EXPECT_EQ(b.max(), Vector3(3, 5, 3));
    b.SetMinMax({0, -10, -1}, {10, 0, 1});
    EXPECT_EQ(b, Bounds({5, -5, 0}, {10, 10, 2}));
    // Resizing keeps the centre at (5, -5, 0), so the minimum becomes (4, -6, -1).
    b.SetSize({2, 2, 2});
    EXPECT_EQ(b.min(), Vector3(4, -6, -1));
    EXPECT_EQ(Bounds(), Bounds({0, 0, 0}, {0, 0, 0}));
}

TEST(Bounds, EncapsulateGrowsOnlyWhereNeeded) {
    Bounds b({0, 0, 0}, {2, 2, 0});
    b.Encapsulate(Vector3(0.5f, 0.5f, 0));  // inside: unchanged
    EXPECT_EQ(b, Bounds({0, 0, 0}, {2, 2, 0}));
    // Lies beyond the maximum in X and the minimum in Y; the opposite sides at x = -1 and y = 1
    // must stay put.
    b.Encapsulate(Vector3(5, -3, 0));
    EXPECT_EQ(b.min(), Vector3(-1, -3, 0));
    EXPECT_EQ(b.max(), Vector3(5, 1, 0));
    // Spans z from 3 to 5 and fits within the box in X and Y, so only the maximum Z moves.
    b.Encapsulate(Bounds({0, 0, 4}, {1, 1, 2}));
    EXPECT_EQ(b.min(), Vector3(-1, -3, 0));
    EXPECT_EQ(b.max(), Vector3(5, 1, 5));
    // An empty box at the origin still counts the origin.
    Bounds empty;
    empty.Encapsulate(Vector3(3, 4, 0));
    EXPECT_EQ(empty.min(), Vector3(0, 0, 0));
    EXPECT_EQ(empty.max(), Vector3(3, 4, 0));
}

TEST(Bounds, ContainsCountsTheFaces) {
    const Bounds b({0, 0, 0}, {2, 4, 0});
    struct Case {
        Vector3 point;
        bool inside;
    };
    // Points on the faces count as inside on both sides, unlike Rect's maximum edges. The box has
    // no depth, so it holds points at z = 0 and refuses 0.01.
    const Case cases[] = {
        {{0, 0, 0}, true},      {{1, 2, 0}, true},       {{-1, -2, 0}, true},
        {{1.01f, 0, 0}, false}, {{0, -2.01f, 0}, false}, {{0, 0, 0.01f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point);
        EXPECT_EQ(b.Contains(c.point), c.inside);
    }
}

// ---- Text

TEST(MathText, ShortestNumbersInBrackets) {
    // Each number is the shortest text that reads back as the same float: 0.1f prints as 0.1,
    // without the digits of its exact binary value.
    EXPECT_EQ(ToString(Vector3(0.5f, 1, 24)), "(0.5, 1, 24)");
    EXPECT_EQ(ToString(Vector3(0.1f, -0.8f, 1e20f)), "(0.1, -0.8, 1E+20)");
    EXPECT_EQ(ToString(Vector2(-3, 0.25f)), "(-3, 0.25)");
    EXPECT_EQ(ToString(Vector4(1, 2, 3, 4)), "(1, 2, 3, 4)");
    EXPECT_EQ(ToString(Quaternion::Identity()), "(0, 0, 0, 1)");
    EXPECT_EQ(ToString(Color(1, 0.5f, 0, 1)), "RGBA(1, 0.5, 0, 1)");
    EXPECT_EQ(ToString(Rect(0, 1.5f, 10, 5)), "(x:0, y:1.5, width:10, height:5)");
    // The size given is (2, 4, 0), but the text shows the extents, which are half of it.
    EXPECT_EQ(ToString(Bounds({0, 1, 0}, {2, 4, 0})), "Center: (0, 1, 0), Extents: (1, 2, 0)");
    // Printed row by row despite the column storage, with tabs between elements and a newline
    // after each row, including the last.
    EXPECT_EQ(ToString(Matrix4x4::TRS({7, 8, 9}, Quaternion::Identity(), {2, 2, 2})),
              "2\t0\t0\t7\n0\t2\t0\t8\n0\t0\t2\t9\n0\t0\t0\t1\n");
    // GoogleTest must pick up the same text, or failure messages would show raw bytes.
    EXPECT_EQ(testing::PrintToString(Vector3(1, 2, 3)), "(1, 2, 3)");
}

}  // namespace
}  // namespace engine
