#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/StackTrace.h"

namespace Qy {

// Base of the system's own exceptions: a message, the native stack where it was made, and the
// exception it wraps, if any. The log's exception line reads the innermost stack of the chain.
class Exception : public std::exception {
public:
    explicit Exception(std::string message, std::exception_ptr inner = nullptr);

    const char* what() const noexcept override { return _message.c_str(); }
    const std::string& Message() const { return _message; }
    // The platform's name of the exception's kind, such as "System.ArgumentException".
    virtual const char* TypeName() const { return "System.Exception"; }
    std::exception_ptr InnerException() const { return _inner; }
    const std::vector<engine::StackFrame>& Frames() const { return _frames; }
    // One line per frame, "   at Type.Method () [0x00000] in file:line", innermost first.
    std::string StackTrace() const;
    // The type name, message and stack, then the inner chain, as the runtime prints an exception.
    std::string ToString() const;

private:
    std::string _message;
    std::exception_ptr _inner;
    std::vector<engine::StackFrame> _frames;
};

class ArgumentException : public Exception {
public:
    ArgumentException(std::string message, std::string paramName = {}, std::exception_ptr inner = nullptr);
    const char* TypeName() const override { return "System.ArgumentException"; }
    const std::string& ParamName() const { return _paramName; }

private:
    std::string _paramName;
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(std::string paramName, std::string message = "Value cannot be null.");
    const char* TypeName() const override { return "System.ArgumentNullException"; }
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(std::string paramName,
                                         std::string message = "Specified argument was out of the range of valid values.");
    const char* TypeName() const override { return "System.ArgumentOutOfRangeException"; }
};

class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(std::string message = "Index was outside the bounds of the array.")
        : Exception(std::move(message)) {}
    const char* TypeName() const override { return "System.IndexOutOfRangeException"; }
};

// What the runtime raises when code reaches through a null object or a missing component.
class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(std::string message = "Object reference not set to an instance of an object")
        : Exception(std::move(message)) {}
    const char* TypeName() const override { return "System.NullReferenceException"; }
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const override { return "System.InvalidOperationException"; }
};

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(std::string message = "Specified method is not supported.")
        : Exception(std::move(message)) {}
    const char* TypeName() const override { return "System.NotSupportedException"; }
};

class OverflowException : public Exception {
public:
    explicit OverflowException(std::string message = "Arithmetic operation resulted in an overflow.")
        : Exception(std::move(message)) {}
    const char* TypeName() const override { return "System.OverflowException"; }
};

class FormatException : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const override { return "System.FormatException"; }
};

class IOException : public Exception {
public:
    using Exception::Exception;
    const char* TypeName() const override { return "System.IO.IOException"; }
};

class EndOfStreamException : public IOException {
public:
    explicit EndOfStreamException(std::string message = "Unable to read beyond the end of the stream.")
        : IOException(std::move(message)) {}
    const char* TypeName() const override { return "System.IO.EndOfStreamException"; }
};

class DecoderFallbackException : public ArgumentException {
public:
    explicit DecoderFallbackException(std::string message) : ArgumentException(std::move(message)) {}
    const char* TypeName() const override { return "System.Text.DecoderFallbackException"; }
};

// The message of any exception: ours, the standard library's, or "unknown exception".
std::string ExceptionMessage(const std::exception_ptr& e);
// The stack text of the innermost exception of e's chain ("" when it carries none).
std::string InnermostStackTrace(const std::exception_ptr& e);
// The full text the runtime prints for an exception (type, message, stack, inner chain).
std::string ExceptionText(const std::exception_ptr& e);

}  // namespace Qy
