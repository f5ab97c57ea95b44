// The audio spectrum against the transform alone: GetSpectrumData of 1024 bins from a playing
// source (gathering its last 2048 frames, windowing, the real transform and the magnitudes) beside
// kissfft run directly on the same windowed buffer with the same magnitudes, in the same run. Both
// count the C++ heap allocations made per call (the target is none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <numbers>
#include <vector>

#include "bench/AllocationCounter.h"
#include "bench/SummaryReporter.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "kiss_fftr.h"

namespace {

constexpr size_t kBins = 1024;
constexpr int32_t kFrames = 48000;

// A second of a chord, mono at 48 kHz.
std::vector<float> Chord() {
    std::vector<float> data(kFrames);
    for (size_t n = 0; n < data.size(); ++n) {
        const double t = static_cast<double>(n) / 48000;
        data[n] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440 * t) +
                                     0.3 * std::sin(2 * std::numbers::pi * 660 * t));
    }
    return data;
}

void CountCalls(benchmark::State& state, size_t allocations) {
    state.counters["allocs_per_call"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_GetSpectrumData(benchmark::State& state) {
    engine::Engine engine;
    auto* source = engine::GameObject::Create("music")->AddComponent<engine::AudioSource>();
    auto clip = engine::AudioClip::Create("chord", kFrames, 1, 48000);
    clip->SetData(Chord(), 0);
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    source->SetTime(0.5f);
    std::vector<float> bins(kBins);
    source->GetSpectrumData(bins, 0, engine::FFTWindow::BlackmanHarris);  // the plan and window are made once
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        source->GetSpectrumData(bins, 0, engine::FFTWindow::BlackmanHarris);
        benchmark::DoNotOptimize(bins.data());
    }
    CountCalls(state, vesk::bench::Allocations() - before);
}

void BM_DirectFft(benchmark::State& state) {
    const std::vector<float> chord = Chord();
    const size_t m = 2 * kBins;
    const size_t end = 24000;
    std::vector<float> windowed(m);
    for (size_t i = 0; i < m; ++i) {
        const double x = 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(m - 1);
        const double w = 0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
        windowed[i] = static_cast<float>(chord[end - m + i] * w);
    }
    kiss_fftr_cfg fft = kiss_fftr_alloc(static_cast<int>(m), 0, nullptr, nullptr);
    std::vector<kiss_fft_cpx> spectrum(kBins + 1);
    std::vector<float> bins(kBins);
    const size_t before = vesk::bench::Allocations();
    for (auto _ : state) {
        kiss_fftr(fft, windowed.data(), spectrum.data());
        for (size_t k = 0; k < kBins; ++k) {
            bins[k] = std::sqrt(spectrum[k].r * spectrum[k].r + spectrum[k].i * spectrum[k].i) / kBins;
        }
        benchmark::DoNotOptimize(bins.data());
    }
    CountCalls(state, vesk::bench::Allocations() - before);
    kiss_fftr_free(fft);
}

}  // namespace

BENCHMARK(BM_GetSpectrumData)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFft)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {vesk::bench::RatioLine("spectrum of 1024 bins", "engine", "BM_GetSpectrumData", "BM_DirectFft", 1.5)});
}
