// The post thread of WebUtil: a background worker that posts queued requests synchronously, one
// at a time, putting failed ones back at the end. Nothing in the client queues requests on it, so
// it mostly waits; a Stop wakes it from any wait.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/web/WebRequest.h"
#include "foundation/Comlib/Exceptions.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Util/LogRedact.h"
#include "net/Net/WebUtil.h"

namespace Qy {

using Assets::Plugins::Scripts::Comlib::GLog;

namespace {

constexpr int32_t kLockedWaitMs = 200;
constexpr int32_t kSentWaitMs = 100;
constexpr int32_t kIdleWaitMs = 5000;
constexpr double kPostTimeoutSeconds = 10;
constexpr int32_t kMaxErrorTime = 10;

struct PostThread {
    std::mutex lifeMutex;  // one Start or Stop at a time
    std::thread thread;
    std::atomic<bool> alive{false};

    // Written under sleepMutex, so a Stop can never slip in between the worker's check and its wait.
    std::mutex sleepMutex;
    std::condition_variable wake;
    std::atomic<bool> postEnabled{false};

    // The worker's own.
    bool isLock = false;
    int32_t errorTime = 0;

    WebUtil::PostQueue queue;

    ~PostThread() { StopAndJoin(); }

    void StopAndJoin() {
        std::lock_guard life(lifeMutex);
        {
            std::lock_guard sleep(sleepMutex);
            postEnabled = false;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
};

PostThread& ThePostThread() {
    static PostThread postThread;
    return postThread;
}

bool ExcPost(const WebHttpVO& vo) {
    try {
        // The body may carry the app key: the line names its size, never its text.
        GLog::Info("ExcPost:" + LogRedact::Url(vo.url) + "," + std::to_string(vo.param.size()) + " bytes");
        const auto request = engine::WebRequest::Post(
            vo.url, vo.param, vo.isJson ? "application/json; charset=UTF-8" : "application/x-www-form-urlencoded");
        request->SetTimeout(kPostTimeoutSeconds);
        request->SendBlocking(kPostTimeoutSeconds);
        if (request->Result() == engine::WebResult::Success && request->ResponseCode() == 200) return true;
        GLog::Warning("ExcPost failed: " + LogRedact::Url(vo.url) + " " + request->Error(), true);
    } catch (...) {
        GLog::Warning("ExcPost failed: " + LogRedact::Url(vo.url) + " " + ExceptionMessage(std::current_exception()),
                      true);
    }
    return false;
}

// One turn of the worker; returns how long to wait before the next.
int32_t PostStep(PostThread& p) {
    if (p.isLock) return kLockedWaitMs;
    p.isLock = true;
    std::optional<WebHttpVO> request = p.queue.Dequeue();
    if (!request) {
        p.isLock = false;
        return kIdleWaitMs;
    }
    if (ExcPost(*request)) {
        p.isLock = false;
        return kSentWaitMs;
    }
    if (p.errorTime++ > kMaxErrorTime) p.postEnabled = false;
    p.queue.Enqueue(std::move(*request));
    p.isLock = false;
    return kIdleWaitMs;
}

void RunPostThread(PostThread& p) {
    while (p.postEnabled) {
        int32_t waitMs = kIdleWaitMs;
        try {
            waitMs = PostStep(p);
        } catch (...) {
            p.isLock = false;
            GLog::Warning("WebUtil post thread: " + ExceptionMessage(std::current_exception()), true);
        }
        std::unique_lock sleep(p.sleepMutex);
        p.wake.wait_for(sleep, std::chrono::milliseconds(waitMs), [&p] { return !p.postEnabled; });
    }
    p.alive = false;
}

}  // namespace

void WebUtil::Start() {
    PostThread& p = ThePostThread();
    std::lock_guard life(p.lifeMutex);
    if (p.alive) return;
    if (p.thread.joinable()) p.thread.join();  // ended by itself after too many failures
    p.postEnabled = true;
    p.alive = true;
    p.thread = std::thread(RunPostThread, std::ref(p));
}

void WebUtil::Stop() { ThePostThread().StopAndJoin(); }

bool WebUtil::IsPostAlive() { return ThePostThread().alive; }

WebUtil::PostQueue& WebUtil::postQueue() { return ThePostThread().queue; }

void WebUtil::PostQueue::Enqueue(WebHttpVO request) {
    std::lock_guard lock(_mutex);
    _items.push_back(std::move(request));
}

std::optional<WebHttpVO> WebUtil::PostQueue::Dequeue() {
    std::lock_guard lock(_mutex);
    if (_items.empty()) return std::nullopt;
    WebHttpVO front = std::move(_items.front());
    _items.pop_front();
    return front;
}

size_t WebUtil::PostQueue::Count() const {
    std::lock_guard lock(_mutex);
    return _items.size();
}

void WebUtil::PostQueue::Clear() {
    std::lock_guard lock(_mutex);
    _items.clear();
}

}  // namespace Qy
