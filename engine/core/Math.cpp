/*
 * Implements the engine's scalar helpers, vectors, quaternions, colours, bounds and 4x4 matrices,
 * with their text forms. Most rotation work widens floats to double, computes there and narrows
 * once at the end, usually through ToQuaternion, which also restores unit length. Matrices are
 * stored column by column, so element (row, col) sits at col * 4 + row, and vectors are multiplied
 * on the right. Degenerate input such as a zero axis or a singular matrix mostly has a fixed
 * answer, not a NaN; a bad index throws.
 */
#include "engine/core/Math.h"

#include <initializer_list>
#include <ostream>
#include <stdexcept>

#include "engine/core/Format.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kRadToDeg = 180.0 / kPi;

// Rotations are worked out in double and stored as float, so that a float round trip
// (angles -> quaternion -> angles) loses only the final rounding.
struct D3 {
    double x, y, z;
};

D3 ToD3(const Vector3& v) { return {v.x, v.y, v.z}; }
double DotD(const D3& a, const D3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 CrossD(const D3& a, const D3& b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Length(const D3& a) { return std::sqrt(DotD(a, a)); }
D3 Scaled(const D3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }

// Scales to unit length in double before narrowing. The four values must not all be zero, since
// that would divide by zero; Normalized and Lerp test for it first.
Quaternion ToQuaternion(double x, double y, double z, double w) {
    const double length = std::sqrt(x * x + y * y + z * z + w * w);
    return {static_cast<float>(x / length), static_cast<float>(y / length), static_cast<float>(z / length),
            static_cast<float>(w / length)};
}

// Quaternion of the rotation matrix whose columns are the orthonormal axes x, y, z.
// Each branch divides by the largest of the four components, so none loses precision.
Quaternion FromAxes(const D3& x, const D3& y, const D3& z) {
    // Names are row then column, so m10, m20 and m00 all come from the first axis.
    const double m00 = x.x, m10 = x.y, m20 = x.z;
    const double m01 = y.x, m11 = y.y, m21 = y.z;
    const double m02 = z.x, m12 = z.y, m22 = z.z;
    // For a rotation the trace is 4w² - 1, so s below is 4w. A positive trace means |w| is above
    // 1/2 and s above 2. The identity has trace 3, s = 4 and w = 1.
    const double trace = m00 + m11 + m22;
    if (trace > 0) {
        const double s = std::sqrt(trace + 1.0) * 2;
        return ToQuaternion((m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4);
    }
    // Here s is 4x. A half turn about X has m00 = 1 and m11 = m22 = -1, so the trace is -1, s is 4
    // and x is 1.
    if (m00 > m11 && m00 > m22) {
        const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2;
        return ToQuaternion(s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s);
    }
    if (m11 > m22) {
        const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2;
        return ToQuaternion((m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s);
    }
    // What remains is the case where z is largest; s is 4z.
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2;
    return ToQuaternion((m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s);
}

// Degrees from radians, wrapped into [0, 360).
float WrapDegrees(double radians) {
    // fmod keeps the sign of its input, so -90 degrees stays -90 and the next line lifts it to
    // 270.
    double degrees = std::fmod(radians * kRadToDeg, 360.0);
    if (degrees < 0) degrees += 360.0;
    const float result = static_cast<float>(degrees) + 0.0f;  // + 0 turns -0 into 0
    // A tiny negative angle plus 360 can round up to exactly 360 as a float, which lies outside
    // the range.
    return result >= 360.0f ? 0.0f : result;
}

// Converting an out-of-range double to int is undefined, so the ends are cut off first: 3e9 gives
// the largest int, and NaN gives 0.
int ToIntSaturated(double value) {
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// Each index is tested by itself because a bad pair can still land inside the array: (4, 0) would
// read the same slot as (0, 1).
void CheckMatrixIndex(int row, int col) {
    if (row < 0 || row > 3 || col < 0 || col > 3) {
        throw std::out_of_range("Matrix4x4 index (" + std::to_string(row) + ", " + std::to_string(col) +
                                ") is outside 0..3");
    }
}

}  // namespace

void ThrowVectorIndex(int index, int size) {
    throw std::out_of_range("vector index " + std::to_string(index) + " is outside 0.." + std::to_string(size - 1));
}

// ---- Mathf

namespace Mathf {

// Also works with a above b: (20, 10, 15) gives -5 / -10 = 0.5. Equal ends give 0, avoiding a
// division by zero.
float InverseLerp(float a, float b, float value) { return a != b ? Clamp01((value - a) / (b - a)) : 0.0f; }

// floor rounds down for negatives too, so Repeat(-1, 3) is -1 + 3 = 2. The clamp catches rounding
// that would step just outside the range.
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }

// Folds a sawtooth of twice the length: PingPong(4, 3) repeats 4 within 6, then gives 3 - |4 - 3|
// = 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2);
    return length - std::fabs(t - length);
}

// The shortest signed turn, above -180 and up to 180. From 10 to 350 the difference 340 becomes
// -20; from 350 to 10, -340 wraps to 20.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on the target here prevents overshoot and jitter around it. A negative
    // maxDelta skips this and steps away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends: t = 0.25 becomes 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// One step of a critically damped spring. The caller keeps currentVelocity between calls and
// passes the same variable back, since it is the only state.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    // Written as a negation so that NaN is caught as well as zero and negative steps; the velocity
    // is left as it was.
    if (!(deltaTime > 0)) return current;
    // The lower bound keeps omega finite for a smoothTime of zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    // Cheap and close stand-in for exp(-omega * dt).
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float maxChange = maxSpeed * smoothTime;
    // Limits speed by shortening the distance the spring sees; the target is moved to match in the
    // next line, so the motion stays continuous.
    const float change = Clamp(current - target, -maxChange, maxChange);
    const float limitedTarget = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = limitedTarget + (change + temp) * decay;
    // Arrived (or would pass the target): stop on it.
    if ((target - current > 0.0f) == (output > target)) {
        // With current 0 and target 10, an output of 10.2 makes both tests true and lands here.
        // Falling from 10 to 0, an output of -0.1 makes both false and lands here too. Clearing
        // the velocity stops it from swinging past on the next call.
        output = target;
        currentVelocity = 0;
    }
    return output;
}

// std::nearbyint rounds half to even under the default rounding mode, which nothing here changes.
float Round(float value) { return std::nearbyint(value); }
// Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Widening to double is exact, and
// the saturation covers floats beyond the int range.
int RoundToInt(float value) { return ToIntSaturated(std::nearbyint(static_cast<double>(value))); }
int FloorToInt(float value) { return ToIntSaturated(std::floor(static_cast<double>(value))); }
int CeilToInt(float value) { return ToIntSaturated(std::ceil(static_cast<double>(value))); }

namespace {

// The permutation of the reference noise; indices wrap at 256.
constexpr uint8_t kPerlinPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask keeps sums such as PerlinHash(xi) + yi + 1, which can pass 255, inside the table.
int PerlinHash(int i) { return kPerlinPermutation[i & 255]; }

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring cells join
// without a visible crease; 0.5 maps to 0.5.
double PerlinFade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// One of eight gradients, dotted with the offset from its lattice point.
double PerlinGradient(int hash, double x, double y) {
    // Only the low three bits choose: 0 to 3 are the diagonals, 4 to 7 the axes.
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

// Blends the gradients of the four lattice corners around the point. At whole-number coordinates
// the offsets and fades are zero, so the result there is 0.5.
float PerlinNoise(float xf, float yf) {
    const double x = xf, y = yf;
    const double x0 = std::floor(x), y0 = std::floor(y);
    // floor followed by the mask wraps negatives properly: -1 becomes cell 255, next to cell 0.
    // The pattern therefore repeats every 256 units along each axis.
    const int xi = static_cast<int>(static_cast<int64_t>(x0) & 255);
    const int yi = static_cast<int>(static_cast<int64_t>(y0) & 255);
    const double dx = x - x0, dy = y - y0;
    const double u = PerlinFade(dx), v = PerlinFade(dy);
    // Hashing x and then adding y before the next hash makes the corner's gradient depend on both
    // coordinates.
    const int a = PerlinHash(xi) + yi, b = PerlinHash(xi + 1) + yi;
    const double n00 = PerlinGradient(PerlinHash(a), dx, dy);
    // Each corner gets the offset measured from itself, hence the -1 for the corners on the far
    // side.
    const double n10 = PerlinGradient(PerlinHash(b), dx - 1, dy);
    const double n01 = PerlinGradient(PerlinHash(a + 1), dx, dy - 1);
    const double n11 = PerlinGradient(PerlinHash(b + 1), dx - 1, dy - 1);
    // Blends along x on the lower and upper edges, then along y between the two.
    const double nx0 = n00 + u * (n10 - n00);
    const double nx1 = n01 + u * (n11 - n01);
    const double n = nx0 + v * (nx1 - nx0);
    // Moves noise centred on 0 to be centred on 0.5; the clamp below holds the result within 0..1.
    const double mapped = 0.5 + 0.5 * n;
    return static_cast<float>(mapped < 0 ? 0 : (mapped > 1 ? 1 : mapped));
}

}  // namespace Mathf

// ---- Vectors

// Below this length a direction is noise; the engines' usual cut-off.
constexpr float kNormalizeMin = 1e-5f;

// (3, 4) has length 5 and gives (0.6, 0.8). A vector at or under the cut-off gives zero, so
// callers needing a direction must allow for that.
Vector2 Vector2::Normalized() const {
    const float length = Magnitude();
    return length > kNormalizeMin ? *this / length : Zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    // Clamping means t outside 0..1 returns an end and never extrapolates.
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector3 Vector3::Normalized() const {
    const float length = Magnitude();
    return length > kNormalizeMin ? *this / length : Zero();
}

float Vector3::Distance(const Vector3& a, const Vector3& b) { return (a - b).Magnitude(); }

Vector3 Vector3::Lerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

float Vector3::Angle(const Vector3& from, const Vector3& to) {
    // atan2 keeps its precision near 0 and 180 degrees, where acos of the dot product does not.
    const D3 a = ToD3(from), b = ToD3(to);
    // Both arguments scale with the product of the lengths, so neither vector needs normalising. X
    // against Y gives atan2(1, 0) = 90; a zero vector gives 0. The result lies in 0..180.
    return static_cast<float>(std::atan2(Length(CrossD(a, b)), DotD(a, b)) * kRadToDeg);
}

// ---- Quaternion

Quaternion Quaternion::Euler(float x, float y, float z) {
    // A quaternion holds the sine and cosine of half the angle. The product applies z first, then
    // x, then y, and EulerAngles depends on that order. Euler(0, 90, 0) gives y = w = 0.7071.
    const double hx = x * kDegToRad / 2, hy = y * kDegToRad / 2, hz = z * kDegToRad / 2;
    const double sx = std::sin(hx), cx = std::cos(hx);
    const double sy = std::sin(hy), cy = std::cos(hy);
    const double sz = std::sin(hz), cz = std::cos(hz);
    // qy * qx * qz multiplied out.
    return {static_cast<float>(cy * sx * cz + sy * cx * sz), static_cast<float>(sy * cx * cz - cy * sx * sz),
            static_cast<float>(cy * cx * sz - sy * sx * cz), static_cast<float>(cy * cx * cz + sy * sx * sz)};
}

Vector3 Quaternion::EulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    const double length = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    // A zero quaternion has no rotation to read and would divide by zero below.
    if (length == 0) return Vector3::Zero();
    qx /= length;
    qy /= length;
    qz /= length;
    qw /= length;

    // Entries of the rotation matrix R = Ry * Rx * Rz. Its middle row is
    // (cos x sin z, cos x cos z, -sin x), which gives x and z; the third column gives y.
    const double r12 = 2 * (qy * qz - qw * qx);
    const double r10 = 2 * (qx * qy + qw * qz);
    const double r11 = 1 - 2 * (qx * qx + qz * qz);
    // hypot is never negative, so x comes out between -90 and 90 before wrapping. Euler(100, 0, 0)
    // therefore reads back as about (80, 180, 180), the same rotation in other angles.
    const double cosX = std::hypot(r10, r11);
    const double angleX = std::atan2(-r12, cosX);

    // A float quaternion built at a pole still shows cos x up to about 1e-7, and y and z read from it
    // would be rounding noise. Below this bound z is forced to 0, which moves the rotation by at most
    // 2e-6 radians; above it the general formulas round-trip.
    constexpr double kPole = 1e-6;
    double angleY, angleZ;
    if (cosX > kPole) {
        // The third column is (sin y cos x, -sin x, cos y cos x); the common factor cos x cancels
        // inside atan2.
        const double r02 = 2 * (qx * qz + qw * qy);
        const double r22 = 1 - 2 * (qx * qx + qy * qy);
        angleY = std::atan2(r02, r22);
        angleZ = std::atan2(r10, r11);
    } else {
        // With z = 0 the first column is (cos y, 0, -sin y).
        const double r00 = 1 - 2 * (qy * qy + qz * qz);
        const double r20 = 2 * (qx * qz - qw * qy);
        // At a pole y and z turn about the same line, so y takes the whole turn: Euler(90, 30, 10)
        // reads back as about (90, 20, 0).
        angleY = std::atan2(-r20, r00);
        angleZ = 0;
    }
    return {WrapDegrees(angleX), WrapDegrees(angleY), WrapDegrees(angleZ)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const D3 a = ToD3(axis);
    const double length = Length(a);
    if (length == 0) return Identity();
    const double half = degrees * kDegToRad / 2;
    // Dividing by the axis length here lets the axis have any nonzero length: 90 degrees about (0,
    // 2, 0) gives y = 0.7071.
    const double s = std::sin(half) / length;
    return {static_cast<float>(a.x * s), static_cast<float>(a.y * s), static_cast<float>(a.z * s),
            static_cast<float>(std::cos(half))};
}

// The conjugate over the squared length, which undoes non-unit quaternions as well: (0, 0, 0, 2)
// gives w = 2 / 4 = 0.5. For a unit quaternion it is just the conjugate.
Quaternion Quaternion::Inverse(const Quaternion& q) {
    const float norm = Dot(q, q);
    if (norm == 0) return {-q.x, -q.y, -q.z, q.w};
    return {-q.x / norm, -q.y / norm, -q.z / norm, q.w / norm};
}

Quaternion Quaternion::Normalized() const {
    const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
    if (length == 0) return Identity();
    return ToQuaternion(x, y, z, w);
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // The rotation a^-1 * b; its angle is 2 atan2(|vector part|, |scalar part|), which needs no unit length.
    const D3 va{a.x, a.y, a.z}, vb{b.x, b.y, b.z};
    const double dw = double(a.w) * b.w + DotD(va, vb);
    const D3 c = CrossD(va, vb);
    const D3 dv{a.w * vb.x - b.w * va.x - c.x, a.w * vb.y - b.w * va.y - c.y, a.w * vb.z - b.w * va.z - c.z};
    // q and -q are the same rotation, so the sign of the scalar part is dropped and the result
    // stays within 0..180.
    return static_cast<float>(2 * std::atan2(Length(dv), std::fabs(dw)) * kRadToDeg);
}

// Turns from a to b at constant speed along the shorter arc. t outside 0..1 carries the turn on
// past the ends.
Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Both must have unit length for their dot product to be the cosine that acos below takes.
    a = a.Normalized();
    b = b.Normalized();
    double cosTheta = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
    double sign = 1;
    // A negative cosine means b lies on the far side. Negating it gives the same rotation along
    // the shorter way; the sign is put into b's weight at the end.
    if (cosTheta < 0) {
        cosTheta = -cosTheta;
        sign = -1;
    }
    double wa, wb;
    if (cosTheta > 0.9999) {
        // So close that sin(theta) is too small to divide by; a straight blend is exact enough.
        wa = 1.0 - t;
        wb = t;
    } else {
        // Theta is half the rotation's angle. From identity to 90 degrees about Y, theta is 45
        // degrees, and t = 0.5 weighs both ends by sin 22.5 / sin 45 = 0.541.
        const double theta = std::acos(cosTheta);
        const double sinTheta = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / sinTheta;
        wb = std::sin(t * theta) / sinTheta;
    }
    wb *= sign;
    return ToQuaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) { return SlerpUnclamped(a, b, Mathf::Clamp01(t)); }

// Blends components in a straight line and then restores unit length. Cheaper than Slerp, with the
// same path for unit inputs, but the turning speed varies along the way.
Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    const double s = Mathf::Clamp01(t);
    // Flips b when the two point apart, so the blend takes the shorter way and does not cancel
    // itself out halfway.
    const double sign = Dot(a, b) < 0 ? -1.0 : 1.0;
    const double wa = 1.0 - s, wb = s * sign;
    const double rx = wa * a.x + wb * b.x, ry = wa * a.y + wb * b.y, rz = wa * a.z + wb * b.z, rw = wa * a.w + wb * b.w;
    // Two zero quaternions end here; ToQuaternion would divide by zero.
    if (rx == 0 && ry == 0 && rz == 0 && rw == 0) return Identity();
    return ToQuaternion(rx, ry, rz, rw);
}

// Builds an orthonormal frame whose z is `forward` and whose y leans as near to `up` as it can.
Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    D3 z = ToD3(forward);
    const double forwardLength = Length(z);
    if (forwardLength == 0) return Identity();
    z = Scaled(z, 1 / forwardLength);

    D3 u = ToD3(up);
    const double upLength = Length(u);
    D3 x = CrossD(upLength > 0 ? Scaled(u, 1 / upLength) : u, z);
    const double xLength = Length(x);
    // The cross product vanishes when up is zero or parallel to forward, leaving roll undefined.
    // The shortest turn from Forward is used instead.
    if (xLength < 1e-6) return FromToRotation(Vector3::Forward(), forward);
    x = Scaled(x, 1 / xLength);
    // y is rebuilt as z cross x because `up` need not be square to forward, while FromAxes needs
    // three axes square to one another.
    return FromAxes(x, CrossD(z, x), z);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    D3 f = ToD3(from), t = ToD3(to);
    const double fl = Length(f), tl = Length(t);
    if (fl == 0 || tl == 0) return Identity();
    f = Scaled(f, 1 / fl);
    t = Scaled(t, 1 / tl);

    const double d = DotD(f, t);
    // For opposite directions the half-way quaternion at the end would be all zeros, so this case
    // needs an axis of its own.
    if (d < -1 + 1e-12) {
        // Opposite: half a turn about any axis square to from. Crossing with X first makes
        // forward-to-back turn about Y, as a character turning round would.
        D3 axis = CrossD(f, {1, 0, 0});
        // The first cross product vanishes when `from` lies along X; Y is then certain to be off
        // it.
        if (Length(axis) < 1e-6) axis = CrossD(f, {0, 1, 0});
        // A zero scalar part is the cosine of 90 degrees, half of the 180-degree turn.
        return ToQuaternion(axis.x, axis.y, axis.z, 0);
    }
    // Half-way quaternion: (from x to, 1 + from . to) is twice the wanted rotation's half angle.
    const D3 c = CrossD(f, t);
    // From X to Y the cross product is (0, 0, 1) and d is 0, so (0, 0, 1, 1) normalises to a
    // quarter turn about Z.
    return ToQuaternion(c.x, c.y, c.z, 1 + d);
}

// ---- Color

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace {

// The sRGB curve and its inverse: a straight piece near black, where a pure power would be too
// steep, and a power above it. Linear 0.5 becomes about 0.735, and gamma 0.5 goes back to about
// 0.214.
float ToGamma(float c) { return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }
float ToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

}  // namespace

// Alpha passes through unchanged, as the curve applies to the colour channels only.
Color Color::gamma() const { return {ToGamma(r), ToGamma(g), ToGamma(b), a}; }

Color Color::linear() const { return {ToLinear(r), ToLinear(g), ToLinear(b), a}; }

// ---- Bounds

void Bounds::SetMinMax(const Vector3& min, const Vector3& max) {
    // Extents are half the size, and the centre is worked out from them, so this line comes first.
    // Corners (0, 0, 0) and (4, 2, 2) give extents and centre (2, 1, 1).
    extents = (max - min) * 0.5f;
    center = min + extents;
}

// Grows from the box as it stands, so whatever the box already covers stays in: start from a first
// point if the origin should not count.
void Bounds::Encapsulate(const Vector3& point) {
    const Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, point.x), std::min(lo.y, point.y), std::min(lo.z, point.z)},
              {std::max(hi.x, point.x), std::max(hi.y, point.y), std::max(hi.z, point.z)});
}

