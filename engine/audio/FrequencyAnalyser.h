#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace engine {

// The window a spectrum's samples are weighed by before the transform.
enum class FFTWindow : int32_t {
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hanning = 3,
    Blackman = 4,
    BlackmanHarris = 5
};

// Magnitude spectra of real signals. N bins come from 2N samples: the samples are weighed by the
// window, transformed (kissfft's real transform, one plan per size, made on first use) and bin k is
// |X_k| / N. After a size's first use nothing is allocated. One thread at a time.
class SpectrumAnalyser {
public:
    static constexpr size_t kMinBins = 64;
    static constexpr size_t kMaxBins = 8192;
    // A power of two from kMinBins to kMaxBins.
    static bool IsValidBinCount(size_t bins);

    SpectrumAnalyser();
    ~SpectrumAnalyser();
    SpectrumAnalyser(const SpectrumAnalyser&) = delete;
    SpectrumAnalyser& operator=(const SpectrumAnalyser&) = delete;

    // The 2N samples to fill for `bins` bins, oldest first; their values are left from the last use.
    // The count must be valid.
    std::span<float> Samples(size_t bins);
    // Weighs the samples Samples(bins.size()) handed out and writes the magnitudes into `bins`.
    void Transform(std::span<float> bins, FFTWindow window);

private:
    struct Plan;
    Plan& PlanFor(size_t bins);

    std::array<std::unique_ptr<Plan>, 8> _plans;
};

}  // namespace engine
