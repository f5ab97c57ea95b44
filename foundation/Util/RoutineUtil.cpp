/*
 * Forwards the starting and stopping of routines to one host component kept in a static reference.
 * Calls reach it through Host(), so even a stop throws unless Init has set a host that is still
 * alive.
 */
#include "foundation/Util/RoutineUtil.h"

#include "foundation/Comlib/Exceptions.h"

namespace Plugins::Scripts::Util {

engine::Ref<engine::Component> RoutineUtil::_host;

// A later call redirects only later starts and stops; nothing is moved from the earlier host.
void RoutineUtil::Init(engine::Component* host) { _host = host; }

engine::Component& RoutineUtil::Host() {
    if (!_host) throw Qy::InvalidOperationException("RoutineUtil: Init has not set a live host");
    return *_host;
}

engine::RoutineHandle RoutineUtil::DoRoutine(engine::Routine routine) {
    return Host().StartCoroutine(std::move(routine));
}

engine::RoutineHandle RoutineUtil::DoRoutine(std::string methodName, engine::Routine routine) {
    return Host().StartCoroutine(std::move(methodName), std::move(routine));
}

void RoutineUtil::StopRoutine(const engine::RoutineHandle& handle) { Host().StopCoroutine(handle); }

void RoutineUtil::StopRoutine(std::string_view methodName) { Host().StopCoroutine(methodName); }

}  // namespace Plugins::Scripts::Util
