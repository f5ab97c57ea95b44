#include "ui/Base/UiScriptTypes.h"

#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterUiScriptTypes(engine::reflect::Registry& registry) {
    (void)registry;
}

}  // namespace Qy
