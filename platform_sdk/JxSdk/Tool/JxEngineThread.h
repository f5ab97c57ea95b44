#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Jx::SDK::Interface {

// Runs actions queued from any thread on the main thread, in the frame, late-frame or fixed-step
// phase of the executer object "MainThreadExecuter". Each phase has its own queue and lock; an
// empty queue costs one flag read per frame.
class JxEngineThread : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr const char* ObjectName = "MainThreadExecuter";

    // Makes the executer object once, while the application plays. The engine keeps no hierarchy
    // or save flags, so `visible` changes nothing here.
    static void initEngineThread(bool visible);
    // A null action raises Qy::ArgumentNullException for "action". Safe from any thread.
    static void executeInUpdate(Action action);
    static void executeInLateUpdate(Action action);
    static void executeInFixedUpdate(Action action);
    // Starts the routine on the executer in its next frame phase; nothing without an executer.
    static void executeRoutine(engine::Routine routine);

    static JxEngineThread* Instance() { return instance.Get(); }

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;
    void OnDisable() override;

private:
    struct Phase {
        std::mutex lock;
        std::vector<Action> queue;
        std::atomic<bool> noActionQueued{true};
    };

    static void Enqueue(Phase& phase, Action action);
    // Takes the queue under the lock and runs it outside; an action queued meanwhile waits for the
    // next frame. A failing action is logged and the ones behind it still run.
    static void Run(Phase& phase, const char* phaseName);

    static engine::Ref<JxEngineThread> instance;
    static Phase actionQueuesUpdateFunc;
    static Phase actionQueuesLateUpdateFunc;
    static Phase actionQueuesFixedUpdateFunc;
};

}  // namespace Jx::SDK::Interface
