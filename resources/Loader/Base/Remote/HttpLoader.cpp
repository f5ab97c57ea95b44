/*
 * Drives one download as a routine that polls its web request once a frame, tries again on failure
 * and hands the outcome on. Load gives each task a new run number, and the routine, the time-out
 * and posted failures act only while their run or request is still the loader's current one. That
 * lets Dispose cut a download short at any frame without waiting for the routine to wind down. A
 * routine that ends without an outcome of its own is turned into a failure, so the task's waiters
 * still hear of it.
 */
#include "resources/Loader/Base/Remote/HttpLoader.h"

#include <cmath>
#include <utility>

#include "boot/Util/SystemConfig.h"
#include "engine/core/Console.h"
#include "foundation/Comlib/GLog.h"
#include "foundation/Comlib/LoopManager.h"
#include "foundation/Util/FileUtil.h"
#include "resources/Loader/Base/Remote/GlobalRes.h"
#include "resources/Loader/Base/Remote/HttpMassLoader.h"

namespace Qy::Loader {

using Assets::Plugins::Scripts::Comlib::GLog;

void HttpLoader::Load(std::shared_ptr<DownVo> newTask) {
    task = std::move(newTask);
    // Kept apart from task->url, which Run may switch to the second address, while the waiting
    // tasks stay filed under this one.
    _mapUrl = task->url;
    ++_run;
    _bodyRan = false;
    curSize = 0;
    totalSize = 0;
    // Each loader has its own folder, so bundles of one file name in different folders never share a file.
    task->downPath = SystemConfig::DownPath + "/remote/" + std::to_string(_index) + "/" + task->abName;
    const uint64_t run = _run;
    const engine::RoutineHandle handle = HttpMassLoader::StartRoutine(Run(shared_from_this(), run));
    // A routine refused by the host (none, or inactive) never ran any of its body.
    if (!_bodyRan && !handle.IsRunning()) {
        GLog::Error("HttpMassLoader: no routine host for " + task->url, true);
        FailLater(run);
    }
}

// Raising the run number first makes the sleeping routine leave at its next check and turns a
// failure already posted into a no-op.
void HttpLoader::Dispose() {
    ++_run;
    if (timeoutId != 0) {
        LoopManager::ClearTimeout(timeoutId);
        timeoutId = 0;
    }
    if (request) {
        request->Dispose();
        request = nullptr;
    }
    if (task) FileUtil::DelFile(task->downPath);
    task = nullptr;
}

void HttpLoader::FailLater(uint64_t run) {
    // Posted, so the caller of Load never hears of the failure inside its own call.
    LoopManager::RunOnMainThread([self = shared_from_this(), run] {
        if (self->Current(run)) HttpMassLoader::OnFailed(self);
    });
}

// Called from the destructor of Run's guard, so it only cleans up and posts the failure. The
// loader keeps its task and its place in inUse until OnFailed runs.
void HttpLoader::OnAbandoned(uint64_t run) {
    if (!Current(run)) return;
    if (timeoutId != 0) {
        LoopManager::ClearTimeout(timeoutId);
        timeoutId = 0;
    }
    if (request) request->Dispose();
    if (task) FileUtil::DelFile(task->downPath);
    FailLater(run);
}

void HttpLoader::ReportProgress() {
    if (!request) return;
    const int64_t received = request->DownloadedBytes();
    // Frames without new bytes are skipped, so the callback hears only of changes.
    if (received == curSize) return;
    curSize = received;
    const float fraction = request->Progress();
    // The total is worked back from the fraction: 500 bytes at 0.25 gives 2000. At fraction 0 it
    // stays 0, meaning unknown, which also avoids dividing by zero.
    totalSize = fraction > 0 ? static_cast<int64_t>(std::llround(static_cast<double>(received) / fraction)) : 0;
    if (task && task->onProgress) {
        try {
            task->onProgress(fraction, curSize, totalSize);
        } catch (const std::exception& e) {
            GLog::Error(e.what(), true);
        }
    }
}

engine::Routine HttpLoader::Run(std::shared_ptr<HttpLoader> self, uint64_t run) {
    self->_bodyRan = true;
    // Lives in the routine's frame, so its destructor also runs when the host destroys a suspended
    // routine. The raw pointer holds because the self parameter outlives the body's locals.
    struct Abandon {
        HttpLoader* loader;
        uint64_t run;
        bool finished = false;
        ~Abandon() {
            if (!finished) loader->OnAbandoned(run);
        }
    } abandon{self.get(), run};

    for (;;) {
        const std::shared_ptr<DownVo> task = self->task;
        const std::string url = task->url;
        // Removes what an earlier try or task left at this path, so a try starts without old
        // bytes.
        FileUtil::DelFile(task->downPath);
        FileUtil::CreateDirByFileName(task->downPath);
        const std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
        request->DownloadToFile(task->downPath, false);
        self->request = request;
        self->curSize = 0;
        self->totalSize = 0;
        request->Send();
        std::weak_ptr<HttpLoader> weakSelf = self;
        std::weak_ptr<engine::WebRequest> weakRequest = request;
        self->timeoutId = LoopManager::SetTimeout(
            [weakSelf, weakRequest, url] {
                const std::shared_ptr<HttpLoader> loader = weakSelf.lock();
                const std::shared_ptr<engine::WebRequest> timedOut = weakRequest.lock();
                // A timer from an earlier try finds another request here, or none, and leaves the
                // current one alone.
                if (!loader || !timedOut || loader->request != timedOut) return;
                loader->timeoutId = 0;
                engine::Console::Log("Timeout:" + url);
                // Fails the try with "Request aborted"; the routine takes it from there.
                timedOut->Dispose();
            },
            task->timeout);

        while (!request->IsDone()) {
            co_await engine::NextFrame{};
            if (!self->Current(run)) {
                abandon.finished = true;
                co_return;
            }
            self->ReportProgress();
        }
        // Checked again because the progress callback may have cleared the downloads just as the
        // request finished, which ends the loop without passing the check inside it.
        if (!self->Current(run)) {
            abandon.finished = true;
            co_return;
        }
        if (self->timeoutId != 0) {
            LoopManager::ClearTimeout(self->timeoutId);
            self->timeoutId = 0;
        }
        self->request = nullptr;

        // Success means only that the transfer ended well. OnDownloaded still checks the body, and
        // a mismatch there fails the task without another try here.
        if (request->Result() == engine::WebResult::Success) {
            abandon.finished = true;
            HttpMassLoader::OnDownloaded(self);
            co_return;
        }
        const std::string error = request->Error();
        FileUtil::DelFile(task->downPath);
        // Starting from 3, the first three failures leave 2, 1 and 0, and the fourth leaves -1 and
        // ends the task. Reaching 0 selects the second address, so only the fourth try uses it.
        --task->tryTime;
        if (task->tryTime < 0) {
            GLog::Error("3次下载异常：" + url + "   " + error);
            abandon.finished = true;
            HttpMassLoader::OnFailed(self);
            co_return;
        }
        GLog::Warning("下载异常：" + url + "   " + error);
        if (task->tryTime == 0) task->url = GlobalRes::GetRemoteUrl2(task->abName);
    }
}

}  // namespace Qy::Loader
