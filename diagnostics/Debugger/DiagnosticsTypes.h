#pragma once

namespace engine::reflect {
class Registry;
}

namespace Qy {

// Describes the diagnostics components, so that the earlier layers (the game entry) add them by
// their registered names: "Plugins.Scripts.GUIDebugger", "MemoryReporter",
// "Script.Com.Debugger.DevKeyBoard"; the console template's screenshot component
// "Assets.Script.Module.DebugConsole.DebugScreenShot" with its button; the overlays placed in
// scenes ("ShowBound", "ShowGizmosNum", "ShowMipmap", "ShowTextureStreamingSummary") with their
// authored settings; and the tuning holder "ParameterDebugger", whose every value the scripts read
// and write. The engine's core types and the toolkit's controls must be registered first.
void RegisterDiagnosticsTypes(engine::reflect::Registry& registry);

}  // namespace Qy
