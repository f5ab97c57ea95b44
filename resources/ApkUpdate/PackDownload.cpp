/*
 * Downloads the queued files one after another, resuming partial files and checking each against
 * its MD5. DownloadTask starts a Transfer coroutine for the first task; that ends in CheckFile or
 * FailedTry, and both call DownloadTask again, which keeps the chain going until the queue is
 * empty, paused or out of tries. A task leaves the queue when its file passes the check, or
 * through Clear. Clear also raises a generation number, by which a suspended transfer learns that
 * it no longer belongs to the queue.
 */
#include "resources/ApkUpdate/PackDownload.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/web/WebRequest.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/LogRedact.h"
#include "foundation/Util/RoutineUtil.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;
namespace fs = std::filesystem;

namespace {

// A HEAD is small: a server that does not answer in this time is not going to.
constexpr double kHeadTimeoutSeconds = 30;
// A body that sends nothing for this long is given up as a failed try (the partial file stays).
constexpr double kStallSeconds = 60;

// A missing or unreadable file counts as 0 bytes, so its download starts at the first byte.
int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

// The Content-Length as an unsigned 64-bit number; -1 when absent or not one.
int64_t ParseLength(const std::string& text) {
    uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be digits: "12a" stops early and is rejected, as is a sign, a space or a
    // value beyond int64.
    if (text.empty() || ec != std::errc() || ptr != end || value > static_cast<uint64_t>(INT64_MAX)) return -1;
    return static_cast<int64_t>(value);
}

// A server that ignored the range sent the file from its first byte after the `prefix` bytes that
// were there: move that body to the front. False (the file removed) when the file cannot be mended.
bool DropPrefix(const std::string& path, int64_t prefix) {
    std::error_code ec;
    const int64_t size = FileLength(path);
    // Nothing lies behind the prefix, so no body can be moved; the file is emptied and the next
    // request starts afresh.
    if (size <= prefix) {
        fs::resize_file(path, 0, ec);
    } else {
        std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
        std::vector<char> chunk(1 << 20);
        int64_t read = prefix, written = 0;
        // Copies front to back through memory. With prefix 100 and size 400, bytes 100 to 399 move
        // to 0 to 299. Writing trails reading by the prefix, so no unread byte is overwritten even
        // when the ranges overlap.
        while (file && read < size) {
            const auto want = static_cast<std::streamsize>(std::min<int64_t>(size - read, chunk.size()));
            file.seekg(read);
            file.read(chunk.data(), want);
            // A file stream needs a seek between reading and writing, besides the change of
            // position.
            file.seekp(written);
            file.write(chunk.data(), want);
            read += want;
            written += want;
        }
        const bool ok = static_cast<bool>(file);
        // Closed before the resize, so that buffered bytes are written out before the old tail is
        // cut off.
        file.close();
        if (ok) fs::resize_file(path, static_cast<uintmax_t>(size - prefix), ec);
        if (!ok) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) return true;
    fs::remove(path, ec);
    return false;
}

}  // namespace

// Bytes one request may receive before it is aborted and followed by a new one that continues from
// the file's length.
int64_t PackDownload::loadedBytes = 1'000'000'000;
std::deque<std::shared_ptr<DownTask>> PackDownload::downQueue;
bool PackDownload::hasThread = false;
bool PackDownload::isPause = false;
// Guards isPause alone; the queue and the other fields are used without it.
std::mutex PackDownload::pauseLock;
PackDownload::Action PackDownload::callBack;
PackDownload::Action PackDownload::failBack;
// Each transfer carries the value it was started with and gives up once the two differ.
uint64_t PackDownload::_generation = 0;

void PackDownload::AddTask(std::shared_ptr<DownTask> task) {
    // Null is ignored. Tasks are compared by url alone, so a second one with the same url is
    // dropped even if its path or digest differs.
    if (!task) return;
    const bool queued = std::any_of(downQueue.begin(), downQueue.end(),
                                    [&](const std::shared_ptr<DownTask>& other) { return other->url == task->url; });
    if (!queued) downQueue.push_back(std::move(task));
}

