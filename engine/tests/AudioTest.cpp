/*
 * Checks audio clips, playing sources, spectrum analysis and the mixer's block rendering. Clips
 * are filled with known waveforms, sources play them, and time moves either by stepping the
 * harness or by rendering mixer blocks directly. Spectra are compared with a slow transform
 * computed here from the same clip samples. Blocks are observed through a filter that keeps what
 * it was given. Refused input is checked by counting console errors.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/testing/Harness.h"

namespace {

using engine::AudioClip;
using engine::AudioFilter;
using engine::AudioListener;
using engine::AudioMixer;
using engine::AudioSource;
using engine::FFTWindow;
using engine::LogType;

// A mono clip of `frames` samples of sin(2π × cycles × n / period) × amplitude.
std::shared_ptr<AudioClip> Sine(int32_t frames, double cycles, double period, float amplitude, int32_t frequency) {
    auto clip = AudioClip::Create("sine", frames, 1, frequency);
    std::vector<float> data(static_cast<size_t>(frames));
    // With 8 cycles over a period of 128, one wave takes 16 samples.
    for (size_t n = 0; n < data.size(); ++n) {
        data[n] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * cycles * static_cast<double>(n) / period));
    }
    clip->SetData(data, 0);
    return clip;
}

// Keeps the last block it heard and counts the blocks.
class Tap : public AudioFilter {
public:
    std::vector<float> last;
    int32_t channels = 0;
    int32_t blocks = 0;
    void OnAudioFilterRead(std::span<float> data, int32_t c) override {
        // The span is only a view of the mixer's block, so the samples are copied to be still
        // readable after the call.
        last.assign(data.begin(), data.end());
        channels = c;
        ++blocks;
    }
};

struct Audio : ::testing::Test {
    engine::testing::Harness h;
    int32_t Errors() { return static_cast<int32_t>(h.Console().Count(LogType::Error)); }
    // Makes a new object for each source and leaves it stopped, so the test decides when to play
    // it.
    AudioSource* Source(const std::shared_ptr<AudioClip>& clip, const char* name = "source") {
        auto* source = engine::GameObject::Create(name)->AddComponent<AudioSource>();
        source->SetClip(clip);
        return source;
    }
};

TEST_F(Audio, ClipsKeepTheirFramesAndRefuseWhatDoesNotFit) {
    EXPECT_EQ(AudioClip::Create("bad", 0, 1, 48000), nullptr);
    EXPECT_EQ(AudioClip::Create("bad", 10, 0, 48000), nullptr);
    EXPECT_EQ(Errors(), 2);

    auto clip = AudioClip::Create("pcm", 4, 2, 8000);
    EXPECT_FLOAT_EQ(clip->Length(), 4.0f / 8000);
    const std::vector<float> frames{0.1f, 0.2f, 0.3f, 0.4f};
    // The offset counts frames, not floats: starting at frame 1 of a stereo clip skips two values,
    // which is why the data read back has two zeros at each end.
    EXPECT_TRUE(clip->SetData(frames, 1));
    std::vector<float> back(8, -1);
    EXPECT_TRUE(clip->GetData(back, 0));
    EXPECT_EQ(back, (std::vector<float>{0, 0, 0.1f, 0.2f, 0.3f, 0.4f, 0, 0}));
    EXPECT_FLOAT_EQ(clip->Sample(2, 1), 0.4f);
    EXPECT_EQ(clip->Sample(4, 0), 0) << "past the end reads silence";

    // The data holds two frames, and 3 + 2 goes past the clip's 4.
    EXPECT_FALSE(clip->SetData(frames, 3)) << "two frames from the last do not fit";
    EXPECT_FALSE(clip->SetData(std::vector<float>{1, 2, 3}, 0)) << "not whole frames";
    EXPECT_FALSE(clip->GetData(back, -1));
    // Two failed creations and three refused reads or writes. Sampling past the end added none.
    EXPECT_EQ(Errors(), 5);
    // Frame 3 would read 0.1 if the refused write had stored the part that fitted.
    EXPECT_FLOAT_EQ(clip->Sample(3, 0), 0) << "a refused write changes nothing";
}

TEST_F(Audio, APlayingSourceAdvancesByUnscaledTimeAndStopsOrWrapsAtTheEnd) {
    auto clip = AudioClip::Create("one second", 1000, 1, 1000);
    AudioSource* once = Source(clip, "once");
    AudioSource* looped = Source(clip, "looped");
    looped->SetLoop(true);
    once->Play();
    looped->Play();
    // Time scale zero stops scaled time, so progress from here on shows that sources follow
    // unscaled time.
    h.GetEngine().SetTimeScale(0);
    h.Step(0.25f);
    EXPECT_NEAR(once->Time(), 0.25f, 1e-6);
    EXPECT_EQ(once->TimeSamples(), 250);
    // Two steps of 0.5 bring the total to 1.25 s on a clip of one second: the plain source stops
    // and goes back to 0, the looped one wraps to 0.25.
    h.Step(0.5f, 2);
    EXPECT_FALSE(once->IsPlaying());
    EXPECT_EQ(once->Time(), 0);
    EXPECT_TRUE(looped->IsPlaying());
    EXPECT_NEAR(looped->Time(), 0.25f, 1e-5);
}

TEST_F(Audio, ASpectrumOfABadSizeIsAnErrorAndWritesNothing) {
    AudioSource* source = Source(Sine(4096, 8, 256, 1, 48000));
    source->Play();
    h.Step(0.05f);
    for (size_t bins : {size_t{0}, size_t{32}, size_t{100}, size_t{16384}}) {
        // The filler value 7 would reveal a write, even one of zeros.
        std::vector<float> out(bins, 7);
        const int32_t before = Errors();
        source->GetSpectrumData(out, 0, FFTWindow::Rectangular);
        AudioListener::GetSpectrumData(out, 0, FFTWindow::Rectangular);
        EXPECT_EQ(Errors(), before + 2) << bins;
        EXPECT_EQ(out, std::vector<float>(bins, 7)) << bins;
    }
}

// Bin k = |X_k| / N of the windowed last 2N frames, worked out here as a plain DFT.
std::vector<float> ExpectedSpectrum(const AudioClip& clip, int32_t end, size_t bins, FFTWindow window, float gain) {
    // A spectrum of N bins needs 2N samples, since the upper half of a real signal's transform
    // mirrors the lower.
    const size_t m = 2 * bins;
    std::vector<double> x(m);
    for (size_t i = 0; i < m; ++i) {
        // Dividing by m - 1 puts the ends of the window exactly on the first and last sample, so
        // the Hanning weight is 0 at both.
        const double t = static_cast<double>(i) / static_cast<double>(m - 1);
        const double c = std::cos(2 * std::numbers::pi * t);
        const double w = window == FFTWindow::Hanning   ? 0.5 * (1 - c)
                         : window == FFTWindow::Hamming ? 0.54 - 0.46 * c
                                                        : 1;
        // The sum is done in signed 64-bit because it can go below zero: with end = 100 and m =
        // 128 the first index is -28, and frames before the start count as silence.
        x[i] = gain * clip.Sample(end - static_cast<int64_t>(m) + static_cast<int64_t>(i), 0) * w;
    }
    std::vector<float> out(bins);
    for (size_t k = 0; k < bins; ++k) {
        std::complex<double> sum;
        for (size_t n = 0; n < m; ++n) sum += x[n] * std::polar(1.0, -2 * std::numbers::pi * double(k * n) / double(m));
        // A whole-bin tone of amplitude A sums to A times half the sample count, which is A times
        // bins, so this division makes the bin read A itself.
        out[k] = static_cast<float>(std::abs(sum) / static_cast<double>(bins));
    }
    return out;
}

TEST_F(Audio, TheSpectrumIsTheWindowedTransformOfTheLastFramesBeforeThePlayPosition) {
    // Eight cycles over 128 frames: a whole-bin tone for 64 bins.
    auto clip = Sine(48000, 8, 128, 0.8f, 48000);
    AudioSource* source = Source(clip);
    source->SetVolume(0.5f);
    source->Play();
    std::vector<float> bins(64);

    h.Step(100.0f / 48000);  // 100 frames played: the first 28 of the 128 are before the start
    source->GetSpectrumData(bins, 0, FFTWindow::Hanning);
    // The end of the window is taken from the source's own position, so the comparison does not
    // depend on how the step was rounded to frames.
    std::vector<float> expected = ExpectedSpectrum(*clip, source->TimeSamples(), 64, FFTWindow::Hanning, 0.5f);
    for (size_t k = 0; k < bins.size(); ++k) EXPECT_NEAR(bins[k], expected[k], 1e-4) << k;

    h.Step(0.5f);
    source->GetSpectrumData(bins, 0, FFTWindow::Rectangular);
    // Eight cycles fit in the 128 frames, so the tone falls in bin 8 and reads 0.8 × 0.5 = 0.4,
    // with nothing leaking into bin 7.
    EXPECT_NEAR(bins[8], 0.4f, 1e-4) << "a whole-bin tone reads its amplitude times the volume";
    EXPECT_NEAR(bins[7], 0, 1e-4);
    source->GetSpectrumData(bins, 0, FFTWindow::Hamming);
    expected = ExpectedSpectrum(*clip, source->TimeSamples(), 64, FFTWindow::Hamming, 0.5f);
    for (size_t k = 0; k < bins.size(); ++k) EXPECT_NEAR(bins[k], expected[k], 1e-4) << k;

    // The listener hears every playing source; a stopped one adds nothing.
    AudioSource* second = Source(clip, "second");
    second->SetVolume(0.25f);
    second->Play();
    // Both sources must be at the same position for their waves to add in phase: 0.8 × 0.5 plus
    // 0.8 × 0.25 gives the 0.6 expected in bin 8.
    second->SetTime(source->Time());
    AudioSource* stopped = Source(clip, "stopped");
    stopped->Play();
    stopped->Stop();
    AudioListener::GetSpectrumData(bins, 0, FFTWindow::Rectangular);
    EXPECT_NEAR(bins[8], 0.6f, 1e-4);
    source->GetSpectrumData(bins, 1, FFTWindow::Rectangular);
    EXPECT_EQ(bins, std::vector<float>(64, 0)) << "a channel the clip lacks is silent";
}

TEST_F(Audio, EachSourcesBlockPassesThroughTheFiltersOnItsObjectIntoTheMix) {
    auto ramp = AudioClip::Create("ramp", 4096, 1, 48000);
    std::vector<float> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<float>(i) / 4096;
    ramp->SetData(data, 0);
    AudioSource* source = Source(ramp);
    source->SetVolume(0.5f);
    auto* tap = source->GetGameObject()->AddComponent<Tap>();
    auto* elsewhere = engine::GameObject::Create("elsewhere")->AddComponent<Tap>();
    AudioSource* other = Source(ramp, "other");
    AudioMixer& mixer = AudioMixer::Instance();
    engine::AudioConfiguration small;
    // A small block keeps the expected frame numbers short. Two channels of 256 frames give the
    // 512 values checked below.
    small.blockFrames = 256;
    ASSERT_TRUE(mixer.SetConfiguration(small));

    source->Play();
    other->Play();
    // Blocks are rendered by hand, without stepping the engine, so exactly two have passed when
    // the filter is read.
    mixer.RenderBlock();
    mixer.RenderBlock();
    ASSERT_EQ(tap->blocks, 2);
    EXPECT_EQ(tap->channels, 2);
    ASSERT_EQ(tap->last.size(), 512u);
    EXPECT_FLOAT_EQ(tap->last[0], 0.5f * 256 / 4096) << "the second block starts at frame 256";
    EXPECT_FLOAT_EQ(tap->last[1], tap->last[0]) << "a mono clip feeds both channels";
    // Samples are interleaved, so the last value is the second channel of frame 255 in this block,
    // which is frame 511 of the clip.
    EXPECT_FLOAT_EQ(tap->last[511], 0.5f * 511 / 4096);
    EXPECT_EQ(elsewhere->blocks, 0) << "a filter hears only the sources on its own object";
    // Index 2 is the first channel of the block's second frame, clip frame 257. Volumes 0.5 and 1
    // add up to the factor 1.5.
    EXPECT_FLOAT_EQ(mixer.LastMix()[2], 1.5f * 257 / 4096);

    tap->SetEnabled(false);
    mixer.RenderBlock();
    EXPECT_EQ(tap->blocks, 2) << "a disabled filter hears nothing";
    // A refused configuration leaves the current one in force, as the block size read afterwards
    // shows.
    EXPECT_FALSE(mixer.SetConfiguration({0, 2, 1024}));
    EXPECT_EQ(mixer.Configuration().blockFrames, 256);
}

TEST_F(Audio, TheAudioThreadRendersOneBlockPerBlockOfUnscaledTime) {
    // Two seconds of audio, longer than the one second stepped, so the source cannot run out
    // before the blocks are counted.
    AudioSource* source = Source(AudioClip::Create("silence", 96000, 2, 48000));
    auto* tap = source->GetGameObject()->AddComponent<Tap>();
    source->Play();
    AudioMixer& mixer = AudioMixer::Instance();
    // The mixer is one shared instance, so blocks are counted from here and not from zero.
    const int64_t before = mixer.BlockCount();
    h.GetEngine().SetTimeScale(0);
    h.Step(1.0f);
    // 48000 frames of output time make 46 whole blocks of 1024.
    ASSERT_TRUE(h.PumpUntil([&] { return mixer.BlockCount() - before >= 46; }));
    EXPECT_EQ(mixer.BlockCount() - before, 46);
    // The 46 blocks use 47104 frames, and the 896 left over are too few for another. A step of no
    // time must not render them.
    h.Step(0.0f);
    EXPECT_EQ(mixer.BlockCount() - before, 46);
    // The filter's counter is written while blocks are rendered on the audio thread, so it is read
    // under the mixer's lock.
    const std::lock_guard lock(AudioMixer::Lock());
    EXPECT_EQ(tap->blocks, 46);
}

}  // namespace
