#pragma once

#include <atomic>
#include <cstdint>
#include <queue>
#include <utility>

namespace Assets::Plugins::Scripts::Comlib::Tools {

class SafeQueueProbe;

// First-in first-out queue for any thread, guarded by a spin flag instead of a blocking lock. The flag is not
// re-entrant: an operation called while the same thread holds it spins (waiting operations) or fails (try operations).
template <typename T>
class SafeQueue {
public:
    SafeQueue() : trycount(300000) {}
    SafeQueue(const SafeQueue&) = delete;
    SafeQueue& operator=(const SafeQueue&) = delete;

    void Enqueue(T t) {
        while (!TryTake()) {
        }
        Held held(_isTaked);
        _queue.push(std::move(t));
    }

    // Never waits for an item: an empty queue gives T's default value.
    T Dequeue() {
        while (!TryTake()) {
        }
        Held held(_isTaked);
        if (_queue.empty()) return T();
        T t = std::move(_queue.front());
        _queue.pop();
        return t;
    }

    bool TryEnqueue(T t) {
        if (!TakeWithin(trycount)) return false;
        Held held(_isTaked);
        _queue.push(std::move(t));
        return true;
    }

    // False with t set to T's default value when the queue is empty or the flag could not be taken.
    bool TryDequeue(T& t) {
        if (!TakeWithin(trycount)) {
            t = T();
            return false;
        }
        Held held(_isTaked);
        if (_queue.empty()) {
            t = T();
            return false;
        }
        t = std::move(_queue.front());
        _queue.pop();
        return true;
    }

private:
    friend class SafeQueueProbe;

    // Frees the flag when the section ends, also when the queue operation inside throws.
    class Held {
    public:
        explicit Held(std::atomic<int32_t>& flag) : _flag(flag) {}
        ~Held() { _flag.store(0, std::memory_order_release); }
        Held(const Held&) = delete;
        Held& operator=(const Held&) = delete;

    private:
        std::atomic<int32_t>& _flag;
    };

    bool TryTake() { return _isTaked.exchange(1, std::memory_order_acquire) == 0; }

    bool TakeWithin(int32_t attempts) {
        for (int32_t i = 0; i < attempts; ++i) {
            if (TryTake()) return true;
        }
        return false;
    }

    std::queue<T> _queue;
    std::atomic<int32_t> _isTaked{0};  // 0 free, 1 taken
    int32_t trycount;
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
