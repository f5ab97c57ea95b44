#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace engine {

class GraphicRaycaster;

// What a raycast hit, and how it sorts against other hits (higher draws on top).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;
    // Held weakly, so a copy of the pointer data kept past the camera's life reads it as gone.
    Ref<Camera> eventCamera;
    float distance = 0;
    int32_t sortingLayer = 0;  // the layer's place in drawing order
    int32_t sortingOrder = 0;
    int32_t depth = 0;         // drawing order within the canvas
    Vector2 screenPosition;
    Vector3 worldPosition;
    bool IsValid() const { return gameObject != nullptr; }
};

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool Used() const { return _used; }
    void Use() { _used = true; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };

// One pointer's state as the event system hands it to handlers.
class PointerEventData : public BaseEventData {
public:
    int32_t pointerId = -1;
    InputButton button = InputButton::Left;
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    // The wheel's move in this event (y up), zero for every other event.
    Vector2 scrollDelta;
    int32_t clickCount = 0;
    float clickTime = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> lastPress;

    Camera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera.Get(); }
    Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera.Get(); }
};

// One line for logs: the pointer, its button, positions, click count, drag state and the objects it
// concerns by name ("null" for none or destroyed).
std::string ToString(const PointerEventData& data);

// Handlers a component implements to hear the event system. Each runs on the main thread.
class IEventSystemHandler {
public:
    virtual ~IEventSystemHandler() = default;
};
class IPointerEnterHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};
class IPointerExitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};
class IPointerDownHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler : public virtual IEventSystemHandler {
public:
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IInitializePotentialDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;
};
class IBeginDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler : public virtual IEventSystemHandler {
public:
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};
class IDropHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDrop(PointerEventData& eventData) = 0;
};
class IScrollHandler : public virtual IEventSystemHandler {
public:
    virtual void OnScroll(PointerEventData& eventData) = 0;
};
// A deselect caused by a press elsewhere carries that press's PointerEventData (dynamic_cast to read
// it: the current raycast is what the pointer went down on); other changes carry what the caller of
// EventSystem::SetSelectedGameObject passed, a bare BaseEventData by default.
class ISelectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSelect(BaseEventData& eventData) = 0;
};
class IDeselectHandler : public virtual IEventSystemHandler {
public:
    virtual void OnDeselect(BaseEventData& eventData) = 0;
};
class ISubmitHandler : public virtual IEventSystemHandler {
public:
    virtual void OnSubmit(BaseEventData& eventData) = 0;
};
// Text typed while the object is selected: what the keyboard gave since the last frame, UTF-8 with
// "\b" for a backward delete and "\n" for the return key (the return key does not submit by itself).
class ITextInputHandler : public virtual IEventSystemHandler {
public:
    virtual void OnTextInput(const std::string& text) = 0;
};

// Calling handlers. A handler is a component that implements the interface and is enabled on an
// active object; every such component on the target is called. A handler that throws is reported
// on the console and the others still run.
struct ExecuteEvents {
    template <class H, class D, class A>
    static bool Execute(GameObject* target, D& data, void (H::*fn)(A&));
    // The nearest object from `root` upwards with a handler of H; null when none.
    template <class H>
    static GameObject* GetEventHandler(GameObject* root);
    template <class H>
    static bool CanHandle(const GameObject* go);
    // Executes on the nearest handler upwards and returns it, or null.
    template <class H, class D, class A>
    static GameObject* ExecuteHierarchy(GameObject* root, D& data, void (H::*fn)(A&)) {
        GameObject* handler = GetEventHandler<H>(root);
        if (handler) Execute<H>(handler, data, fn);
        return handler;
    }
};

}  // namespace engine

#include "engine/ui/EventData.inl"
