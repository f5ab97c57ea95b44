#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace Assets::Plugins::Scripts::Comlib::Tools {

template <typename TValue>
struct KeyedPriorityQueueHeadChangedEventArgs {
    KeyedPriorityQueueHeadChangedEventArgs(TValue oldFirstElement, TValue newFirstElement)
        : OldFirstElement(std::move(oldFirstElement)), NewFirstElement(std::move(newFirstElement)) {}

    TValue OldFirstElement;
    TValue NewFirstElement;
};

// A binary min-heap of (key, value, priority) entries: the lowest priority is served first, equal
// priorities by the lower key. A value-initialised TValue stands for "none" (an empty Peek, say).
// Values are compared with ==, so they should be ids or handles.
template <typename TKey, typename TValue, typename TPriority>
class KeyedPriorityQueue {
public:
    struct HeapNode {
        HeapNode() = default;
        HeapNode(TKey key, TValue value, TPriority priority)
            : key(std::move(key)), value(std::move(value)), priority(std::move(priority)) {}

        TKey key{};
        TValue value{};
        TPriority priority{};
    };

    using HeadChangedEventArgs = KeyedPriorityQueueHeadChangedEventArgs<TValue>;
    using HeadChangedHandler = std::function<void(KeyedPriorityQueue&, const HeadChangedEventArgs&)>;

    KeyedPriorityQueue() { _heap.push_back(_placeHolder); }
    virtual ~KeyedPriorityQueue() = default;
    KeyedPriorityQueue(const KeyedPriorityQueue&) = default;
    KeyedPriorityQueue& operator=(const KeyedPriorityQueue&) = default;
    KeyedPriorityQueue(KeyedPriorityQueue&&) = default;
    KeyedPriorityQueue& operator=(KeyedPriorityQueue&&) = default;

    // Raised when the head value changes, with the queue and the old and new head.
    std::vector<HeadChangedHandler> FirstElementChanged;

    int32_t Count() const { return _count; }

    void Enqueue(TKey key, TValue value, TPriority priority) {
        const TValue oldHead = _count > 0 ? _heap[1].value : TValue{};
        size_t i = static_cast<size_t>(++_count);
        if (i == _heap.size()) _heap.push_back(_placeHolder);
        HeapNode node(std::move(key), std::move(value), std::move(priority));
        while (i > 1 && IsHigherNode(node, _heap[i / 2])) {
            _heap[i] = _heap[i / 2];
            i /= 2;
        }
        _heap[i] = std::move(node);
        const TValue newHead = _heap[1].value;
        if (!(newHead == oldHead)) RaiseHeadChangedEvent(oldHead, newHead);
    }

    // The head value, or none when empty. The event always reports none as the old head.
    TValue Dequeue() {
        TValue result{};
        if (_count >= 1) {
            result = _heap[1].value;
            _heap[1] = _heap[Last()];
            _heap[Last()] = _placeHolder;
            --_count;
            SiftDown(1);
        }
        RaiseHeadChangedEvent(TValue{}, Peek());
        return result;
    }

    TValue Peek() const { return _count > 0 ? _heap[1].value : TValue{}; }

    // Removes the first entry in heap order whose key equals key; none when there is no such entry.
    TValue Remove(const TKey& key) {
        if (_count < 1) return TValue{};
        const TValue oldHead = _heap[1].value;
        for (size_t i = 1; i <= Last(); ++i) {
            if (!(_heap[i].key == key)) continue;
            TValue removed = _heap[i].value;
            _heap[i] = _heap[Last()];
            _heap[Last()] = _placeHolder;
            --_count;
            // The last node came from another subtree, so it may belong above the freed slot as well as below.
            if (i <= Last()) {
                if (i > 1 && IsHigherNode(_heap[i], _heap[i / 2])) {
                    SiftUp(i);
                } else {
                    SiftDown(i);
                }
            }
            const TValue newHead = Peek();
            if (!(oldHead == newHead)) RaiseHeadChangedEvent(oldHead, newHead);
            return removed;
        }
        return TValue{};
    }

