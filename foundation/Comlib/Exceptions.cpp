/*
 * Captures a stack when an exception is constructed and later renders it, with the wrapped
 * exceptions, as text. The free functions take an exception_ptr and rethrow it locally to learn
 * what it holds. ExceptionText and ToString call each other, one level of the inner chain per
 * round, until an exception of another type or none is left.
 */
#include "foundation/Comlib/Exceptions.h"

#include <filesystem>

namespace Qy {

namespace {

const Exception* AsOurs(const std::exception_ptr& e) {
    if (!e) return nullptr;
    try {
        std::rethrow_exception(e);
    } catch (const Exception& ours) {
        return &ours;  // the object lives as long as the exception_ptr holding it
    } catch (...) {
    }
    return nullptr;
}

}  // namespace

// Skip our own constructor frames so the stack starts where the exception was made.
Exception::Exception(std::string message, std::exception_ptr inner)
    : _message(std::move(message)), _inner(std::move(inner)), _frames(engine::StackTrace::Capture(1)) {}

// Type and file parts are left out when empty, so a bare frame reads "  at Run ()"; no newline
// follows the last frame.
std::string Exception::StackTrace() const {
    std::string text;
    for (const engine::StackFrame& f : _frames) {
        if (!text.empty()) text += '\n';
        text += "  at ";
        if (!f.type.empty()) text += f.type + ".";
        text += f.method + " ()";
        if (!f.file.empty()) {
            text += " in " + std::filesystem::path(f.file).filename().string() + ":" + std::to_string(f.line);
        }
    }
    return text;
}

// The inner text comes before this exception's own stack, so the outermost stack is printed last.
std::string Exception::ToString() const {
    std::string text = std::string(TypeName()) + ": " + _message;
    if (_inner) text += " ---> " + ExceptionText(_inner) + "\n  --- End of inner exception stack trace ---";
    const std::string stack = StackTrace();
    if (!stack.empty()) text += "\n" + stack;
    return text;
}

// The base is initialised before _paramName, so paramName is still intact when the message is
// composed and is moved from only afterwards.
ArgumentException::ArgumentException(std::string message, std::string paramName, std::exception_ptr inner)
    : Exception(paramName.empty() ? message : message + "\nParameter name: " + paramName, std::move(inner)),
      _paramName(std::move(paramName)) {}

ArgumentNullException::ArgumentNullException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

ArgumentOutOfRangeException::ArgumentOutOfRangeException(std::string paramName, std::string message)
    : ArgumentException(std::move(message), std::move(paramName)) {}

std::string ExceptionMessage(const std::exception_ptr& e) {
    if (!e) return {};
    try {
        std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ex.what();
    } catch (...) {
        return "unknown exception";
    }
}

// The walk ends at the first exception not derived from Exception: for A wrapping B wrapping a
// std::runtime_error, B's stack is returned.
std::string InnermostStackTrace(const std::exception_ptr& e) {
    const Exception* innermost = nullptr;
    for (const Exception* ours = AsOurs(e); ours; ours = AsOurs(ours->InnerException())) innermost = ours;
    return innermost ? innermost->StackTrace() : std::string();
}

std::string ExceptionText(const std::exception_ptr& e) {
    if (const Exception* ours = AsOurs(e)) return ours->ToString();
    return ExceptionMessage(e);
}

}  // namespace Qy
