/*
 * Checks the way from audio samples to a ring of lines and to a data texture: the smoothing
 * arithmetic, the accepted sample counts, reads past the samples, and the hand-over of blocks from
 * another thread. The components do their work when the harness steps a frame. Tests that need
 * known blocks step by zero time and call RenderBlock themselves, while the others let the step or
 * a direct call fill the data. Warning counts are part of the contract, since a bad setting must
 * not flood the console every frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

#include "effects/Scene/AudioDataToLineRenderer.h"
#include "effects/Scene/AudioDataToTexture.h"
#include "effects/Scene/AudioBandReads.h"
#include "engine/assets/Shader.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::GameObject;
using engine::LogType;
using engine::Vector3;

struct Visualiser : ::testing::Test {
    engine::testing::Harness h;
    // A running total for the test, so expectations count the earlier warnings too.
    size_t Warnings() { return h.Console().Count(LogType::Warning); }

    // A stereo clip whose block k (of 1024 frames at the mixer's rate) holds the value (k + 1) / 1000.
    static std::shared_ptr<AudioClip> Steps(int32_t blocks) {
        auto clip = AudioClip::Create("steps", blocks * 1024, 2, 48000);
        std::vector<float> data(static_cast<size_t>(blocks) * 2048);
        // A block is 1024 frames of 2 channels, 2048 values, and the integer division gives its
        // index. Equal values within a block expose a mix of two blocks, and rising values expose
        // a wrong order.
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i / 2048 + 1) / 1000;
        clip->SetData(data, 0);
        return clip;
    }
};

TEST(SpectrumSmoothing, EachBinMovesTheLerpFactorOfTheWayTowardItsMagnitude) {
    std::vector<float> acc{0, 5, 2};
    const std::vector<float> dsp{1, -1, 0.4f};
    // The first bin starts at 0 and goes half the way to magnitude 1, so it ends at 5 × 0.5 = 2.5.
    SmoothSpectrum(acc, dsp, 5, 0.5f);
    // a = acc / 5; acc = 5 × (a + (|dsp| − a) × 0.5)
    EXPECT_FLOAT_EQ(acc[0], 2.5f);
    // 5 / 5 is already the magnitude of -1, so this bin stays where it is; the sign of the sample
    // plays no part.
    EXPECT_FLOAT_EQ(acc[1], 5);
    EXPECT_FLOAT_EQ(acc[2], 5 * (0.4f + (0.4f - 0.4f) * 0.5f));
    SmoothSpectrum(acc, dsp, 0, 0.5f);
    EXPECT_EQ(acc, std::vector<float>(3, 0)) << "a zero scale gives zeros, not NaN";
}

TEST_F(Visualiser, ASpectrumSourceRoundsItsCountDownToAPowerOfTwo) {
    GameObject* go = GameObject::Create("ring");
    go->AddComponent<engine::LineRenderer>();
    auto* ring = go->AddComponent<AudioDataToLineRenderer>();
    ring->dataSource = DataSource::GetSpectrumData_Listener;
    ring->dataCount = 1000;
    h.Step();
    // 512 is the largest power of two not above 1000.
    EXPECT_EQ(ring->dataCount, 512);
    EXPECT_EQ(ring->dspData.size(), 512u);
    EXPECT_EQ(ring->dspFilterData.size(), 10u);
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);

    // The same component is switched over, which shows that the rounding belongs to the spectrum
    // sources and not to the field.
    ring->dataSource = DataSource::OnAudioFilterRead;
    ring->dataCount = 1000;
    h.Step();
    EXPECT_EQ(ring->dataCount, 1000) << "block samples keep any count";
}

TEST_F(Visualiser, TheTextureReadsNoBinPastTheSamplesAndWarnsOncePerCountChange) {
    auto* texture = GameObject::Create("music")->AddComponent<AudioDataToTexture>();
    texture->isListener = true;
    texture->dataCount = 256;
    h.Step();
    ASSERT_TRUE(texture->dataTexture);
    // Each of the three colour channels holds 128 bins: red from 0, green from 128, blue from 256.
    // A count of 256 therefore leaves blue without data.
    EXPECT_EQ(texture->dataTexture->Width(), 128);
    EXPECT_EQ(engine::Shader::GetGlobalTexture("_MusicData"), texture->dataTexture.get());
    EXPECT_EQ(Warnings(), 1u) << "bins 256..383 are missing";

    struct Case {
        int32_t dataCount;
        size_t warnings;  // after this case
    };
    // 100 is no spectrum size either: one warning for that, one for the missing bins.
    for (const Case c : {Case{100, 3}, Case{100, 3}, Case{512, 3}}) {
        texture->dataCount = c.dataCount;
        // The two fill steps are called by hand so that a known value can be put between them.
        texture->OnFillDspData();
        // With 0.5 in every bin that exists, a texel of 0 can only mean a bin that was not read.
        std::fill(texture->dspDataAcc.begin(), texture->dspDataAcc.end(), 0.5f);
        texture->OnFillTexData();
        EXPECT_EQ(Warnings(), c.warnings) << c.dataCount;
        for (int32_t i = 0; i < 128; ++i) {
            const engine::Color pixel = texture->dataTexture->GetPixel(i, 0);
            // At a count of 100, red texels 100 to 127 and all of green and blue are 0; at 512 all
            // three channels are filled.
            EXPECT_NEAR(pixel.r, i < c.dataCount ? 0.5f : 0, 0.01f) << c.dataCount << " texel " << i;
            EXPECT_NEAR(pixel.g, 128 + i < c.dataCount ? 0.5f : 0, 0.01f) << c.dataCount << " texel " << i;
            EXPECT_NEAR(pixel.b, 256 + i < c.dataCount ? 0.5f : 0, 0.01f) << c.dataCount << " texel " << i;
        }
    }
}

TEST_F(Visualiser, TheTextureSmoothsTheSpectrumOfItsOwnSource) {
    GameObject* go = GameObject::Create("music");
    auto clip = AudioClip::Create("tone", 48000, 1, 48000);
    std::vector<float> tone(48000);
    // Four cycles over 1024 frames: bin 4 of 512.
    for (size_t n = 0; n < tone.size(); ++n) tone[n] = std::sin(2 * std::numbers::pi_v<float> * 4 * n / 1024.0f);
    clip->SetData(tone, 0);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    auto* texture = go->AddComponent<AudioDataToTexture>();
    // No source was assigned, so the component has to find the one on its own object. The 0.1 s
    // step stays well inside the one-second clip.
    h.Step(0.1f);
    EXPECT_EQ(texture->source, source);
    EXPECT_NEAR(texture->dspData[4], 1, 1e-3);
    // The smoothing formula from zero toward magnitude 1 leaves scale times factor, 5 × 0.415 =
    // 2.075.
    EXPECT_NEAR(texture->dspDataAcc[4], 5 * 0.415f, 1e-3) << "one step from zero";
    EXPECT_NEAR(texture->dataTexture->GetPixel(4, 0).r, 1, 0.01f) << "clamped into the texel";
}

TEST_F(Visualiser, EveryFrameSeesOneWholeBlockWhileAnotherThreadRendersThem) {
    GameObject* go = GameObject::Create("ring");
    go->AddComponent<engine::LineRenderer>();
    auto* source = go->AddComponent<AudioSource>();
    // More blocks than the 300 rendered below, so the clip does not run out and drop the values,
    // which would break the sorted check.
    source->SetClip(Steps(400));
    auto* ring = go->AddComponent<AudioDataToLineRenderer>();
    ring->dataCount = 512;
    source->Play();
    // The components start here, before the second thread begins to render.
    h.Step(0.0f);

    AudioMixer& mixer = AudioMixer::Instance();
    std::atomic<bool> done{false};
    std::thread renderer([&] {
        for (int i = 0; i < 300; ++i) mixer.RenderBlock();
        done = true;
    });
    std::vector<float> seen;
    int frames = 0;
    // At least five frames are checked even if the renderer finishes first.
    while (!done || frames < 5) {
        h.Step(0.0f);
        ++frames;
        const std::vector<float>& values = ring->dspData;
        ASSERT_EQ(values.size(), 512u);
        // A block holds a single value, so any difference inside the array means a torn copy.
        ASSERT_TRUE(std::all_of(values.begin(), values.end(), [&](float v) { return v == values[0]; }))
            << "frame " << frames << " mixes two blocks";
        // Only changes are noted. Frames may repeat a block or miss some, but must not go back to
        // an earlier one.
        if (seen.empty() || seen.back() != values[0]) seen.push_back(values[0]);
    }
    // After the join no block is still being written, so the next step sees the final one.
    renderer.join();
    h.Step(0.0f);
    EXPECT_GT(ring->dspData[0], 0) << "the last block arrived";
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "blocks arrive in order";
}

TEST_F(Visualiser, TheRingFollowsTheSamplesAndClosesOnItsFirstPoint) {
    GameObject* go = GameObject::Create("ring");
    auto* line = go->AddComponent<engine::LineRenderer>();
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(Steps(4));
    GameObject* inner = GameObject::Create("inner");
    auto* innerLine = inner->AddComponent<engine::LineRenderer>();
    GameObject* spoke = GameObject::Create("spoke");
    spoke->AddComponent<engine::LineRenderer>();
    // The object is inactive while it is set up, so the ring starts with these settings and not
    // with its defaults.
    go->SetActive(false);
    auto* ring = go->AddComponent<AudioDataToLineRenderer>();
    ring->cubeNum = 4;
    ring->dataCount = 64;
    ring->clampDataMax = 64;
    ring->dataScale = 1;
    ring->lerpFacotr = 1;
    ring->Radius = 10;
    ring->offset = 5;
    ring->line2 = inner;
    ring->line3 = spoke;
    go->SetActive(true);
    source->Play();
    h.Step(0.0f);
    // The first block holds 0.001 and the second 0.002; the ring must show the later one.
    AudioMixer::Instance().RenderBlock();
    AudioMixer::Instance().RenderBlock();  // every value 0.002
    h.Step(0.0f);

    // Four points and a fifth that repeats the first to close the loop.
    ASSERT_EQ(line->PositionCount(), 5);
    ASSERT_EQ(ring->points.size(), 4u);
    EXPECT_FALSE(spoke->ActiveSelf());
    // The sample times `offset` gives 0.01, so the outer line lies at 10.01, the inner at 9.99,
    // and each spoke joins the two.
    const float swing = 0.002f * 5;
    for (int32_t i = 0; i < 4; ++i) {
        // The points sit at -135, -45, 45 and 135 degrees, measured from the y axis because x
        // takes the sine.
        const float angle = (2.0f / 4 * (i + 0.5f) - 1) * std::numbers::pi_v<float>;
        const Vector3 direction(std::sin(angle), std::cos(angle), 0);
        EXPECT_EQ(line->GetPosition(i), direction * (10 + swing)) << i;
        EXPECT_EQ(innerLine->GetPosition(i), direction * (10 - swing)) << i;
        EXPECT_EQ(ring->points[static_cast<size_t>(i)]->GetPosition(0), direction * (10 + swing)) << i;
        EXPECT_EQ(ring->points[static_cast<size_t>(i)]->GetPosition(1), direction * (10 - swing)) << i;
    }
    EXPECT_EQ(line->GetPosition(4), line->GetPosition(0));
    EXPECT_EQ(innerLine->GetPosition(4), innerLine->GetPosition(0));
}

TEST_F(Visualiser, ReadsPastTheSamplesGiveZeroWithOneWarningPerSettingChange) {
    GameObject* go = GameObject::Create("ring");
    go->AddComponent<engine::LineRenderer>();
    auto* ring = go->AddComponent<AudioDataToLineRenderer>();
    ring->dataSource = DataSource::GetSpectrumData_Listener;
    ring->dataCount = 64;
    ring->clampDataMin = 60;
    ring->clampDataMax = 80;  // lo + n reaches past the 64 samples
    ring->RotateData = 100;
    ring->MultplyCurve = engine::AnimationCurve::Constant(0, 1, 1);
    ring->MultplyCurve1 = engine::AnimationCurve::Constant(0, 1, 1);
    // Three frames with the same faulty settings must give a single warning.
    h.Step(1.0f / 60, 3);
    EXPECT_EQ(Warnings(), 1u);
    // Sample 100 does not exist among 64, so only the constant part turns the ring: 0.015 per
    // frame, 0.045 in all.
    EXPECT_FLOAT_EQ(ring->distance, 3 * (1.0f / 60) * 45 * 0.02f) << "the missing rotation sample reads 0";
    // 100 spokes would outrun 64 samples, but the new number is not taken up before dataCount
    // changes.
    ring->cubeNum = 100;
    ring->clampDataMin = 0;
    ring->clampDataMax = 64;
    h.Step();
    EXPECT_EQ(Warnings(), 1u) << "the filter array keeps its size until the count changes";
    ring->dataCount = 128;
    ring->clampDataMax = 128;
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(ring->dspFilterData.size(), 100u);
    EXPECT_EQ(Warnings(), 1u) << "100 spokes read 100 of 128 samples";
    // Changed together with dataCount, the 200 spokes take effect and reach past the 64 samples.
    ring->cubeNum = 200;
    ring->dataCount = 64;
    ring->clampDataMax = 64;
    h.Step(1.0f / 60, 2);
    EXPECT_EQ(Warnings(), 2u) << "200 spokes of 64 samples: one warning for the new counts";
    EXPECT_EQ(h.Console().Count(LogType::Error), 0u);
}

}  // namespace
