#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

// Calls a tick every period on a thread of its own, from Start until Stop. Ticks keep the start's
// phase; one that overruns skips the periods it covered instead of catching up in a burst. A tick
// that throws is written to the console and the timer goes on.
class ThreadTimer {
public:
    // Throws std::invalid_argument for a period below 1 ms or an empty tick.
    ThreadTimer(std::chrono::milliseconds period, std::function<void()> tick);
    // Stops; from inside a tick the thread is let go and ends when that tick returns.
    ~ThreadTimer();
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    // The first tick comes one period later. Nothing when already running.
    void Start();
    // No tick starts after this. From another thread it returns once a running tick has returned;
    // from inside a tick it returns at once and the thread ends when the tick does.
    void Stop();
    bool Running() const;

private:
    struct State;
    void Release();

    std::chrono::milliseconds _period;
    std::function<void()> _tick;
    std::shared_ptr<State> _state;  // one per start, shared with its thread
    std::thread _thread;
};

}  // namespace engine
