#pragma once

#include <cstdio>
#include <cstdlib>

// What a target asserts beside "does not crash": a broken property aborts, which libFuzzer and the
// replay test both report as a failure of the input at hand.
#define FUZZ_CHECK(cond, what)                                                                   \
    do {                                                                                         \
        if (!(cond)) {                                                                           \
            std::fprintf(stderr, "%s:%d: property broken: %s (%s)\n", __FILE__, __LINE__, what, \
                         #cond);                                                                 \
            std::abort();                                                                        \
        }                                                                                        \
    } while (0)
