#include <gtest/gtest.h>

#include <cstdlib>

#include "AssetTestSupport.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture2D.h"
#include "engine/render/ScreenImage.h"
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

// ---- the screen read back

TEST_F(Texture, TheScreenIsBlackUntilPaintedAndStartsAgainWhenItsSizeChanges) {
    h.GetEngine().GetFacts().screenWidth = 4;
    h.GetEngine().GetFacts().screenHeight = 2;
    engine::ScreenImage& screen = engine::ScreenImage::Current();
    EXPECT_EQ(screen.Pixels().size(), 32u);
    EXPECT_EQ(screen.GetPixel32(3, 1), (Color32{0, 0, 0, 255}));
    screen.SetPixel32(3, 1, {1, 2, 3, 255});
    EXPECT_EQ(screen.GetPixel32(3, 1), (Color32{1, 2, 3, 255}));
    h.GetEngine().GetFacts().screenWidth = 5;
    EXPECT_EQ(screen.Width(), 5);
    EXPECT_EQ(screen.GetPixel32(3, 1), (Color32{0, 0, 0, 255}));
}

// A 4 x 4 screen whose pixel (x, y) is (x, y, 9) read into a 3 x 3 texture of transparent black;
// each case gives the source rect and the destination corner, and which texture pixels then hold
// which screen pixels.
TEST_F(Texture, ReadPixelsCopiesTheScreenRectLeavingOutWhatFallsOutside) {
    struct Case {
        const char* what;
        engine::Rect source;
        int32_t destX, destY;
        std::vector<std::pair<std::pair<int, int>, std::pair<int, int>>> copied;  // texture pixel <- screen pixel
    };
    const std::vector<Case> cases = {
        {"inside", {1, 1, 2, 2}, 0, 0, {{{0, 0}, {1, 1}}, {{1, 0}, {2, 1}}, {{0, 1}, {1, 2}}, {{1, 1}, {2, 2}}}},
        {"offset corner", {0, 0, 1, 1}, 2, 2, {{{2, 2}, {0, 0}}}},
        {"source past the screen", {3, 3, 4, 4}, 0, 0, {{{0, 0}, {3, 3}}}},
        {"source before the screen", {-1, 0, 2, 1}, 0, 0, {{{1, 0}, {0, 0}}}},
        {"destination past the texture", {0, 0, 3, 1}, 1, 0, {{{1, 0}, {0, 0}}, {{2, 0}, {1, 0}}}},
        {"destination before the texture", {0, 0, 2, 1}, -1, 0, {{{0, 0}, {1, 0}}}},
    };
    h.GetEngine().GetFacts().screenWidth = 4;
    h.GetEngine().GetFacts().screenHeight = 4;
    engine::ScreenImage& screen = engine::ScreenImage::Current();
    for (uint8_t y = 0; y < 4; ++y) {
        for (uint8_t x = 0; x < 4; ++x) screen.SetPixel32(x, y, {x, y, 9, 200});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Texture2D texture(3, 3, engine::TextureFormat::RGB24, false);
        texture.ReadPixels(c.source, c.destX, c.destY);
        for (int ty = 0; ty < 3; ++ty) {
            for (int tx = 0; tx < 3; ++tx) {
                Color32 want{};
                for (const auto& [to, from] : c.copied) {
                    if (to == std::pair{tx, ty}) want = {uint8_t(from.first), uint8_t(from.second), 9, 255};
                }
                EXPECT_EQ(texture.GetPixel32(tx, ty), want) << tx << "," << ty;
            }
        }
    }
    Texture2D withAlpha(1, 1, engine::TextureFormat::RGBA32, false);
    withAlpha.ReadPixels({0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(withAlpha.GetPixel32(0, 0).a, 200) << "a format with alpha keeps the screen's";
}

TEST_F(Texture, EncodeToJpgKeepsSizeColourAndOrientation) {
    // Top half red, bottom half blue, as the texture sees it: row 0 at the bottom.
    auto texture = Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            texture->SetPixel32(x, y, y >= 8 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255});
        }
    }
    const std::vector<uint8_t> jpeg = texture->EncodeToJPG();
    ASSERT_EQ(engine::SniffImageFormat(jpeg), engine::ImageFormat::Jpeg);
    Texture2D back(0, 0);
    ASSERT_TRUE(back.LoadImage(jpeg));
    EXPECT_EQ(back.Width(), 16);
    EXPECT_EQ(back.Height(), 16);
    ExpectNear(back.GetPixel32(8, 13), {255, 0, 0, 255}, 24);
    ExpectNear(back.GetPixel32(8, 2), {0, 0, 255, 255}, 24);

    EXPECT_LT(texture->EncodeToJPG(1).size(), texture->EncodeToJPG(100).size());
    EXPECT_EQ(texture->EncodeToJPG(-5), texture->EncodeToJPG(1)) << "quality is clamped";
    EXPECT_TRUE(Texture2D(0, 0).EncodeToJPG().empty());
}

}  // namespace
