#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// A bound on any one allocation while a reader works on untrusted bytes: a size field that lies must
// not make the reader allocate what the input could never fill. Checked through the sanitizer's
// malloc hook, so in the sanitizer and fuzz builds only; elsewhere the scope does nothing.
#if defined(__SANITIZE_ADDRESS__)
#define VESK_FUZZ_ALLOCATION_HOOK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VESK_FUZZ_ALLOCATION_HOOK 1
#endif
#endif

#ifdef VESK_FUZZ_ALLOCATION_HOOK
// gcc ships no <sanitizer/allocator_interface.h>; both runtimes export this.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));
#endif

class AllocationLimit {
public:
    // Deflate packs at most 1032 bytes into one, so no honest inflation of n bytes needs more.
    static constexpr size_t kInflateRatio = 1032;

    explicit AllocationLimit(size_t maxBytes) {
#ifdef VESK_FUZZ_ALLOCATION_HOOK
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree) != 0;
        (void)installed;
#endif
        Limit() = maxBytes;
    }
    ~AllocationLimit() { Limit() = SIZE_MAX; }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

    // What inflating `inputBytes` may honestly need at once, with slack for a growing buffer's doubling.
    static size_t ForInflating(size_t inputBytes) { return 2 * kInflateRatio * inputBytes + (size_t{1} << 20); }

private:
    static size_t& Limit() {
        static size_t limit = SIZE_MAX;
        return limit;
    }
    static void OnMalloc(const volatile void*, size_t size) {
        if (size > Limit()) {
            const size_t limit = Limit();
            Limit() = SIZE_MAX;  // the report may allocate
            std::fprintf(stderr, "property broken: one allocation of %zu bytes, over the limit of %zu\n", size, limit);
            std::abort();
        }
    }
    static void OnFree(const volatile void*) {}
};
