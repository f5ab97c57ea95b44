/*
 * Attaches input callbacks to game objects, creating the control component that carries them when
 * it is not there yet. The Add functions share one path: find or add the component, move the
 * handler into it, and return it so the caller can configure it further. No state is kept here;
 * the handlers live in the components.
 */
#include "ui/Core/UIEventListener.h"

#include <utility>

#include "engine/core/Console.h"
#include "foundation/Comlib/Exceptions.h"
#include "ui/Core/CButton.h"
#include "ui/Core/CDrag.h"
#include "ui/Core/CDrop.h"
#include "ui/Core/CEnterExit.h"
#include "ui/Core/CSelect.h"

using engine::GameObject;

namespace {

// Adding a click and then a double click to one object therefore yields the same CButton. A null
// object throws before any component is touched.
template <class T>
T* GetOrAdd(GameObject* go) {
    if (!go) throw Qy::ArgumentNullException("go");
    T* found = go->GetComponent<T>();
    return found ? found : go->AddComponent<T>();
}

}  // namespace

CButton* UIEventListener::AddMouseDown(GameObject* go, PointerDelegate handler) {
    CButton* button = GetOrAdd<CButton>(go);
    button->AddMouseDown(std::move(handler));
    return button;
}

CButton* UIEventListener::AddMouseUp(GameObject* go, PointerDelegate handler) {
    CButton* button = GetOrAdd<CButton>(go);
    button->AddMouseUp(std::move(handler));
    return button;
}

CButton* UIEventListener::AddClick(GameObject* go, PointerDelegate handler) {
    CButton* button = GetOrAdd<CButton>(go);
    button->AddClick(std::move(handler));
    return button;
}

CButton* UIEventListener::AddDoubleClick(GameObject* go, PointerDelegate handler) {
    CButton* button = GetOrAdd<CButton>(go);
    button->AddDoubleClick(std::move(handler));
    return button;
}

CDrag* UIEventListener::AddDrag(GameObject* go, PointerDelegate handler) {
    CDrag* drag = GetOrAdd<CDrag>(go);
    drag->AddDrag(std::move(handler));
    return drag;
}

// Takes an ObjectDelegate rather than a pointer handler: the callback receives a script value
// instead of the pointer event.
CDrop* UIEventListener::AddDrop(GameObject* go, ObjectDelegate handler) {
    CDrop* drop = GetOrAdd<CDrop>(go);
    drop->AddDrop(std::move(handler));
    return drop;
}

CSelect* UIEventListener::AddSelect(GameObject* go, BoolDelegate handler) {
    CSelect* select = GetOrAdd<CSelect>(go);
    select->AddSelect(std::move(handler));
    return select;
}

// Enter and exit share one CEnterExit, so either may be added first.
CEnterExit* UIEventListener::AddEnter(GameObject* go, PointerDelegate handler) {
    CEnterExit* enterExit = GetOrAdd<CEnterExit>(go);
    enterExit->AddEnter(std::move(handler));
    return enterExit;
}

CEnterExit* UIEventListener::AddExit(GameObject* go, PointerDelegate handler) {
    CEnterExit* enterExit = GetOrAdd<CEnterExit>(go);
    enterExit->AddExit(std::move(handler));
    return enterExit;
}

void UIEventListener::ChangeDragMode(GameObject* go, int32_t dragMode) {
    if (!go) throw Qy::ArgumentNullException("go");
    CDrag* drag = go->GetComponent<CDrag>();
    // Unlike AddDrag, this does not create the component; an object without one is left alone.
    if (!drag) return;
    switch (dragMode) {
        case 2:
            drag->mode = CDrag::DragMode::Clone;
            break;
        case 1:
            drag->mode = CDrag::DragMode::Entity;
            break;
        case 0:
            drag->mode = CDrag::DragMode::None;
            break;
        // Numbers other than 0, 1 and 2 keep the current mode.
        default:
            break;
    }
}

void UIEventListener::Print(const std::string& type, GameObject* gameObject, const engine::PointerEventData& data) {
    // A null object is logged as "null" instead of throwing. Type "Click" on an object named "Ok"
    // starts the line with "[Click]Ok##", followed by the event's text.
    const std::string name = gameObject ? gameObject->Name() : "null";
    engine::Console::Log("[" + type + "]" + name + "##" + engine::ToString(data));
}
