#include "platform_sdk/JxSdk/Tool/JxEngineThread.h"

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"
#include "foundation/Comlib/Exceptions.h"

namespace Jx::SDK::Interface {

engine::Ref<JxEngineThread> JxEngineThread::instance;
JxEngineThread::Phase JxEngineThread::actionQueuesUpdateFunc;
JxEngineThread::Phase JxEngineThread::actionQueuesLateUpdateFunc;
JxEngineThread::Phase JxEngineThread::actionQueuesFixedUpdateFunc;

void JxEngineThread::initEngineThread(bool /*visible*/) {
    if (!engine::Application::IsPlaying() || instance) return;
    engine::GameObject* go = engine::GameObject::Create(ObjectName);
    go->SetKeepAcrossScenes(true);
    instance = go->AddComponent<JxEngineThread>();
}

void JxEngineThread::Enqueue(Phase& phase, Action action) {
    if (!action) throw Qy::ArgumentNullException("action");
    std::lock_guard guard(phase.lock);
    phase.queue.push_back(std::move(action));
    phase.noActionQueued.store(false, std::memory_order_release);
}

void JxEngineThread::executeInUpdate(Action action) { Enqueue(actionQueuesUpdateFunc, std::move(action)); }
void JxEngineThread::executeInLateUpdate(Action action) { Enqueue(actionQueuesLateUpdateFunc, std::move(action)); }
void JxEngineThread::executeInFixedUpdate(Action action) { Enqueue(actionQueuesFixedUpdateFunc, std::move(action)); }

void JxEngineThread::executeRoutine(engine::Routine routine) {
    if (!instance) return;
    // Actions are copyable; the routine is not, so the action owns it through a shared slot.
    auto slot = std::make_shared<engine::Routine>(std::move(routine));
    executeInUpdate([slot] {
        if (JxEngineThread* executer = instance.Get()) executer->StartCoroutine(std::move(*slot));
    });
}

void JxEngineThread::Run(Phase& phase, const char* phaseName) {
    if (phase.noActionQueued.load(std::memory_order_acquire)) return;
    // A local copy: an action may destroy the executer that runs it.
    std::vector<Action> copied;
    {
        std::lock_guard guard(phase.lock);
        copied.swap(phase.queue);
        phase.noActionQueued.store(true, std::memory_order_release);
    }
    for (const Action& action : copied) {
        try {
            action();
        } catch (...) {
            engine::Console::Error(std::string("JxEngineThread ") + phaseName +
                                   " action failed: " + Qy::ExceptionMessage(std::current_exception()));
        }
    }
}

void JxEngineThread::Awake() {
    if (engine::GameObject* go = GetGameObject()) go->SetKeepAcrossScenes(true);
}

void JxEngineThread::Update() { Run(actionQueuesUpdateFunc, "Update"); }
void JxEngineThread::LateUpdate() { Run(actionQueuesLateUpdateFunc, "LateUpdate"); }
void JxEngineThread::FixedUpdate() { Run(actionQueuesFixedUpdateFunc, "FixedUpdate"); }

void JxEngineThread::OnDisable() {
    if (instance.Get() == this) instance = nullptr;
}

}  // namespace Jx::SDK::Interface
