#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace engine::testing {

// What a program run by RunChild did: its exit status (-1 when it did not start or did not exit
// normally) and everything it wrote.
struct ChildRun {
    int status = -1;
    std::string out, err;
};

// Runs the program with the arguments and waits for it. Its stdout and stderr go to files in
// folder (stdout.txt, stderr.txt), so neither can fill a pipe while it runs.
ChildRun RunChild(const std::string& program, std::vector<std::string> args, const std::filesystem::path& folder);

}  // namespace engine::testing