// Two opposite corners are enough, because the box is aligned to the axes.
void Bounds::Encapsulate(const Bounds& other) {
    Encapsulate(other.min());
    Encapsulate(other.max());
}

bool Bounds::Contains(const Vector3& point) const {
    const Vector3 lo = min(), hi = max();
    // Points on the faces count as inside.
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y && point.z >= lo.z &&
           point.z <= hi.z;
}

// ---- Matrix4x4

Matrix4x4 Matrix4x4::Identity() {
    Matrix4x4 r;
    // Only the diagonal is written, so this needs a new Matrix4x4 to start as zeros; TRS,
    // Perspective and Ortho lean on the same thing.
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1;
    return r;
}

// Scales first, then rotates, then translates. The rotation part is exact only for a unit q.
Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
    const float xx = q.x * q.x * 2, yy = q.y * q.y * 2, zz = q.z * q.z * 2;
    const float xy = q.x * q.y * 2, xz = q.x * q.z * 2, yz = q.y * q.z * 2;
    const float wx = q.w * q.x * 2, wy = q.w * q.y * 2, wz = q.w * q.z * 2;
    Matrix4x4 r;
    // Each group of three is one column: the image of an axis, multiplied by that axis's own
    // scale.
    r.m[0] = (1 - (yy + zz)) * s.x;
    r.m[1] = (xy + wz) * s.x;
    r.m[2] = (xz - wy) * s.x;
    r.m[4] = (xy - wz) * s.y;
    r.m[5] = (1 - (xx + zz)) * s.y;
    r.m[6] = (yz + wx) * s.y;
    r.m[8] = (xz + wy) * s.z;
    r.m[9] = (yz - wx) * s.z;
    r.m[10] = (1 - (xx + yy)) * s.z;
    // The fourth column holds the translation, at slots 12 to 14.
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

