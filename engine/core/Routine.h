#pragma once

#include <concepts>
#include <coroutine>
#include <memory>
#include <utility>

#include "engine/core/AsyncOperation.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

// Yield instructions a routine awaits.
// The routine pass of the next frame, never the current one.
struct NextFrame {};
// This frame's end-of-frame pass, or the next frame's once this frame's has run.
struct EndOfFrame {};
// The first routine pass at which scaled time has advanced this far; time scale 0 holds it.
struct WaitForSeconds {
    constexpr explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
};
// As WaitForSeconds on real time since start-up, whatever the time scale.
struct WaitForSecondsRealtime {
    constexpr explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    double seconds;
};

class RoutinePromise;
namespace detail {
class CoroutineTask;
}

// The return type of a routine: `Routine Blink() { co_await NextFrame{}; }`. It does nothing until
// handed to Component::StartCoroutine, or awaited by another routine, which then runs it at once
// to its first suspension and resumes right after it finishes. Destroying a Routine that never
// ran frees it without running any of its body.
class Routine {
public:
    using promise_type = RoutinePromise;

    Routine() noexcept = default;
    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    // False once handed over (moved from) or when default made.
    explicit operator bool() const noexcept { return static_cast<bool>(_handle); }

private:
    friend class RoutinePromise;
    friend class detail::CoroutineTask;

    explicit Routine(std::coroutine_handle<RoutinePromise> handle) noexcept : _handle(handle) {}
    void Reset() noexcept {
        if (_handle) std::exchange(_handle, {}).destroy();
    }

    std::coroutine_handle<RoutinePromise> _handle;
};

// Suspends until the scheduler finds the wait over; an operation already done continues at once.
class WaitAwaiter {
public:
    explicit WaitAwaiter(RoutineWait wait) noexcept : _wait(std::move(wait)) {}
    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<RoutinePromise> routine) noexcept;
    void await_resume() const noexcept {}

private:
    RoutineWait _wait;
};

// Runs the inner routine at once, as part of the outer one's routine, and resumes the outer
// routine as soon as the inner one finishes.
class NestedAwaiter {
public:
    explicit NestedAwaiter(std::coroutine_handle<RoutinePromise> inner) noexcept : _inner(inner) {}
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> outer) noexcept;
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<RoutinePromise> _inner;
};

class RoutineFinalAwaiter {
public:
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> routine) noexcept;
    void await_resume() const noexcept {}
};

class RoutinePromise {
public:
    Routine get_return_object() noexcept { return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    RoutineFinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    void unhandled_exception() noexcept;

    // Only the scheduler's waits and routines can be awaited: anything else would suspend
    // without telling the scheduler when to come back.
    WaitAwaiter await_transform(NextFrame) const noexcept {
        return WaitAwaiter({RoutineWait::Kind::NextFrame, 0, nullptr});
    }
    WaitAwaiter await_transform(EndOfFrame) const noexcept {
        return WaitAwaiter({RoutineWait::Kind::EndOfFrame, 0, nullptr});
    }
    WaitAwaiter await_transform(WaitForSeconds wait) const noexcept {
        return WaitAwaiter({RoutineWait::Kind::Seconds, wait.seconds, nullptr});
    }
    WaitAwaiter await_transform(WaitForSecondsRealtime wait) const noexcept {
        return WaitAwaiter({RoutineWait::Kind::SecondsRealtime, wait.seconds, nullptr});
    }
    template <class T>
    requires std::derived_from<T, AsyncOperation> WaitAwaiter await_transform(std::shared_ptr<T> operation)
    const noexcept { return WaitAwaiter({RoutineWait::Kind::Operation, 0, std::move(operation)}); }
    NestedAwaiter await_transform(Routine&& routine) const noexcept { return NestedAwaiter(routine._handle); }
    NestedAwaiter await_transform(Routine& routine) const noexcept { return NestedAwaiter(routine._handle); }

private:
    friend class WaitAwaiter;
    friend class NestedAwaiter;
    friend class RoutineFinalAwaiter;
    friend class detail::CoroutineTask;

    // The top-level routine this frame runs as part of; set when started or awaited.
    detail::CoroutineTask* _task = nullptr;
    // The routine awaiting this one, resumed when it finishes.
    std::coroutine_handle<> _continuation;
};

}  // namespace engine
