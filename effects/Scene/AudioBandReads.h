#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

// What both audio visualisers share: the smoothing of their spectra and reads of sample arrays
// that their settings may ask past the end of.

// acc[i] = dataScale × (a + (|dsp[i]| − a) × clamp01(lerpFactor)), a = acc[i] / dataScale, for the
// bins both arrays have. A zero scale gives zeros.
void SmoothSpectrum(std::span<float> acc, std::span<const float> dsp, float dataScale, float lerpFactor);

// A read past the end (or before the start) of an array gives 0; the first such read after the
// counts that decide the reads change writes one warning.
class BoundedReads {
public:
    static constexpr size_t kMaxCounts = 6;
    // The counts (up to kMaxCounts) the reads of this frame depend on.
    void Begin(std::initializer_list<int64_t> counts);
    float At(std::span<const float> data, int64_t index);
    // Warns, naming `who` and what was asked, when this frame read past an end and the counts are new.
    void End(const std::string& who);

private:
    std::array<int64_t, kMaxCounts> _counts{};
    std::array<int64_t, kMaxCounts> _warnedCounts{};
    int64_t _firstMiss = -1;
    size_t _missedLength = 0;
    bool _missed = false;
    bool _warned = false;
};