float Matrix4x4::Get(int row, int col) const {
    CheckMatrixIndex(row, col);
    // Element (0, 3), the x translation, is slot 3 * 4 + 0 = 12.
    return m[col * 4 + row];
}

void Matrix4x4::Set(int row, int col, float value) {
    CheckMatrixIndex(row, col);
    m[col * 4 + row] = value;
}

Vector4 Matrix4x4::GetColumn(int col) const {
    // Row 0 is valid, so only the column can fail the check; GetRow does the same the other way
    // round.
    CheckMatrixIndex(0, col);
    return {m[col * 4], m[col * 4 + 1], m[col * 4 + 2], m[col * 4 + 3]};
}

Vector4 Matrix4x4::GetRow(int row) const {
    CheckMatrixIndex(row, 0);
    return {m[row], m[4 + row], m[8 + row], m[12 + row]};
}

void Matrix4x4::SetColumn(int col, const Vector4& column) {
    CheckMatrixIndex(0, col);
    m[col * 4] = column.x;
    m[col * 4 + 1] = column.y;
    m[col * 4 + 2] = column.z;
    m[col * 4 + 3] = column.w;
}

// The product applies r first and this matrix second. It is built in a separate matrix because
// each result element needs unmodified inputs.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& r) const {
    Matrix4x4 p;
    for (int col = 0; col < 4; ++col) {
        for (int row = 0; row < 4; ++row) {
            p.m[col * 4 + row] = m[row] * r.m[col * 4] + m[4 + row] * r.m[col * 4 + 1] + m[8 + row] * r.m[col * 4 + 2] +
                                 m[12 + row] * r.m[col * 4 + 3];
        }
    }
    return p;
}

