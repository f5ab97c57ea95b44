#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <string>
#include <unordered_set>

namespace Qy {

// Diagnostic writer of the names of touched bundles, one line per name the first time it is seen:
//     "ui/login.ab" :0,
// into <persistent data>/firstResJson/firstRes.json. Any thread.
class FirstResUtil {
public:
    static inline std::atomic<bool> isEnable{true};
    // The next number written.
    static inline int32_t num = 0;

    // The first write after start-up (or after Release) deletes the file and starts it again.
    static void Write(const std::string& name);
    // Flushes and closes the file.
    static void Release();

    static std::string FilePath();

private:
    // Under _lock.
    static void Open();

    static inline std::mutex _lock;
    static inline std::ofstream _writer;
    static inline std::unordered_set<std::string> _names;
    static inline bool _opened = false;
};

}  // namespace Qy
