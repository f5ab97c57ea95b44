// The platform pieces the scripts' helpers stand on: texture blocks and PNG, the skeletal graphic's
// tracks, the legacy animation component and the immediate-mode text editor's copy.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/SkeletonGraphic.h"
#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture2D.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/imgui/GUIUtility.h"
#include "engine/imgui/TextEditor.h"
#include "engine/testing/Harness.h"

namespace {

using engine::Color32;
using engine::Texture2D;

// A block is listed row by row from its lowest y. With origin (1, 0) and size 2x2, block[0] lands
// on (1, 0), block[1] on (2, 0), block[2] on (1, 1) and block[3] on (2, 1).
TEST(TextureBlocks, ReadAndWriteBlocksRowsUpAndRefuseBlocksOutside) {
    Texture2D texture(3, 2, engine::TextureFormat::RGBA32, false);
    const std::vector<Color32> block{{1, 0, 0, 1}, {2, 0, 0, 2}, {3, 0, 0, 3}, {4, 0, 0, 4}};
    texture.SetPixels32(1, 0, 2, 2, block);
    EXPECT_EQ(texture.GetPixel32(1, 0), block[0]);
    EXPECT_EQ(texture.GetPixel32(2, 1), block[3]);
    EXPECT_EQ(texture.GetPixels32(1, 0, 2, 2), block);

    const std::vector<Color32> before = texture.GetPixels32();
    struct Bad {
        int32_t x, y, w, h;
    };
    // In order: past the right edge (2 + 2 > 3), past the last row (1 + 2 > 2), a negative origin,
    // a negative width, and a width where x + w overflows 32 bits, so a bounds check that adds
    // them as int32_t could wrap and let it through.
    for (const Bad& b :
         {Bad{2, 0, 2, 1}, Bad{0, 1, 1, 2}, Bad{-1, 0, 1, 1}, Bad{0, 0, -1, 1}, Bad{1, 0, INT32_MAX, 1}}) {
        EXPECT_THROW(texture.SetPixels32(b.x, b.y, b.w, b.h, block), std::out_of_range);
        EXPECT_THROW((void)texture.GetPixels32(b.x, b.y, b.w, b.h), std::out_of_range);
    }
    // The block fits the texture exactly but needs 3 * 2 = 6 colours, and only 4 are given.
    EXPECT_THROW(texture.SetPixels32(0, 0, 3, 2, block), std::out_of_range) << "fewer colours than the block";
    // Refused writes must leave no partial result, so the checks have to come before the first
    // pixel is stored.
    EXPECT_EQ(texture.GetPixels32(), before);
}

// RGB24 has nowhere to keep alpha, so the 4 and the 0 written below both read back as 255, through
// the single-pixel and the whole-texture setter alike. ARGB32 keeps its 4.
TEST(TextureBlocks, FormatsWithoutAlphaReadAlphaOne) {
    Texture2D rgb(1, 1, engine::TextureFormat::RGB24, false);
    rgb.SetPixel32(0, 0, {1, 2, 3, 4});
    EXPECT_EQ(rgb.GetPixel32(0, 0), (Color32{1, 2, 3, 255}));
    const std::vector<Color32> one{{5, 6, 7, 0}};
    rgb.SetPixels32(one);
    EXPECT_EQ(rgb.GetPixel32(0, 0), (Color32{5, 6, 7, 255}));
    Texture2D argb(1, 1, engine::TextureFormat::ARGB32, false);
    argb.SetPixel32(0, 0, {1, 2, 3, 4});
    EXPECT_EQ(argb.GetPixel32(0, 0).a, 4);
}

TEST(TextureBlocks, PngKeepsEveryPixelWithTheBottomRowLast) {
    Texture2D texture(2, 2, engine::TextureFormat::RGBA32, false);
    texture.SetPixel32(0, 0, {10, 20, 30, 40});
    texture.SetPixel32(1, 1, {50, 60, 70, 255});
    engine::DecodedImage image;
    std::string error;
    ASSERT_TRUE(engine::DecodeImage(texture.EncodeToPNG(), image, error)) << error;
    // Texture rows run upwards but decoded rows run downwards, so (1, 1) is the second pixel of
    // the first decoded row: bytes 4 to 7.
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin() + 4, image.rgba.begin() + 8),
              (std::vector<uint8_t>{50, 60, 70, 255}));  // the top row first
    // Pixel (0, 0) opens the second decoded row, at (1 * 2 + 0) * 4 = 8. Its colour returns
    // unchanged beside an alpha of 40, so it is not multiplied by alpha on the way.
    EXPECT_EQ(std::vector<uint8_t>(image.rgba.begin() + 8, image.rgba.begin() + 12),
              (std::vector<uint8_t>{10, 20, 30, 40}));
    // A texture without pixels encodes to no bytes at all instead of throwing.
    EXPECT_TRUE(Texture2D(0, 0).EncodeToPNG().empty());
}

