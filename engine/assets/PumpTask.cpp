/*
 * Runs deferred work from a pump-phase frame hook that takes itself out once its step reports it
 * is done; the countdown form is built on the repeating one.
 */
#include "engine/assets/PumpTask.h"

#include <exception>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"

namespace engine {

void RunEachPump(std::function<bool()> step) {
    Engine& engine = Engine::Instance();
    // The id is known only after AddFrameHook returns, so the hook shares this cell and reads it
    // later.
    auto id = std::make_shared<int32_t>(0);
    *id = engine.AddFrameHook(FramePhase::Pump, [id, step = std::move(step)] {
        // Stays true when `step` throws, which removes the hook.
        bool done = true;
        try {
            done = step();
        } catch (const std::exception& e) {
            Console::Error(std::string("Exception in a load's frame step: ") + e.what());
        } catch (...) {
            Console::Error("Exception in a load's frame step: unknown exception");
        }
        if (done) Engine::Instance().RemoveFrameHook(*id);
    });
}

void RunInPump(int32_t frames, std::function<void()> work) {
    // With 3, two pumps only count down and the third runs `work`.
    auto left = std::make_shared<int32_t>(frames < 1 ? 1 : frames);
    RunEachPump([left, work = std::move(work)] {
        if (--*left > 0) return false;
        work();
        return true;
    });
}

}  // namespace engine
