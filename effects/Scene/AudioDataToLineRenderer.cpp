/*
 * Turns audio samples into line positions once a frame. Update fills dspData from the audio
 * thread's buffer or from a spectrum, smooths it into dspDataAcc, lets Filter reduce that to one
 * value per spoke in dspFilterData, and ends with PlaceRing, which writes the positions.
 * OnAudioFilterRead touches only _shared, under _handoff, and Update passes it the settings there.
 * Start prepares the renderers, while ResizeSamples sizes the buffers whenever dataCount differs
 * from lastDataCount.
 */
#include "effects/Scene/AudioDataToLineRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using engine::Vector3;

engine::Ref<engine::AudioSource> AudioDataToLineRenderer::globalSource;

namespace {

void SetWidth(engine::LineRenderer& renderer, float width) {
    renderer.startWidth = width;
    renderer.endWidth = width;
}

}  // namespace

void AudioDataToLineRenderer::Start() {
    line = GetGameObject()->GetComponent<engine::LineRenderer>();
    const int32_t spokes = std::max(cubeNum, 0);
    // One position more than there are spokes: PlaceRing repeats the first in the last to close
    // the ring, so 10 spokes take 11.
    if (engine::LineRenderer* ring = line.Get()) ring->SetPositionCount(spokes + 1);
    if (OneLine) {
        if (engine::GameObject* inner = line2.Get()) inner->SetActive(false);
    } else {
        if (engine::GameObject* inner = line2.Get()) {
            if (auto* renderer = inner->GetComponent<engine::LineRenderer>()) {
                renderer->SetPositionCount(spokes + 1);
                SetWidth(*renderer, LineWidth);
            }
        }
        if (const engine::GameObject* spoke = line3.Get()) {
            points.clear();
            for (int32_t i = 0; i < spokes; ++i) {
                engine::GameObject* copy = engine::GameObject::Instantiate(spoke, GetTransform());
                auto* renderer = copy->GetComponent<engine::LineRenderer>();
                if (renderer) renderer->SetPositionCount(2);
                // A copy without a line renderer still takes its slot, so that points[i] goes on
                // belonging to spoke i; PlaceRing passes over the empty one.
                points.emplace_back(renderer);
            }
        }
    }
    if (engine::GameObject* spoke = line3.Get()) spoke->SetActive(false);
}

void AudioDataToLineRenderer::ResizeSamples() {
    if (IsSpectrum()) {
        // The spectrum takes a power of two within its range; a count outside it would be refused each frame.
        const auto wanted = static_cast<uint32_t>(
            std::clamp<int64_t>(dataCount, engine::SpectrumAnalyser::kMinBins, engine::SpectrumAnalyser::kMaxBins));
        // dataCount itself is rounded down, 1000 to 512 for example, and lastDataCount takes the
        // rounded value; otherwise the two would differ and Update would resize every frame.
        dataCount = static_cast<int32_t>(std::bit_floor(wanted));
    }
    const auto count = static_cast<size_t>(std::max(dataCount, 0));
    dspData.assign(count, 0.0f);
    dspDataAcc.assign(count, 0.0f);
    // Filter and PlaceRing take the number of spokes from this size, so the two agree within a
    // frame.
    dspFilterData.assign(static_cast<size_t>(std::max(cubeNum, 0)), 0.0f);
    lastDataCount = dataCount;
    // Only the shared buffer needs the lock, as the audio callback does not use the other vectors.
    // It gets the same length as dspData, which the copy in Update relies on.
    const std::lock_guard lock(_handoff);
    _shared.samples.assign(count, 0.0f);
}

void AudioDataToLineRenderer::OnAudioFilterRead(std::span<float> data, int32_t channels) {
    const std::lock_guard lock(_handoff);
    if (!_shared.fromBlocks) return;
    // With readGap 2 and two channels the step is 4, or 2 without channelInclude. The lower bound
    // of 1 keeps the loop moving when the gap is zero or negative.
    const int64_t step = std::max<int64_t>(1, int64_t{_shared.readGap} * (_shared.channelInclude ? channels : 1));
    const auto length = static_cast<int64_t>(data.size());
    size_t j = 0;
    // A block of 1024 values read with step 2 from offset 0 ends at position 1020 and fills 511
    // samples. Before the first Update has sized the buffer, blocks leave nothing behind.
    for (int64_t position = std::max(_shared.readOffset, 0); position < length - step && j < _shared.samples.size();
         position += step) {
        _shared.samples[j++] = data[static_cast<size_t>(position)];
    }
    // Values this block did not reach are not left from an older one.
    std::fill(_shared.samples.begin() + static_cast<std::ptrdiff_t>(j), _shared.samples.end(), 0.0f);
}