    // The first value, depth first from the head, that matches and is not null, among the entries
    // higher than (priority, key); a branch stops at its first entry that is not higher.
    TValue FindByPriority(const TKey& key, const TPriority& priority,
                          const std::function<bool(const TValue&)>& match) const {
        const HeapNode* found = _count < 1 ? nullptr : Search(key, priority, 1, match);
        return found ? found->value : TValue{};
    }

    // Snapshots in heap array order.
    std::vector<TKey> Keys() const {
        std::vector<TKey> keys;
        keys.reserve(static_cast<size_t>(_count));
        for (size_t i = 1; i <= Last(); ++i) keys.push_back(_heap[i].key);
        return keys;
    }

    std::vector<TValue> Values() const {
        std::vector<TValue> values;
        values.reserve(static_cast<size_t>(_count));
        for (size_t i = 1; i <= Last(); ++i) values.push_back(_heap[i].value);
        return values;
    }

    void Clear() {
        _heap.assign(1, _placeHolder);
        _count = 0;
    }

    virtual bool IsHigher(const TPriority& p1, const TPriority& p2) const { return !_priorityComparer(p2, p1); }

private:
    size_t Last() const { return static_cast<size_t>(_count); }

    // a is higher than b: lower priority, or equal priority and a key no greater than b's.
    bool IsHigherNode(const HeapNode& a, const HeapNode& b) const {
        return IsHigherThan(a.priority, a.key, b.priority, b.key);
    }

    bool IsHigherThan(const TPriority& p1, const TKey& k1, const TPriority& p2, const TKey& k2) const {
        if (_priorityComparer(p1, p2)) return true;
        if (_priorityComparer(p2, p1)) return false;
        return !_priorityComparer2(k2, k1);
    }

    void SiftDown(size_t i) {
        for (;;) {
            size_t best = i;
            const size_t left = 2 * i;
            const size_t right = left + 1;
            if (left <= Last() && IsHigherNode(_heap[left], _heap[i])) best = left;
            if (right <= Last() && IsHigherNode(_heap[right], _heap[best])) best = right;
            if (best == i) return;
            std::swap(_heap[i], _heap[best]);
            i = best;
        }
    }

    void SiftUp(size_t i) {
        HeapNode node = std::move(_heap[i]);
        while (i > 1 && IsHigherNode(node, _heap[i / 2])) {
            _heap[i] = std::move(_heap[i / 2]);
            i /= 2;
        }
        _heap[i] = std::move(node);
    }

    const HeapNode* Search(const TKey& key, const TPriority& priority, size_t i,
                           const std::function<bool(const TValue&)>& match) const {
        const HeapNode& node = _heap[i];
        if (!IsHigherThan(node.priority, node.key, priority, key)) return nullptr;
        if (match(node.value) && IsNotNull(node.value)) return &node;
        const size_t left = 2 * i;
        const HeapNode* found = left <= Last() ? Search(key, priority, left, match) : nullptr;
        if (found == nullptr && left + 1 <= Last()) found = Search(key, priority, left + 1, match);
        return found;
    }

    // Handlers are copied first, so one may subscribe or unsubscribe others while it runs.
    void RaiseHeadChangedEvent(const TValue& oldHead, const TValue& newHead) {
        if (oldHead == newHead || FirstElementChanged.empty()) return;
        const std::vector<HeadChangedHandler> handlers = FirstElementChanged;
        const HeadChangedEventArgs args(oldHead, newHead);
        for (const HeadChangedHandler& handler : handlers) {
            if (handler) handler(*this, args);
        }
    }

    // Only handle-like values (pointers, handles, optionals) can be null; ids and texts never are.
    static bool IsNotNull(const TValue& value) {
        if constexpr (!std::is_arithmetic_v<TValue> && !std::is_enum_v<TValue> &&
                      std::is_constructible_v<bool, const TValue&>) {
            return static_cast<bool>(value);
        } else {
            return true;
        }
    }

    std::vector<HeapNode> _heap;
    HeapNode _placeHolder{};
    std::less<TPriority> _priorityComparer;
    std::less<TKey> _priorityComparer2;
    int32_t _count = 0;
};

}  // namespace Assets::Plugins::Scripts::Comlib::Tools
