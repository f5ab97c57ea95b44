/*
 * Turns pointer positions, buttons, touches and typed text into handler calls on UI objects. Mouse
 * and touch share the single _pointer, so there is one press at a time. Presses, moves and scrolls
 * first go through UpdateHover, which raycasts, records the topmost hit and sends exits and
 * enters; the later steps read that hit. Press picks the pressed and drag objects, ProcessDrag
 * uses them on each move, and Release finishes the gesture and clears them. The selection is
 * separate state, which receives submit and text.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/GraphicRaycaster.h"

namespace engine {

namespace {

// The mouse's buttons as pointers: -1 left, -2 right, -3 middle; fingers are their ids.
int32_t MousePointerId(InputButton button) { return -1 - static_cast<int32_t>(button); }

}  // namespace

// The input is made first, so it goes after the event system at quit.
EventSystem::EventSystem(Engine& engine) : _engine(engine), _input(engine.Service<InputState>()) {
    _inputFollower = _input.AddFollower(
        {[this](const Touch& touch) { FollowTouch(touch); }, [this](const std::string& text) { DeliverText(text); }});
}

// The follower's callbacks capture this, so they have to go before the object does.
EventSystem::~EventSystem() { _input.RemoveFollower(_inputFollower); }

EventSystem& EventSystem::Current() { return Engine::Instance().Service<EventSystem>(); }

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data;
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& eventData) {
    // Set while the handlers below run: a handler that tries to move the selection is refused, so
    // deselect and select calls stay paired and cannot recurse.
    if (_selecting) {
        Console::Warning("EventSystem: the selection cannot change while it is changing");
        return;
    }
    if (_selected.Get() == go) return;
    _selecting = true;
    ExecuteEvents::Execute<IDeselectHandler>(_selected.Get(), eventData, &IDeselectHandler::OnDeselect);
    // Changed between the two calls, so OnDeselect still finds the old object selected and
    // OnSelect finds the new one.
    _selected = go;
    ExecuteEvents::Execute<ISelectHandler>(go, eventData, &ISelectHandler::OnSelect);
    _selecting = false;
}

void EventSystem::RegisterRaycaster(GraphicRaycaster* raycaster) {
    for (const auto& r : _raycasters) {
        if (r.Get() == raycaster) return;
    }
    _raycasters.emplace_back(raycaster);
}

void EventSystem::UnregisterRaycaster(GraphicRaycaster* raycaster) {
    std::erase_if(_raycasters, [raycaster](const Ref<GraphicRaycaster>& r) { return !r || r.Get() == raycaster; });
}

std::vector<RaycastResult> EventSystem::RaycastAll(const Vector2& screenPosition) const {
    PointerEventData data;
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    for (const Ref<GraphicRaycaster>& r : std::vector<Ref<GraphicRaycaster>>(_raycasters)) {
        if (const GraphicRaycaster* raycaster = r.Get()) raycaster->Raycast(data, results);
    }
    // Topmost hit first. The sort is stable, so hits equal in everything keep the order in which
    // the raycasters added them.
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
        // Each key counts only when those before it tie: order 5 at depth 0 comes ahead of order 3
        // at depth 40 in the same layer.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.distance < b.distance;
    });
    return results;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
    // Any negative id asks about the mouse, whichever button it stands for; fingers are looked up
    // by id, and an id not among the current touches is over nothing.
    if (pointerId < 0) return _input.MousePresent() && !RaycastAll(_input.MousePosition()).empty();
    for (const Touch& touch : _input.Touches()) {
        if (touch.fingerId != pointerId) continue;
        // A lifted finger is over nothing, as the pointer that follows it.
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) return false;
        return !RaycastAll(touch.position).empty();
    }
    return false;
}

void EventSystem::UpdateHover(const Vector2& screenPosition) {
    // Must come before the position is overwritten: from (10, 10) to (14, 13) the delta is (4, 3).
    _pointer.delta = screenPosition - _pointer.position;
    _pointer.position = screenPosition;
    const std::vector<RaycastResult> hits = RaycastAll(screenPosition);
    _pointer.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    HandleEnterExit(_pointer.pointerCurrentRaycast.gameObject.Get());
}

// Moves the entered state from one branch of the hierarchy to another. Going from button A to
// button B under the same panel, A exits, B enters and the panel hears nothing. With no new
// object, the old one and all its ancestors exit.
void EventSystem::HandleEnterExit(GameObject* newEnter) {
    GameObject* oldEnter = _pointer.pointerEnter.Get();
    if (oldEnter == newEnter) return;
    // Objects above both stay entered; the old branch below them exits, the new one enters.
    const Transform* common = nullptr;
    // Climbs from the old object to the first one that is, or contains, the new one. If the new
    // object is an ancestor of the old, that is the new object itself and nothing enters.
    for (const Transform* t = oldEnter ? oldEnter->GetTransform() : nullptr; t && !common; t = t->Parent()) {
        if (newEnter && (newEnter->GetTransform() == t || newEnter->GetTransform()->IsChildOf(t))) common = t;
    }
    for (Transform* t = oldEnter ? oldEnter->GetTransform() : nullptr; t && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerExitHandler>(t->GetGameObject(), _pointer, &IPointerExitHandler::OnPointerExit);
    }
    // Set between the loops, so exit handlers still read the old object here and enter handlers
    // the new one.
    _pointer.pointerEnter = newEnter;
    for (Transform* t = newEnter ? newEnter->GetTransform() : nullptr; t && t != common; t = t->Parent()) {
        ExecuteEvents::Execute<IPointerEnterHandler>(t->GetGameObject(), _pointer,
                                                     &IPointerEnterHandler::OnPointerEnter);
    }
}

void EventSystem::PointerDown(const Vector2& screenPosition, InputButton button) {
    Press(screenPosition, button, MousePointerId(button));
}

// Starts a press for a mouse button or a finger: refreshes the hover, settles the selection, then
// finds who is pressed and who would be dragged. The choices made here hold until Release, even if
// the pointer moves off.
void EventSystem::Press(const Vector2& screenPosition, InputButton button, int32_t pointerId) {
    // A second button or a finger arriving during a press finishes the first one where the pointer
    // last was, so each press gets its release before the next begins.
    if (_pressed) PointerUp(_pointer.position);
    // Clears the used flag, because the same data object serves every gesture.
    _pointer.Reset();
    _pointer.pointerId = pointerId;
    _pointer.button = button;
    UpdateHover(screenPosition);
    // UpdateHover measured the jump from wherever the pointer was before, which for a finger can
    // be right across the screen; the press itself is no movement.
    _pointer.delta = Vector2::Zero();
    _pressed = true;
    _pointer.eligibleForClick = true;
    _pointer.dragging = false;
    _pointer.useDragThreshold = true;
    _pointer.pressPosition = screenPosition;
    _pointer.pointerPressRaycast = _pointer.pointerCurrentRaycast;
    GameObject* over = _pointer.pointerCurrentRaycast.gameObject.Get();

    // A press on something that does not take the selection clears it; the deselect handlers read
    // what the press went down on.
    if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != _selected.Get()) {
        // Only clears. Selecting the pressed object is left to its handlers, and a press on a
        // child of the selected object keeps the selection.
        SetSelectedGameObject(nullptr, _pointer);
    }

    GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over, _pointer,
                                                                                &IPointerDownHandler::OnPointerDown);
    // An object that takes clicks but not presses still has to be remembered, or Release could
    // never match it for a click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = _engine.UnscaledTime();
    // With a multiClickTime of 0.3, presses on the same object at 1.0 and 1.2 count as two clicks.
    // The null test keeps repeated presses on empty space from adding up.
    if (pressed && pressed == _pointer.lastPress.Get() && now - _pointer.clickTime < multiClickTime) {
        ++_pointer.clickCount;
    } else {
        _pointer.clickCount = 1;
    }
    _pointer.clickTime = now;
    _pointer.pointerPress = pressed;
    _pointer.rawPointerPress = over;
    // May be an ancestor of the pressed object, such as a scrolling area around a button. It is
    // told before any movement, so its handler can still turn useDragThreshold off.
    _pointer.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    if (GameObject* drag = _pointer.pointerDrag.Get()) {
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, _pointer,
                                                                &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void EventSystem::PointerMove(const Vector2& screenPosition) {
    UpdateHover(screenPosition);
    if (_pressed) ProcessDrag();
}

void EventSystem::ProcessDrag() {
    GameObject* drag = _pointer.pointerDrag.Get();
    if (!drag) return;
    if (!_pointer.dragging) {
        const float threshold = static_cast<float>(pixelDragThreshold);
        // Squares are compared to avoid a root: with a threshold of 10, a move of (6, 8) gives 100
        // against 100 and counts as far enough.
        const bool far = (_pointer.position - _pointer.pressPosition).SqrMagnitude() >= threshold * threshold;
        if (!far && _pointer.useDragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag, _pointer, &IBeginDragHandler::OnBeginDrag);
        // Set after the call, so OnBeginDrag still sees dragging as false.
        _pointer.dragging = true;
    }
    // A drag that starts away from the pressed object ends the press without a click.
    if (GameObject* pressed = _pointer.pointerPress.Get(); pressed && pressed != drag) {
        // Sent before the fields are cleared, so the handler can still read what was pressed.
        // Release then finds no pressed object and neither clicks it nor sends it a second pointer
        // up.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed, _pointer, &IPointerUpHandler::OnPointerUp);
        _pointer.eligibleForClick = false;
        _pointer.pointerPress = nullptr;
        _pointer.rawPointerPress = nullptr;
    }
    // Read again, since the begin-drag or pointer-up handlers may have destroyed the target or
    // cleared the field.
    if (GameObject* target = _pointer.pointerDrag.Get()) {
        ExecuteEvents::Execute<IDragHandler>(target, _pointer, &IDragHandler::OnDrag);
    }
}

void EventSystem::PointerUp(const Vector2& screenPosition) { Release(screenPosition, false); }

// Ends the press in a fixed order: pointer up, then click or drop, then end of drag. Without a
// press in progress it does nothing. A canceled release skips click and drop but still sends
// pointer up and end of drag, so handlers can undo their pressed or dragging state.
void EventSystem::Release(const Vector2& screenPosition, bool canceled) {
    if (!_pressed) return;
    // A release somewhere new counts as a move first, so the hover, the drag and the object under
    // the pointer are up to date for what follows.
    if (!canceled && !(screenPosition == _pointer.position)) PointerMove(screenPosition);
    _pointer.delta = Vector2::Zero();
    GameObject* over = _pointer.pointerCurrentRaycast.gameObject.Get();
    GameObject* pressed = _pointer.pointerPress.Get();
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, _pointer, &IPointerUpHandler::OnPointerUp);
    // Looked up from what is under the pointer now: pressing a button's label and releasing on its
    // icon still clicks the button, while releasing outside it does not.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    if (canceled) {
        // The platform took the touch away: nothing the user meant happens.
    } else if (pressed && pressed == clickHandler && _pointer.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, _pointer, &IPointerClickHandler::OnPointerClick);
    } else if (_pointer.pointerDrag && _pointer.dragging) {
        // The drop goes to the nearest handler under the pointer, not to the dragged object. A
        // release that counts as a click sends no drop, even if a drag was under way.
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, _pointer, &IDropHandler::OnDrop);
    }
    if (GameObject* drag = _pointer.pointerDrag.Get(); drag && _pointer.dragging) {
        ExecuteEvents::Execute<IEndDragHandler>(drag, _pointer, &IEndDragHandler::OnEndDrag);
    }
    // Kept for the click count of the next press. After a drag that took the press away it is
    // null, so counting restarts at 1.
    _pointer.lastPress = pressed;
    _pointer.eligibleForClick = false;
    _pointer.pointerPress = nullptr;
    _pointer.rawPointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
    _pointer.dragging = false;
    _pressed = false;
}

void EventSystem::Scroll(const Vector2& screenPosition, const Vector2& delta) {
    UpdateHover(screenPosition);
    // Set after the hover update and cleared at the end, so enter and exit handlers do not mistake
    // a scroll's amount for their own event.
    _pointer.scrollDelta = delta;
    if (GameObject* hit = _pointer.pointerCurrentRaycast.gameObject.Get()) {
        ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit, _pointer, &IScrollHandler::OnScroll);
    }
    _pointer.scrollDelta = Vector2{};
}

// Both calls use one position, so the release involves no move and cannot start a drag.
void EventSystem::Click(const Vector2& screenPosition, InputButton button) {
    PointerDown(screenPosition, button);
    PointerUp(screenPosition);
}

void EventSystem::Submit() {
    BaseEventData data;
    // Goes to the selected object alone; unlike a press or a scroll, it does not climb to an
    // ancestor that has a handler.
    ExecuteEvents::Execute<ISubmitHandler>(_selected.Get(), data, &ISubmitHandler::OnSubmit);
}

void EventSystem::FollowTouch(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        // One finger drives the pointer at a time. Others that land meanwhile are ignored for
        // their whole touch, even after the first has lifted.
        if (_touchFinger >= 0) return;
        _touchFinger = touch.fingerId;
        Press(touch.position, InputButton::Left, touch.fingerId);
        return;
    }
    if (touch.fingerId != _touchFinger) return;
    // A mouse press in between takes the pointer from the finger.
    const bool held = _pressed && _pointer.pointerId == touch.fingerId;
    if (touch.phase == TouchPhase::Moved) {
        if (held) PointerMove(touch.position);
    } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
        // Forgotten even when the mouse has taken the press, or no later finger would be followed.
        _touchFinger = -1;
        if (held) {
            Release(touch.position, touch.phase == TouchPhase::Canceled);
            // A lifted finger is over nothing.
            _pointer.pointerCurrentRaycast = RaycastResult{};
            // Sent after Release, which still needs the hit for click and drop. Without it the
            // last touched object would stay entered, as a finger leaves no hover behind.
            HandleEnterExit(nullptr);
        }
    }
}

void EventSystem::DeliverText(const std::string& text) {
    ExecuteEvents::Execute<ITextInputHandler>(_selected.Get(), text, &ITextInputHandler::OnTextInput);
}

}  // namespace engine
