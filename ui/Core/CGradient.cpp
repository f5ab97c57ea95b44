/*
 * Recolours a UI mesh by reading it out as a triangle stream, writing a colour to the vertices and
 * building the mesh again from that stream. CGradient and the Simple mode place a vertex between
 * the lowest and highest coordinate of the mesh. Mega mode maps the position through a matrix made
 * from the rect and a direction, after an optional cut that adds vertices at inner keys. Setters
 * store a value and request a rebuild; the colours are worked out later, in ModifyMesh.
 */
#include "ui/Core/CGradient.h"

#include <cmath>
#include <utility>

#include "engine/ui/RectTransform.h"

using engine::Color;
using engine::Color32;
using engine::UIVertex;
using engine::Vector2;

namespace {

// The streams the effects work in, shared by every gradient (rebuilds run one at a time on the
// main thread), so that steady rebuilds allocate nothing.
std::vector<UIVertex>& Stream() {
    static std::vector<UIVertex> stream;
    return stream;
}
std::vector<UIVertex>& CutStream() {
    // Separate from Stream(), because a cutting pass reads one list while it fills the other.
    static std::vector<UIVertex> stream;
    return stream;
}

// Lowest and highest value of one coordinate, scanned as the effects define it: both start at the
// first vertex, and a vertex raises the top or else lowers the bottom.
template <class Coordinate>
std::pair<float, float> Range(const std::vector<UIVertex>& stream, Coordinate coordinate) {
    // front() needs at least one vertex; both ModifyMesh methods return earlier on an empty
    // stream.
    float low = coordinate(stream.front()), high = low;
    for (const UIVertex& v : stream) {
        const float c = coordinate(v);
        if (c > high) {
            high = c;
        } else if (c < low) {
            low = c;
        }
    }
    return {low, high};
}

// Where c lies from low to high, clamped; 0 when the mesh is flat on that axis (every vertex then
// takes the low end's colour rather than a division by zero).
float Along(float c, float low, float high) {
    // From 10 to 30, a coordinate of 15 gives 0.25.
    return high > low ? engine::Mathf::Clamp01((c - low) / (high - low)) : 0.0f;
}

void Rebuild(engine::VertexHelper& vh, const std::vector<UIVertex>& stream) {
    // The helper is emptied first, so that the stream becomes its whole content.
    vh.Clear();
    vh.AddUIVertexTriangleStream(stream);
}

}  // namespace

// ---- CGradient

Color CGradient::TopColor() const {
    // Bytes are what is stored, so a colour read back may differ slightly from the one set: byte
    // 128 reads as about 0.502.
    return {_topColor.r / 255.0f, _topColor.g / 255.0f, _topColor.b / 255.0f, _topColor.a / 255.0f};
}

void CGradient::SetTopColor(const Color& value) {
    _topColor = engine::ToColor32(value);
    SetGraphicVerticesDirty();
}

Color CGradient::BottomColor() const {
    return {_bottomColor.r / 255.0f, _bottomColor.g / 255.0f, _bottomColor.b / 255.0f, _bottomColor.a / 255.0f};
}

void CGradient::SetBottomColor(const Color& value) {
    _bottomColor = engine::ToColor32(value);
    SetGraphicVerticesDirty();
}

void CGradient::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive()) return;
    std::vector<UIVertex>& stream = Stream();
    vh.GetUIVertexStream(stream);
    if (stream.empty()) return;
    const auto [bottom, top] = Range(stream, [](const UIVertex& v) { return v.position.y; });
    const float b[4] = {float(_bottomColor.r), float(_bottomColor.g), float(_bottomColor.b), float(_bottomColor.a)};
    // The way from bottom to top per channel, negative where the top is darker. From 0 to 255, t =
    // 0.5 gives 127.5, which is stored as 127.
    const float d[4] = {_topColor.r - b[0], _topColor.g - b[1], _topColor.b - b[2], _topColor.a - b[3]};
    for (UIVertex& v : stream) {
        const float t = Along(v.position.y, bottom, top);
        // In floats on the byte values, truncated.
        v.color = {static_cast<uint8_t>(b[0] + d[0] * t), static_cast<uint8_t>(b[1] + d[1] * t),
                   static_cast<uint8_t>(b[2] + d[2] * t), static_cast<uint8_t>(b[3] + d[3] * t)};
    }
    Rebuild(vh, stream);
}

// ---- Matrix2x3

