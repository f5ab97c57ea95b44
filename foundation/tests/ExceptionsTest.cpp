/*
 * Checks that an exception keeps the stack of the place that threw it and the chain of exceptions
 * inside it, and that a standard exception still yields its text, with an empty stack.
 */
#include <gtest/gtest.h>

#include "foundation/Comlib/Exceptions.h"

namespace {

// Kept out of line so that it has a stack frame of its own, whose name the test can find in the
// trace.
[[gnu::noinline]] void ThrowArgument() { throw Qy::ArgumentException("bad value", "count"); }

TEST(Exceptions, CarryTheirStackAndChain) {
    std::exception_ptr inner;
    try {
        ThrowArgument();
    } catch (...) {
        inner = std::current_exception();
    }
    const Qy::InvalidOperationException outer("outer failed", inner);
    EXPECT_EQ(Qy::ExceptionMessage(inner), "bad value\nParameter name: count");
    // The innermost stack names the function that threw.
    const std::string stack = Qy::InnermostStackTrace(std::make_exception_ptr(outer));
    EXPECT_NE(stack.find("ThrowArgument"), std::string::npos) << stack;
    EXPECT_NE(stack.find("ExceptionsTest.cpp:"), std::string::npos) << stack;
    const std::string text = outer.ToString();
    EXPECT_EQ(text.rfind("System.InvalidOperationException: outer failed ---> System.ArgumentException: bad value", 0),
              0u)
        << text;
    EXPECT_EQ(Qy::ExceptionText(std::make_exception_ptr(std::runtime_error("plain"))), "plain");
    EXPECT_EQ(Qy::InnermostStackTrace(std::make_exception_ptr(std::runtime_error("plain"))), "");
}

}  // namespace
