#include "diagnostics/Debugger/DiagnosticsTypes.h"

#include "diagnostics/DebugConsole/DebugConsoleMsg.h"
#include "diagnostics/DebugConsole/DebugScreenShot.h"
#include "diagnostics/DebugConsole/Render/ConsoleRenders.h"
#include "diagnostics/DebugConsole/ShowFPS.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Memory/MemoryRecord.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterDiagnosticsTypes(engine::reflect::Registry& registry) {
    registry.Class<Plugins::Scripts::GUIDebugger, engine::Component>("Plugins.Scripts.GUIDebugger");
    // The upload addresses, the record's app id and the period are the component's settings.
    registry.Class<MemoryReporter, engine::Component>("MemoryReporter")
        .Field("url", &MemoryReporter::url)
        .Field("pic_url", &MemoryReporter::pic_url)
        .Field("appId", &MemoryReporter::appId)
        .Field("interval", &MemoryReporter::interval);
    registry.Class<MemoryRecord, engine::Component>("MemoryRecord");
    registry.Class<Assets::Script::ShowFPS, engine::Component>("Assets.Script.ShowFPS");
    registry.Class<Script::Com::Debugger::DevKeyBoard, engine::Component>("Script.Com.Debugger.DevKeyBoard");
    using namespace Assets::Script::Module::DebugConsole;
    registry.Class<DebugScreenShot, engine::Component>("Assets.Script.Module.DebugConsole.DebugScreenShot")
        .Field("shotBtn", &DebugScreenShot::shotBtn)
        .Hidden();
    // The console's list items and cells: native, bound to no script.
    registry.Class<DebugConsoleMsg>("Assets.Script.Module.DebugConsole.DebugConsoleMsg")
        .Field("msg", &DebugConsoleMsg::msg)
        .Field("trace", &DebugConsoleMsg::trace);
    registry.Class<ConsoleCodeVo>("Assets.Script.Module.DebugConsole.ConsoleCodeVo")
        .Field("name", &ConsoleCodeVo::name);
    registry.Class<FilterRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.FilterRender").Constructor<>();
    registry.Class<ConsoleTraceRender, FilterRender>("Assets.Script.Module.DebugConsole.Render.ConsoleTraceRender")
        .Constructor<>();
    registry.Class<ConsoleMsgRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.ConsoleMsgRender")
        .Constructor<>();
    registry.Class<ConsoleCodeRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.ConsoleCodeRender")
        .Constructor<>();
    registry
        .Class<ConsoleAssetVoInfoRender, BaseRender>(
            "Assets.Script.Module.DebugConsole.Render.ConsoleAssetVoInfoRender")
        .Constructor<>();
}

}  // namespace Qy
