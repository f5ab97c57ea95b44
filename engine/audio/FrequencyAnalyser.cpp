/*
 * Turns 2N real samples into N magnitudes with kissfft, keeping one plan per size with its buffers
 * and window weights. A caller fills the span from Samples, then passes N output bins to
 * Transform, which finds the same plan by that count. PlanFor creates plans on demand and rejects
 * invalid sizes by throwing.
 */
#include "engine/audio/FrequencyAnalyser.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "kiss_fftr.h"

namespace engine {

namespace {

// Must match the number of FFTWindow values, which index a plan's window tables.
constexpr size_t kWindowCount = 6;

// Weights over m samples, the usual symmetric forms (the ends of a raised cosine are 0).
std::vector<float> MakeWindow(FFTWindow window, size_t m) {
    std::vector<float> w(m, 1.0f);
    // Needs m of at least 2, or the division below is by zero; the smallest plan passes 128.
    const double last = static_cast<double>(m - 1);
    constexpr double tau = 2 * std::numbers::pi;
    for (size_t i = 0; i < m; ++i) {
        const double x = static_cast<double>(i) / last;
        double v = 1;
        switch (window) {
            case FFTWindow::Rectangular:
                break;
            case FFTWindow::Triangle:
                v = 1 - std::fabs(2 * x - 1);
                break;
            case FFTWindow::Hamming:
                // The ends stay at 0.54 - 0.46 = 0.08, not zero.
                v = 0.54 - 0.46 * std::cos(tau * x);
                break;
            case FFTWindow::Hanning:
                v = 0.5 * (1 - std::cos(tau * x));
                break;
            case FFTWindow::Blackman:
                v = 0.42 - 0.5 * std::cos(tau * x) + 0.08 * std::cos(2 * tau * x);
                break;
            case FFTWindow::BlackmanHarris:
                v = 0.35875 - 0.48829 * std::cos(tau * x) + 0.14128 * std::cos(2 * tau * x) -
                    0.01168 * std::cos(3 * tau * x);
                break;
        }
        w[i] = static_cast<float>(v);
    }
    return w;
}

}  // namespace

struct SpectrumAnalyser::Plan {
    explicit Plan(size_t bins)
        : fft(kiss_fftr_alloc(static_cast<int>(2 * bins), 0, nullptr, nullptr)), samples(2 * bins), spectrum(bins + 1) {
        if (!fft) throw std::bad_alloc();
    }
    ~Plan() { kiss_fftr_free(fft); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    kiss_fftr_cfg fft;
    std::vector<float> samples;
    std::vector<kiss_fft_cpx> spectrum;
    std::array<std::vector<float>, kWindowCount> windows;
};

bool SpectrumAnalyser::IsValidBinCount(size_t bins) {
    return bins >= kMinBins && bins <= kMaxBins && std::has_single_bit(bins);
}

// Defaulted here, where Plan is complete, because the unique_ptr array has to be able to delete
// it.
SpectrumAnalyser::SpectrumAnalyser() = default;
SpectrumAnalyser::~SpectrumAnalyser() = default;

SpectrumAnalyser::Plan& SpectrumAnalyser::PlanFor(size_t bins) {
    if (!IsValidBinCount(bins)) throw std::invalid_argument("spectrum bin count out of range");
    // Maps sizes to consecutive slots: 64 gives 6 - 6 = 0, 1024 gives 4 and 8192 gives 7, the last
    // of the eight. The check above keeps the index in range.
    std::unique_ptr<Plan>& plan = _plans[std::countr_zero(bins) - std::countr_zero(kMinBins)];
    if (!plan) plan = std::make_unique<Plan>(bins);
    return *plan;
}

std::span<float> SpectrumAnalyser::Samples(size_t bins) { return PlanFor(bins).samples; }

void SpectrumAnalyser::Transform(std::span<float> bins, FFTWindow window) {
    Plan& plan = PlanFor(bins.size());
    const auto kind = static_cast<size_t>(window);
    // A negative value becomes a huge size_t in the cast, so this one test covers both ends.
    if (kind >= kWindowCount) throw std::invalid_argument("unknown spectrum window");
    if (window != FFTWindow::Rectangular) {
        std::vector<float>& weights = plan.windows[kind];
        if (weights.empty()) weights = MakeWindow(window, plan.samples.size());
        // The weighing is done in place, so the samples must be filled again before each Transform
        // or they are weighed twice.
        for (size_t i = 0; i < weights.size(); ++i) plan.samples[i] *= weights[i];
    }
    kiss_fftr(plan.fft, plan.samples.data(), plan.spectrum.data());
    const float scale = 1.0f / static_cast<float>(bins.size());
    // The last spectrum value, at half the sample rate, is left out. With the rectangular window a
    // cosine of amplitude 1 centred on a bin sums to N there and comes out as 1, while a constant
    // 1 gives 2 in bin 0.
    for (size_t k = 0; k < bins.size(); ++k) {
        const kiss_fft_cpx& x = plan.spectrum[k];
        bins[k] = std::sqrt(x.r * x.r + x.i * x.i) * scale;
    }
}

}  // namespace engine
