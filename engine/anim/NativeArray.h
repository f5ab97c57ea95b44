#pragma once

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>

namespace engine {

class Engine;

// Thrown when a native array is used after Dispose (or before it was made).
class ObjectDisposedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace detail {

// How many native arrays are allocated and not yet disposed. Shared by the arrays and the engine's
// report at quit, so an array disposed after the report still has a count to go to.
struct NativeAllocationCount {
    std::atomic<int32_t> live{0};
};

// The running engine's count, or null without an engine (nothing is then reported).
std::shared_ptr<NativeAllocationCount> CurrentNativeAllocations();
[[noreturn]] void ThrowNativeArrayDisposed();
[[noreturn]] void ThrowNativeArrayIndex(int32_t index, int32_t length);

}  // namespace detail

// The engine service that reports, when it goes at quit, every native array never disposed.
class NativeAllocationTracker {
public:
    explicit NativeAllocationTracker(Engine& engine);
    ~NativeAllocationTracker();
    NativeAllocationTracker(const NativeAllocationTracker&) = delete;
    NativeAllocationTracker& operator=(const NativeAllocationTracker&) = delete;

    int32_t Live() const { return _count->live.load(std::memory_order_relaxed); }
    const std::shared_ptr<detail::NativeAllocationCount>& Count() const { return _count; }

private:
    std::shared_ptr<detail::NativeAllocationCount> _count = std::make_shared<detail::NativeAllocationCount>();
};

// A fixed-length block of plain records that lives until Dispose, outside the engine's objects, so a
// job may read and write it from any thread. Copies share the block: after Dispose through any copy,
// every copy throws ObjectDisposedError. An array dropped without Dispose still frees its memory, but
// counts as a leak in the report at quit.
template <class T>
class NativeArray {
    static_assert(std::is_trivially_copyable_v<T>, "native arrays hold plain records");

public:
    NativeArray() = default;
    // Zero-filled.
    explicit NativeArray(int32_t length) : _block(std::make_shared<Block>()) {
        if (length < 0) throw std::invalid_argument("NativeArray length must not be negative");
        _block->length = length;
        _block->data = static_cast<T*>(std::calloc(length > 0 ? static_cast<size_t>(length) : 1, sizeof(T)));
        if (!_block->data) throw std::bad_alloc();
        _block->count = detail::CurrentNativeAllocations();
        if (_block->count) _block->count->live.fetch_add(1, std::memory_order_relaxed);
    }

    bool IsCreated() const { return _block && _block->data; }
    int32_t Length() const { return Checked()->length; }

    T& operator[](int32_t index) const {
        Block* block = Checked();
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(block->length)) {
            detail::ThrowNativeArrayIndex(index, block->length);
        }
        return block->data[index];
    }

    void Dispose() {
        Block* block = Checked();
        std::free(block->data);
        block->data = nullptr;
        if (block->count) block->count->live.fetch_sub(1, std::memory_order_relaxed);
    }

private:
    struct Block {
        T* data = nullptr;
        int32_t length = 0;
        std::shared_ptr<detail::NativeAllocationCount> count;
        Block() = default;
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() { std::free(data); }
    };

    Block* Checked() const {
        if (!_block || !_block->data) detail::ThrowNativeArrayDisposed();
        return _block.get();
    }

    std::shared_ptr<Block> _block;
};

}  // namespace engine
