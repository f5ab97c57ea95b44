#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// Describes the diagnostics components, so that the earlier layers (the game entry) add them by
// their registered names: "Plugins.Scripts.GUIDebugger", "MemoryReporter",
// "Script.Com.Debugger.DevKeyBoard". The engine's core types must be registered first.
void RegisterDiagnosticsTypes(engine::reflect::Registry& registry);

}  // namespace Qy
