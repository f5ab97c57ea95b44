#include "effects/Effect/EffectsScriptTypes.h"

#include "effects/Camera/CameraScriptTypes.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterEffectsScriptTypes(engine::reflect::Registry& registry) { RegisterCameraScriptTypes(registry); }

}  // namespace Qy
