#pragma once

#include <chrono>
#include <limits>

namespace engine::testing {

// The caps of the tests' waits only end a test that fails anyway. Work on other threads (servers, sockets,
// workers) may be starved for seconds on a loaded machine, so the wall clock is the bound, and a generous one;
// CTest's per-test time-out stays above it.
inline constexpr std::chrono::milliseconds kWallClockCap = std::chrono::seconds(60);
// Frames are cheap and say nothing of how far other threads got: a wait on real work has no frame cap.
inline constexpr int kNoFrameCap = std::numeric_limits<int>::max();

}  // namespace engine::testing
