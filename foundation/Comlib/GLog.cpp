#include "foundation/Comlib/GLog.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/StackTrace.h"
#include "foundation/Comlib/CLogWiter.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/TimeUtil.h"

namespace Assets::Plugins::Scripts::Comlib {

std::function<std::string()> GLog::getLuaTraceback;
std::function<void(const std::string& line, LogLevel level)> GLog::attackDebugConsoleLog;

namespace {

// The mask of an output without an entry, which accepts nothing. A mask set to exactly this value
// reads as "no entry" too; no level combination uses the sign bit alone.
constexpr int32_t kNoEntry = std::numeric_limits<int32_t>::min();
constexpr int32_t kAll = static_cast<int32_t>(LogLevel::All);
constexpr int32_t kImportant = 94;  // Info | Warning | Error | Except | LuaError: no Lua prints
constexpr size_t kOutputCount = 3;

// One word per output, so any thread reads either the old or the new mask while the main thread
// changes them; indexed by LogShowType.
std::atomic<int32_t> _logTypeStates[kOutputCount] = {kNoEntry, kNoEntry, kNoEntry};
// Not yet initialised, initialised, or initialised on the browser platform: one word, so the hot
// path learns both with one load.
enum Mode : int32_t { kUninitialised = 0, kReady = 1, kReadyBrowser = 2 };
std::atomic<int32_t> _mode{kUninitialised};
std::atomic<bool> _isEditor{false};
// Platform facts are taken at InitLog, like _isEditor, so the hot path never reaches into the engine.
std::atomic<bool> _isAndroid{false};

// Never destroyed: pool threads and static destructors may still log while the process exits.
std::mutex& WriterMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::shared_ptr<CLogWiter>& _cLogWrite() {
    static auto* writer = new std::shared_ptr<CLogWiter>;
    return *writer;
}

std::mutex& HookMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

template <class F>
F CopyHook(const F& hook) {
    std::lock_guard lock(HookMutex());
    return hook;
}

bool IsOutput(LogShowType output) {
    const auto index = static_cast<int32_t>(output);
    return index >= 0 && index < static_cast<int32_t>(kOutputCount);
}

// For one of the three outputs only.
[[gnu::always_inline]] inline std::atomic<int32_t>& MaskOf(LogShowType output) {
    return _logTypeStates[static_cast<size_t>(output)];
}

// Scripts may name an output that does not exist; its mask is kept, and read back, but no line goes
// anywhere by it.
struct OtherOutputs {
    std::mutex mutex;
    std::map<int32_t, int32_t> masks;
};

OtherOutputs& Others() {
    static auto* others = new OtherOutputs;
    return *others;
}

int32_t LoadMask(LogShowType output) {
    if (IsOutput(output)) return MaskOf(output).load(std::memory_order_relaxed);
    OtherOutputs& others = Others();
    std::lock_guard lock(others.mutex);
    const auto it = others.masks.find(static_cast<int32_t>(output));
    return it == others.masks.end() ? kNoEntry : it->second;
}

template <class F>
void UpdateMask(LogShowType output, F next) {
    if (IsOutput(output)) {
        std::atomic<int32_t>& mask = MaskOf(output);
        int32_t old = mask.load(std::memory_order_relaxed);
        while (!mask.compare_exchange_weak(old, next(old), std::memory_order_relaxed)) {
        }
        return;
    }
    OtherOutputs& others = Others();
    std::lock_guard lock(others.mutex);
    const auto [it, added] = others.masks.try_emplace(static_cast<int32_t>(output), kNoEntry);
    it->second = next(it->second);
}

// Branch-free, and written so that for a level known at the call the sentinel test folds away: a
// level with any bit besides the sign bit already fails the bit test against kNoEntry.
[[gnu::always_inline]] inline bool Accepts(int32_t mask, int32_t level) {
    const bool everyBit = (level & ~mask) == 0;
    const bool sentinelFails = (level & ~kNoEntry) != 0;
    return (mask == kAll) | (everyBit & (sentinelFails | (mask != kNoEntry)));
}

[[gnu::noinline, gnu::cold]] void InitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (_mode.load(std::memory_order_acquire) == kUninitialised) GLog::InitLog();
    });
}

[[gnu::always_inline]] inline void EnsureInit() {
    if (_mode.load(std::memory_order_acquire) == kUninitialised) [[unlikely]] {
        InitOnce();
    }
}

