/*
 * Checks the colours and vertices that the two gradient components give a graphic's mesh. Most
 * tests add a component, set it up, rebuild the graphic and read the vertices, while a few call
 * ModifyMesh on a hand-made helper. Both components turn shared quad corners into a triangle
 * stream of six vertices per quad, which is why the expected counts are multiples of six and a
 * count of four means an untouched mesh. The simple modes blend two colours over the mesh's own
 * extent; the Mega mode runs a keyed gradient over the rect and can cut the mesh at the keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/assets/GameObjectTemplate.h"
#include "engine/core/Gradient.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Image.h"
#include "ui/Core/CGradient.h"
#include "ui/Core/CLabel.h"
#include "ui/Core/MeshEffectScriptTypes.h"
#include "ui/tests/MeshWorld.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;

// Returns a copy, so the vertices a test holds do not change when a graphic is rebuilt.
std::vector<UIVertex> Verts(const engine::UIMesh& mesh) { return mesh.vertices; }

class Gradients : public uitest::MeshWorld {
protected:
    // Each colour key is a grey equal to its own time, so 0 is black and 1 is white. Alpha is 1 at
    // both ends and leaves the vertices opaque.
    static engine::Gradient Keys(const std::vector<float>& times) {
        engine::Gradient g;
        std::vector<engine::GradientColorKey> keys;
        for (float t : times) keys.push_back({Color(t, t, t), t});
        g.SetKeys(keys, {{1, 0}, {1, 1}});
        return g;
    }
    // A flat quad straight into a vertex helper: every vertex at y = 7, x from 0 to 10.
    static engine::VertexHelper FlatQuad() {
        engine::VertexHelper vh;
        // The starting colour (9, 9, 9, 9) is none of the expected results, so a vertex that was
        // left unpainted would show.
        for (float x : {0.0f, 0.0f, 10.0f, 10.0f}) vh.AddVert({x, 7, 0}, {9, 9, 9, 9}, {});
        vh.AddTriangle(0, 1, 2);
        vh.AddTriangle(2, 3, 0);
        return vh;
    }
};

TEST_F(Gradients, DefaultsPaintTheWholeLabelFromBlackBottomToWhiteTop) {
    auto* label = MakeGraphic<CLabel>("Label", {300, 200});
    label->SetText("AB\nCD");
    label->GetGameObject()->AddComponent<CGradient>();
    const std::vector<UIVertex> v = Verts(Rebuilt(label));
    ASSERT_EQ(v.size(), 4u * 6) << "a triangle stream of the four glyph quads";
    // The range is measured over all glyphs at once, since the gradient spans the whole mesh and
    // not each line.
    const auto [low, high] = std::minmax_element(
        v.begin(), v.end(), [](const UIVertex& a, const UIVertex& b) { return a.position.y < b.position.y; });
    const float bottom = low->position.y, top = high->position.y;
    bool greyBetween = false;
    for (const UIVertex& vertex : v) {
        const float t = (vertex.position.y - bottom) / (top - bottom);
        // The cast cuts the fraction off, so a vertex halfway up expects 127 and not 128.
        const auto c = static_cast<uint8_t>(255 * t);
        EXPECT_EQ(vertex.color, (Color32{c, c, c, 255})) << vertex.position.y;
        greyBetween |= c > 0 && c < 255;
    }
    EXPECT_EQ(low->color, (Color32{0, 0, 0, 255}));
    EXPECT_EQ(high->color, (Color32{255, 255, 255, 255}));
    EXPECT_TRUE(greyBetween) << "the first line's bottoms are neither black nor white: one range for the mesh";
}

TEST_F(Gradients, ColoursAreSetAsBytesAndReadBackAsFractions) {
    auto* gradient = MakeGraphic<engine::Image>("Icon", {10, 10})->GetGameObject()->AddComponent<CGradient>();
    // 0.5 x 255 = 127.5 is stored as 128, so the colour reads back as 128 / 255, about 0.502, and
    // not as the 0.5 that was set.
    gradient->SetTopColor({1, 0.5f, 0, 1});
    EXPECT_EQ(gradient->TopColor(), Color(1, 128 / 255.0f, 0, 1)) << "stored as bytes, rounded";
    gradient->SetBottomColor({0.2f, 0.2f, 0.2f, 0.5f});
    auto* image = gradient->GetGameObject()->GetComponent<engine::Image>();
    const std::vector<UIVertex> v = Verts(Rebuilt(image));
    // Bottom (51, 51, 51, 128) to top (255, 128, 0, 255); the quad's corners take the ends exactly.
    EXPECT_EQ(v[0].color, (Color32{51, 51, 51, 128}));
    EXPECT_EQ(v[1].color, (Color32{255, 128, 0, 255}));
}

// The Part leaves a flat mesh open: every vertex takes the bottom colour, never a division by zero.
TEST_F(Gradients, AMeshFlatOnTheGradientsAxisTakesTheBottomColour) {
    auto* go = MakeGraphic<engine::Image>("Icon", {10, 10})->GetGameObject();
    auto* simple = go->AddComponent<CGradient>();
    engine::VertexHelper vh = FlatQuad();
    simple->ModifyMesh(vh);
    for (const UIVertex& v : vh.Vertices()) EXPECT_EQ(v.color, (Color32{0, 0, 0, 255}));
    simple->SetEnabled(false);

    auto* mega = go->AddComponent<CGradientMega>();
    mega->SetColor1(Color::Red());
    mega->SetColor2(Color::Blue());
    for (GradientDir dir : {GradientDir::Vertical, GradientDir::Horizontal}) {
        mega->SetCurGradientDir(dir);
        // A new quad for each direction, because ModifyMesh leaves the six vertices of a stream in
        // the helper instead of the four corners.
        vh = FlatQuad();
        if (dir == GradientDir::Horizontal) {
            // FlatQuad is flat in y only. For the horizontal case the corners move to x = 3 with y
            // from 0 to 3, so the extent along the gradient is zero again.
            for (int32_t i = 0; i < 4; ++i) {
                UIVertex v;
                vh.PopulateUIVertex(v, i);
                v.position = {3, static_cast<float>(i), 0};
                vh.SetUIVertex(v, i);
            }
        }
        mega->ModifyMesh(vh);
        ASSERT_EQ(vh.currentVertCount(), 6);
        // Blue is colour 2, the one at the low end, so a flat mesh is treated as if every vertex
        // lay at the start.
        for (const UIVertex& v : vh.Vertices()) EXPECT_EQ(v.color, (Color32{0, 0, 255, 255})) << int(dir);
    }
}

TEST_F(Gradients, SimpleModeBlendsColor2IntoColor1ThroughTheFixes) {
    struct Case {
        GradientDir dir;
        bool fixSource, fixResult;
        ColorFixMode mode;
    };
    // The colours differ in each channel, alpha included, so a mixed-up channel or swapped end
    // changes the result.
    const Color c1(0.9f, 0.6f, 0.2f, 1), c2(0.1f, 0.3f, 0.8f, 0.4f);
    // The cases cover no fix, a fix of the source colours, of the result, and of both, with each
    // direction and each conversion used at least once.
    for (const Case& k : {Case{GradientDir::Vertical, false, false, ColorFixMode::ToGamma},
                          Case{GradientDir::Horizontal, false, false, ColorFixMode::ToGamma},
                          Case{GradientDir::Vertical, true, false, ColorFixMode::ToLinear},
                          Case{GradientDir::Horizontal, true, true, ColorFixMode::ToGamma},
                          Case{GradientDir::Vertical, false, true, ColorFixMode::ToLinear}}) {
        SCOPED_TRACE(testing::Message() << int(k.dir) << k.fixSource << k.fixResult << int(k.mode));
        auto* label = MakeGraphic<CLabel>("Label", {400, 100});
        label->SetText("MMMM");
        auto* mega = label->GetGameObject()->AddComponent<CGradientMega>();
        mega->SetColor1(c1);
        mega->SetColor2(c2);
        mega->SetCurGradientDir(k.dir);
        mega->SetIsFixSourceColor(k.fixSource);
        mega->SetIsFixResultColor(k.fixResult);
        mega->SetFixColorMode(k.mode);
        const std::vector<UIVertex> v = Verts(Rebuilt(label));
        // One conversion serves both stages: it is applied to the two end colours before the blend
        // and to the blended colour after it. With its switch off the colour passes through
        // unchanged.
        const auto fix = [&k](Color c, bool on) {
            return !on ? c : k.mode == ColorFixMode::ToGamma ? c.gamma() : c.linear();
        };
        const auto at = [&k](const UIVertex& x) {
            return k.dir == GradientDir::Horizontal ? x.position.x : x.position.y;
        };
        // The blend runs over the extent of the vertices along the chosen axis, not over the 400 x
        // 100 rect.
        float low = at(v[0]), high = low;
        for (const UIVertex& x : v) low = std::min(low, at(x)), high = std::max(high, at(x));
        const Color a = fix(c2, k.fixSource), b = fix(c1, k.fixSource);
        for (const UIVertex& x : v) {
            // t is 0 at the bottom or left, where colour 2 stands, and 1 at the top or right with
            // colour 1. Halfway without a fix, red is 0.1 + 0.8 x 0.5 = 0.5. Bytes are made last,
            // after the result fix.
            const float t = (at(x) - low) / (high - low);
            EXPECT_EQ(x.color, engine::ToColor32(fix(a + (b - a) * t, k.fixResult)));
        }
        // DestroyImmediate removes the label at once, so the next case starts without it.
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
}

TEST_F(Gradients, SimpleModeWithEqualColoursPaintsThatColourEverywhere) {
    auto* label = MakeGraphic<CLabel>("Label", {300, 200});
    label->SetText("Hello\nthere");
    auto* mega = label->GetGameObject()->AddComponent<CGradientMega>();
    mega->SetColor1({0.25f, 0.5f, 0.75f, 0.5f});
    mega->SetColor2({0.25f, 0.5f, 0.75f, 0.5f});
    // Rounding gives 63.75 as 64, 127.5 as 128 and 191.25 as 191, and blending two equal colours
    // must not shift any of them by one.
    for (const UIVertex& v : Verts(Rebuilt(label))) EXPECT_EQ(v.color, (Color32{64, 128, 191, 128}));
}

TEST_F(Gradients, SettersMarkTheVerticesAndTheFixModeOnlyWhileAFixIsOn) {
    auto* image = MakeGraphic<engine::Image>("Icon", {10, 10});
    auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
    // The counter keeps growing, so the checks compare it with a value read just before. Each
    // setter that matters adds exactly one.
    const auto marks = [image] { return image->DirtyCounters().verticesDirty; };
    int32_t before = marks();
    mega->SetAngle(30);
    mega->SetColor1(Color::Red());
    mega->SetUseMode(GradientMode::Mega);
    EXPECT_EQ(marks(), before + 3);
    before = marks();
    mega->SetFixColorMode(ColorFixMode::ToLinear);
    EXPECT_EQ(marks(), before) << "no fix on: the mode changes nothing drawn";
    mega->SetIsFixResultColor(true);
    mega->SetFixColorMode(ColorFixMode::ToGamma);
    // One mark for switching the fix on and one for the mode, which now affects what is drawn.
    EXPECT_EQ(marks(), before + 2);
}

TEST_F(Gradients, MegaModeRunsTheKeysAlongTheAngleOverTheRect) {
    auto* image = MakeGraphic<engine::Image>("Icon", {200, 100});
    auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
    mega->SetUseMode(GradientMode::Mega);
    const engine::Rect rect = image->GetRectTransform()->GetRect();

    mega->SetAngle(45);
    mega->SetIgnoreRatio(false);
    // With the ratio respected, the cosine is scaled by height over width, 100 / 200 = 0.5, and
    // the vector is brought back to length 1. At 45 degrees that gives about (0.447, 0.894) in
    // place of (0.707, 0.707).
    const float c = std::cos(45 * engine::Mathf::Deg2Rad) * 0.5f, s = std::sin(45 * engine::Mathf::Deg2Rad);
    const float length = std::sqrt(c * c + s * s);
    const Vector2 dir = mega->Direction(rect);
    EXPECT_FLOAT_EQ(dir.x, c / length);
    EXPECT_FLOAT_EQ(dir.y, s / length);
    mega->SetIgnoreRatio(true);
    EXPECT_FLOAT_EQ(mega->Direction(rect).x, std::cos(45 * engine::Mathf::Deg2Rad));

    // Angle 0 runs bottom to top, 90 left to right; the quad's corners are the gradient's ends.
    const Color32 black{0, 0, 0, 255}, white{255, 255, 255, 255};
    struct Case {
        float angle;
        Color32 lowerLeft, upperLeft, upperRight, lowerRight;
    };
    for (const Case& k : {Case{0, black, white, white, black}, Case{90, black, black, white, white}}) {
        mega->SetAngle(k.angle);
        const std::vector<UIVertex> v = Verts(Rebuilt(image));
        ASSERT_EQ(v.size(), 6u);
        // The stream lists the corners as lower left, upper left, upper right, upper right, lower
        // right, lower left. Indices 0, 1, 2 and 4 therefore reach each corner once, while 3 and 5
        // are repeats.
        EXPECT_EQ(v[0].color, k.lowerLeft) << k.angle;
        EXPECT_EQ(v[1].color, k.upperLeft) << k.angle;
        EXPECT_EQ(v[2].color, k.upperRight) << k.angle;
        EXPECT_EQ(v[4].color, k.lowerRight) << k.angle;
    }
}

TEST_F(Gradients, CuttingGivesEveryInnerKeyARowAtItsKeyTime) {
    auto* image = MakeGraphic<engine::Image>("Icon", {100, 200});
    auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
    mega->SetUseMode(GradientMode::Mega);
    mega->SetEffectGradient(Keys({0, 0.3f, 0.7f, 1}));
    mega->SetAddVertexs(true);
    // Set to false on purpose: the cut has to turn it on again, which the check after the rebuild
    // relies on.
    mega->SetIgnoreRatio(false);
    const std::vector<UIVertex> v = Verts(Rebuilt(image));
    // Two inner keys make two cuts, so one quad becomes three of six vertices each.
    ASSERT_EQ(v.size(), 18u) << "three quads";
    EXPECT_TRUE(mega->IgnoreRatio()) << "set when cutting, and kept";
    // Rows: the bottom (-100), 30 % of the height, then 0.3 + 0.7 x 0.7 = 79 %, the top (100).
    const float row30 = -100 + 0.3f * 200;
    // The second cut is measured on what remains above the first. The first row is at -100 + 60 =
    // -40, and the second at -40 + 0.7 x 140 = 58, which is 79 % of the height and not the 70 % of
    // its key time.
    const float row79 = row30 + 0.7f * (100 - row30);
    std::vector<float> rows;
    for (const UIVertex& x : v) rows.push_back(x.position.y);
    std::sort(rows.begin(), rows.end());
    // unique compares exactly, so vertices that share a row must have the very same y; a small
    // difference would leave more than four rows.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_FLOAT_EQ(rows[1], row30);
    EXPECT_FLOAT_EQ(rows[2], row79);
    EXPECT_NEAR((rows[2] + 100) / 200, 0.79f, 1e-6);
    // The first quad: A, P, Q, Q, D, A with P and Q new, their channels zero but the colour painted.
    EXPECT_EQ(v[1].position, Vector3(-50, row30, 0));
    EXPECT_EQ(v[2].position, Vector3(50, row30, 0));
    EXPECT_EQ(v[1].normal, Vector3());
    EXPECT_EQ(v[1].tangent, engine::Vector4());
    EXPECT_FLOAT_EQ(v[1].uv0.y, 0.3f) << "uv0 y at the key time";
    // Key 0 is black and the last white; the new corners are painted like the rest.
    EXPECT_EQ(v[0].color, (Color32{0, 0, 0, 255}));
    const auto topmost = std::max_element(
        v.begin(), v.end(), [](const UIVertex& a, const UIVertex& b) { return a.position.y < b.position.y; });
    EXPECT_EQ(topmost->color, (Color32{255, 255, 255, 255}));
    // An opaque alpha on a corner whose other channels are zero shows that painting comes after
    // cutting.
    EXPECT_EQ(v[1].color.a, 255);
}

TEST_F(Gradients, AVerticalCutAtNinetyDegreesSplitsTheQuadAcross) {
    auto* image = MakeGraphic<engine::Image>("Icon", {200, 100});
    auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
    mega->SetUseMode(GradientMode::Mega);
    mega->SetEffectGradient(Keys({0, 0.25f, 1}));
    mega->SetAddVertexs(true);
    mega->SetAngle(90);
    const std::vector<UIVertex> v = Verts(Rebuilt(image));
    // One inner key gives one cut and two quads. Its column lies at -100 + 0.25 x 200 = -50.
    ASSERT_EQ(v.size(), 12u);
    // A, B, P, P, Q, A then Q, P, C, C, D, Q; P on the top edge, Q on the bottom, at 25 % across.
    EXPECT_EQ(v[2].position, Vector3(-50, 50, 0));
    EXPECT_EQ(v[4].position, Vector3(-50, -50, 0));
    EXPECT_EQ(v[8].position, Vector3(100, 50, 0));
    EXPECT_FLOAT_EQ(v[2].uv0.x, 0.25f);
}

TEST_F(Gradients, NoCutWithTwoKeysOrAnAngleOffNinety) {
    struct Case {
        std::vector<float> keys;
        float angle;
    };
    // The first case has no key between its ends and the second an angle of 30, and either is
    // enough to prevent a cut. Both keep the single quad's six vertices.
    for (const Case& k : {Case{{0, 1}, 0}, Case{{0, 0.5f, 1}, 30}}) {
        auto* image = MakeGraphic<engine::Image>("Icon", {200, 100});
        auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
        mega->SetUseMode(GradientMode::Mega);
        mega->SetEffectGradient(Keys(k.keys));
        mega->SetAddVertexs(true);
        mega->SetIgnoreRatio(false);
        mega->SetAngle(k.angle);
        EXPECT_EQ(Rebuilt(image).vertices.size(), 6u) << k.angle;
        // The setting stays false here because it is changed only when a cut takes place.
        EXPECT_FALSE(mega->IgnoreRatio()) << k.angle;
        engine::Object::DestroyImmediate(image->GetGameObject());
    }
}

TEST_F(Gradients, NothingChangesWhileInactiveOrOverAnEmptyRect) {
    auto* image = MakeGraphic<engine::Image>("Icon", {100, 100});
    auto* mega = image->GetGameObject()->AddComponent<CGradientMega>();
    auto* simple = image->GetGameObject()->AddComponent<CGradient>();
    mega->SetEnabled(false);
    simple->SetEnabled(false);
    const engine::UIMesh& plain = Rebuilt(image);
    EXPECT_EQ(plain.vertices.size(), 4u) << "untouched: no stream";
    EXPECT_EQ(plain.vertices[0].color, (Color32{255, 255, 255, 255}));

    mega->SetEnabled(true);
    // The component is enabled again, so the four vertices come from the rect's zero height: it
    // leaves before making a stream.
    image->GetRectTransform()->SetSizeDelta({100, 0});
    EXPECT_EQ(Rebuilt(image).vertices.size(), 4u) << "a rect without height";
    // A helper without vertices must pass through and stay empty.
    engine::VertexHelper empty;
    mega->ModifyMesh(empty);
    EXPECT_EQ(empty.currentVertCount(), 0);
}

TEST_F(Gradients, ATemplateSetsTheMegaGradientsKeysAndACloneKeepsThem) {
    Qy::RegisterMeshEffectScriptTypes(engine::reflect::Registry::Global());
    // The field names are the ones the gradient is registered with, underscores included. The
    // single alpha key at time 0 holds for the whole gradient.
    constexpr const char* kTitle = R"({
      "name": "Title",
      "components": [
        {"type": "engine.RectTransform", "fields": {"sizeDelta": [200, 100]}},
        {"type": "engine.Image"},
        {"type": "CGradientMega", "fields": {"_useMode": "Mega", "_angle": 90, "_ignoreRatio": false,
          "_effectGradient": {"mode": "Fixed", "colorKeys": [{"color": [1, 0, 0, 1], "time": 0},
                                                             {"color": [0, 0, 1, 1], "time": 1}],
                              "alphaKeys": [{"alpha": 0.5, "time": 0}]}}}
      ]
    })";
    std::string error;
    auto asset = engine::GameObjectTemplate::FromJson("Title", kTitle, error);
    ASSERT_TRUE(asset) << error;
    engine::GameObject* title = asset->Instantiate(rootRect);
    ASSERT_TRUE(title);
    EXPECT_EQ(h.Console().Count(engine::LogType::Warning), 0u);
    engine::GameObject* clone = engine::GameObject::Instantiate(title, rootRect);
    // The clone gets the same checks as the object built from the template, so the keys have to be
    // copied along with the plain fields.
    for (engine::GameObject* root : {title, clone}) {
        const auto* mega = root->GetComponent<CGradientMega>();
        EXPECT_EQ(mega->UseMode(), GradientMode::Mega);
        EXPECT_EQ(mega->Angle(), 90);
        EXPECT_FALSE(mega->IgnoreRatio());
        // Two enums share a name: the unqualified GradientMode picks how the component works,
        // while engine::GradientMode says how the keys are joined.
        EXPECT_EQ(mega->EffectGradient().mode, engine::GradientMode::Fixed);
        ASSERT_EQ(mega->EffectGradient().colorKeys().size(), 2u);
        // In Fixed mode a time between two keys takes the colour of the later one, so 0.5 is pure
        // blue and not purple, with the 0.5 of the only alpha key.
        EXPECT_EQ(mega->EffectGradient().Evaluate(0.5f), Color(0, 0, 1, 0.5f));
        const std::vector<UIVertex> v = Verts(Rebuilt(root->GetComponent<engine::Image>()));
        ASSERT_EQ(v.size(), 6u);
        // At 90 degrees the left edge is time 0, which is the red key itself; alpha 0.5 becomes
        // 128.
        EXPECT_EQ(v[0].color, (Color32{255, 0, 0, 128})) << "the left edge at key 0";
    }
}

}  // namespace
