#include "foundation/Comlib/GLog.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstring>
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

namespace Assets::Plugins::Scripts::Comlib {

std::function<std::string()> GLog::getLuaTraceback;
std::function<void(const std::string& line, LogLevel level)> GLog::attackDebugConsoleLog;
constinit std::atomic<uint32_t> GLog::_takenLevels{~0u};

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

// Guarded by CLogWiter::LineLock, the lock the file line is written under too, so a line takes one lock.
std::shared_ptr<CLogWiter>& _cLogWrite() {
    static auto* writer = new std::shared_ptr<CLogWiter>;
    return *writer;
}

// Never destroyed: pool threads and static destructors may still log while the process exits.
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

// Held over a change of the masks or the platform and the rebuild of the taken levels that follows,
// so the last rebuild sees the last change.
std::mutex& MaskMutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

template <class F>
void UpdateMask(LogShowType output, F next) {
    if (IsOutput(output)) {
        std::atomic<int32_t>& mask = MaskOf(output);
        mask.store(next(mask.load(std::memory_order_relaxed)), std::memory_order_relaxed);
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

[[gnu::always_inline]] inline Route RouteIn(int32_t mode, LogLevel level) {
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

// The exact test, behind the header's filter.
[[gnu::always_inline]] inline Route RouteOf(LogLevel level) {
    int32_t mode = _mode.load(std::memory_order_acquire);
    if (mode == kUninitialised) [[unlikely]] {
        InitOnce();
        mode = _mode.load(std::memory_order_acquire);
    }
    return RouteIn(mode, level);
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

constexpr size_t kTimeTextMax = 16;     // "(HH:mm:ss:999)"
constexpr size_t kSecondTextSize = 10;  // "(HH:mm:ss:"

// "(HH:mm:ss:" of one local second, per thread: lines come many to a second and only their
// milliseconds differ, so the second is taken apart and spelled once.
struct SecondText {
    int64_t localSecond = std::numeric_limits<int64_t>::min();
    char text[kSecondTextSize];
};

void PutTwoDigits(char* at, int32_t value) {
    at[0] = static_cast<char>('0' + value / 10 % 10);
    at[1] = static_cast<char>('0' + value % 10);
}

// "(HH:mm:ss:f)" now, the milliseconds unpadded; returns its length.
size_t TimeText(char (&out)[kTimeTextMax]) {
    const int64_t localMs = engine::NowUnixMs() + static_cast<int64_t>(engine::LocalUtcOffsetMinutes()) * 60'000;
    int64_t second = localMs / 1000;
    int64_t millisecond = localMs % 1000;
    if (millisecond < 0) {
        millisecond += 1000;
        --second;
    }
    thread_local SecondText cached;
    if (cached.localSecond != second) {
        const engine::LocalDateTime now = engine::ToLocal(second * 1000, 0);
        char* at = cached.text;
        at[0] = '(';
        PutTwoDigits(at + 1, now.hour);
        at[3] = ':';
        PutTwoDigits(at + 4, now.minute);
        at[6] = ':';
        PutTwoDigits(at + 7, now.second);
        at[9] = ':';
        cached.localSecond = second;
    }
    std::memcpy(out, cached.text, kSecondTextSize);
    char* end = std::to_chars(out + kSecondTextSize, out + kTimeTextMax - 1, millisecond).ptr;
    *end++ = ')';
    return static_cast<size_t>(end - out);
}

std::string_view FileName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The stack builder and the dispatch are skipped, so the first line is the public operation that was
// called.
constexpr int32_t kOwnFrames = 2;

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

// fileLine ends in the "\n" the file adds to the line.
void WriteLog(std::string_view fileLine) {
    std::unique_lock lock(CLogWiter::LineLock());
    std::shared_ptr<CLogWiter>& current = _cLogWrite();
    if (!current) [[unlikely]] {
        current = std::make_shared<CLogWiter>(PersistentDataPath(), _isAndroid.load(std::memory_order_relaxed));
        if (!current->OpenError().empty()) {
            const std::string openError = current->OpenError();
            lock.unlock();
            // Reported outside the lock, so a console listener that logs cannot deadlock on it.
            engine::Console::Error(openError);
            return;
        }
    }
    if (!current->WritesOnPool()) {
        current->WriteLocked(fileLine);
        return;
    }
    const std::shared_ptr<CLogWiter> writer = current;
    lock.unlock();
    writer->WriteMsg(fileLine.substr(0, fileLine.size() - 1));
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

// Lines up to this size are built on the stack.
constexpr size_t kInlineLine = 512;

// Called only once some output took the level: the public operations test the masks themselves, so
// a line nobody takes costs no more than that test.
[[gnu::noinline]] void Dispatch(Route route, LogLevel level, std::string_view message, bool writeStack) {
    // A secret setting's value never reaches an output, whoever wrote the line.
    std::string masked;
    if (Qy::LogRedact::MaskSecretsInto(message, masked)) message = masked;
    std::string_view name = ExactLevelName(static_cast<int32_t>(level));
    std::string combination;
    if (name.empty()) [[unlikely]] {
        combination = GLog::LevelName(level);
        name = combination;
    }
    // The time is the line's, taken before its stack.
    char time[kTimeTextMax];
    const std::string_view timeText(time, TimeText(time));
    const std::string stack = !writeStack ? std::string() : level == LogLevel::Lua ? LuaTraceback() : BuildStack();
    const std::string_view stackBreak = writeStack ? "\n\n" : "";

    // "[name](time)-message", the stack when asked, then the "\n" the console and the file add and the
    // file's own "\n", which the game console goes without.
    const size_t size = name.size() + timeText.size() + message.size() + stackBreak.size() + stack.size() + 5;
    char inlineBytes[kInlineLine];
    std::string spill;
    char* bytes = inlineBytes;
    if (size > kInlineLine) [[unlikely]] {
        spill.resize(size);
        bytes = spill.data();
    }
    char* at = bytes;
    const auto put = [&at](std::string_view piece) {
        if (piece.empty()) return;
        std::memcpy(at, piece.data(), piece.size());
        at += piece.size();
    };
    *at++ = '[';
    put(name);
    *at++ = ']';
    put(timeText);
    *at++ = '-';
    put(message);
    put(stackBreak);
    put(stack);
    *at++ = '\n';
    *at++ = '\n';
    const std::string_view fileLine(bytes, size);

    if (route & kToEditor) ConsoleOut(level, fileLine.substr(0, size - 1));
    if (route & kToFile) WriteLog(fileLine);
    if (route & kToGame) GameConsoleOut(std::string(fileLine.substr(0, size - 2)), level);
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

[[gnu::noinline]] void GLog::Info(Taken, std::string_view message) {
    const Route route = RouteOf(LogLevel::Info);
    if (route != 0) Dispatch(route, LogLevel::Info, message, false);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Warning(Taken, std::string_view message, bool writeStack) {
    const Route route = RouteOf(LogLevel::Warning);
    if (route != 0) Dispatch(route, LogLevel::Warning, message, writeStack);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Error(Taken, std::string_view message, bool writeStack) {
    const Route route = RouteOf(LogLevel::Error);
    if (route != 0) Dispatch(route, LogLevel::Error, message, writeStack);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Except(Taken, const std::exception_ptr& ex) {
    const Route route = RouteOf(LogLevel::Except);
    if (route == 0) return;
    const std::string text = Qy::ExceptionMessage(ex) + Qy::InnermostStackTrace(ex);
    Dispatch(route, LogLevel::Except, text, true);
    KeepFrame();
}

[[gnu::noinline]] void GLog::Except(Taken, const std::exception& ex) {
    const Route route = RouteOf(LogLevel::Except);
    if (route == 0) return;
    const std::string text = ExceptText(ex);
    Dispatch(route, LogLevel::Except, text, true);
    KeepFrame();
}

[[gnu::noinline]] void GLog::LuaPrint(Taken, std::string_view message) {
    const Route route = RouteOf(LogLevel::Lua);
    if (route != 0) Dispatch(route, LogLevel::Lua, message, false);
    KeepFrame();
}

[[gnu::noinline]] void GLog::LuaError(Taken, std::string_view message, bool writeStack) {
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
    std::lock_guard lock(MaskMutex());
    MaskOf(LogShowType::Editor).store(kAll, std::memory_order_relaxed);
    MaskOf(LogShowType::WriteFile).store(file, std::memory_order_relaxed);
    MaskOf(LogShowType::GameConsole).store(game, std::memory_order_relaxed);
    _mode.store(platform == engine::RuntimePlatform::WebGLPlayer ? kReadyBrowser : kReady, std::memory_order_release);
    RefreshTakenLevels();
}

void GLog::RefreshTakenLevels() {
    const int32_t mode = _mode.load(std::memory_order_relaxed);
    uint32_t taken = 0;
    for (const LogLevel level :
         {LogLevel::Info, LogLevel::Warning, LogLevel::Error, LogLevel::Except, LogLevel::Lua, LogLevel::LuaError}) {
        if (RouteIn(mode, level) != 0) taken |= static_cast<uint32_t>(level);
    }
    _takenLevels.store(taken, std::memory_order_release);
}

void GLog::SetLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    std::lock_guard lock(MaskMutex());
    UpdateMask(logShowType, [logLv](int32_t) { return static_cast<int32_t>(logLv); });
    RefreshTakenLevels();
}

void GLog::AddLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    std::lock_guard lock(MaskMutex());
    UpdateMask(logShowType, [logLv](int32_t old) { return (old == kNoEntry ? 0 : old) | static_cast<int32_t>(logLv); });
    RefreshTakenLevels();
}

bool GLog::HasLogLevel(LogShowType logShowType, LogLevel logLv) {
    EnsureInit();
    return Accepts(LoadMask(logShowType), static_cast<int32_t>(logLv));
}

void GLog::SetLogEditor() { SetLogLevel(LogShowType::Editor, LogLevel::All); }
void GLog::SetLogGameConsole() { SetLogLevel(LogShowType::GameConsole, LogLevel::All); }
void GLog::SetLogWriteFileAll() { SetLogLevel(LogShowType::WriteFile, LogLevel::All); }
void GLog::SetLogWriteFileImportant() { SetLogLevel(LogShowType::WriteFile, static_cast<LogLevel>(kImportant)); }

void GLog::EndLog() {
    std::shared_ptr<CLogWiter> writer;
    {
        std::lock_guard lock(CLogWiter::LineLock());
        writer = _cLogWrite();
    }
    if (writer) writer->Close();
}

void GLog::ReleaseLog() {
    std::shared_ptr<CLogWiter> writer;
    {
        std::lock_guard lock(CLogWiter::LineLock());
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
