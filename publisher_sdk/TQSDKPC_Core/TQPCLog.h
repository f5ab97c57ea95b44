#pragma once

#include <atomic>
#include <exception>
#include <string>
#include <string_view>

// The desktop client's log: prefixed engine console lines and, where someone placed the marker file
// <current directory>/tqpclog/tqpc.debug, a day file beside it. Safe from any thread.
class TQPCLog {
public:
    // Developer console lines; the host application may set it, nothing in the client does.
    static inline std::atomic<bool> isLog{false};
    // Set once a line reached the day file.
    static inline std::atomic<bool> IsWriteLog{false};
    static inline std::atomic<bool> IsDemoApp{false};
    static constexpr std::string_view LOG_DIR = "tqpclog";

    // "tqpc: " + text, then an I line.
    static void LogAlways(std::string_view text);
    // "tqpc-dev: " + text only while isLog; always a D line.
    static void Log(std::string_view text);
    // An error line "tqpc-err: " + text, then an E line.
    static void Error(std::string_view text);
    // The same with the exception's text appended; for catch blocks at dispatch points.
    static void Error(std::string_view text, const std::exception_ptr& error);
    static void WriteLog(std::string_view text);
    // Appends "[HH:mm:ss.fff] [tag] text" (local engine time) to tqpc_yyyyMMdd.log when the file log is
    // on, the process's first line preceded by a line break and the start marker. The file is opened
    // and closed per call, under one lock. A failure is an engine error line, never the caller's.
    static void WriteLog(std::string_view tag, std::string_view text);
    // Whether the marker file exists, checked once per process. The folder is never created.
    static bool IsFileLogEnabled();

    // The text with the values of secret keys replaced by "***(n)", n their length in characters: the
    // oauth data, the publisher key, the oauth text field, and any key holding "token", "oauth", "sign",
    // "secret" or "password" in any case, at any depth. Text that is not JSON comes back as it is.
    static std::string Redact(std::string_view json);

    // Forgets the marker check and the start marker; for tests.
    static void ResetForTests();
};
