/*
 * Builds the log line for a pointer, turning the button and the object references into words and
 * leaving numbers and vectors to the other overloads.
 */
#include "engine/ui/EventData.h"

namespace engine {

namespace {

const char* ButtonName(InputButton button) {
    switch (button) {
        case InputButton::Left:
            return "Left";
        case InputButton::Right:
            return "Right";
        case InputButton::Middle:
            return "Middle";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

// Testing the reference first keeps a destroyed object from being dereferenced for its name.
std::string NameOf(const Ref<GameObject>& go) { return go ? go->Name() : "null"; }

}  // namespace

std::string ToString(const PointerEventData& data) {
    std::string text = "pointerId: " + std::to_string(data.pointerId);
    text += ", button: ";
    text += ButtonName(data.button);
    text += ", position: " + ToString(data.position);
    text += ", delta: " + ToString(data.delta);
    text += ", pressPosition: " + ToString(data.pressPosition);
    text += ", clickCount: " + std::to_string(data.clickCount);
    text += ", dragging: ";
    text += data.dragging ? "true" : "false";
    text += ", pointerEnter: " + NameOf(data.pointerEnter);
    text += ", pointerPress: " + NameOf(data.pointerPress);
    text += ", pointerDrag: " + NameOf(data.pointerDrag);
    // Of the two raycasts only the current one is printed, and only its object.
    text += ", currentRaycast: " + NameOf(data.pointerCurrentRaycast.gameObject);
    return text;
}

}  // namespace engine