struct Skeletons : ::testing::Test {
    // Declared before graphic because members initialise in order, and the harness has to exist
    // when the object is created.
    engine::testing::Harness h;
    engine::SkeletonGraphic* graphic = engine::GameObject::Create("Ani")->AddComponent<engine::SkeletonGraphic>();
    Skeletons() {
        graphic->skeletonData = std::make_shared<engine::SkeletonData>();
        // Lengths are in seconds; the completion counts in the tests below follow from them.
        graphic->skeletonData->animations = {{"run", 0.5f}, {"die", 1.0f}};
    }
};

// Two tracks run side by side on the same clock. Animation time is the step times the global scale
// times the graphic's own scale, and a looping entry reports each multiple of its length that it
// passes.
TEST_F(Skeletons, TracksAdvanceByScaledTimeAndCompleteAtEachLoopsEnd) {
    int runs = 0, deaths = 0;
    graphic->SetAnimation(0, "run", true)->AddCompleteListener([&](engine::TrackEntry&) { ++runs; });
    graphic->SetAnimation(1, "die", false)->AddCompleteListener([&](engine::TrackEntry&) { ++deaths; });
    engine::Time::SetTimeScale(0.5f);
    h.Step(1.0f);  // half a second of scaled time
    // The global scale is restored before the next step, so that only the graphic's own scale acts
    // from here on.
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deaths, 0);
    graphic->timeScale = 2;
    h.Step(0.5f);  // one more second of animation time
    // Total animation time is now 0.5 + 0.5 * 2 = 1.5 seconds: three loops of 0.5, and "die" has
    // passed its end at 1.0. Two loops finish within this one step and both are reported.
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(deaths, 1);
    h.Step(1.0f);
    // The total is 3.5 seconds, and 3.5 / 0.5 = 7.
    EXPECT_EQ(runs, 7);
    EXPECT_EQ(deaths, 1) << "a single play completes once";
    EXPECT_THROW(graphic->SetAnimation(0, "fly", true), std::invalid_argument);
    EXPECT_EQ(graphic->GetCurrent(0)->AnimationName(), "run") << "a failed set keeps the track";
}

TEST_F(Skeletons, AReplacedEntryCompletesNoMore) {
    int old = 0;
    graphic->SetAnimation(0, "run", true)->AddCompleteListener([&](engine::TrackEntry&) { ++old; });
    graphic->SetAnimation(0, "die", true);
    // Advances the tracks directly, without a harness step. Two seconds would complete "run" four
    // times if its entry were still on the track.
    graphic->AdvanceTracks(2.0f);
    EXPECT_EQ(old, 0);
    EXPECT_EQ(graphic->GetCurrent(0)->AnimationName(), "die");
    // A track that was never set reads as null, so callers must check before using the entry.
    EXPECT_EQ(graphic->GetCurrent(3), nullptr);
}

TEST(LegacyAnimation, PlaysTheDefaultClipAndAMissingClipReadsNull) {
    engine::testing::Harness h;
    auto* animation = engine::GameObject::Create("Door")->AddComponent<engine::Animation>();
    EXPECT_FALSE(animation->Play()) << "no default clip";
    auto open = std::make_shared<engine::AnimationClip>("open", 1.0f);
    animation->AddClip(open, "open");
    animation->AddClip(std::make_shared<engine::AnimationClip>("shut", 1.0f), "shut");
    EXPECT_EQ(animation->GetState("missing"), nullptr);
    // The default clip is the same object that was added as "open", which is why playing without a
    // name is reported under that name.
    animation->clip = open;
    // Starting "shut" first gives the default clip something to stop.
    ASSERT_TRUE(animation->Play("shut"));
    ASSERT_TRUE(animation->Play());
    EXPECT_TRUE(animation->IsPlaying("open"));
    EXPECT_FALSE(animation->IsPlaying("shut")) << "playing one clip stops the others";
    EXPECT_EQ(animation->GetClipCount(), 2u);
}

TEST(TextEditorCopy, FocusSelectsTheWholeTextAndCopyPutsTheSelectionOnTheClipboard) {
    // A known value in the shared buffer makes an unwanted copy visible.
    engine::GUIUtility::SetSystemCopyBuffer("before");
    engine::TextEditor editor;
    // Eight characters but 14 bytes in UTF-8, so a selection that mixed the two units would cut
    // the text short.
    editor.text = "邀请码 A1B2";
    editor.Copy();
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "before") << "nothing selected, nothing copied";
    editor.OnFocus();
    EXPECT_TRUE(editor.HasFocus());
    editor.Copy();
    EXPECT_EQ(engine::GUIUtility::systemCopyBuffer(), "邀请码 A1B2");
    editor.text = "ab";  // shortened under the selection
    // The selection was made over the longer text, so reading it has to clamp to the two
    // characters that remain.
    EXPECT_EQ(editor.SelectedText(), "ab");
}

}  // namespace
