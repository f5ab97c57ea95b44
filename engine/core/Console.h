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

    // The main-thread message event, for code that is not safe on other threads. Listeners get
    // every entry as (text, stack, type) on the engine's main thread, in writing order: at once for
    // an entry written there, at the start of the next frame for one written elsewhere. An entry
    // written while a listener runs is delivered after it returns, never dropped. A listener that
    // throws is reported to captures and the threaded listeners only, so it cannot feed itself.
    using MainThreadListener = std::function<void(const std::string& text, const std::string& stack, LogType type)>;
    // Main thread only, like the delivery.
    static int32_t AddMainThreadListener(MainThreadListener listener);
    static void RemoveMainThreadListener(int32_t id);
    // Delivers what is waiting; the engine calls it at the start of each frame. Main thread only.
    static void DeliverMainThreadEntries();

private:
    // toMainListeners is false only for the report of a main-thread listener's own failure.
    static void WriteEntry(ConsoleEntry entry, bool toMainListeners);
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
