#pragma once

#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Plugins::Scripts::Util {

// The shared routine host: routines of objects that are not scene components run on one host
// component (the boot entry object). Main thread only; Init before any other call.
class RoutineUtil {
public:
    static void Init(engine::Component* host);
    // Starts the routine on the host; the name lets StopRoutine(name) find it.
    static engine::RoutineHandle DoRoutine(engine::Routine routine);
    static engine::RoutineHandle DoRoutine(std::string methodName, engine::Routine routine);
    static void StopRoutine(const engine::RoutineHandle& handle);
    static void StopRoutine(std::string_view methodName);

private:
    // Throws when Init has not run or the host is gone.
    static engine::Component& Host();
    static engine::Ref<engine::Component> _host;
};

}  // namespace Plugins::Scripts::Util
