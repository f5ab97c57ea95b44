#include "tools/vesk-lua/ScriptTypes.h"

#include "boot/Entry/EntryScriptTypes.h"
#include "boot/Util/BootScriptTypes.h"
#include "effects/Effect/EffectsScriptTypes.h"
#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"
#include "foundation/Util/FoundationScriptTypes.h"
#include "net/Net/NetScriptTypes.h"
#include "platform_sdk/Sdk/PlatformSdkScriptTypes.h"
#include "resources/Loader/ResourcesScriptTypes.h"
#include "ui/Base/UiScriptTypes.h"

namespace vesk::lua_tool {

void RegisterScriptTypes(engine::reflect::Registry& registry) {
    // One line per library, in the layers' order; each library's function registers its own types.
    // Add the system's libraries here as they bind theirs (and link them in CMakeLists.txt).
    engine::reflect::RegisterEngineCoreTypes(registry);
    Qy::RegisterFoundationScriptTypes(registry);
    Qy::RegisterBootScriptTypes(registry);
    Qy::Loader::RegisterResourcesScriptTypes(registry);
    Qy::RegisterUiScriptTypes(registry);
    Qy::RegisterNetScriptTypes(registry);
    Qy::RegisterPlatformSdkScriptTypes(registry);
    Qy::RegisterEffectsScriptTypes(registry);
    Qy::RegisterBootEntryScriptTypes(registry);
}

}  // namespace vesk::lua_tool
