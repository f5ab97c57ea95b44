/*
 * Runs routines step by step: each step resumes a task, and the wait it recorded decides whether
 * it ends or is parked for the frame pass or the end-of-frame pass. Start runs the first step at
 * once, and ResumePass runs later ones when the stored frame, time or operation allows. Stops,
 * failures and normal finishes go through End, while freeing a task that is still running is left
 * to RunStep. The lists own parked tasks; the per-host chains hold raw pointers, so a task must
 * leave its chain before its last owner lets go.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A null pointer and a thrown type outside std::exception both fall through to the generic text.
std::string DescribeException(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
    }
    return "unknown exception";
}

bool HostAlive(const std::shared_ptr<ObjectSlot>& slot) { return slot && slot->object; }

}  // namespace

RoutineTask::~RoutineTask() = default;

void RoutineTask::Suspend(const RoutineWait& wait) {
    if (!_scheduler) return;
    const Engine& engine = _scheduler->_engine;
    _kind = wait.kind;
    switch (wait.kind) {
        case RoutineWait::Kind::NextFrame:
            _frame = engine.FrameCount();
            break;
        case RoutineWait::Kind::Seconds:
            // With scaled time at 2.0 and a wait of 0.5, the task is due once a pass reads 2.5 or
            // more.
            _until = static_cast<double>(engine.Time()) + wait.seconds;
            break;
        case RoutineWait::Kind::SecondsRealtime:
            _until = static_cast<double>(engine.RealtimeSinceStartup()) + wait.seconds;
            break;
        case RoutineWait::Kind::Operation:
            _operation = wait.operation;
            break;
        case RoutineWait::Kind::EndOfFrame:
        case RoutineWait::Kind::None:
            break;
    }
}

void RoutineTask::Fail(std::exception_ptr error) noexcept {
    try {
        const std::string what = DescribeException(error);
        const std::string hook = _name.empty() ? std::string("routine") : "routine '" + _name + "'";
        // A step may destroy its own host, after which _host must not be read; End saved the name
        // for that case.
        const std::string& host = HostAlive(_hostSlot) ? _host->Name() : _hostNameAtEnd;
        Console::Error("Exception in " + hook + " of " + host + ": " + what);
    } catch (...) {
        // The routine ends below whether or not the report could be written.
    }
    // Inside a step _running is still set, so End only marks and unlinks here, and RunStep frees
    // the task after Resume returns.
    if (_scheduler) _scheduler->End(*this);
}

// Parked routines count as running too; an expired or default handle locks to null and gives
// false.
bool RoutineHandle::IsRunning() const {
    const std::shared_ptr<RoutineTask> task = _task.lock();
    return task && !task->_ended;
}

RoutineScheduler::RoutineScheduler(Engine& engine) : _engine(engine) {}

RoutineScheduler::~RoutineScheduler() {
    _shuttingDown = true;
    _byHost.clear();
    std::vector<std::shared_ptr<RoutineTask>> all;
    for (auto* list : {&_frameWaits, &_framePass, &_endWaits, &_endPass}) {
        for (auto& task : *list) {
            if (task) all.push_back(std::move(task));
        }
        list->clear();
    }
    // Everything ends before any frame is freed, so a frame's destructors that reach back into
    // the scheduler find nothing left to stop.
    for (auto& task : all) {
        task->_ended = true;
        task->_prevInHost = task->_nextInHost = nullptr;
    }
    for (auto& task : all) ReleaseTask(*task);
    _liveCount = 0;
}

RoutineHandle RoutineScheduler::Start(Component& host, std::string name, std::shared_ptr<RoutineTask> task) {
    // A task already taken by a scheduler is turned away with an empty handle, and its first run
    // goes on undisturbed.
    if (!task || task->_scheduler) return {};
    const GameObject* go = host.GetGameObject();
    if (_shuttingDown || !go || !go->ActiveInHierarchy() || !HostAlive(host.Slot())) {
        if (!_shuttingDown) {
            Console::Error("Cannot start routine" + (name.empty() ? std::string() : " '" + name + "'") + " on " +
                           host.Name() + ": its game object is inactive");
        }
        ReleaseTask(*task);
        return {};
    }
    task->_scheduler = this;
    task->_host = &host;
    task->_hostSlot = host.Slot();
    task->_name = std::move(name);
    Link(*task);
    ++_liveCount;
    // Made before the move below, and weak, so the handle reads as not running if the first step
    // already finishes the routine.
    RoutineHandle handle(task);
    RunStep(std::move(task));
    return handle;
}

void RoutineScheduler::RunStep(std::shared_ptr<RoutineTask> task) {
    RoutineTask& t = *task;
    // Suspend overwrites None during the step, so finding None afterwards means the routine ran to
    // its end.
    t._kind = RoutineWait::Kind::None;
    t._operation.reset();
    t._running = true;
    try {
        t.Resume();
    } catch (...) {
        t.Fail(std::current_exception());
    }
    t._running = false;
    if (!t._ended && t._kind == RoutineWait::Kind::None) End(t);
    // Covers a stop from inside the step as well: End skipped the release because _running was
    // set.
    if (t._ended) {
        ReleaseTask(t);
        return;
    }
    (t._kind == RoutineWait::Kind::EndOfFrame ? _endWaits : _frameWaits).push_back(std::move(task));
}

// The flag, chain and count are settled before ReleaseTask, whose frame destructors may call back
// into the scheduler and must see this task as already gone.
void RoutineScheduler::End(RoutineTask& task) noexcept {
    if (task._ended) return;
    if (task._running && HostAlive(task._hostSlot)) {
        try {
            task._hostNameAtEnd = task._host->Name();
        } catch (...) {
        }
    }
    task._ended = true;
    Unlink(task);
    --_liveCount;
    if (!task._running) ReleaseTask(task);
}

void RoutineScheduler::ReleaseTask(RoutineTask& task) noexcept {
    if (task._released) return;
    // Set before Release so a nested call made by the frame's destructors returns at once.
    task._released = true;
    task._operation.reset();
    task.Release();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    if (const std::shared_ptr<RoutineTask> task = handle._task.lock()) End(*task);
}

void RoutineScheduler::Stop(const Component* host, const RoutineHandle& handle) {
    const std::shared_ptr<RoutineTask> task = handle._task.lock();
    if (task && task->_host == host) End(*task);
}

void RoutineScheduler::StopNamed(const Component* host, std::string_view name) {
    for (const auto& task : HostTasks(host)) {
        // Ending an earlier entry may already have stopped this one, in which case End does
        // nothing.
        if (task->_name == name) End(*task);
    }
}

void RoutineScheduler::StopAllFor(const Component* host) {
    if (!_byHost.contains(host)) return;
    for (const auto& task : HostTasks(host)) End(*task);
}

size_t RoutineScheduler::RunningCountFor(const Component* host) const {
    const auto it = _byHost.find(host);
    size_t count = 0;
    for (const RoutineTask* t = it == _byHost.end() ? nullptr : it->second; t; t = t->_nextInHost) ++count;
    return count;
}

std::vector<std::shared_ptr<RoutineTask>> RoutineScheduler::HostTasks(const Component* host) const {
    // A snapshot, oldest first: ending one routine runs its frame's destructors, which may stop others.
    std::vector<std::shared_ptr<RoutineTask>> tasks;
    const auto it = _byHost.find(host);
    for (RoutineTask* t = it == _byHost.end() ? nullptr : it->second; t; t = t->_nextInHost) {
        tasks.push_back(t->shared_from_this());
    }
    // Link adds at the head, so starting A, B, C chains C, B, A; reversing restores the start
    // order.
    std::reverse(tasks.begin(), tasks.end());
    return tasks;
}

void RoutineScheduler::Link(RoutineTask& task) {
    RoutineTask*& head = _byHost[task._host];
    task._nextInHost = head;
    task._prevInHost = nullptr;
    if (head) head->_prevInHost = &task;
    head = &task;
}

void RoutineScheduler::Unlink(RoutineTask& task) noexcept {
    if (task._prevInHost) {
        task._prevInHost->_nextInHost = task._nextInHost;
    } else if (const auto it = _byHost.find(task._host); it != _byHost.end() && it->second == &task) {
        if (task._nextInHost) {
            it->second = task._nextInHost;
        } else {
            // The last routine takes the map entry with it, so later lookups by this host find
            // nothing.
            _byHost.erase(it);
        }
    }
    if (task._nextInHost) task._nextInHost->_prevInHost = task._prevInHost;
    task._prevInHost = task._nextInHost = nullptr;
}

void RoutineScheduler::ResumeFrame() {
    // A nested call would swap the list the outer pass is still iterating, so it returns at once.
    if (_inFramePass) return;
    _inFramePass = true;
    ResumePass(_frameWaits, _framePass);
    _inFramePass = false;
}

void RoutineScheduler::ResumeEndOfFrame() {
    if (_inEndPass) return;
    _inEndPass = true;
    ResumePass(_endWaits, _endPass);
    _inEndPass = false;
}

void RoutineScheduler::ResumePass(std::vector<std::shared_ptr<RoutineTask>>& parked,
                                  std::vector<std::shared_ptr<RoutineTask>>& pass) {
    // Routines parked from here on land in the emptied list and wait for a later pass.
    pass.swap(parked);
    // Read once, so every task in the pass is judged by the same clocks.
    const int32_t frame = _engine.FrameCount();
    const double time = _engine.Time();
    const double realtime = _engine.RealtimeSinceStartup();
    for (std::shared_ptr<RoutineTask>& slot : pass) {
        RoutineTask& t = *slot;
        // End leaves a stopped task in its list, so the pass has to skip it here.
        if (t._ended) continue;
        if (!HostAlive(t._hostSlot)) {
            End(t);
            continue;
        }
        bool ready = true;
        switch (t._kind) {
            case RoutineWait::Kind::NextFrame:
                // A task suspended in frame 10 is ready from frame 11 on.
                ready = frame > t._frame;
                break;
            case RoutineWait::Kind::Seconds:
                ready = time >= t._until;
                break;
            case RoutineWait::Kind::SecondsRealtime:
                ready = realtime >= t._until;
                break;
            case RoutineWait::Kind::Operation:
                ready = !t._operation || t._operation->IsDone();
                break;
            case RoutineWait::Kind::EndOfFrame:
            case RoutineWait::Kind::None:
                break;
        }
        if (ready) {
            RunStep(std::move(slot));
        } else {
            parked.push_back(std::move(slot));
        }
    }
    // Drops the records of routines that ended while parked; their frames are already freed.
    pass.clear();
}

}  // namespace engine
