/*
 * Smooths spectra and bounds reads of sample arrays. Begin and End bracket the reads of one frame:
 * Begin stores the counts and forgets the last miss, At keeps the first new one, and End reports
 * it unless the last warning had the same counts.
 */
#include "effects/Scene/AudioBandReads.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Console.h"
#include "engine/core/Math.h"

void SmoothSpectrum(std::span<float> acc, std::span<const float> dsp, float dataScale, float lerpFactor) {
    const size_t count = std::min(acc.size(), dsp.size());
    // The loop below divides by the scale, so zero cannot go through it.
    if (dataScale == 0) {
        std::fill(acc.begin(), acc.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
        return;
    }
    const float k = engine::Mathf::Clamp01(lerpFactor);
    for (size_t i = 0; i < count; ++i) {
        const float a = acc[i] / dataScale;
        // With scale 2, acc 4, sample -3 and factor 0.5, a is 2, moves halfway to 3 and is stored
        // as 2 × 2.5 = 5.
        acc[i] = dataScale * (a + (std::fabs(dsp[i]) - a) * k);
    }
}

void BoundedReads::Begin(std::initializer_list<int64_t> counts) {
    // Unused slots are zeroed so that the comparison in End sees only real changes.
    _counts.fill(0);
    std::copy_n(counts.begin(), std::min(counts.size(), kMaxCounts), _counts.begin());
    _missed = false;
}

float BoundedReads::At(std::span<const float> data, int64_t index) {
    if (index >= 0 && static_cast<size_t>(index) < data.size()) return data[static_cast<size_t>(index)];
    if (!_missed) {
        _missed = true;
        _firstMiss = index;
        _missedLength = data.size();
    }
    return 0;
}

void BoundedReads::End(const std::string& who) {
    if (!_missed || (_warned && _counts == _warnedCounts)) return;
    _warned = true;
    _warnedCounts = _counts;
    engine::Console::Warning(who + ": its settings read sample " + std::to_string(_firstMiss) + " of " +
                             std::to_string(_missedLength) + "; samples past the end read as 0");
}
