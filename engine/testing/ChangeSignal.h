#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

#include "engine/testing/WaitCaps.h"

namespace engine::testing {

// What a test server tells its waiters: something changed, look again. A waiter's condition runs
// without this lock, so it may take the server's own.
class ChangeSignal {
public:
    void Notify() {
        {
            std::lock_guard lock(_mutex);
            ++_version;
        }
        _changed.notify_all();
    }

    // Blocks until the condition holds, checking it at each Notify; false after the cap.
    bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds cap = kWallClockCap) {
        const auto deadline = std::chrono::steady_clock::now() + cap;
        for (;;) {
            uint64_t seen;
            {
                std::lock_guard lock(_mutex);
                seen = _version;
            }
            if (condition()) return true;
            std::unique_lock lock(_mutex);
            if (!_changed.wait_until(lock, deadline, [&] { return _version != seen; })) {
                lock.unlock();
                return condition();
            }
        }
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    uint64_t _version = 0;
};

}  // namespace engine::testing