bool PackDownload::StartDownload(Action succFun, Action failFun) {
    // While a chain runs, the new callbacks are discarded and the running ones stay.
    if (hasThread) return false;
    callBack = std::move(succFun);
    failBack = std::move(failFun);
    DownloadTask();
    return true;
}

// A transfer under way is not interrupted: the flag is read in DownloadTask, between tasks or
// tries.
void PackDownload::Pause() {
    std::lock_guard lock(pauseLock);
    isPause = true;
}

void PackDownload::Resume() {
    std::lock_guard lock(pauseLock);
    isPause = false;
}

void PackDownload::RestartDownload() {
    // The flag has to be cleared first, or DownloadTask would return at once. If the chain is
    // still running, clearing it is enough.
    Resume();
    if (!hasThread) DownloadTask();
}

int32_t PackDownload::Count() { return static_cast<int32_t>(downQueue.size()); }

bool PackDownload::IsPause() {
    std::lock_guard lock(pauseLock);
    return isPause;
}

void PackDownload::Clear() {
    downQueue.clear();
    hasThread = false;
    callBack = nullptr;
    failBack = nullptr;
    Resume();
    // A suspended transfer sees the change when it wakes and returns without touching the queue or
    // any callback. Its partial file stays on disk.
    ++_generation;
}

void PackDownload::DownloadTask() {
    // Tested before the empty queue, so a pause also holds back the final success callback until
    // the restart.
    if (IsPause()) {
        // Nothing runs any more: RestartDownload must be able to start the chain again.
        hasThread = false;
        return;
    }
    if (downQueue.empty()) {
        hasThread = false;
        if (callBack) LoopManager::RunOnMainThread(callBack);
        return;
    }
    hasThread = true;
    // A shared copy, so the task outlives a Clear during its transfer.
    std::shared_ptr<DownTask> task = downQueue.front();
    if (task->tryTime > 0) {
        Plugins::Scripts::Util::RoutineUtil::DoRoutine(Transfer(task, _generation));
        return;
    }
    // No tries are left: the task's own callback is posted before the general one. The chain ends
    // here with the task still first, and those behind it are not attempted.
    if (task->fail) LoopManager::RunOnMainThread([task] { task->fail(*task); });
    if (failBack) LoopManager::RunOnMainThread(failBack);
}

