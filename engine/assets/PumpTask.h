#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Loads finish in a later frame's pump phase, never inside the call that started them, so a caller
// can always register for completion first. Both need a running engine.

// Calls `step` in the pump phase of every frame from the next one on until it returns true. An
// exception from `step` is written to the console and ends it.
void RunEachPump(std::function<bool()> step);
// Runs `work` in the pump phase `frames` frames from now (the next frame for anything below 2).
void RunInPump(int32_t frames, std::function<void()> work);

}  // namespace engine
