#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Camera;
class GraphicRaycaster;

// What a raycast hit, and how it sorts against other hits (higher draws on top).
struct RaycastResult {
    Ref<GameObject> gameObject;
    Ref<GraphicRaycaster> module;
    const Camera* eventCamera = nullptr;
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

    const Camera* EnterEventCamera() const { return pointerCurrentRaycast.eventCamera; }
    const Camera* PressEventCamera() const { return pointerPressRaycast.eventCamera; }
};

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