engine::Routine PackDownload::Transfer(std::shared_ptr<DownTask> task, uint64_t generation) {
    if (!DownTask::IsMd5Sign(task->md5) && !DownTask::AllowUnsignedPatches()) {
        // No download can ever pass the check: refuse at once instead of fetching it three times.
        GLog::Warning("更新文件没有有效的Md5签名，拒绝下载：" + LogRedact::Url(task->url) + ";md5:" + task->md5, true);
        // With no tries left, DownloadTask goes to its failure branch instead of starting another
        // transfer.
        task->tryTime = 0;
        DownloadTask();
        co_return;
    }

    auto head = engine::WebRequest::Head(task->url);
    head->SetTimeout(kHeadTimeoutSeconds);
    co_await head->Send();
    // Clear may have run during the wait, so this comes before any change to the task or the
    // queue.
    if (generation != _generation) co_return;
    if (head->Result() != engine::WebResult::Success) {
        GLog::Warning("获取不到资源文件：" + LogRedact::Url(task->url) + " " + head->Error());
        FailedTry(task);
        co_return;
    }
    const int64_t total = ParseLength(head->GetResponseHeader("Content-Length"));
    if (total >= 0) {
        GLog::Info("获取大小" + std::to_string(total));
        task->SetTotalSize(total);
    } else {
        // Without the size a partial file cannot be judged: fetch it whole and let the digest decide.
        GLog::Warning("获取不到资源文件大小，整个重新下载：" + LogRedact::Url(task->url));
        std::error_code ec;
        fs::remove(task->localPath, ec);
    }

    // Set once the server has shown it ignores ranges: restarting a request would then only
    // fetch the same first bytes again.
    bool wholeBodies = total < 0;
    // Each pass asks for what the file still lacks. A file of 2.5 billion bytes takes three
    // requests, starting near 0, 1 and 2 billion; the cut is tested once a frame, so it falls
    // slightly past the limit.
    for (;;) {
        const int64_t present = FileLength(task->localPath);
        // Also catches a file finished in an earlier run, which goes to the check without another
        // request.
        if (total >= 0 && present >= total) {
            task->SetProgress(total);
            CheckFile(task);
            co_return;
        }
        auto get = engine::WebRequest::Get(task->url);
        get->SetRange(present);
        get->DownloadToFile(task->localPath, true);
        // Not awaited: the loop below polls once a frame to report progress, cut long requests and
        // notice a stall.
        get->Send();
        bool restart = false, stalled = false;
        // Starts at -1 so that the first poll counts as a change even with 0 bytes received.
        int64_t lastBytes = -1;
        auto lastChange = std::chrono::steady_clock::now();
        while (!get->IsDone()) {
            const int64_t received = get->DownloadedBytes();
            // The request counts its own bytes only, so those already in the file are added.
            if (total >= 0) task->SetProgress(present + received);
            const auto now = std::chrono::steady_clock::now();
            if (received != lastBytes) {
                lastBytes = received;
                lastChange = now;
            }
            if (!wholeBodies && received >= loadedBytes) {
                restart = true;
                get->Abort();
                break;
            }
            // Measures the time since the byte count last changed, not the length of the request,
            // so a slow but steady download goes on.
            if (std::chrono::duration<double>(now - lastChange).count() > kStallSeconds) {
                stalled = true;
                get->Abort();
                break;
            }
            co_await engine::NextFrame{};
            if (generation != _generation) {
                get->Abort();
                co_return;
            }
        }

        // 206 carries Content-Range; a whole body (200) landed after what the file held.
        const bool wholeBody = present > 0 && get->DownloadedBytes() > 0 &&
                               (get->ResponseCode() == 200 ||
                                (get->ResponseCode() == 0 && get->GetResponseHeader("Content-Range").empty()));
        // With 300 bytes present and a body of 1000 the file has grown to 1300; dropping the first
        // 300 leaves the true 1000. This must precede the restart and failure branches, because
        // the next request resumes from the file's length. Without a response code, the missing
        // Content-Range decides.
        if (wholeBody) {
            GLog::Warning("服务器不支持断点续传，从头写入：" + task->localPath);
            wholeBodies = true;
            if (!DropPrefix(task->localPath, present)) {
                GLog::Warning("下载失败 cannot rewrite " + task->localPath);
                FailedTry(task);
                co_return;
            }
        }
        // Comes before the result is examined, so a deliberate cut costs no try.
        if (restart) continue;
        if (stalled || get->Result() != engine::WebResult::Success) {
            GLog::Warning("下载失败" + (stalled ? std::string("Request stalled") : get->Error()));
            FailedTry(task);
            co_return;
        }
        // The size was unknown until now; taking the final length as the total makes the last
        // progress report 1.
        if (total < 0) task->SetTotalSize(FileLength(task->localPath));
        task->SetProgress(task->TotalSize());
        GLog::Info("下载成功" + task->localPath);
        CheckFile(task);
        co_return;
    }
}

void PackDownload::CheckFile(const std::shared_ptr<DownTask>& task) {
    if (task->CheckMd5()) {
        // Removed before DownloadTask runs again, which would otherwise fetch the same task once
        // more.
        if (auto it = std::find(downQueue.begin(), downQueue.end(), task); it != downQueue.end()) downQueue.erase(it);
        if (task->complete) LoopManager::RunOnMainThread([task] { task->complete(*task); });
        GLog::Info("下载download ok：" + task->localPath);
        DownloadTask();
        return;
    }
    std::error_code ec;
    // The next try must start from nothing: a full-length file left here would skip the download
    // and fail the same check again.
    fs::remove(task->localPath, ec);
    GLog::Warning("下載檔案校驗失敗md5 fail：" + task->localPath);
    FailedTry(task);
}

void PackDownload::FailedTry(const std::shared_ptr<DownTask>& task) {
    GLog::Warning("下載失敗:" + LogRedact::Url(task->url));
    // The task stays first and is retried at once. From the default of 3, the third failure
    // reaches 0 and DownloadTask then reports it.
    --task->tryTime;
    DownloadTask();
}

}  // namespace Qy
