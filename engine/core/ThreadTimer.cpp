#include "engine/core/ThreadTimer.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>

#include "engine/core/Console.h"

namespace engine {

struct ThreadTimer::State {
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
};

ThreadTimer::ThreadTimer(std::chrono::milliseconds period, std::function<void()> tick)
    : _period(period), _tick(std::move(tick)) {
    if (_period.count() < 1) throw std::invalid_argument("a timer's period must be at least 1 ms");
    if (!_tick) throw std::invalid_argument("a timer needs a tick");
}

ThreadTimer::~ThreadTimer() {
    Stop();
    // Destroyed by its own tick: the thread holds its state and the tick, and ends when the tick returns.
    if (_thread.joinable()) _thread.detach();
}

void ThreadTimer::Start() {
    if (Running()) return;
    Release();
    auto state = std::make_shared<State>();
    _state = state;
    // Held until _thread is set: the thread takes the lock before its first tick, so a tick that
    // stops or destroys the timer sees _thread complete.
    std::lock_guard started(state->mutex);
    // The thread keeps its own copies, so a tick may stop or destroy the timer that runs it.
    _thread = std::thread([state, tick = _tick, period = _period] {
        using Clock = std::chrono::steady_clock;
        auto next = Clock::now() + period;
        std::unique_lock lock(state->mutex);
        for (;;) {
            if (state->wake.wait_until(lock, next, [&] { return state->stopping; })) return;
            lock.unlock();
            try {
                tick();
            } catch (const std::exception& e) {
                Console::Error(std::string("timer tick failed: ") + e.what());
            } catch (...) {
                Console::Error("timer tick failed: unknown exception");
            }
            lock.lock();
            const auto now = Clock::now();
            do {
                next += period;
            } while (next <= now);
        }
    });
}

void ThreadTimer::Stop() {
    if (_state) {
        {
            std::lock_guard lock(_state->mutex);
            _state->stopping = true;
        }
        _state->wake.notify_all();
    }
    if (_thread.joinable() && _thread.get_id() != std::this_thread::get_id()) _thread.join();
}

bool ThreadTimer::Running() const {
    if (!_state) return false;
    std::lock_guard lock(_state->mutex);
    return !_state->stopping;
}

void ThreadTimer::Release() {
    if (!_thread.joinable()) return;
    // Restarted from inside the tick that stopped it: that thread cannot be joined here.
    if (_thread.get_id() == std::this_thread::get_id()) {
        _thread.detach();
    } else {
        _thread.join();
    }
}

}  // namespace engine
