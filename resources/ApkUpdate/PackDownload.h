#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/Routine.h"
#include "resources/ApkUpdate/DownTask.h"

namespace Qy {

// The update downloads: a queue worked off one task at a time by frame-stepped routines on the
// routine host (RoutineUtil) over the engine's web requests. Each task asks HEAD for the size,
// continues the local file with a ranged GET appended to it, and checks the whole file against
// its MD5; a task has three tries. Callbacks are posted to the main thread. Main thread only,
// except Pause, Resume and IsPause.
class PackDownload {
public:
    using Action = std::function<void()>;

    // Bytes one request may fetch before it is restarted from the file's new length.
    static int64_t loadedBytes;

    // Appends the task unless a queued task has the same url.
    static void AddTask(std::shared_ptr<DownTask> task);
    // Starts the chain when none runs, keeping the two actions (either may be null): succFun
    // once the queue is empty, failFun when the head task has used up its tries (the task then
    // stays at the head). False, changing nothing, while a chain runs.
    static bool StartDownload(Action succFun, Action failFun);
    // A paused queue finishes the running transfer and starts no further task.
    static void Pause();
    static void Resume();
    // Resume, then start the chain again when none runs (a paused chain stops running once its
    // transfer ends).
    static void RestartDownload();
    static int32_t Count();
    static bool IsPause();

    // Empties the queue and forgets the chain and its actions; a transfer still running keeps its
    // task and reports nothing. For tests and a fresh update step.
    static void Clear();

private:
    static void DownloadTask();
    static engine::Routine Transfer(std::shared_ptr<DownTask> task, uint64_t generation);
    static void CheckFile(const std::shared_ptr<DownTask>& task);
    static void FailedTry(const std::shared_ptr<DownTask>& task);

    static std::deque<std::shared_ptr<DownTask>> downQueue;
    static bool hasThread;
    static bool isPause;
    static std::mutex pauseLock;
    static Action callBack;
    static Action failBack;
    // Raised by Clear, so a transfer started before it stays silent.
    static uint64_t _generation;
};

}  // namespace Qy
