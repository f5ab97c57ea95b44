#include <gtest/gtest.h>

#include <cstdlib>

#include "AssetTestSupport.h"
#include "engine/assets/Texture2D.h"
#include "engine/testing/TestImages.h"

namespace {

using assettest::AssetTest;
using engine::Color32;
using engine::Texture2D;
using engine::testing::BundleFixture;
using engine::testing::EncodeJpeg;
using engine::testing::EncodePng;

void ExpectNear(Color32 actual, Color32 expected, int tolerance) {
    EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << int(actual.r);
    EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << int(actual.g);
    EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << int(actual.b);
    EXPECT_EQ(actual.a, expected.a);
}

struct Texture : AssetTest {};

TEST_F(Texture, PngDecodesToRgbaWithTheFilesTopRowLast) {
    // A 3x2 picture, top row first as the file stores it; the middle pixel is half transparent.
    const std::vector<uint8_t> rgba = {
        255, 0, 0, 255, 0,  255, 0,  128, 0,   0,   255, 255,  // top
        1,   2, 3, 4,   10, 20,  30, 40,  250, 251, 252, 253,  // bottom
    };
    auto bundle = Load(BundleFixture("art/png.ab").AddTexture("Pic", EncodePng(3, 2, rgba)));
    ASSERT_TRUE(bundle);
    auto texture = bundle->LoadAsset<Texture2D>("pic");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 3);
    EXPECT_EQ(texture->Height(), 2);
    ASSERT_EQ(texture->GetRawTextureData().size(), 24u);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{1, 2, 3, 4}));
    EXPECT_EQ(texture->GetPixel32(2, 0), (Color32{250, 251, 252, 253}));
    EXPECT_EQ(texture->GetPixel32(0, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(1, 1), (Color32{0, 255, 0, 128}));
    EXPECT_FLOAT_EQ(texture->GetPixel(1, 1).a, 128 / 255.0f);
}

TEST_F(Texture, JpegDecodesToOpaqueRgba) {
    // Top half red, bottom half blue; JPEG is lossy, so colours are checked away from the edge.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool top = y < 8;
            rgba.insert(rgba.end(), {uint8_t(top ? 255 : 0), 0, uint8_t(top ? 0 : 255), 255});
        }
    }
    auto bundle = Load(BundleFixture("art/jpg.ab").AddTexture("Photo", EncodeJpeg(16, 16, rgba)));
    ASSERT_TRUE(bundle);
    auto texture = bundle->LoadAsset<Texture2D>("Photo");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 16);
    EXPECT_EQ(texture->Height(), 16);
    ExpectNear(texture->GetPixel32(8, 2), {0, 0, 255, 255}, 8);
    ExpectNear(texture->GetPixel32(8, 13), {255, 0, 0, 255}, 8);
}

TEST_F(Texture, MadeInCodeClampsReadsIgnoresWritesOutsideAndReloads) {
    auto texture = Texture2D::Create(2, 3);
    EXPECT_EQ(texture->Width(), 2);
    EXPECT_EQ(texture->Height(), 3);
    EXPECT_EQ(texture->GetPixel32(1, 2), Color32{});
    texture->SetPixel32(1, 2, {9, 8, 7, 6});
    texture->SetPixel32(5, 5, {1, 1, 1, 1});
    EXPECT_EQ(texture->GetPixel32(1, 2), (Color32{9, 8, 7, 6}));
    EXPECT_EQ(texture->GetPixel32(40, 40), (Color32{9, 8, 7, 6}));  // clamped to the corner
    EXPECT_EQ(texture->GetPixel32(-3, 0), Color32{});

    std::string error;
    const std::vector<uint8_t> junk = {'n', 'o', 'p', 'e'};
    EXPECT_FALSE(texture->LoadImage(junk, &error));
    EXPECT_EQ(error, "not a PNG or JPEG image");
    EXPECT_EQ(texture->Width(), 2);  // unchanged
    ASSERT_TRUE(texture->LoadImage(EncodePng(1, 1, {5, 6, 7, 8})));
    EXPECT_EQ(texture->Width(), 1);
    EXPECT_EQ(texture->GetPixel32(0, 0), (Color32{5, 6, 7, 8}));
}

}  // namespace
