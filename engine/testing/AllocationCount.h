#pragma once
// Counts the C++ heap allocations a thread makes while an AllocationCount lives. It replaces the
// global operator new, so exactly one source file of a test program may include it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace engine::testing {

namespace detail {
inline thread_local int64_t* t_allocationCounter = nullptr;

// Out of line, so the compiler does not pair an inlined operator new with free.
[[gnu::noinline]] inline void* Allocate(std::size_t size) {
    if (t_allocationCounter != nullptr) ++*t_allocationCounter;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] inline void Release(void* p) noexcept { std::free(p); }
}  // namespace detail

// Main use: `AllocationCount count; work(); EXPECT_EQ(count.Count(), 0);`. Other threads' allocations
// are not counted. Scopes do not nest.
class AllocationCount {
public:
    AllocationCount() { detail::t_allocationCounter = &_count; }
    ~AllocationCount() { detail::t_allocationCounter = nullptr; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    int64_t Count() const { return _count; }

private:
    int64_t _count = 0;
};

}  // namespace engine::testing

void* operator new(std::size_t size) { return engine::testing::detail::Allocate(size); }
void operator delete(void* p) noexcept { engine::testing::detail::Release(p); }
void operator delete(void* p, std::size_t) noexcept { engine::testing::detail::Release(p); }
// The nothrow forms too: left to the sanitizer's allocator, they would pair its new with our free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return engine::testing::detail::Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p, const std::nothrow_t&) noexcept { engine::testing::detail::Release(p); }
