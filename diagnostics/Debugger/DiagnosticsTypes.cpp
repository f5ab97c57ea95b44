/*
 * Enters the diagnostics classes in the reflection registry, each under a fixed text name with the
 * fields that may be reached by name. Nothing is created here. The names are a contract of their
 * own: they are plain strings, so renaming a C++ class or member leaves them as they are, while
 * changing a string breaks whoever looks it up.
 */
#include "diagnostics/Debugger/DiagnosticsTypes.h"

#include "diagnostics/DebugConsole/DebugConsoleMsg.h"
#include "diagnostics/DebugConsole/DebugScreenShot.h"
#include "diagnostics/DebugConsole/Render/ConsoleRenders.h"
#include "diagnostics/DebugConsole/ShowFPS.h"
#include "diagnostics/Debugger/DevKeyBoard.h"
#include "diagnostics/Debugger/GUIDebugger.h"
#include "diagnostics/Debugger/ParameterDebugger.h"
#include "diagnostics/Debugger/RenderOverlays.h"
#include "diagnostics/Memory/MemoryRecord.h"
#include "diagnostics/Memory/MemoryReporter.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterDiagnosticsTypes(engine::reflect::Registry& registry) {
    // These five give only a name and a base, with no field, so a lookup finds the type but none
    // of its members.
    registry.Class<Plugins::Scripts::GUIDebugger, engine::Component>("Plugins.Scripts.GUIDebugger");
    registry.Class<MemoryReporter, engine::Component>("MemoryReporter");
    registry.Class<MemoryRecord, engine::Component>("MemoryRecord");
    registry.Class<Assets::Script::ShowFPS, engine::Component>("Assets.Script.ShowFPS");
    registry.Class<Script::Com::Debugger::DevKeyBoard, engine::Component>("Script.Com.Debugger.DevKeyBoard");
    // The overlays: authored settings only, which templates and scenes fill.
    registry.Class<ShowBound, engine::Component>("ShowBound");
    // Hidden() comes straight after the Field it belongs to, so a new field needs its own call.
    registry.Class<ShowGizmosNum, engine::Component>("ShowGizmosNum").Field("num", &ShowGizmosNum::num).Hidden();
    registry.Class<ShowMipmap, engine::Component>("ShowMipmap");
    registry.Class<ShowTextureStreamingSummary, engine::Component>("ShowTextureStreamingSummary")
        .Field("X", &ShowTextureStreamingSummary::X)
        .Hidden()
        .Field("Y", &ShowTextureStreamingSummary::Y)
        .Hidden()
        .Field("MemoryBudgetPercentThreshold", &ShowTextureStreamingSummary::MemoryBudgetPercentThreshold)
        .Hidden()
        .Field("TextureStreamingPercentThreshold", &ShowTextureStreamingSummary::TextureStreamingPercentThreshold)
        .Hidden();
    // Unlike the overlays' fields, none of these is marked Hidden. A new tuning value must be
    // added here as well as in the class, or it can't be reached by name.
    registry.Class<ParameterDebugger, engine::Component>("ParameterDebugger")
        .Field("player", &ParameterDebugger::player)
        .Field("enemy", &ParameterDebugger::enemy)
        .Field("TIME_BASE_IDLE", &ParameterDebugger::TIME_BASE_IDLE)
        .Field("TIME_UNIT_MOVE", &ParameterDebugger::TIME_UNIT_MOVE)
        .Field("TIME_IDLE_PERIOD", &ParameterDebugger::TIME_IDLE_PERIOD)
        .Field("OFFSET_UNIT_IDLE_DISTANCE", &ParameterDebugger::OFFSET_UNIT_IDLE_DISTANCE)
        .Field("OFFSET_UNIT_INIT_POSITION_Y", &ParameterDebugger::OFFSET_UNIT_INIT_POSITION_Y)
        .Field("TIME_ENEMY_UNIT_FLIP", &ParameterDebugger::TIME_ENEMY_UNIT_FLIP)
        .Field("TIME_UNIT_ATTACK_MOVE", &ParameterDebugger::TIME_UNIT_ATTACK_MOVE)
        .Field("OFFSET_UNIT_KNOCK_BACK", &ParameterDebugger::OFFSET_UNIT_KNOCK_BACK)
        .Field("TIME_UNIT_KNOCK_BACK", &ParameterDebugger::TIME_UNIT_KNOCK_BACK)
        .Field("ANGLE_UNIT_KNOCK_BACK", &ParameterDebugger::ANGLE_UNIT_KNOCK_BACK)
        .Field("TIME_UNIT_BORN_INTERVAL", &ParameterDebugger::TIME_UNIT_BORN_INTERVAL)
        .Field("TIME_UNIT_BORN_SCALE_DURATION", &ParameterDebugger::TIME_UNIT_BORN_SCALE_DURATION)
        .Field("TIME_UNIT_BORN_MIDDLE_DURATION", &ParameterDebugger::TIME_UNIT_BORN_MIDDLE_DURATION)
        .Field("SCALE_UNIT_BORN_INIT", &ParameterDebugger::SCALE_UNIT_BORN_INIT);
    using namespace Assets::Script::Module::DebugConsole;
    // The using line above lets the classes from here on go by their short names; the registered
    // strings still spell out the full path.
    registry.Class<DebugScreenShot, engine::Component>("Assets.Script.Module.DebugConsole.DebugScreenShot")
        .Field("shotBtn", &DebugScreenShot::shotBtn)
        .Hidden();
    // The console's list items and cells: native, bound to no script.
    registry.Class<DebugConsoleMsg>("Assets.Script.Module.DebugConsole.DebugConsoleMsg")
        .Field("msg", &DebugConsoleMsg::msg)
        .Field("trace", &DebugConsoleMsg::trace);
    // Only the name is described, so a lookup by text finds no other member of the command.
    registry.Class<ConsoleCodeVo>("Assets.Script.Module.DebugConsole.ConsoleCodeVo")
        .Field("name", &ConsoleCodeVo::name);
    // FilterRender comes before ConsoleTraceRender, which names it as its base. The renders are
    // the only entries here with Constructor<>(), which describes how to make one without
    // arguments.
    registry.Class<FilterRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.FilterRender").Constructor<>();
    registry.Class<ConsoleTraceRender, FilterRender>("Assets.Script.Module.DebugConsole.Render.ConsoleTraceRender")
        .Constructor<>();
    registry.Class<ConsoleMsgRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.ConsoleMsgRender")
        .Constructor<>();
    registry.Class<ConsoleCodeRender, BaseRender>("Assets.Script.Module.DebugConsole.Render.ConsoleCodeRender")
        .Constructor<>();
    // The registered name has "Render" in its path although the C++ namespace does not, so it
    // can't be derived from the class.
    registry
        .Class<ConsoleAssetVoInfoRender, BaseRender>(
            "Assets.Script.Module.DebugConsole.Render.ConsoleAssetVoInfoRender")
        .Constructor<>();
}

}  // namespace Qy
