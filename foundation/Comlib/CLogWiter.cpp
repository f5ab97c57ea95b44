#include "foundation/Comlib/CLogWiter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "engine/core/DiskWrite.h"
#include "engine/core/ThreadPool.h"

namespace Assets::Plugins::Scripts::Comlib {

namespace fs = std::filesystem;

std::mutex& CLogWiter::LineLock() {
    // Never destroyed: pool threads may still write while static destructors run at exit.
    static std::mutex* locker = new std::mutex;
    return *locker;
}

CLogWiter::CLogWiter(const std::string& persistentDataPath, bool writeOnPool) : _writeOnPool(writeOnPool) {
    try {
        if (persistentDataPath.empty()) throw std::runtime_error("log file: no persistent data folder");
        _logRootPath = persistentDataPath + "/logs/";
        fs::create_directories(_logRootPath);
        // One instant names both the folder and the file, so a start at midnight cannot straddle two days.
        const engine::LocalDateTime now = engine::LocalNow();
        const std::string& today = GetTodayDirName(now);
        Housekeeping(today);
        const std::string todayDir = _logRootPath + today;
        fs::create_directories(todayDir);
        _mLogFilePath = fmt::format("{}/{:02}_{:02}_{:02}.txt", todayDir, now.hour, now.minute, now.second);
        // A second start within the same second appends to the same file.
        _mFs = std::fopen(_mLogFilePath.c_str(), "ab");
        if (!_mFs) {
            throw std::runtime_error(
                fmt::format("log file {} could not be opened: {}", _mLogFilePath, std::strerror(errno)));
        }
    } catch (const std::exception& e) {
        _openError = e.what();
        _mFs = nullptr;
    }
}

CLogWiter::~CLogWiter() { Release(); }

const std::string& CLogWiter::GetTodayDirName(const engine::LocalDateTime& now) {
    if (_todayDirName.empty() || now.year != _todayDT.year || now.month != _todayDT.month || now.day != _todayDT.day) {
        _todayDT = now;
        _todayDirName = fmt::format("{:04}_{:02}_{:02}", now.year, now.month, now.day);
    }
    return _todayDirName;
}

// Best effort: a folder that cannot be cleaned must not cost the run its log.
void CLogWiter::Housekeeping(const std::string& todayDirName) {
    std::error_code ec;
    std::vector<fs::path> otherDays;
    for (fs::directory_iterator it(_logRootPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) && it->path().filename() != todayDirName) otherDays.push_back(it->path());
    }
    for (const fs::path& dir : otherDays) fs::remove_all(dir, ec);

    const fs::path todayDir = fs::path(_logRootPath) / todayDirName;
    if (!fs::is_directory(todayDir, ec)) return;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(todayDir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path());
    }
    if (files.size() <= static_cast<size_t>(KeepFileCount)) return;
    // The listing is sorted so that "the first files" are the oldest: HH_mm_ss names sort by time.
    std::sort(files.begin(), files.end());
    const size_t excess = files.size() - static_cast<size_t>(KeepFileCount);
    for (size_t i = 0; i < excess; ++i) fs::remove(files[i], ec);
}

void CLogWiter::WriteMsg(std::string_view text) {
    if (!_openError.empty()) return;
    std::string line;
    line.reserve(text.size() + 1);
    line += text;
    line += '\n';
    if (!_writeOnPool) {
        WriteLine(line);
        return;
    }
    {
        std::lock_guard lock(_queueMutex);
        ++_queued;
    }
    auto done = [this] {
        std::lock_guard lock(_queueMutex);
        if (--_queued == 0) _queueIdle.notify_all();
    };
    try {
        engine::ThreadPool::Shared().Post([this, done, line = std::move(line)] {
            WriteLine(line);
            done();
        });
    } catch (...) {
        done();  // the line is lost, as a failed write would be
    }
}

void CLogWiter::WriteLine(std::string_view line) {
    std::lock_guard lock(LineLock());
    WriteLocked(line);
}

void CLogWiter::WriteLocked(std::string_view line) {
    if (!_mFs) return;
    // Straight to the descriptor, never through the stream's buffer, so the line is on disk in one
    // write. Write errors are not reported: the entry is lost and the program goes on.
    engine::DiskWrite::WriteAll(fileno_unlocked(_mFs), line.data(), line.size());
}

void CLogWiter::WaitForQueuedLines() {
    std::unique_lock lock(_queueMutex);
    _queueIdle.wait(lock, [this] { return _queued == 0; });
}

void CLogWiter::Release() {
    WaitForQueuedLines();
    std::lock_guard lock(LineLock());
    if (!_mFs) return;
    std::fflush(_mFs);
    std::fclose(_mFs);
    _mFs = nullptr;
}

void CLogWiter::Close() {
    std::lock_guard lock(LineLock());
    if (_mFs) std::fflush(_mFs);
}

std::string CLogWiter::ReadLog() {
    if (!_openError.empty() || _mLogFilePath.empty()) return {};
    Close();
    std::ifstream in(_mLogFilePath, std::ios::binary);
    if (!in) return {};
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (!text.empty()) text += '-';
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
    }
    return text;
}

}  // namespace Assets::Plugins::Scripts::Comlib