Matrix2x3::Matrix2x3(const engine::Rect& rect, float c, float s) {
    const float w = rect.width, h = rect.height;
    // a and b are the rect's centre in units of its width and height. Subtracting their rotated
    // values and adding 0.5 puts the centre at (0.5, 0.5). For y = -20, height 40 and direction
    // (1, 0), b is 0, so the bottom edge gets v = -20/40 + 0.5 = 0 and the top edge 1.
    const float a = rect.x / w + 0.5f;
    const float b = rect.y / h + 0.5f;
    m00 = c / w;
    m01 = s / h;
    m02 = -(a * c - b * s - 0.5f);
    m10 = s / w;
    m11 = c / h;
    m12 = -(a * s + b * c - 0.5f);
}

// ---- CGradientMega

CGradientMega::CGradientMega() {
    _effectGradient.SetKeys({{Color::Black(), 0}, {Color::White(), 1}}, {{1, 0}, {1, 1}});
}

void CGradientMega::SetUseMode(GradientMode value) { Store(_useMode, value); }

void CGradientMega::SetColor1(const Color& value) { Store(_color1, value); }

void CGradientMega::SetColor2(const Color& value) { Store(_color2, value); }

void CGradientMega::SetCurGradientDir(GradientDir value) { Store(_gradientDir, value); }

void CGradientMega::SetEffectGradient(const engine::Gradient& value) { Store(_effectGradient, value); }

void CGradientMega::SetAngle(float value) { Store(_angle, value); }

void CGradientMega::SetIgnoreRatio(bool value) { Store(_ignoreRatio, value); }

void CGradientMega::SetAddVertexs(bool value) { Store(_addVertexs, value); }

void CGradientMega::SetIsFixSourceColor(bool value) { Store(_isFixSourceColor, value); }

void CGradientMega::SetIsFixResultColor(bool value) { Store(_isFixResultColor, value); }

void CGradientMega::SetFixColorMode(ColorFixMode value) {
    _fixColorMode = value;
    if (_isFixSourceColor || _isFixResultColor) SetGraphicVerticesDirty();
}

Color CGradientMega::FixColor(const Color& color, bool on) const {
    if (!on) return color;
    switch (_fixColorMode) {
        case ColorFixMode::ToGamma:
            return color.gamma();
        case ColorFixMode::ToLinear:
            return color.linear();
    }
    // Reached only by a mode value outside the two cases; the colour then stays as it is.
    return color;
}

Vector2 CGradientMega::Direction(const engine::Rect& rect) const {
    const float theta = _angle * engine::Mathf::Deg2Rad;
    Vector2 dir{std::cos(theta), std::sin(theta)};
    if (!_ignoreRatio) {
        // Scales x by height over width, then restores unit length. At 45 degrees in a 200 by 100
        // rect, (0.707, 0.707) becomes (0.354, 0.707) and then (0.447, 0.894).
        dir.x *= rect.height / rect.width;
        const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
        dir = length > 1e-5f ? Vector2{dir.x / length, dir.y / length} : Vector2{};
    }
    return dir;
}

void CGradientMega::ModifyMesh(engine::VertexHelper& vh) {
    if (!IsActive() || vh.currentVertCount() == 0) return;
    const engine::RectTransform* rectTransform = GetRectTransform();
    const engine::Rect rect = rectTransform ? rectTransform->GetRect() : engine::Rect();
    // Direction and Matrix2x3 divide by these sizes, so this test must come before the Mega path.
    if (rect.width == 0 || rect.height == 0) return;
    std::vector<UIVertex>& stream = Stream();
    vh.GetUIVertexStream(stream);
    if (stream.empty()) return;
    if (_useMode == GradientMode::Simple) {
        ModifySimple(stream);
    } else {
        ModifyMega(stream, rect);
    }
    Rebuild(vh, stream);
}

void CGradientMega::ModifySimple(std::vector<UIVertex>& stream) const {
    const bool horizontal = _gradientDir == GradientDir::Horizontal;
    const auto coordinate = [horizontal](const UIVertex& v) { return horizontal ? v.position.x : v.position.y; };
    const auto [low, high] = Range(stream, coordinate);
    // The low end's colour; d is the step from it to the high end. The source fix is applied
    // before blending and the result fix after it, so the two flags give different mixes and may
    // both be on.
    const Color a = FixColor(_color2, _isFixSourceColor);
    const Color d = FixColor(_color1, _isFixSourceColor) - a;
    for (UIVertex& v : stream) {
        const float t = Along(coordinate(v), low, high);
        v.color = engine::ToColor32(FixColor(a + d * t, _isFixResultColor));
    }
}

void CGradientMega::ModifyMega(std::vector<UIVertex>& stream, const engine::Rect& rect) {
    // Cutting has to come first: it can set _ignoreRatio, which Direction reads next, and its new
    // corners have zero colour until the loop below paints them.
    if (_addVertexs) CutQuads(stream);
    const Vector2 dir = Direction(rect);
    const Matrix2x3 matrix(rect, dir.x, dir.y);
    for (UIVertex& v : stream) {
        // The v coordinate is the gradient time. Direction (1, 0), an angle of 0, makes it follow
        // height; (0, 1), an angle of 90, makes it follow width.
        const float t = (matrix * Vector2{v.position.x, v.position.y}).y;
        // The source fix plays no part in this mode; keys are evaluated as they are.
        v.color = engine::ToColor32(FixColor(_effectGradient.Evaluate(t), _isFixResultColor));
    }
}