Vector4 Matrix4x4::operator*(const Vector4& v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12] * v.w, m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13] * v.w,
            m[2] * v.x + m[6] * v.y + m[10] * v.z + m[14] * v.w, m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15] * v.w};
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    // A w of 1 brings in the translation column.
    const Vector4 h = *this * Vector4(p, 1);
    // After a projection w is not 1 and must be divided out. A w of zero is a point at infinity,
    // returned undivided.
    if (h.w == 0) return {h.x, h.y, h.z};
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// The camera looks down -z, and clip w becomes -z. With near 1 and far 3, m[10] is -2 and m[14] is
// -3, so z = -1 maps to -1 and z = -3 maps to 3 / 3 = 1. The field of view is vertical, in
// degrees: 90 gives f = 1.
Matrix4x4 Matrix4x4::Perspective(float fieldOfView, float aspect, float zNear, float zFar) {
    const double f = 1.0 / std::tan(fieldOfView * kDegToRad / 2);
    const double depth = static_cast<double>(zNear) - zFar;
    Matrix4x4 p;
    p.m[0] = static_cast<float>(f / aspect);
    p.m[5] = static_cast<float>(f);
    p.m[10] = static_cast<float>((static_cast<double>(zFar) + zNear) / depth);
    p.m[11] = -1;
    p.m[14] = static_cast<float>(2.0 * zFar * zNear / depth);
    return p;
}

