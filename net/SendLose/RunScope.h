#pragma once

#include <string>

#include "engine/core/Engine.h"

namespace Qy::detail {

// Tells when the client's process-long state must start afresh: a new engine, or one at the
// same address on other folders, is a new run of the client (tests, a restart).
class RunScope {
public:
    // True the first time it is asked under a run; false without a running engine.
    bool IsNewRun() {
        engine::Engine* engine = engine::Engine::Current();
        if (!engine) return false;
        const std::string& path = engine->GetFacts().persistentDataPath;
        if (engine == _engine && path == _path) return false;
        _engine = engine;
        _path = path;
        return true;
    }

private:
    const engine::Engine* _engine = nullptr;
    std::string _path;
};

}  // namespace Qy::detail