// The outputs that take a line, as bits.
enum RouteBits : uint32_t { kToEditor = 1, kToFile = 2, kToGame = 4 };
using Route = uint32_t;

// Inlined into every public operation: this is all a line that no output takes costs.
[[gnu::always_inline]] inline Route RouteOf(LogLevel level) {
    int32_t mode = _mode.load(std::memory_order_acquire);
    if (mode == kUninitialised) [[unlikely]] {
        InitOnce();
        mode = _mode.load(std::memory_order_acquire);
    }
    const auto lv = static_cast<int32_t>(level);
    Route route = (Accepts(MaskOf(LogShowType::Editor).load(std::memory_order_relaxed), lv) ? kToEditor : 0u) |
                  (Accepts(MaskOf(LogShowType::WriteFile).load(std::memory_order_relaxed), lv) ? kToFile : 0u) |
                  (Accepts(MaskOf(LogShowType::GameConsole).load(std::memory_order_relaxed), lv) ? kToGame : 0u);
    // A browser build has no file, and its console is the only trace it leaves: print whatever the mask.
    if (mode == kReadyBrowser) [[unlikely]] {
        route = (route & kToGame) | kToEditor;
    }
    return route;
}

// Keeps the calling public operation on the stack: without it the call before would become a jump,
// and the first stack line would no longer name the operation that was called.
inline void KeepFrame() { __asm__ __volatile__(""); }

constexpr std::array<std::pair<int32_t, std::string_view>, 8> kLevelNames{{
    {0, "None"},
    {1, "All"},
    {2, "Info"},
    {4, "Warning"},
    {8, "Error"},
    {16, "Except"},
    {32, "Lua"},
    {64, "LuaError"},
}};

std::string_view ExactLevelName(int32_t level) {
    for (const auto& [value, name] : kLevelNames) {
        if (value == level) return name;
    }
    return {};
}

void AppendNumber(std::string& text, int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof(digits), value);
    text.append(digits, result.ptr);
}

void AppendTimeText(std::string& line) {
    const engine::LocalDateTime now = engine::LocalNow();
    const auto& twoDigits = Qy::TimeUtil::secDict();
    line += '(';
    line += twoDigits[static_cast<size_t>(now.hour) % 100];
    line += ':';
    line += twoDigits[static_cast<size_t>(now.minute) % 100];
    line += ':';
    line += twoDigits[static_cast<size_t>(now.second) % 100];
    line += ':';
    AppendNumber(line, now.millisecond);
    line += ')';
}

std::string_view FileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The stack builder, the line builder and the dispatch are skipped, so the first line is the public
// operation that was called.
constexpr int32_t kOwnFrames = 3;

[[gnu::noinline]] std::string BuildStack() {
    try {
        const std::vector<engine::StackFrame> frames = engine::StackTrace::Capture(kOwnFrames);
        std::string text;
        for (const engine::StackFrame& f : frames) {
            fmt::format_to(std::back_inserter(text), " {}.{}()    (at {} : {})\n",
                           f.type.empty() ? std::string_view("???") : std::string_view(f.type), f.method,
                           FileName(f.file), f.line);
        }
        return text;
    } catch (const std::exception& e) {
        return std::string("stack error: \n") + e.what();
    } catch (...) {
        return "stack error: \nunknown exception";
    }
}

std::string LuaTraceback() {
    const auto traceback = CopyHook(GLog::getLuaTraceback);
    if (!traceback) return {};
    try {
        return traceback();
    } catch (const std::exception& e) {
        return std::string("stack error: \n") + e.what();
    } catch (...) {
        return "stack error: \nunknown exception";
    }
}

[[gnu::noinline]] std::string BuildLine(LogLevel level, std::string_view message, bool writeStack) {
    std::string line;
    line.reserve(message.size() + 48);  // level, time and the "\n" the console and the file add
    line += '[';
    const std::string_view name = ExactLevelName(static_cast<int32_t>(level));
    if (!name.empty()) {
        line += name;
    } else {
        line += GLog::LevelName(level);
    }
    line += ']';
    AppendTimeText(line);
    line += '-';
    line += message;
    if (writeStack) {
        line += "\n\n";
        line += level == LogLevel::Lua ? LuaTraceback() : BuildStack();
    }
    return line;
}

