#include "engine/anim/AnimTypes.h"

#include "engine/anim/Tween.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterAnimTypes(reflect::Registry& registry) {
    registry.Class<Tween>("engine.Tween")
        .Property("isActive", &Tween::IsActive)
        .Property("isComplete", &Tween::IsComplete)
        .Property("duration", &Tween::Duration)
        .Method("Kill", [](Tween& tween) { tween.Kill(false); })
        .Method("Kill", [](Tween& tween, bool complete) { tween.Kill(complete); });
}

}  // namespace engine
