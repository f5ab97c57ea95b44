#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Qy {

namespace detail {

template <typename T>
struct PoolElement {
    static T MakeNew() { return T(); }
};

// Pools of records hold owning pointers; an empty pool must hand out a live record, not a null pointer.
template <typename U>
struct PoolElement<std::shared_ptr<U>> {
    static std::shared_ptr<U> MakeNew() { return std::make_shared<U>(); }
};

template <typename U>
struct PoolElement<std::unique_ptr<U>> {
    static std::unique_ptr<U> MakeNew() { return std::make_unique<U>(); }
};

}  // namespace detail

// Bounded stack of spare elements. Released elements are kept as they are: the caller resets them if it must.
template <typename T>
class ObjectPool {
public:
    explicit ObjectPool(int32_t maxCount) : _maxCount(maxCount) {}

    // The most recently released element, or a new one when none is kept.
    T Get() {
        if (_mStack.empty()) {
            return MakeNew();
        }
        T element = std::move(_mStack.back());
        _mStack.pop_back();
        return element;
    }

    // Dropped when MaxCount elements are already kept. The same element released twice is kept twice.
    void Release(T element) {
        if (Count() < _maxCount) {
            _mStack.push_back(std::move(element));
        }
    }

    int32_t Count() const { return static_cast<int32_t>(_mStack.size()); }

    int32_t MaxCount() const { return _maxCount; }
    void SetMaxCount(int32_t maxCount) { _maxCount = maxCount; }

private:
    static T MakeNew() { return detail::PoolElement<T>::MakeNew(); }

    std::vector<T> _mStack;
    int32_t _maxCount;
};

}  // namespace Qy
