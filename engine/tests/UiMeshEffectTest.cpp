#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::Color32;
using engine::Image;
using engine::Outline;
using engine::RectTransform;
using engine::Shadow;
using engine::UIVertex;
using engine::Vector2;
using engine::Vector3;
using uitest::UiTest;

// The image's quad as a triangle stream: lower-left, upper-left, upper-right, upper-right, lower-right, lower-left.
const Vector3 kQuadStream[6] = {{-50, -25, 0}, {-50, 25, 0}, {50, 25, 0}, {50, 25, 0}, {50, -25, 0}, {-50, -25, 0}};

struct MeshEffectTest : UiTest {
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Icon", RectOf(canvas), {100, 50});
    Image* image = Add<Image>(rect);

    const engine::UIMesh& Rebuilt() {
        h.Step();
        return image->GetMesh();
    }
    int32_t Marks() const { return image->DirtyCounters().verticesDirty; }

    // Six vertices from `first`: the quad moved by `offset`, all in `color`.
    static void ExpectBlock(const std::vector<UIVertex>& vertices, size_t first, Vector2 offset, Color32 color) {
        for (size_t k = 0; k < 6; ++k) {
            SCOPED_TRACE(testing::Message() << "vertex " << first + k);
            EXPECT_EQ(vertices[first + k].position, kQuadStream[k] + Vector3(offset.x, offset.y, 0));
            EXPECT_EQ(vertices[first + k].color, color);
        }
    }
};

TEST_F(MeshEffectTest, OutlineDrawsFourCopiesUnderTheQuad) {
    image->SetColor(Color(1, 1, 1, 0.5f));
    auto* outline = Add<Outline>(rect);
    outline->SetEffectColor(Color(1, 0, 0, 0.5f));
    outline->SetEffectDistance({1, -1});
    const engine::UIMesh& mesh = Rebuilt();

    // The 4-vertex, 6-index quad becomes a stream of 5 x 6 vertices, each its own index.
    ASSERT_EQ(mesh.vertices.size(), 30u);
    std::vector<int32_t> sequence(30);
    for (int32_t i = 0; i < 30; ++i) sequence[static_cast<size_t>(i)] = i;
    EXPECT_EQ(mesh.indices, sequence);
    // Each step moves the block the step before appended; the copies take the effect colour with
    // its alpha times the graphic's (128 x 128 / 255, truncated), the graphic draws last.
    const Color32 copy{255, 0, 0, 64};
    ExpectBlock(mesh.vertices, 0, {1, -1}, copy);
    ExpectBlock(mesh.vertices, 6, {1, 1}, copy);
    ExpectBlock(mesh.vertices, 12, {-1, -1}, copy);
    ExpectBlock(mesh.vertices, 18, {-1, 1}, copy);
    ExpectBlock(mesh.vertices, 24, {0, 0}, {255, 255, 255, 128});
}

TEST_F(MeshEffectTest, ShadowCopyTakesTheEffectColourAndOptionallyTheGraphicsAlpha) {
    struct Case {
        bool useGraphicAlpha;
        float graphicAlpha;
        uint8_t shadowAlpha;
    };
    const Case cases[] = {{true, 1, 128}, {true, 0.5f, 64}, {true, 0, 0}, {false, 0.5f, 128}, {false, 0, 128}};
    auto* shadow = Add<Shadow>(rect);
    shadow->SetEffectDistance({3, -2});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "use graphic alpha " << c.useGraphicAlpha << ", alpha " << c.graphicAlpha);
        shadow->SetUseGraphicAlpha(c.useGraphicAlpha);
        image->SetColor(Color(0, 1, 0, c.graphicAlpha));
        const engine::UIMesh& mesh = Rebuilt();
        ASSERT_EQ(mesh.vertices.size(), 12u);
        ExpectBlock(mesh.vertices, 0, {3, -2}, {0, 0, 0, c.shadowAlpha});
        ExpectBlock(mesh.vertices, 6, {0, 0}, engine::ToColor32(image->GetColor()));
    }
}

TEST_F(MeshEffectTest, EnablingDisablingAndChangesRebuildTheGraphic) {
    Rebuilt();
    int32_t marks = Marks();
    auto* outline = Add<Outline>(rect);
    EXPECT_EQ(Marks(), ++marks);
    EXPECT_EQ(Rebuilt().vertices.size(), 30u);

    outline->SetEffectDistance({1, -1});  // the default: no change
    outline->SetEffectColor(Color(0, 0, 0, 0.5f));
    outline->SetUseGraphicAlpha(true);
    EXPECT_EQ(Marks(), marks);
    outline->SetEffectDistance({2, 2});
    outline->SetEffectColor(Color::Blue());
    outline->SetUseGraphicAlpha(false);
    EXPECT_EQ(Marks(), marks += 3);
    EXPECT_EQ(Rebuilt().vertices[0].position, kQuadStream[0] + Vector3(2, 2, 0));

    outline->SetEnabled(false);
    EXPECT_EQ(Marks(), ++marks);
    EXPECT_EQ(Rebuilt().vertices.size(), 4u);
    // A disabled effect leaves a mesh alone even when called directly.
    engine::VertexHelper vh;
    const UIVertex quad[4];
    vh.AddUIVertexQuad(quad);
    outline->ModifyMesh(vh);
    EXPECT_EQ(vh.currentVertCount(), 4);

    outline->SetEnabled(true);
    EXPECT_EQ(Marks(), ++marks);
    EXPECT_EQ(Rebuilt().vertices.size(), 30u);

    // Without a graphic beside it an effect has nothing to mark.
    RectTransform* bare = MakeRect("Bare", RectOf(canvas));
    Add<Outline>(bare)->SetEnabled(false);
}

TEST_F(MeshEffectTest, EffectsRunInComponentOrderOnTheStreamBeforeThem) {
    struct Case {
        const char* text;
        bool shadowFirst;
        size_t vertices;
    };
    // A text quad per character; each effect multiplies the stream: a shadow by 2, an outline by 5.
    const Case cases[] = {{"ab", false, 2 * 6 * 5}, {"ab", true, 2 * 6 * 2 * 5}, {"abc", true, 3 * 6 * 2 * 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << (c.shadowFirst ? " with a shadow" : ""));
        RectTransform* label = MakeRect("Label", RectOf(canvas), {200, 40});
        auto* text = Add<engine::Text>(label);
        text->SetText(c.text);
        if (c.shadowFirst) Add<Shadow>(label);
        Add<Outline>(label)->SetEffectColor(Color::Red());
        h.Step();
        const engine::UIMesh& mesh = text->GetMesh();
        ASSERT_EQ(mesh.vertices.size(), c.vertices);
        // The last fifth is what the outline found: the shadow's copy ahead of the glyphs when there is one.
        const size_t found = c.vertices / 5;
        EXPECT_EQ(mesh.vertices[c.vertices - found].color,
                  c.shadowFirst ? (Color32{0, 0, 0, 128}) : (Color32{255, 255, 255, 255}));
        EXPECT_EQ(mesh.vertices.back().color, (Color32{255, 255, 255, 255}));
        // The outline's first copy is of the first vertex it found, so it carries that one's alpha.
        EXPECT_EQ(mesh.vertices.front().color, (Color32{255, 0, 0, static_cast<uint8_t>(c.shadowFirst ? 128 : 255)}));
        engine::Object::DestroyImmediate(label->GetGameObject());
    }
}

}  // namespace
