#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class AsyncOperation;
class Component;
class Engine;
class RoutineScheduler;
struct ObjectSlot;

// What a routine waits for when it suspends. Written by the routine as it suspends and read by
// the scheduler; the same vocabulary serves C++ coroutines and script coroutines.
struct RoutineWait {
    enum class Kind : uint8_t {
        None,             // not waiting: the routine has finished
        NextFrame,        // the routine pass of a later frame
        EndOfFrame,       // the next end-of-frame pass
        Seconds,          // scaled time
        SecondsRealtime,  // real time since start-up, whatever the time scale
        Operation,        // the async operation is done
    };
    Kind kind = Kind::None;
    double seconds = 0;
    std::shared_ptr<AsyncOperation> operation;
};

// One running routine as the scheduler knows it: a resumable thing hosted by a component, with
// the condition it waits on. C++ coroutines are one kind; the Lua runtime adds its own.
class RoutineTask : public std::enable_shared_from_this<RoutineTask> {
public:
    virtual ~RoutineTask();
    RoutineTask(const RoutineTask&) = delete;
    RoutineTask& operator=(const RoutineTask&) = delete;

    const std::string& Name() const { return _name; }
    // Stopped, failed or finished; an ended routine is never resumed again.
    bool Ended() const { return _ended; }

    // Called by the routine as it suspends; the clocks are read now, so waits start at the call.
    void Suspend(const RoutineWait& wait);
    // Called by the routine when an exception escaped it: logged with the host's name, and the
    // routine ends (with any routine awaiting it).
    void Fail(std::exception_ptr error) noexcept;

protected:
    RoutineTask() = default;
    // Runs the routine until it suspends (having called Suspend) or ends. Never re-entered.
    virtual void Resume() = 0;
    // Frees the routine's frames or thread; called once, never while Resume runs.
    virtual void Release() noexcept = 0;

private:
    friend class RoutineScheduler;
    friend class RoutineHandle;

    RoutineScheduler* _scheduler = nullptr;
    Component* _host = nullptr;
    // Guards against resuming for a host whose teardown did not stop us.
    std::shared_ptr<ObjectSlot> _hostSlot;
    std::string _name;
    // Kept when the host goes away under a running routine, for an error it may still raise.
    std::string _hostNameAtEnd;
    RoutineTask* _prevInHost = nullptr;
    RoutineTask* _nextInHost = nullptr;

    RoutineWait::Kind _kind = RoutineWait::Kind::None;
    int32_t _frame = 0;
    double _until = 0;
    std::shared_ptr<AsyncOperation> _operation;

    bool _running = false;
    bool _ended = false;
    bool _released = false;
};

// Weak handle to a started routine; it does not keep the routine alive.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsRunning() const;
    // Whether the engine started the routine at all (it may have ended since); false when the start
    // was refused, so its body never ran.
    bool Started() const { return _started; }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> task) : _task(std::move(task)), _started(true) {}
    std::weak_ptr<RoutineTask> _task;
    bool _started = false;
};

// Runs every routine of the engine: resumes them in the frame's routine pass and end-of-frame
// pass, and stops them by handle, by name or by host. Routines parked during a pass wait for a
// later pass, so a pass never runs a routine twice and may start or stop routines freely.
// Main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    Engine& GetEngine() const { return _engine; }

    // Runs the task synchronously to its first suspension, then parks it. Refused, with an error,
    // when the host is inactive or dying.
    RoutineHandle Start(Component& host, std::string name, std::shared_ptr<RoutineTask> task);

    // Stopping an ended routine does nothing. A routine stopped while it runs keeps its frame
    // until it suspends or finishes, and is never resumed.
    void Stop(const RoutineHandle& handle);
    void Stop(const Component* host, const RoutineHandle& handle);
    void StopNamed(const Component* host, std::string_view name);
    void StopAllFor(const Component* host);

    // The frame's routine pass: next frame, seconds due, async operations done.
    void ResumeFrame();
    void ResumeEndOfFrame();

    // Routines started and not yet ended.
    size_t RunningCount() const { return _liveCount; }
    size_t RunningCountFor(const Component* host) const;

private:
    friend class RoutineTask;

    void RunStep(std::shared_ptr<RoutineTask> task);
    void End(RoutineTask& task) noexcept;
    void ReleaseTask(RoutineTask& task) noexcept;
    void ResumePass(std::vector<std::shared_ptr<RoutineTask>>& parked, std::vector<std::shared_ptr<RoutineTask>>& pass);
    void Link(RoutineTask& task);
    void Unlink(RoutineTask& task) noexcept;
    std::vector<std::shared_ptr<RoutineTask>> HostTasks(const Component* host) const;

    Engine& _engine;
    // Parked routines by the pass that next looks at them; each pass swaps its list with a spare
    // so routines parked while it runs wait for a later pass and no frame allocates.
    std::vector<std::shared_ptr<RoutineTask>> _frameWaits, _framePass;
    std::vector<std::shared_ptr<RoutineTask>> _endWaits, _endPass;
    // First routine of each host; the rest follow through the tasks' own links.
    std::unordered_map<const Component*, RoutineTask*> _byHost;
    size_t _liveCount = 0;
    bool _inFramePass = false;
    bool _inEndPass = false;
    bool _shuttingDown = false;
};

}  // namespace engine
