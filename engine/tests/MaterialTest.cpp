/*
 * Builds asset bundles from JSON records and encoded images, loads them and checks the shader,
 * material, mesh and texture objects that come out. The tests share one bundle layout, in which a
 * material names its shader and textures by string instead of holding them. Load order therefore
 * matters: the material test reads values before and after the shader and the second bundle are
 * loaded, and expects the answers to change. The mesh test also edits the loaded object to check
 * which index lists and leftovers it accepts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AssetTestSupport.h"
#include "engine/assets/Material.h"
#include "engine/assets/Mesh.h"
#include "engine/assets/Shader.h"
#include "engine/assets/Texture2D.h"
#include "engine/testing/TestImages.h"

namespace {

using assettest::AssetTest;
using engine::Color;
using engine::Material;
using engine::Mesh;
using engine::Shader;
using engine::ShaderPropertyType;
using engine::Texture2D;
using engine::Vector3;
using engine::testing::BundleFixture;
using Json = nlohmann::ordered_json;

struct Records : AssetTest {
    // Builds the bundle anew for each test. The material mixes cases on purpose: _Color overrides
    // a shader default, _Cutoff is left to the shader, and _Glow and _Mask are not declared by it.
    // "#Atlas" points into the same bundle, "art/masks.ab#Round" into another. The atlas takes 16
    // bytes: 2 x 2 pixels of 4 channels.
    std::shared_ptr<engine::AssetBundle> LoadUi() {
        return Load(BundleFixture("ui/look.ab")
                        .AddShader("DefaultShader", Json::parse(R"({"name": "UI/Default", "properties": [
                            {"name": "_Color", "type": "Color", "default": [1, 1, 1, 1]},
                            {"name": "_Cutoff", "type": "Range", "min": 0, "max": 1, "default": 0.5},
                            {"name": "_MainTex", "type": "Texture", "default": "white"}]})"))
                        .AddMaterial("Button", Json::parse(R"({"shader": "UI/Default",
                            "colors": {"_Color": [1, 0, 0]}, "floats": {"_Glow": 2},
                            "textures": {"_MainTex": "#Atlas", "_Mask": "art/masks.ab#Round"}})"))
                        .AddTexture("Atlas", engine::testing::EncodePng(2, 2, std::vector<uint8_t>(16, 9)))
                        .AddMesh("Quad", Json::parse(R"({"vertices": [[0,0,0],[1,0,0],[1,1,0],[0,1,0]],
                            "uv": [[0,0],[1,0],[1,1],[0,1]], "triangles": [0,1,2, 0,2,3]})")));
    }
};

TEST_F(Records, ShaderRecordsDeclareProperties) {
    auto bundle = LoadUi();
    ASSERT_TRUE(bundle);
    // Asset names match regardless of case, while Shader::Find below goes by the declared name and
    // is case-sensitive.
    auto shader = bundle->LoadAsset<Shader>("defaultshader");
    ASSERT_TRUE(shader);
    EXPECT_EQ(shader->Name(), "UI/Default");
    EXPECT_EQ(Shader::Find("UI/Default"), shader);
    EXPECT_FALSE(Shader::Find("ui/default"));
    ASSERT_EQ(shader->Properties().size(), 3u);
    const engine::ShaderProperty* cutoff = shader->FindProperty("_Cutoff");
    // Fatal, because the lines after it dereference the pointer.
    ASSERT_TRUE(cutoff);
    EXPECT_EQ(cutoff->type, ShaderPropertyType::Range);
    EXPECT_FLOAT_EQ(cutoff->rangeMax, 1);
    EXPECT_FLOAT_EQ(cutoff->defaultFloat, 0.5f);
    EXPECT_EQ(shader->FindProperty("_MainTex")->defaultTexture, "white");
}

TEST_F(Records, MaterialsTakeTheirValuesThenTheShadersAndResolveTexturesOnUse) {
    auto bundle = LoadUi();
    ASSERT_TRUE(bundle);
    auto material = bundle->LoadAsset<Material>("Button");
    ASSERT_TRUE(material);
    EXPECT_EQ(material->ShaderName(), "UI/Default");
    EXPECT_FALSE(material->GetShader());  // not loaded yet
    // With no shader to ask and no value of its own, the material falls back to 0.
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0);
    // The returned pointer is dropped at once, yet the material finds the shader by name from here
    // on.
    ASSERT_TRUE(bundle->LoadAsset<Shader>("DefaultShader"));
    // The record gives three components; alpha reads back as 1.
    EXPECT_EQ(material->GetColor("_Color"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(material->GetFloat("_Glow"), 2);
    EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.5f);  // the shader's default
    EXPECT_TRUE(material->HasProperty("_Cutoff"));
    EXPECT_FALSE(material->HasProperty("_Nothing"));

    // Names come from the material's own record, so _Mask is listed though the shader doesn't
    // declare it.
    EXPECT_THAT(material->GetTexturePropertyNames(), ::testing::ElementsAre("_MainTex", "_Mask"));
    auto atlas = material->GetTexture("_MainTex");
    ASSERT_TRUE(atlas);
    // Compares pointers: the material and the bundle hand out the same texture object.
    EXPECT_EQ(atlas, bundle->LoadAsset<Texture2D>("Atlas"));
    EXPECT_EQ(material->GetTextureReference("_MainTex"), "#Atlas");
    EXPECT_FALSE(material->GetTexture("_Mask"));  // its bundle is not loaded
    // Must follow the failed lookup above, so that the next check shows a miss is not remembered.
    ASSERT_TRUE(
        Load(BundleFixture("art/masks.ab").AddTexture("Round", engine::testing::EncodePng(1, 1, {0, 0, 0, 0}))));
    EXPECT_TRUE(material->GetTexture("_Mask"));  // tried again, found now
}

TEST_F(Records, MeshesHoldVerticesCoordinatesAndTriangles) {
    auto bundle = LoadUi();
    ASSERT_TRUE(bundle);
    auto mesh = bundle->LoadAsset<Mesh>("Quad");
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->VertexCount(), 4);
    EXPECT_EQ(mesh->Vertices()[2], Vector3(1, 1, 0));
    EXPECT_EQ(mesh->UV().size(), 4u);
    EXPECT_THAT(mesh->Triangles(), ::testing::ElementsAre(0, 1, 2, 0, 2, 3));
    // Four vertices allow indices 0 to 3, so 4 is refused.
    EXPECT_FALSE(mesh->SetTriangles({0, 1, 4}));
    // Two indices don't make a whole triangle.
    EXPECT_FALSE(mesh->SetTriangles({0, 1}));
    // Shrinking from four vertices to three leaves four UV entries that no longer match, so they
    // are dropped along with the triangles.
    mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_TRUE(mesh->UV().empty());
    EXPECT_TRUE(mesh->Triangles().empty());  // index 3 no longer fits
}

}  // namespace