void ConsoleOut(LogLevel level, std::string_view text) {
    switch (level) {
        case LogLevel::Warning:
            engine::Console::Warning(text);
            break;
        case LogLevel::Error:
        case LogLevel::Except:
        case LogLevel::LuaError:
            engine::Console::Error(text);
            break;
        default:
            engine::Console::Log(text);
            break;
    }
}

std::string PersistentDataPath() {
    return engine::Engine::Current() ? engine::Application::PersistentDataPath() : std::string();
}

void WriteLog(std::string_view text) {
    std::shared_ptr<CLogWiter> writer;
    std::string openError;
    {
        std::lock_guard lock(WriterMutex());
        std::shared_ptr<CLogWiter>& current = _cLogWrite();
        if (!current) {
            current = std::make_shared<CLogWiter>(PersistentDataPath(), _isAndroid.load(std::memory_order_relaxed));
            openError = current->OpenError();
        }
        writer = current;
    }
    // Reported outside the lock, so a console listener that logs cannot deadlock on it.
    if (!openError.empty()) engine::Console::Error(openError);
    writer->WriteMsg(text);
}

void GameConsoleOut(const std::string& line, LogLevel level) {
    const auto sink = CopyHook(GLog::attackDebugConsoleLog);
    if (!sink) return;
    try {
        sink(line, level);
    } catch (const std::exception& e) {
        engine::Console::Error(std::string("attackDebugConsoleLog failed: ") + e.what());
    } catch (...) {
        engine::Console::Error("attackDebugConsoleLog failed: unknown exception");
    }
}

// Called only once some output took the level: the public operations test the masks themselves, so
// a line nobody takes costs no more than that test.
[[gnu::noinline]] void Dispatch(Route route, LogLevel level, std::string_view message, bool writeStack) {
    // A secret setting's value never reaches an output, whoever wrote the line.
    std::string masked;
    if (Qy::LogRedact::MaskSecretsInto(message, masked)) message = masked;
    std::string line = BuildLine(level, message, writeStack);
    line += '\n';
    if (route & kToEditor) ConsoleOut(level, line);
    if (route & kToFile) WriteLog(line);
    if (route & kToGame) {
        line.pop_back();
        GameConsoleOut(line, level);
    }
}

// The exception's message followed directly by the stack of the innermost exception of its chain.
std::string ExceptText(const std::exception& ex) {
    std::string text = ex.what();
    if (const auto* ours = dynamic_cast<const Qy::Exception*>(&ex)) {
        std::string stack = ours->InnerException() ? Qy::InnermostStackTrace(ours->InnerException()) : "";
        text += stack.empty() ? ours->StackTrace() : stack;
    }
    return text;
}

}  // namespace

