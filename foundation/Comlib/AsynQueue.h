#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/Comlib/Exceptions.h"

namespace Assets::Plugins::Scripts::Comlib {

class AsynQueueProbe;

// First-in first-out queue that any thread fills and the main thread drains in bounded batches.
template <typename T>
class AsynQueue {
public:
    AsynQueue() = default;
    AsynQueue(const AsynQueue&) = delete;
    AsynQueue& operator=(const AsynQueue&) = delete;

    // A snapshot: other threads may add items right after it was read.
    int32_t Count() const { return _count.load(std::memory_order_acquire); }

    int32_t MaxExeNum() const { return _exeNum; }
    void SetMaxExeNum(int32_t value) { _exeNum = value; }

    void AddQueue(T msg) {
        std::lock_guard lock(_queueLock);
        _mQueue.push_back(std::move(msg));
        _count.store(static_cast<int32_t>(_mQueue.size()), std::memory_order_release);
    }

    T Dequeue() {
        {
            std::lock_guard lock(_queueLock);
            if (!_mQueue.empty()) {
                T item = std::move(_mQueue.front());
                _mQueue.pop_front();
                _count.store(static_cast<int32_t>(_mQueue.size()), std::memory_order_release);
                return item;
            }
        }
        throw Qy::InvalidOperationException("Queue empty.");
    }

    // Moves up to MaxExeNum of the oldest items into the one reused result list and returns it; the list stays valid
    // until the next DequeueList or Clear. An empty queue is seen through the count alone, without the lock.
    std::vector<T>& DequeueList() {
        _queueLs.clear();
        if (Count() > 0) {
            std::lock_guard lock(_queueLock);
            const size_t take = std::min(_mQueue.size(), static_cast<size_t>(std::max(_exeNum, 0)));
            for (size_t i = 0; i < take; ++i) {
                _queueLs.push_back(std::move(_mQueue.front()));
                _mQueue.pop_front();
            }
            _count.store(static_cast<int32_t>(_mQueue.size()), std::memory_order_release);
        }
        return _queueLs;
    }

    void Clear() {
        std::lock_guard lock(_queueLock);
        _mQueue.clear();
        _queueLs.clear();
        _count.store(0, std::memory_order_release);
    }

private:
    friend class AsynQueueProbe;

    std::deque<T> _mQueue;
    std::mutex _queueLock;
    std::vector<T> _queueLs;
    int32_t _exeNum = 30;
    // Mirrors _mQueue's size, written under the lock, so the drain can skip the lock when nothing waits.
    std::atomic<int32_t> _count{0};
};

}  // namespace Assets::Plugins::Scripts::Comlib
