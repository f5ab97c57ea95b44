// The render-to-texture and curve hot paths beside hand-written equivalents: one frame of a planar
// reflection's textures through the engine's temporary pool beside a free list keyed the same way,
// and a 16-key curve read beside a binary search plus Hermite written out by hand.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/SummaryReporter.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/RenderTexturePool.h"

namespace {

using engine::RenderTexture;
using engine::RenderTextureDescription;

// The frame's targets follow from these two: a 512 square with depth 16, then blur squares of 128,
// 64 and 32. The label of the summary line in main spells these sizes out, so change them
// together.
constexpr int32_t kResolution = 256;
constexpr int32_t kBlurLevels = 3;

// A 2x supersampling target, then three halving blur levels, each taken and given back.
template <class Get, class Release>
void ReflectionFrame(Get&& get, Release&& release) {
    RenderTexture* super = get(RenderTextureDescription{kResolution * 2, kResolution * 2, 16});
    RenderTexture* blur[kBlurLevels];
    for (int i = 0; i < kBlurLevels; ++i) {
        // The shift by i + 1 gives 128, 64 and 32. All four descriptions differ and are held at
        // once, so one frame needs four textures.
        blur[i] = get(RenderTextureDescription{kResolution >> (i + 1), kResolution >> (i + 1), 0});
    }
    for (RenderTexture* t : blur) release(t);
    release(super);
    benchmark::DoNotOptimize(super);
}

void BM_PoolReflectionFrame(benchmark::State& state) {
    // Declared before the pool, so it is destroyed after it, and the pool goes while the engine
    // still exists.
    engine::Engine engine;
    engine::RenderTexturePool pool;
    int32_t frame = 0;
    const auto get = [&](const RenderTextureDescription& d) { return pool.Get(d); };
    // Captures frame by reference, so each release carries the current number: 0 in the warm-up
    // and the first timed pass, then 1, 2 and so on.
    const auto release = [&](RenderTexture* t) { pool.Release(t, frame); };
    ReflectionFrame(get, release);  // the first frame makes the textures
    // Read after the warm-up; a higher count after the loop means creation was timed along with
    // reuse, and the run is reported as an error.
    const int32_t made = RenderTexture::CreatedCount();
    for (auto _ : state) {
        ReflectionFrame(get, release);
        ++frame;
    }
    if (RenderTexture::CreatedCount() != made) state.SkipWithError("a later frame made a texture");
}

// The same textures kept in a free list by hand: a flat list of (description, texture, free).
void BM_HandFreeListReflectionFrame(benchmark::State& state) {
    engine::Engine engine;
    struct Entry {
        RenderTextureDescription description;
        std::shared_ptr<RenderTexture> texture;
        bool free;
    };
    std::vector<Entry> list;
    const auto get = [&](const RenderTextureDescription& d) {
        for (Entry& e : list) {
            // Testing free first skips the comparison for taken entries. After the warm-up, the
            // request for 32 passes three taken entries and matches the fourth.
            if (e.free && e.description == d) {
                e.free = false;
                return e.texture.get();
            }
        }
        auto texture = std::make_shared<RenderTexture>(d.width, d.height, d.depth, d.format, d.readWrite);
        texture->Create();
        list.push_back({d, texture, false});
        // The raw pointer outlives the local shared_ptr because the list holds a copy.
        return texture.get();
    };
    const auto release = [&](RenderTexture* t) {
        for (Entry& e : list) {
            if (e.texture.get() == t) e.free = true;
        }
    };
    ReflectionFrame(get, release);
    for (auto _ : state) ReflectionFrame(get, release);
}

// Key times run from 0 to 1 in steps of 1/15; the cast keeps the division from truncating to 0.
// Both curve benchmarks read these keys.
engine::AnimationCurve SixteenKeys() {
    engine::AnimationCurve curve;
    for (int i = 0; i < 16; ++i) {
        const float t = static_cast<float>(i) / 15;
        curve.AddKey(engine::Keyframe(t, std::sin(t * 7), std::cos(t * 7), std::cos(t * 7)));
    }
    return curve;
}

constexpr int kSamples = 1000;

void BM_CurveEvaluate(benchmark::State& state) {
    const engine::AnimationCurve curve = SixteenKeys();
    for (auto _ : state) {
        float sum = 0;
        // Samples climb from 0 to 0.999, so the last key's time is never reached.
        for (int i = 0; i < kSamples; ++i) sum += curve.Evaluate(static_cast<float>(i) / kSamples);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

void BM_HandBinarySearchHermite(benchmark::State& state) {
    const std::vector<engine::Keyframe> keys = SixteenKeys().Keys();
    const auto evaluate = [&keys](float t) {
        // Finds the first key later than t, so a t equal to a key's time starts that key's
        // segment. For t = 0.5 that is key 8 (0.533), with a at key 7 (0.467) and s = 0.5.
        const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                           [](float x, const engine::Keyframe& k) { return x < k.time; });
        if (next == keys.begin()) return keys.front().value;
        // Holds the last value from the last key on, and keeps the dereference of next below in
        // range.
        if (next == keys.end()) return keys.back().value;
        const engine::Keyframe& a = *(next - 1);
        const engine::Keyframe& b = *next;
        // span is above zero, since a.time <= t < b.time.
        const float span = b.time - a.time, s = (t - a.time) / span, s2 = s * s, s3 = s2 * s;
        // Tangents are slopes per unit of time, so span rescales them to s. At s = 0.5 the four
        // weights are 0.5, 0.125, 0.5 and -0.125.
        return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * a.outTangent * span +
               (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * b.inTangent * span;
    };
    for (auto _ : state) {
        float sum = 0;
        for (int i = 0; i < kSamples; ++i) sum += evaluate(static_cast<float>(i) / kSamples);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSamples);
}

}  // namespace

// With no Unit call the times are in nanoseconds, matching the "ns" passed in main; the curve pair
// sets microseconds for "us".
BENCHMARK(BM_PoolReflectionFrame)->Repetitions(5);
BENCHMARK(BM_HandFreeListReflectionFrame)->Repetitions(5);
BENCHMARK(BM_CurveEvaluate)->Repetitions(5)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HandBinarySearchHermite)->Repetitions(5)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    using vesk::bench::SummaryReporter;
    const auto ratio = [](const char* what, const char* engineSide, const char* hand, const char* unit, double goal) {
        // Captures by value because the callback runs after ratio has returned; the copied
        // pointers refer to string literals.
        return [=](const SummaryReporter& r) {
            const double e = r.Median(engineSide), h = r.Median(hand);
            // Prints nothing unless both medians are positive, which also rules out dividing by
            // zero.
            if (e > 0 && h > 0) {
                std::printf("%s: engine %.3f %s, hand-written %.3f %s (medians), ratio %.2fx (goal <= %.1fx)\n", what,
                            e, unit, h, unit, e / h, goal);
            }
        };
    };
    return vesk::bench::RunWithSummaries(
        argc, argv,
        {ratio("reflection frame of temporaries (512 supersampled, 128/64/32 blur)", "BM_PoolReflectionFrame",
               "BM_HandFreeListReflectionFrame", "ns", 2),
         ratio("1000 reads of a 16-key curve", "BM_CurveEvaluate", "BM_HandBinarySearchHermite", "us", 1.5)});
}
