#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType : int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct ConsoleEntry {
    LogType type;
    std::string message;
    std::string stackTrace;
};

// The engine's own console log, process-wide and safe from any thread.
class Console {
public:
    static void Log(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // The message event. Listeners run on the logging thread, outside the console's lock, so they
    // may log or change the listener list. An entry a listener writes while it is being called is
    // recorded by captures but not passed to listeners again on that thread.
    // A listener that throws is reported to captures only, and the console goes on.
    // A listener removed from another thread may still get an entry whose dispatch had already begun.
    static int32_t AddListener(std::function<void(const ConsoleEntry&)> listener);
    static void RemoveListener(int32_t id);
};

// Records every entry written from any thread while it lives; for tests.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<ConsoleEntry> Entries() const;
    bool Contains(LogType type, std::string_view substring) const;
    size_t Count(LogType type) const;
    void Clear();

private:
    friend class Console;
    void Record(const ConsoleEntry& entry);

    mutable std::mutex _mutex;
    std::vector<ConsoleEntry> _entries;
};

}  // namespace engine