void AudioDataToLineRenderer::Update() {
    // This has to precede the copy below, which writes as many values as _shared.samples holds
    // without checking dspData's size.
    if (dataCount != lastDataCount) ResizeSamples();
    {
        const std::lock_guard lock(_handoff);
        // The settings are copied under the lock each frame so that the audio thread need not read
        // the public fields while they change.
        _shared.fromBlocks = !IsSpectrum();
        _shared.readOffset = readOffset;
        _shared.readGap = readGap;
        _shared.channelInclude = channelInclude;
        if (_shared.fromBlocks) std::copy(_shared.samples.begin(), _shared.samples.end(), dspData.begin());
    }

    // ScreenPos.z counts from the near clip plane, so 0 puts the object on that plane. Without a
    // main camera it stays where it is.
    if (engine::Camera* main = engine::Camera::Main()) {
        GetTransform()->SetPosition(
            main->ScreenToWorldPoint({ScreenPos.x, ScreenPos.y, main->nearClipPlane + ScreenPos.z}));
    }
    if (dataSource == DataSource::GetSpectrumData_Source) {
        if (const engine::AudioSource* from = globalSource.Get()) from->GetSpectrumData(dspData, 0, fftType);
    } else if (dataSource == DataSource::GetSpectrumData_Listener) {
        engine::AudioListener::GetSpectrumData(dspData, 0, fftType);
    }
    if (waveNormalize) {
        // The smoothing takes magnitudes, so the power is taken of the magnitude: a fractional power of
        // a negative sample has none.
        for (float& v : dspData) v = std::pow(std::fabs(v), wavePow);
    }
    SmoothSpectrum(dspDataAcc, dspData, dataScale, lerpFacotr);
    Filter();
    PlaceRing();
}

void AudioDataToLineRenderer::Filter() {
    const std::span<const float> acc(dspDataAcc);
    const auto spokes = static_cast<int64_t>(dspFilterData.size());
    // When the range covers all samples, spoke i simply takes sample i: 10 spokes show the first
    // 10 of 1024. A narrower range is made into a curve instead and spread over the whole ring.
    if (clampDataMin <= 0 && clampDataMax >= dataCount) {
        _reads.Begin({dataCount, spokes});
        for (int64_t i = 0; i < spokes; ++i) dspFilterData[static_cast<size_t>(i)] = std::fabs(_reads.At(acc, i));
        _reads.End("AudioDataToLineRenderer");
        return;
    }
    // The limits may come in either order: 300 and 100 give lo 100 and n 200. The subtraction is
    // done in 64 bits, so limits far apart do not overflow.
    const int64_t lo = std::min(clampDataMin, clampDataMax);
    const int64_t n = std::abs(int64_t{clampDataMax} - clampDataMin);
    _reads.Begin({dataCount, spokes, lo, n, RotateData});
    _keys.clear();
    for (int64_t i = 0; i < n; ++i) {
        // Key times run from 0 to just below 1, the same span that t covers below.
        _keys.emplace_back(static_cast<float>(i) / static_cast<float>(n), std::fabs(_reads.At(acc, lo + i)));
    }
    curve.SetKeys(_keys);
    // The chosen sample drives the speed: at rotationSpeed 45 a level of 0.1 adds 5.4 a second,
    // and silence still adds 0.9 through the 0.02.
    distance += engine::Time::DeltaTime() * rotationSpeed * (_reads.At(acc, RotateData) + 0.02f);
    for (int64_t i = 0; i < spokes; ++i) {
        // With clampFilterData 0.5, a spoke at t 0.75 reads the curve at 0.25, so the second half
        // of the ring repeats the first.
        const float t = static_cast<float>(i) / static_cast<float>(spokes);
        // A zero wrap length would make every read NaN; the curve is then read unwrapped.
        const float wrapped = clampFilterData != 0 ? std::fmod(t, clampFilterData) : t;
        dspFilterData[static_cast<size_t>(i)] = curve.Evaluate(wrapped) *
                                                MultplyCurve.Evaluate(distance + t * MultplyCurveTilling) *
                                                MultplyCurve1.Evaluate(t);
    }
    _reads.End("AudioDataToLineRenderer");
}

void AudioDataToLineRenderer::PlaceRing() {
    engine::LineRenderer* ring = line.Get();
    engine::LineRenderer* inner = nullptr;
    if (!OneLine) {
        if (const engine::GameObject* go = line2.Get()) inner = go->GetComponent<engine::LineRenderer>();
    }
    const auto spokes = static_cast<int32_t>(dspFilterData.size());
    if (spokes == 0) return;
    for (int32_t i = 0; i < spokes; ++i) {
        // The angles start half a step past -π: 4 spokes stand at -135, -45, 45 and 135 degrees,
        // measured from the y axis because x takes the sine.
        const float angle =
            (2.0f / static_cast<float>(spokes) * (static_cast<float>(i) + 0.5f) - 1) * engine::Mathf::PI;
        const Vector3 direction(std::sin(angle), std::cos(angle), 0);
        // Both ends move by the same amount in opposite directions: Radius 10, value 0.2 and
        // offset 5 give a swing of 1, with the ends at 11 and 9.
        const float swing = dspFilterData[static_cast<size_t>(i)] * offset;
        const Vector3 outer = direction * (Radius + swing);
        const Vector3 in = direction * (Radius - swing);
        // The position counts were set in Start and the spoke count may have changed since, so
        // each write checks its index.
        if (ring && i < ring->PositionCount()) ring->SetPosition(i, outer);
        if (OneLine) continue;
        if (inner && i < inner->PositionCount()) inner->SetPosition(i, in);
        if (static_cast<size_t>(i) < points.size()) {
            if (engine::LineRenderer* spoke = points[static_cast<size_t>(i)].Get();
                spoke && spoke->PositionCount() == 2) {
                spoke->SetPosition(0, outer);
                spoke->SetPosition(1, in);
                SetWidth(*spoke, LineWidth);
            }
        }
    }
    if (ring && spokes < ring->PositionCount()) ring->SetPosition(spokes, ring->GetPosition(0));
    if (inner && spokes < inner->PositionCount()) inner->SetPosition(spokes, inner->GetPosition(0));
}
