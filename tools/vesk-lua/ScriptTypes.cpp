#include "tools/vesk-lua/ScriptTypes.h"

#include "engine/reflect/CoreTypes.h"
#include "engine/reflect/Registry.h"

namespace vesk::lua_tool {

void RegisterScriptTypes(engine::reflect::Registry& registry) {
    // One line per library, in the layers' order; each library's function registers its own types.
    // Add the system's libraries here as they bind theirs (and link them in CMakeLists.txt).
    engine::reflect::RegisterEngineCoreTypes(registry);
}

}  // namespace vesk::lua_tool
