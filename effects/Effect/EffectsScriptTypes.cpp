#include "effects/Effect/EffectsScriptTypes.h"

#include "effects/Effect/EffectPartScriptTypes.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterEffectsScriptTypes(engine::reflect::Registry& registry) { RegisterEffectPartScriptTypes(registry); }

}  // namespace Qy
