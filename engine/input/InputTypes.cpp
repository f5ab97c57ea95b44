/*
 * Describes the touch phases, the touch struct and the static input calls to the reflection
 * registry, under names spelled out as strings. Those names are separate from the C++ ones
 * (touchCount for TouchCount), so renaming a C++ member here does not rename what is registered.
 */
#include "engine/input/InputTypes.h"

#include "engine/input/Input.h"
#include "engine/reflect/Registry.h"

namespace engine {

void RegisterInputTypes(reflect::Registry& r) {
    r.Enum<TouchPhase>("engine.TouchPhase")
        .Value("Began", TouchPhase::Began)
        .Value("Moved", TouchPhase::Moved)
        .Value("Stationary", TouchPhase::Stationary)
        .Value("Ended", TouchPhase::Ended)
        .Value("Canceled", TouchPhase::Canceled);
    r.Class<Touch>("engine.Touch")
        .Field("fingerId", &Touch::fingerId)
        .Field("position", &Touch::position)
        .Field("deltaPosition", &Touch::deltaPosition)
        .Field("phase", &Touch::phase);
    // Only simulateMouseWithTouches is given a setter; the other properties pass a getter alone.
    // The key queries of Input, GetKeyDown and AnyKeyDown, are not registered, so a new static
    // call has to be added here by hand.
    r.Class<Input>("engine.Input")
        .StaticProperty("touchCount", &Input::TouchCount)
        .StaticProperty("touches", &Input::Touches)
        .StaticProperty("inputString", &Input::InputString)
        .StaticProperty("mousePosition", &Input::MousePosition)
        .StaticProperty("mouseScrollDelta", &Input::MouseScrollDelta)
        .StaticProperty("simulateMouseWithTouches", &Input::SimulateMouseWithTouches,
                        &Input::SetSimulateMouseWithTouches)
        .StaticMethod("GetTouch", &Input::GetTouch)
        .StaticMethod("GetMouseButtonDown", &Input::GetMouseButtonDown)
        .StaticMethod("GetMouseButton", &Input::GetMouseButton)
        .StaticMethod("GetMouseButtonUp", &Input::GetMouseButtonUp);
}

}  // namespace engine
