#include "boot/Entry/EntryScriptTypes.h"

#include "boot/Entry/Main.h"
#include "boot/Entry/VeskGame.h"
#include "boot/First/BootScreenScriptTypes.h"
#include "boot/Scene/EventAgentScriptTypes.h"
#include "boot/Tools/ToolsScriptTypes.h"
#include "engine/core/Component.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterBootEntryScriptTypes(engine::reflect::Registry& registry) {
    // The entry components are found by name (the scene's entry object, the game entry added by type name);
    // the scripts do not reach them.
    registry.Class<Assets::Plugins::Scripts::Main, engine::Component>("Assets.Plugins.Scripts.Main").ScriptVisible(false);
    registry.Class<Assets::Scripts::VeskGame, engine::Component>(Assets::Plugins::Scripts::Main::GAME_ENTRY_TYPE)
        .ScriptVisible(false);
    RegisterBootScreenScriptTypes(registry);
    RegisterToolsScriptTypes(registry);
    RegisterEventAgentScriptTypes(registry);
}

}  // namespace Qy
