#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Qy {

// One FIFO bucket per integer priority; Dequeue serves the best non-empty bucket, equal priorities first-in first-out.
// Buckets are never removed, and bucket 0 exists from the start.
template <typename T>
class PriorityQueue {
public:
    // isBigPriority: true serves the highest priority first, false the lowest.
    explicit PriorityQueue(bool isBigPriority) : _isBigPriority(isBigPriority) { _curQueue = &Bucket(0); }

    // _curQueue points into this queue's own buckets.
    PriorityQueue(const PriorityQueue&) = delete;
    PriorityQueue& operator=(const PriorityQueue&) = delete;

    void Enqueue(T obj, int32_t priority) {
        std::deque<T>& queue = Bucket(priority);
        queue.push_back(std::move(obj));
        // An equal priority is the current bucket already.
        if (_curQueue->empty() || IsBetter(priority, _curPriority)) {
            _curPriority = priority;
            _curQueue = &queue;
        }
        ++_count;
    }

    // Throws std::out_of_range when the queue is empty.
    T Dequeue() {
        if (_curQueue->empty()) {
            throw std::out_of_range("Queue empty.");
        }
        T obj = std::move(_curQueue->front());
        _curQueue->pop_front();
        --_count;
        if (_curQueue->empty()) {
            ChooseCurrent();
        }
        return obj;
    }

    int32_t Count() const { return _count; }

    int32_t GetCount(int32_t priority) const {
        auto it = _queueDict.find(priority);
        return it == _queueDict.end() ? 0 : static_cast<int32_t>(it->second.size());
    }

    bool Contains(const T& obj) const {
        return std::any_of(_queueDict.begin(), _queueDict.end(),
                           [&obj](const auto& entry) { return Holds(entry.second, obj); });
    }

    bool IsInPriorityQueue(int32_t priority, const T& obj) const {
        auto it = _queueDict.find(priority);
        return it != _queueDict.end() && Holds(it->second, obj);
    }

    // The first bucket in creation order, not priority order, that holds obj; 0 when none does.
    int32_t GetPriority(const T& obj) const {
        for (int32_t priority : _creationOrder) {
            if (Holds(_queueDict.at(priority), obj)) {
                return priority;
            }
        }
        return 0;
    }

    void Clear() {
        for (auto& entry : _queueDict) {
            entry.second.clear();
        }
        _count = 0;
        _curPriority = 0;
        _curQueue = &_queueDict.at(0);
    }

    // Clearing the current bucket picks the best remaining one, so Dequeue keeps working while Count() > 0.
    void Clear(int32_t priority) {
        auto it = _queueDict.find(priority);
        if (it == _queueDict.end()) {
            return;
        }
        _count -= static_cast<int32_t>(it->second.size());
        it->second.clear();
        if (&it->second == _curQueue) {
            ChooseCurrent();
        }
    }

private:
    static bool Holds(const std::deque<T>& queue, const T& obj) {
        return std::find(queue.begin(), queue.end(), obj) != queue.end();
    }

    bool IsBetter(int32_t priority, int32_t than) const { return _isBigPriority ? priority > than : priority < than; }

    std::deque<T>& Bucket(int32_t priority) {
        auto [it, created] = _queueDict.try_emplace(priority);
        if (created) {
            _creationOrder.push_back(priority);
        }
        return it->second;
    }

    // The best non-empty bucket, or bucket 0 when all are empty.
    void ChooseCurrent() {
        auto pick = [this](auto first, auto last) {
            auto it = std::find_if(first, last, [](const auto& entry) { return !entry.second.empty(); });
            if (it == last) {
                _curPriority = 0;
                _curQueue = &_queueDict.at(0);
            } else {
                _curPriority = it->first;
                _curQueue = &it->second;
            }
        };
        if (_isBigPriority) {
            pick(_queueDict.rbegin(), _queueDict.rend());
        } else {
            pick(_queueDict.begin(), _queueDict.end());
        }
    }

    std::map<int32_t, std::deque<T>> _queueDict;
    std::vector<int32_t> _creationOrder;
    int32_t _curPriority = 0;
    std::deque<T>* _curQueue = nullptr;
    bool _isBigPriority;
    int32_t _count = 0;
};

}  // namespace Qy
