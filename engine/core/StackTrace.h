#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// One native frame as the engine reports it: the dotted type path and the method, like
// "Qy.Loader.MassLoader" and "Load". Free functions have an empty type.
struct StackFrame {
    std::string type;
    std::string method;
    std::string file;
    int32_t line = 0;
};

class StackTrace {
public:
    using Provider = std::function<std::vector<StackFrame>(int32_t skip)>;

    // The caller's frames, innermost first, leaving out `skip` more frames above the caller.
    // File and line need debug information; frames without it have an empty file and line 0.
    // The first capture on a thread reads the program's debug information for that thread,
    // so prefer long-lived threads for it.
    static std::vector<StackFrame> Capture(int32_t skip = 0);

    // Replaces the native capture process-wide, for tests.
    static void SetProvider(Provider provider);
    static void ResetProvider();

    // Splits a demangled C++ name into dotted type and method, dropping return type, parameters,
    // qualifiers and template arguments. Lambdas read as "<lambda#N>" under their enclosing function.
    static std::pair<std::string, std::string> SplitName(std::string_view demangled);
};

}  // namespace engine
