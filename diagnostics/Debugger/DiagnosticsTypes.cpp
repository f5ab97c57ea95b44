#include "diagnostics/Debugger/DiagnosticsTypes.h"

#include "diagnostics/DebugConsole/DebugScreenShot.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterDiagnosticsTypes(engine::reflect::Registry& registry) {
    registry.Class<Plugins::Scripts::GUIDebugger, engine::Component>("Plugins.Scripts.GUIDebugger");
    registry.Class<MemoryReporter, engine::Component>("MemoryReporter");
    registry.Class<Script::Com::Debugger::DevKeyBoard, engine::Component>("Script.Com.Debugger.DevKeyBoard");
    using Assets::Script::Module::DebugConsole::DebugScreenShot;
    registry.Class<DebugScreenShot, engine::Component>("Assets.Script.Module.DebugConsole.DebugScreenShot")
        .Field("shotBtn", &DebugScreenShot::shotBtn)
        .Hidden();
}

}  // namespace Qy
