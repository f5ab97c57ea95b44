/*
 * Checks how an Image marks itself dirty, rebuilds its mesh and material, takes its size from a
 * sprite and answers hit tests, then tries VertexHelper by itself. Setters only mark the image;
 * the rebuild comes with the next `h.Step()`, so a test must step before it reads the mesh or the
 * rendered material. The fixture's image is 100 x 50 around the screen's centre, and its counters
 * run on from creation.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace {

using engine::Color;
using engine::Graphic;
using engine::Image;
using engine::RectTransform;
using engine::Sprite;
using engine::Texture2D;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;
using uitest::UiTest;

// Moves every vertex right, as a mesh effect would.
class Shift : public engine::Component, public engine::IMeshModifier {
public:
    void ModifyMesh(engine::VertexHelper& vh) override {
        engine::UIVertex v;
        for (int32_t i = 0; i < vh.currentVertCount(); ++i) {
            // This fills a local vertex, so the moved position has to be written back with
            // SetUIVertex.
            vh.PopulateUIVertex(v, i);
            v.position.x += 1000;
            vh.SetUIVertex(v, i);
        }
    }
};

// Ignores the material it is handed and returns its own. The pointer does not own it: the test
// must keep the material alive while the graphic uses it.
class Swap : public engine::Component, public engine::IMaterialModifier {
public:
    engine::Material* replacement = nullptr;
    engine::Material* GetModifiedMaterial(engine::Material*) override { return replacement; }
};

struct GraphicTest : UiTest {
    // The order of these members matters: the rect needs the canvas as its parent, and the image
    // needs the rect.
    engine::Canvas* canvas = MakeCanvas();
    RectTransform* rect = MakeRect("Icon", RectOf(canvas), {100, 50});
    Image* image = Add<Image>(rect);

    // The arguments are totals since the image was created, not changes since the last check.
    void ExpectCounters(int32_t vertices, int32_t layout, int32_t material, int32_t meshes, int32_t materials) {
        const Graphic::Counters& c = image->DirtyCounters();
        EXPECT_EQ(c.verticesDirty, vertices);
        EXPECT_EQ(c.layoutDirty, layout);
        EXPECT_EQ(c.materialDirty, material);
        EXPECT_EQ(c.meshRebuilds, meshes);
        EXPECT_EQ(c.materialRebuilds, materials);
    }
};

TEST_F(GraphicTest, ChangesMarkDirtyAndOneFrameRebuildsOnce) {
    ExpectCounters(1, 1, 1, 0, 0);  // enabling marks everything
    EXPECT_TRUE(image->IsVerticesDirty());
    h.Step();
    ExpectCounters(1, 1, 1, 1, 1);
    EXPECT_FALSE(image->IsVerticesDirty());

    image->SetColor(Color::White());  // unchanged: nothing to do
    ExpectCounters(1, 1, 1, 1, 1);
    image->SetColor(Color(1, 0, 0, 0.5f));
    image->SetColor(Color(0, 1, 0, 0.5f));
    rect->SetSizeDelta({120, 60});  // a new size marks the vertices and the layout
    // Two colours and one resize add three vertex marks (1 + 3 = 4) and one layout mark. The step
    // below still rebuilds the mesh once, and the material not at all.
    ExpectCounters(4, 2, 1, 1, 1);
    h.Step();
    ExpectCounters(4, 2, 1, 2, 1);
    // Nothing was marked since the last frame, so this step rebuilds nothing.
    h.Step();
    ExpectCounters(4, 2, 1, 2, 1);

    image->SetEnabled(false);
    image->SetColor(Color::Blue());  // a disabled graphic is not marked...
    ExpectCounters(4, 2, 1, 2, 1);
    image->SetEnabled(true);  // ...until it is enabled again
    ExpectCounters(5, 3, 2, 2, 1);
}

// Each kind of change reaches its own callbacks: a colour marks the vertices, a material the
// material, and a resize both vertices and layout.
TEST_F(GraphicTest, DirtyCallbacksRunUntilUnregistered) {
    int vertices = 0, layout = 0, material = 0;
    const int32_t id = image->RegisterDirtyVerticesCallback([&] { ++vertices; });
    image->RegisterDirtyLayoutCallback([&] { ++layout; });
    image->RegisterDirtyMaterialCallback([&] { ++material; });
    image->SetColor(Color::Red());
    image->SetMaterial(engine::Material::Create("UI/Other").get());
    EXPECT_EQ(vertices, 1);
    EXPECT_EQ(material, 1);
    EXPECT_EQ(layout, 0);
    // Removes the vertex callback alone. The resize below would have raised its count to 2, while
    // the layout callback still runs.
    image->UnregisterDirtyCallback(id);
    rect->SetSizeDelta({10, 10});
    EXPECT_EQ(vertices, 1);
    EXPECT_EQ(layout, 1);
}

TEST_F(GraphicTest, MeshIsAQuadOverTheRectWithTheSpritesTextureRect) {
    auto texture = Texture2D::Create(64, 32);
    auto sprite = Sprite::Create("icon", texture, {16, 0, 32, 16});
    image->SetSprite(sprite.get());
    image->SetColor(Color(1, 0.5f, 0, 1));
    h.Step();
    const engine::UIMesh& mesh = image->GetMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    EXPECT_EQ(mesh.indices, (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(mesh.vertices[0].position, Vector3(-50, -25, 0));
    EXPECT_EQ(mesh.vertices[2].position, Vector3(50, 25, 0));
    // The sprite covers x 16 to 48 of 64 texels and y 0 to 16 of 32, so u runs from 0.25 to 0.75
    // and v from 0 to 0.5.
    EXPECT_EQ(mesh.vertices[0].uv0, Vector4(0.25f, 0, 0, 0));
    EXPECT_EQ(mesh.vertices[2].uv0, Vector4(0.75f, 0.5f, 0, 0));
    // 0.5 becomes 127.5 of 255 and is rounded up to 128.
    EXPECT_EQ(mesh.vertices[1].color, (engine::Color32{255, 128, 0, 255}));
    EXPECT_EQ(image->MainTexture(), texture.get());
    EXPECT_EQ(image->RenderedMaterial(), Graphic::DefaultUIMaterial());

    // Modifiers on the object edit the mesh and the material when the graphic rebuilds.
    rect->GetGameObject()->AddComponent<Shift>();
    auto other = engine::Material::Create("UI/Gray");
    rect->GetGameObject()->AddComponent<Swap>()->replacement = other.get();
    // Modifiers run during a rebuild, so the graphic is marked and a frame stepped. The first
    // corner then moves from -50 to 950.
    image->SetAllDirty();
    h.Step();
    EXPECT_EQ(image->GetMesh().vertices[0].position, Vector3(950, -25, 0));
    EXPECT_EQ(image->RenderedMaterial(), other.get());
}

TEST_F(GraphicTest, NativeSizeIsTheSpriteInCanvasUnits) {
    auto texture = Texture2D::Create(64, 32);
    auto sprite = Sprite::Create("icon", texture, {0, 0, 32, 16});
    image->SetSprite(sprite.get());
    image->SetNativeSize();
    EXPECT_EQ(rect->GetRect().size(), Vector2(32, 16));
    EXPECT_FLOAT_EQ(image->PreferredWidth(), 32);
    // The last argument, 200, halves the native size compared with the sprite above, from 32 x 16
    // to 16 x 8.
    auto dense = Sprite::Create("dense", texture, {0, 0, 32, 16}, {0.5f, 0.5f}, 200);
    image->SetSprite(dense.get());
    image->SetNativeSize();
    EXPECT_EQ(rect->GetRect().size(), Vector2(16, 8));
    // The pivot is given as a fraction and read back in texels: half of 32 x 16. That it equals
    // the native size above is a coincidence.
    EXPECT_EQ(dense->Pivot(), Vector2(16, 8));
}

TEST_F(GraphicTest, AlphaHitTestReadsTheSpritesTexels) {
    auto texture = Texture2D::Create(2, 1);
    texture->SetPixel32(0, 0, {0, 0, 0, 0});
    texture->SetPixel32(1, 0, {0, 0, 0, 255});
    auto sprite = Sprite::Create("half", texture, {0, 0, 2, 1});
    image->SetSprite(sprite.get());
    image->SetAlphaHitTestMinimumThreshold(0.5f);
    // The rect spans 100 x 50 around the screen's centre: its left half is transparent.
    EXPECT_FALSE(image->IsRaycastLocationValid({960 - 25, 540}, nullptr));
    EXPECT_TRUE(image->IsRaycastLocationValid({960 + 25, 540}, nullptr));
    // With a threshold of 0 even a fully transparent texel passes.
    image->SetAlphaHitTestMinimumThreshold(0);
    EXPECT_TRUE(image->IsRaycastLocationValid({960 - 25, 540}, nullptr));
}

TEST(VertexHelperTest, TriangleStreamsRoundTripAndBadIndicesThrow) {
    engine::VertexHelper vh;
    engine::UIVertex quad[4];
    // Each corner's x is its own index, so a vertex can be recognised again in the stream.
    for (int i = 0; i < 4; ++i) quad[i].position = Vector3(static_cast<float>(i), 0, 0);
    vh.AddUIVertexQuad(quad);
    std::vector<engine::UIVertex> stream;
    vh.GetUIVertexStream(stream);
    ASSERT_EQ(stream.size(), 6u);
    // The quad's triangles are 0, 1, 2 and 2, 3, 0, so entry 4 of the stream is corner 3.
    EXPECT_EQ(stream[4].position.x, 3);  // the second triangle's middle corner
    engine::VertexHelper rebuilt;
    rebuilt.AddUIVertexTriangleStream(stream);
    // A stream shares no corners: the quad's four vertices come back as six, with one index each.
    EXPECT_EQ(rebuilt.currentVertCount(), 6);
    EXPECT_EQ(rebuilt.currentIndexCount(), 6);
    // Six vertices allow indices 0 to 5, so 6 is the first one out of range.
    EXPECT_THROW(rebuilt.AddTriangle(0, 1, 6), std::out_of_range);
    // Channels outside 0 to 1 are clamped before scaling: 2 gives 255 and -1 gives 0.
    EXPECT_EQ(engine::ToColor32(Color(0.5f, 2, -1, 1)), (engine::Color32{128, 255, 0, 255}));
}

}  // namespace
