#include "effects/Effect/EffectsScriptTypes.h"

#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterEffectsScriptTypes(engine::reflect::Registry& /*registry*/) {
    // No effect class is bound to the scripts yet.
}

}  // namespace Qy
