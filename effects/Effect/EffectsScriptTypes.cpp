/*
 * Passes one registry through the effect part, scene, camera and spring bone registrations in
 * turn, so that a single call covers all four groups.
 */
#include "effects/Effect/EffectsScriptTypes.h"

#include "effects/Camera/CameraScriptTypes.h"
#include "effects/Effect/EffectPartScriptTypes.h"
#include "effects/Scene/SceneScriptTypes.h"
#include "effects/SpringBone/SpringBoneScriptTypes.h"
#include "engine/reflect/Registry.h"

namespace Qy {

void RegisterEffectsScriptTypes(engine::reflect::Registry& registry) {
    RegisterEffectPartScriptTypes(registry);
    RegisterSceneScriptTypes(registry);
    RegisterCameraScriptTypes(registry);
    RegisterSpringBoneScriptTypes(registry);
}

}  // namespace Qy