namespace {

// A new corner of a cut: every channel zero but the position and uv0 x and y it is given.
UIVertex CutCorner(const engine::Vector3& position, float u, float v) {
    UIVertex corner;
    corner.position = position;
    corner.normal = {};
    corner.tangent = {};
    corner.color = {0, 0, 0, 0};
    corner.uv0 = {u, v, 0, 0};
    return corner;
}

// One pass over whole quads (corners A, B, C, D at entries 0, 1, 2, 4: bottom-left, top-left,
// top-right, bottom-right), cutting each quad the line at `cut` crosses. The new corners sit at the
// key time `tau` between the quad's corners.
void CutPass(const std::vector<UIVertex>& in, std::vector<UIVertex>& out, bool vertical, float cut, float tau) {
    // The input and output must be different lists, since the output is emptied before the input
    // is read.
    out.clear();
    // A quad takes six entries, A B C then C D A, so entries 3 and 5 repeat corners and are not
    // read.
    for (size_t q = 0; q + 6 <= in.size(); q += 6) {
        const UIVertex& A = in[q];
        const UIVertex& B = in[q + 1];
        const UIVertex& C = in[q + 2];
        const UIVertex& D = in[q + 4];
        const auto lerp = engine::Mathf::LerpUnclamped;
        // The comparisons are strict, so a quad that merely touches the line is copied whole.
        if (vertical && A.position.x < cut && cut < D.position.x) {
            const UIVertex P = CutCorner({lerp(B.position.x, C.position.x, tau), B.position.y, B.position.z},
                                         lerp(B.uv0.x, C.uv0.x, tau), B.uv0.y);
            const UIVertex Q = CutCorner({lerp(A.position.x, D.position.x, tau), A.position.y, A.position.z},
                                         lerp(A.uv0.x, D.uv0.x, tau), A.uv0.y);
            // The left piece A B P Q, then the right piece Q P C D, both in the input's corner
            // order so that the next pass can cut them again.
            out.insert(out.end(), {A, B, P, P, Q, A, Q, P, C, C, D, Q});
        } else if (!vertical && A.position.y < cut && cut < B.position.y) {
            const UIVertex P = CutCorner({B.position.x, lerp(A.position.y, B.position.y, tau), B.position.z}, B.uv0.x,
                                         lerp(A.uv0.y, B.uv0.y, tau));
            const UIVertex Q = CutCorner({C.position.x, lerp(D.position.y, C.position.y, tau), C.position.z}, C.uv0.x,
                                         lerp(D.uv0.y, C.uv0.y, tau));
            // The lower piece A P Q D, then the upper piece P B C Q, in that same order.
            out.insert(out.end(), {A, P, Q, Q, D, A, P, B, C, C, Q, P});
        } else {
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(q),
                       in.begin() + static_cast<std::ptrdiff_t>(q + 6));
        }
    }
}

}  // namespace

void CGradientMega::CutQuads(std::vector<UIVertex>& stream) {
    const std::vector<engine::GradientColorKey>& keys = _effectGradient.colorKeys();
    // With fewer than three keys there is no inner key to cut at, and a stream that does not
    // divide by six cannot be read as quads.
    if (std::fmod(_angle, 90.0f) != 0 || keys.size() < 3 || stream.size() % 6 != 0) return;
    _ignoreRatio = true;
    const engine::RectTransform* rectTransform = GetRectTransform();
    if (!rectTransform) return;
    // Bottom-left, top-left, top-right, bottom-right.
    const auto corners = rectTransform->GetLocalCorners();
    const bool vertical = std::fabs(_angle) == 90;
    std::vector<UIVertex>& other = CutStream();
    // The first and last keys are passed over, so four keys mean two passes, the second working on
    // the pieces left by the first.
    for (size_t k = 1; k + 1 < keys.size(); ++k) {
        const float tau = keys[k].time;
        // The key time becomes a local coordinate: with corners from -50 to 50, a key at 0.25 puts
        // the line at -25.
        const float cut = vertical ? corners[0].x + tau * (corners[3].x - corners[0].x)
                                   : corners[0].y + tau * (corners[1].y - corners[0].y);
        CutPass(stream, other, vertical, cut, tau);
        // The swap gives the result to the caller's list and leaves the old buffer free to be
        // filled by the next pass.
        stream.swap(other);
        other.clear();
    }
}
