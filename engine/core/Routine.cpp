#include "engine/core/Routine.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

namespace detail {

// A C++ coroutine as the scheduler runs it. Nested routines share the task of the top-level one;
// the task resumes whichever of them suspended last.
class CoroutineTask final : public RoutineTask {
public:
    // Null when the routine is empty or has already run to its end.
    static std::shared_ptr<CoroutineTask> Create(Routine routine) {
        if (!routine._handle || routine._handle.done() || routine._handle.promise()._task) return nullptr;
        return std::make_shared<CoroutineTask>(std::move(routine));
    }

    explicit CoroutineTask(Routine routine) : _root(std::move(routine)), _current(_root._handle) {
        _root._handle.promise()._task = this;
    }

    void Park(std::coroutine_handle<> leaf, const RoutineWait& wait) {
        _current = leaf;
        Suspend(wait);
    }

protected:
    void Resume() override { _current.resume(); }
    // The root frame holds each awaited routine, so freeing it frees the whole chain.
    void Release() noexcept override { _root.Reset(); }

private:
    Routine _root;
    std::coroutine_handle<> _current;
};

}  // namespace detail

void RoutinePromise::unhandled_exception() noexcept {
    if (_task) _task->Fail(std::current_exception());
}

bool WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) noexcept {
    detail::CoroutineTask* task = routine.promise()._task;
    // A stopped routine stays suspended until the scheduler frees it.
    if (!task || task->Ended()) return true;
    if (_wait.kind == RoutineWait::Kind::Operation && (!_wait.operation || _wait.operation->IsDone())) return false;
    task->Park(routine, _wait);
    return true;
}

std::coroutine_handle<> NestedAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept {
    detail::CoroutineTask* task = outer.promise()._task;
    if (!task || task->Ended()) return std::noop_coroutine();
    // An empty or finished routine, or one already running elsewhere, has nothing to wait for.
    if (!_inner || _inner.done() || _inner.promise()._task) return outer;
    _inner.promise()._task = task;
    _inner.promise()._continuation = outer;
    return _inner;
}

std::coroutine_handle<> RoutineFinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> routine) noexcept {
    const RoutinePromise& promise = routine.promise();
    // A failed or stopped routine takes its awaiting routine down with it.
    if (promise._continuation && promise._task && !promise._task->Ended()) return promise._continuation;
    return std::noop_coroutine();
}

RoutineHandle Component::StartCoroutine(Routine routine) { return StartCoroutine(std::string(), std::move(routine)); }

RoutineHandle Component::StartCoroutine(std::string name, Routine routine) {
    std::shared_ptr<detail::CoroutineTask> task = detail::CoroutineTask::Create(std::move(routine));
    if (!task) return {};
    if (_dying) {
        Console::Error("Cannot start routine on " + Name() + ": it is being destroyed");
        return {};
    }
    return Engine::Instance().Routines().Start(*this, std::move(name), std::move(task));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (Engine* engine = Engine::Current()) engine->Routines().Stop(this, handle);
}

void Component::StopCoroutine(std::string_view name) {
    if (Engine* engine = Engine::Current()) engine->Routines().StopNamed(this, name);
}

void Component::StopAllCoroutines() {
    if (Engine* engine = Engine::Current()) engine->Routines().StopAllFor(this);
}

}  // namespace engine
