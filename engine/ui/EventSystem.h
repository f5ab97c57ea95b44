#pragma once

#include <cstdint>
#include <vector>

#include "engine/ui/EventData.h"

namespace engine {

class Engine;
class GraphicRaycaster;
class InputState;
struct Touch;

// The engine's UI input: one pointer fed by the platform (or by tests) through PointerDown,
// PointerMove and PointerUp in screen pixels, raycast through every enabled graphic raycaster and
// delivered to handlers: enter and exit as the pointer moves, down to the nearest handler above
// the hit, up to the pressed object, click when the release lands on the object that took the
// press, drags once the pointer moved `pixelDragThreshold` pixels while pressed, drop where a drag
// ends. A press selects nothing by itself; selectables select themselves, and a press elsewhere
// deselects the selected object, handing the deselect handlers the press's pointer data.
//
// It also follows the engine's input (InputState) as each frame applies it: the first finger down
// is the pointer (down, moves, up; a cancelled touch releases without a click or a drop, and a
// lifted finger leaves every object), until it lifts; fingers that go down while it is held are not
// followed. Typed text goes to the selected object's ITextInputHandler.
class EventSystem {
public:
    explicit EventSystem(Engine& engine);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    static EventSystem& Current();

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the old object and selects the new one, handing both the event data; a change
    // asked for from inside a select or deselect handler is refused with a warning.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& eventData);

    int32_t pixelDragThreshold = 10;
    // Two presses on the same object within this many seconds count as one more click.
    float multiClickTime = 0.3f;

    void RegisterRaycaster(GraphicRaycaster* raycaster);
    void UnregisterRaycaster(GraphicRaycaster* raycaster);
    // Every hit at the point, the topmost first.
    std::vector<RaycastResult> RaycastAll(const Vector2& screenPosition) const;
    bool IsPointerOverGameObject() const { return _pointer.pointerCurrentRaycast.IsValid(); }
    // Whether a UI object is under that pointer where the engine's input has it now: a finger id (0
    // or more) while that finger is down, a mouse pointer (-1, -2, -3) at the input's mouse
    // position once the mouse reported one. Game code asks this before it takes a press as its own.
    bool IsPointerOverGameObject(int32_t pointerId) const;

    void PointerDown(const Vector2& screenPosition, InputButton button = InputButton::Left);
    void PointerMove(const Vector2& screenPosition);
    void PointerUp(const Vector2& screenPosition);
    // The wheel turned over a point: sent to the nearest scroll handler above the hit.
    void Scroll(const Vector2& screenPosition, const Vector2& delta);
    // A press and a release at the same point.
    void Click(const Vector2& screenPosition, InputButton button = InputButton::Left);
    // The submit action (the return key, a pad's confirm button) on the selected object.
    void Submit();

    const PointerEventData& Pointer() const { return _pointer; }

private:
    void Press(const Vector2& screenPosition, InputButton button, int32_t pointerId);
    void Release(const Vector2& screenPosition, bool canceled);
    void UpdateHover(const Vector2& screenPosition);
    void HandleEnterExit(GameObject* newEnter);
    void ProcessDrag();
    void FollowTouch(const Touch& touch);
    void DeliverText(const std::string& text);

    Engine& _engine;
    InputState& _input;
    int32_t _inputFollower = 0;
    // The finger the pointer follows; -1 while none is.
    int32_t _touchFinger = -1;
    std::vector<Ref<GraphicRaycaster>> _raycasters;
    Ref<GameObject> _selected;
    bool _selecting = false;
    bool _pressed = false;
    PointerEventData _pointer;
};

}  // namespace engine
