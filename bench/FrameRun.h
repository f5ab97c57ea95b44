#pragma once
// Frame benchmarks: one frame per iteration, with the heap allocations a frame makes. Includes the
// allocation counter, so a bench program includes this header from one source file only.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/AllocationCounter.h"

namespace vesk::bench {

// Runs `frame` once per iteration (warm up before calling) and reports `itemsPerFrame` items and
// the allocations per frame, which the zero-allocation goals read.
template <class Frame>
void TimeFrames(benchmark::State& state, int64_t itemsPerFrame, Frame&& frame) {
    const size_t before = Allocations();
    for (auto _ : state) frame();
    state.SetItemsProcessed(state.iterations() * itemsPerFrame);
    state.counters["allocs_per_frame"] =
        static_cast<double>(Allocations() - before) / static_cast<double>(state.iterations());
}

}  // namespace vesk::bench
