#include "diagnostics/Debugger/DiagnosticsTypes.h"

#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterDiagnosticsTypes(engine::reflect::Registry& registry) {
    registry.Class<Plugins::Scripts::GUIDebugger, engine::Component>("Plugins.Scripts.GUIDebugger");
    registry.Class<MemoryReporter, engine::Component>("MemoryReporter");
    registry.Class<Script::Com::Debugger::DevKeyBoard, engine::Component>("Script.Com.Debugger.DevKeyBoard");
}

}  // namespace Qy
