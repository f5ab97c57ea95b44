#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct HostProgramResult {
    int32_t exitCode = 0;  // 128 + the signal's number for a program a signal ended
    std::string output;
    std::string error;
};

// A program that could not be started (missing, not executable, no resources).
class HostProgramError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Programs of the host system, run by path with their standard streams redirected. A stand-in
// registered for a path answers in place of the program (how tests give a Windows shell's output on
// any host); any other path is the real program.
class HostPrograms {
public:
    // Given the bytes written to the program's input, what it prints and how it ends.
    using StandIn = std::function<HostProgramResult(const std::string& input)>;

    // Starts the program with `args`, writes `input` to its standard input and closes it, reads its
    // output and error streams to their ends together (a program filling one of them never blocks
    // on it) and waits for it to end. Throws HostProgramError when it cannot start. Any thread.
    static HostProgramResult Run(const std::string& path, std::string_view input,
                                 const std::vector<std::string>& args = {});

    // A null stand-in removes the path's. Process-wide; safe from any thread.
    static void SetStandIn(const std::string& path, StandIn standIn);
    static void ClearStandIns();
};

}  // namespace engine