// Maps the box to -1..1 on each axis with w left at 1. Left 0 and right 10 give scale 0.2 and
// offset -1, so x = 10 lands on 1. Opposite sides must differ, since each difference is a divisor.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 p;
    p.m[0] = 2 / (right - left);
    p.m[5] = 2 / (top - bottom);
    p.m[10] = -2 / (zFar - zNear);
    p.m[12] = -(right + left) / (right - left);
    p.m[13] = -(top + bottom) / (top - bottom);
    p.m[14] = -(zFar + zNear) / (zFar - zNear);
    p.m[15] = 1;
    return p;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Adjugate over determinant, both built from the 2x2 minors of the top two and bottom two rows.
    // Double keeps the cancellation in the minors from eating the float's digits.
    auto a = [this](int row, int col) { return static_cast<double>(m[col * 4 + row]); };
    // s0 to s5 are the minors of rows 0 and 1, and c0 to c5 those of rows 2 and 3 over the same
    // column pairs in the same order.
    const double s0 = a(0, 0) * a(1, 1) - a(1, 0) * a(0, 1);
    const double s1 = a(0, 0) * a(1, 2) - a(1, 0) * a(0, 2);
    const double s2 = a(0, 0) * a(1, 3) - a(1, 0) * a(0, 3);
    const double s3 = a(0, 1) * a(1, 2) - a(1, 1) * a(0, 2);
    const double s4 = a(0, 1) * a(1, 3) - a(1, 1) * a(0, 3);
    const double s5 = a(0, 2) * a(1, 3) - a(1, 2) * a(0, 3);
    const double c0 = a(2, 0) * a(3, 1) - a(3, 0) * a(2, 1);
    const double c1 = a(2, 0) * a(3, 2) - a(3, 0) * a(2, 2);
    const double c2 = a(2, 0) * a(3, 3) - a(3, 0) * a(2, 3);
    const double c3 = a(2, 1) * a(3, 2) - a(3, 1) * a(2, 2);
    const double c4 = a(2, 1) * a(3, 3) - a(3, 1) * a(2, 3);
    const double c5 = a(2, 2) * a(3, 3) - a(3, 2) * a(2, 3);
    // Pairs each top minor with the bottom minor of the two remaining columns, so s0 (columns 0
    // and 1) meets c5 (columns 2 and 3).
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    Matrix4x4 inv;
    // A singular matrix returns the new matrix untouched. The test is exact, so a nearly singular
    // one is still divided by its tiny determinant.
    if (det == 0) return inv;

    const double b[4][4] = {
        {a(1, 1) * c5 - a(1, 2) * c4 + a(1, 3) * c3, -a(0, 1) * c5 + a(0, 2) * c4 - a(0, 3) * c3,
         a(3, 1) * s5 - a(3, 2) * s4 + a(3, 3) * s3, -a(2, 1) * s5 + a(2, 2) * s4 - a(2, 3) * s3},
        {-a(1, 0) * c5 + a(1, 2) * c2 - a(1, 3) * c1, a(0, 0) * c5 - a(0, 2) * c2 + a(0, 3) * c1,
         -a(3, 0) * s5 + a(3, 2) * s2 - a(3, 3) * s1, a(2, 0) * s5 - a(2, 2) * s2 + a(2, 3) * s1},
        {a(1, 0) * c4 - a(1, 1) * c2 + a(1, 3) * c0, -a(0, 0) * c4 + a(0, 1) * c2 - a(0, 3) * c0,
         a(3, 0) * s4 - a(3, 1) * s2 + a(3, 3) * s0, -a(2, 0) * s4 + a(2, 1) * s2 - a(2, 3) * s0},
        {-a(1, 0) * c3 + a(1, 1) * c1 - a(1, 2) * c0, a(0, 0) * c3 - a(0, 1) * c1 + a(0, 2) * c0,
         -a(3, 0) * s3 + a(3, 1) * s1 - a(3, 2) * s0, a(2, 0) * s3 - a(2, 1) * s1 + a(2, 2) * s0},
    };
    for (int row = 0; row < 4; ++row) {
        // The table above is written row by row while storage goes by column, hence the swapped
        // indexing.
        for (int col = 0; col < 4; ++col) inv.m[col * 4 + row] = static_cast<float>(b[row][col] / det);
    }
    return inv;
}

