#pragma once
// Counts every C++ heap allocation of the bench program that includes it, so a bench can show that
// a call makes none. Include it from the program's one source file only: it replaces the global
// operator new and delete.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace vesk::bench {

inline std::atomic<size_t> g_allocations{0};

inline size_t Allocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace vesk::bench

// GCC takes the replaced pair for a mismatch of new and free.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t size) {
    vesk::bench::g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
