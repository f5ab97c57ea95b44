#include "publisher_sdk/TQSDKPC_Core/TQPCLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/Console.h"
#include "engine/core/DiskWrite.h"
#include "publisher_sdk/TQSDKPC_Core/TQKey.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCStored.h"
#include "publisher_sdk/TQSDKPC_Core/TQPCUtil.h"
#include "publisher_sdk/TQSDK_Core/TQKeyMap.h"

namespace {

namespace fs = std::filesystem;

// Threads write whole lines: one lock covers the marker check, the start marker and each line.
std::mutex g_lock;
std::atomic<int> g_fileLogState{0};  // 0 unknown, 1 on, -1 off
bool g_isFirst = true;               // the start marker is still to be written
std::string g_markerPath;

}  // namespace

void TQPCLog::LogAlways(std::string_view text) {
    engine::Console::Log("tqpc: " + std::string(text));
    WriteLog("I", text);
}

void TQPCLog::Log(std::string_view text) {
    if (isLog.load(std::memory_order_relaxed)) engine::Console::Log("tqpc-dev: " + std::string(text));
    WriteLog("D", text);
}

void TQPCLog::Error(std::string_view text) {
    engine::Console::Error("tqpc-err: " + std::string(text));
    WriteLog("E", text);
}

void TQPCLog::Error(std::string_view text, const std::exception_ptr& error) {
    std::string line(text);
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        line += e.what();
    } catch (...) {
        line += "unknown exception";
    }
    Error(line);
}

void TQPCLog::WriteLog(std::string_view text) { WriteLog("I", text); }

bool TQPCLog::IsFileLogEnabled() {
    const int state = g_fileLogState.load(std::memory_order_acquire);
    if (state != 0) return state > 0;
    std::lock_guard guard(g_lock);
    if (g_fileLogState.load(std::memory_order_relaxed) == 0) {
        const fs::path marker = fs::path(engine::SystemInfo::CurrentDirectory()) / LOG_DIR / "tqpc.debug";
        g_markerPath = marker.string();
        std::error_code ec;
        g_fileLogState.store(fs::is_regular_file(marker, ec) ? 1 : -1, std::memory_order_release);
    }
    return g_fileLogState.load(std::memory_order_relaxed) > 0;
}

void TQPCLog::WriteLog(std::string_view tag, std::string_view text) {
    if (!IsFileLogEnabled()) return;
    try {
        const engine::LocalDateTime now = engine::LocalNow();
        std::string line =
            TQPCUtil::FormatDateTime(now, "[HH:mm:ss.fff]") + " [" + std::string(tag) + "] " + std::string(text) + "\n";
        const std::string day = TQPCUtil::FormatDateTime(now, "yyyyMMdd");
        std::lock_guard guard(g_lock);
        if (g_markerPath.empty()) return;
        IsWriteLog = true;
        const fs::path path = fs::path(g_markerPath).parent_path() / ("tqpc_" + day + ".log");
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) throw std::system_error(errno, std::generic_category(), path.string());
        if (g_isFirst) {
            line = "\n========== <START> ==========\n" + line;
            g_isFirst = false;
        }
        const bool written = engine::DiskWrite::WriteAll(fd, line.data(), line.size());
        const int writeError = errno;
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            throw std::system_error(written ? errno : writeError, std::generic_category(), path.string());
        }
    } catch (const std::system_error& e) {
        engine::Console::Error("tqpc: WriteLog error: system_error, " + std::string(e.what()));
    } catch (const std::exception& e) {
        engine::Console::Error("tqpc: WriteLog error: exception, " + std::string(e.what()));
    }
}

void TQPCLog::ResetForTests() {
    std::lock_guard guard(g_lock);
    g_fileLogState = 0;
    g_isFirst = true;
    g_markerPath.clear();
    IsWriteLog = false;
    isLog = false;
    IsDemoApp = false;
}

namespace {

bool IsSecretKey(std::string_view key) {
    using Keys = TQSDK::TQKeyMap<int>;
    if (Keys::EqualsIgnoreCase(key, TQKey::KEY_oauthData) || Keys::EqualsIgnoreCase(key, TQKey::KEY_tqgkey) ||
        Keys::EqualsIgnoreCase(key, TQPCStored::Get(TQPCText::OauthTextField))) {
        return true;
    }
    std::string lower(key);
    for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    for (const char* word : {"token", "oauth", "sign", "secret", "password"}) {
        if (lower.find(word) != std::string::npos) return true;
    }
    return false;
}

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

}  // namespace

std::string TQPCLog::Redact(std::string_view json) {
    using Json = nlohmann::ordered_json;
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_structured()) return std::string(json);
    // Without recursion: a deeply nested answer must not reach the stack's end.
    std::vector<Json*> pending{&root};
    while (!pending.empty()) {
        Json* node = pending.back();
        pending.pop_back();
        if (node->is_array()) {
            for (Json& item : *node) pending.push_back(&item);
            continue;
        }
        if (!node->is_object()) continue;
        for (auto& [key, value] : node->items()) {
            if (IsSecretKey(key)) {
                const std::string text = value.is_string() ? value.get<std::string>()
                                                           : value.dump(-1, ' ', false, Json::error_handler_t::replace);
                value = "***(" + std::to_string(CharacterCount(text)) + ")";
            } else if (value.is_structured()) {
                pending.push_back(&value);
            }
        }
    }
    return root.dump(-1, ' ', false, Json::error_handler_t::replace);
}