[[gnu::noinline]] void GLog::Info(std::string_view message, bool /*writeStack: never for Info*/) {
    const Route route = RouteOf(LogLevel::Info);
    if (route != 0) Dispatch(route, LogLevel::Info, message, false);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Warning(std::string_view message, bool writeStack) {
    const Route route = RouteOf(LogLevel::Warning);
    if (route != 0) Dispatch(route, LogLevel::Warning, message, writeStack);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Error(std::string_view message, bool writeStack) {
    const Route route = RouteOf(LogLevel::Error);
    if (route != 0) Dispatch(route, LogLevel::Error, message, writeStack);
    KeepFrame();
}

// The line is built from the exception alone; the message argument is not shown.
[[gnu::noinline]] void GLog::Except(const std::exception_ptr& ex, std::string_view /*message*/) {
    const Route route = RouteOf(LogLevel::Except);
    if (route == 0) return;
    const std::string text = Qy::ExceptionMessage(ex) + Qy::InnermostStackTrace(ex);
    Dispatch(route, LogLevel::Except, text, true);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Except(const std::exception& ex, std::string_view /*message*/) {
    const Route route = RouteOf(LogLevel::Except);
    if (route == 0) return;
    const std::string text = ExceptText(ex);
    Dispatch(route, LogLevel::Except, text, true);
    KeepFrame();
}

[[gnu::noinline]] void GLog::LuaPrint(std::string_view message) {
    const Route route = RouteOf(LogLevel::Lua);
    if (route != 0) Dispatch(route, LogLevel::Lua, message, false);
    KeepFrame();
}

[[gnu::noinline]] void GLog::LuaError(std::string_view message, bool writeStack) {
    const Route route = RouteOf(LogLevel::LuaError);
    if (route != 0) Dispatch(route, LogLevel::LuaError, message, writeStack);
    KeepFrame();
}

[[gnu::noinline]] void GLog::LuaDefine(LogLevel logLv, std::string_view message, bool writeStack) {
    const Route route = RouteOf(logLv);
    if (route != 0) Dispatch(route, logLv, message, writeStack);
    KeepFrame();
}

void GLog::InitLog() {
    bool hasEngine = false, editor = false, development = false;
    auto platform = engine::RuntimePlatform::LinuxPlayer;  // without an engine: a desktop release build
    if (engine::Engine::Current()) {
        hasEngine = true;
        editor = engine::Application::IsEditor();
        development = engine::Application::IsDevelopmentBuild();
        platform = engine::Application::Platform();
    }
    _isEditor.store(editor, std::memory_order_relaxed);
    _isAndroid.store(platform == engine::RuntimePlatform::Android, std::memory_order_relaxed);

    int32_t file = kNoEntry, game = kNoEntry;
    // Without an engine there is no persistent folder, so no file either.
    if (hasEngine && !editor) {
        // Chosen by the engine's development-build flag, not by the configuration's debug switch.
        if (development) {
            game = kAll;
            file = kAll;
        } else {
            file = kImportant;
        }
    }
    {
        OtherOutputs& others = Others();
        std::lock_guard lock(others.mutex);
        others.masks.clear();
    }
    MaskOf(LogShowType::Editor).store(kAll, std::memory_order_relaxed);
    MaskOf(LogShowType::WriteFile).store(file, std::memory_order_relaxed);
    MaskOf(LogShowType::GameConsole).store(game, std::memory_order_relaxed);
    _mode.store(platform == engine::RuntimePlatform::WebGLPlayer ? kReadyBrowser : kReady, std::memory_order_release);
}

void GLog::SetLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    UpdateMask(logShowType, [logLv](int32_t) { return static_cast<int32_t>(logLv); });
}

void GLog::AddLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    UpdateMask(logShowType, [logLv](int32_t old) { return (old == kNoEntry ? 0 : old) | static_cast<int32_t>(logLv); });
}

bool GLog::HasLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    return Accepts(LoadMask(logShowType), static_cast<int32_t>(logLv));
}

bool GLog::Takes(LogLevel level) { return RouteOf(level) != 0; }

void GLog::SetLogEditor() { SetLogLevel(LogShowType::Editor, LogLevel::All); }
void GLog::SetLogGameConsole() { SetLogLevel(LogShowType::GameConsole, LogLevel::All); }
void GLog::SetLogWriteFileAll() { SetLogLevel(LogShowType::WriteFile, LogLevel::All); }
void GLog::SetLogWriteFileImportant() { SetLogLevel(LogShowType::WriteFile, static_cast<LogLevel>(kImportant)); }

void GLog::EndLog() {
    std::shared_ptr<CLogWiter> writer;
    {
        std::lock_guard lock(WriterMutex());
        writer = _cLogWrite();
    }
    if (writer) writer->Close();
}

void GLog::ReleaseLog() {
    std::shared_ptr<CLogWiter> writer;
    {
        std::lock_guard lock(WriterMutex());
        writer.swap(_cLogWrite());
    }
    // Outside the lock: Release waits for lines still queued on the pool, and other threads may go on
    // logging meanwhile (their next file line opens a new writer).
    if (writer) writer->Release();
}

void GLog::SetGetLuaTraceback(std::function<std::string()> fn) {
    std::lock_guard lock(HookMutex());
    getLuaTraceback = std::move(fn);
}

void GLog::SetAttackDebugConsoleLog(std::function<void(const std::string& line, LogLevel level)> fn) {
    std::lock_guard lock(HookMutex());
    attackDebugConsoleLog = std::move(fn);
}

std::string GLog::LevelName(LogLevel level) {
    const auto value = static_cast<int32_t>(level);
    const std::string_view exact = ExactLevelName(value);
    if (!exact.empty()) return std::string(exact);
    // As the runtime prints a flags value: the bit names in ascending order, or the number when some
    // bit has no name.
    std::string text;
    int32_t rest = value;
    for (const auto& [bit, name] : kLevelNames) {
        if (bit == 0 || (rest & bit) == 0) continue;
        if (!text.empty()) text += ", ";
        text += name;
        rest &= ~bit;
    }
    if (rest != 0) return std::to_string(value);
    return text;
}

}  // namespace Assets::Plugins::Scripts::Comlib
