#pragma once

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace Assets::Plugins::Scripts::Comlib {

// One run's log file, <persistent>/logs/<yyyy_MM_dd>/<HH_mm_ss>.txt, opened for appending by the
// constructor after the housekeeping pass. Every line reaches the file in one write, unbuffered, under
// one lock shared by all writers, so a crash loses at most the line being written. A writer whose file
// could not be opened drops its lines silently; the reason is in OpenError().
class CLogWiter {
public:
    static constexpr int32_t KeepFileCount = 15;

    // writeOnPool: hand each line to the shared thread pool (the caller does not wait), as on Android.
    CLogWiter(const std::string& persistentDataPath, bool writeOnPool);
    // Waits for lines still queued on the pool, then closes the file.
    ~CLogWiter();
    CLogWiter(const CLogWiter&) = delete;
    CLogWiter& operator=(const CLogWiter&) = delete;

    // Writes text followed by its own "\n".
    void WriteMsg(std::string_view text);
    // The lock every writer's lines go under, whatever the instance.
    static std::mutex& LineLock();
    // For a caller that holds LineLock and whose bytes already end in that "\n": the line as one
    // write, on the calling thread. No-op without a file.
    void WriteLocked(std::string_view line);
    bool WritesOnPool() const { return _writeOnPool; }
    // Waits for queued lines, flushes and closes; later lines are dropped.
    void Release();
    // Flushes only.
    void Close();
    // The current file's bytes as upper-case hex pairs joined by "-" ("" without a file).
    std::string ReadLog();

    const std::string& LogFilePath() const { return _mLogFilePath; }
    // Why the file could not be opened; empty when it is open (or was, before Release).
    const std::string& OpenError() const { return _openError; }

private:
    void Housekeeping(const std::string& todayDirName);
    const std::string& GetTodayDirName(const engine::LocalDateTime& now);
    // One line, already ending in "\n", under the class-wide lock; no-op once the file is gone.
    void WriteLine(std::string_view line);
    void WaitForQueuedLines();

    std::string _logRootPath;
    engine::LocalDateTime _todayDT;
    std::string _todayDirName;
    // The open file doubles as the text writer: the bytes are UTF-8 as given, no byte-order mark. Lines
    // go to its descriptor; the stream's buffer stays empty.
    std::FILE* _mFs = nullptr;
    std::string _mLogFilePath;
    std::string _openError;
    bool _writeOnPool;

    std::mutex _queueMutex;
    std::condition_variable _queueIdle;
    int64_t _queued = 0;
};

}  // namespace Assets::Plugins::Scripts::Comlib
