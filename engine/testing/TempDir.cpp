/*
 * Claims a folder by creating it under a name of its own; the destructor deletes the path that was
 * kept.
 */
#include "engine/testing/TempDir.h"

#include <unistd.h>

#include <atomic>
#include <chrono>

namespace engine::testing {

namespace fs = std::filesystem;

TempDir::TempDir(const std::string& prefix) {
    static std::atomic<int> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (;;) {
        _path = fs::temp_directory_path() / (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(stamp) +
                                             "-" + std::to_string(counter++));
        // False when the folder already exists, so a taken name is never shared: the loop tries
        // the next counter value.
        if (fs::create_directories(_path)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    fs::remove_all(_path, ec);
}

}  // namespace engine::testing