bool Matrix4x4::operator==(const Matrix4x4& o) const {
    for (int col = 0; col < 4; ++col) {
        // Compares by column, so equality is exactly as strict as Vector4's own operator.
        if (!(GetColumn(col) == o.GetColumn(col))) return false;
    }
    return true;
}

// ---- Text

namespace {

// Writes the values as "(a, b, c)", with FormatFloat deciding how each number looks.
std::string Join(std::initializer_list<float> values) {
    std::string text = "(";
    bool first = true;
    for (float value : values) {
        if (!first) text += ", ";
        text += FormatFloat(value);
        first = false;
    }
    return text + ")";
}

}  // namespace

std::string ToString(const Vector2& v) { return Join({v.x, v.y}); }
std::string ToString(const Vector3& v) { return Join({v.x, v.y, v.z}); }
std::string ToString(const Vector4& v) { return Join({v.x, v.y, v.z, v.w}); }
std::string ToString(const Quaternion& q) { return Join({q.x, q.y, q.z, q.w}); }
std::string ToString(const Color& c) { return "RGBA" + Join({c.r, c.g, c.b, c.a}); }

std::string ToString(const Bounds& b) { return "Center: " + ToString(b.center) + ", Extents: " + ToString(b.extents); }

std::string ToString(const Rect& r) {
    return "(x:" + FormatFloat(r.x) + ", y:" + FormatFloat(r.y) + ", width:" + FormatFloat(r.width) +
           ", height:" + FormatFloat(r.height) + ")";
}

// Walks by row although storage is by column, so the text reads like a written matrix: tabs
// between values and a line break after every row, the last included.
std::string ToString(const Matrix4x4& m) {
    std::string text;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            text += FormatFloat(m.m[col * 4 + row]);
            text += col < 3 ? '\t' : '\n';
        }
    }
    return text;
}

// The stream operators go through ToString, so streamed and returned text stay the same.
std::ostream& operator<<(std::ostream& os, const Vector2& v) { return os << ToString(v); }
std::ostream& operator<<(std::ostream& os, const Vector3& v) { return os << ToString(v); }
std::ostream& operator<<(std::ostream& os, const Vector4& v) { return os << ToString(v); }
std::ostream& operator<<(std::ostream& os, const Quaternion& q) { return os << ToString(q); }
std::ostream& operator<<(std::ostream& os, const Color& c) { return os << ToString(c); }
std::ostream& operator<<(std::ostream& os, const Rect& r) { return os << ToString(r); }
std::ostream& operator<<(std::ostream& os, const Bounds& b) { return os << ToString(b); }
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) { return os << ToString(m); }

}  // namespace engine
