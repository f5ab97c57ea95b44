#include "boot/Entry/EntryScriptTypes.h"

#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterBootEntryScriptTypes(engine::reflect::Registry& registry) {
    (void)registry;
}

}  // namespace Qy
