#pragma once

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/EventData.h"
#include "ui/Core/UIDelegates.h"

class CButton;
class CDrag;
class CDrop;
class CEnterExit;
class CSelect;

// The scripts' way to listen to an object: each Add gets the event component on the object (adding
// it when missing), puts the handler in its one slot for that event, replacing what was there, and
// returns the component. Throws ArgumentNullException without an object.
class UIEventListener : public UIDelegates {
public:
    static CButton* AddMouseDown(engine::GameObject* go, PointerDelegate handler);
    static CButton* AddMouseUp(engine::GameObject* go, PointerDelegate handler);
    static CButton* AddClick(engine::GameObject* go, PointerDelegate handler);
    static CButton* AddDoubleClick(engine::GameObject* go, PointerDelegate handler);
    static CDrag* AddDrag(engine::GameObject* go, PointerDelegate handler);
    static CDrop* AddDrop(engine::GameObject* go, ObjectDelegate handler);
    static CSelect* AddSelect(engine::GameObject* go, BoolDelegate handler);
    static CEnterExit* AddEnter(engine::GameObject* go, PointerDelegate handler);
    static CEnterExit* AddExit(engine::GameObject* go, PointerDelegate handler);

    // The drag mode of the object's CDrag: 2 Clone, 1 Entity, 0 None; other values, or an object
    // without a CDrag, change nothing.
    static void ChangeDragMode(engine::GameObject* go, int32_t dragMode);
    // "[type]name##event" on the engine console.
    static void Print(const std::string& type, engine::GameObject* gameObject, const engine::PointerEventData& data);
};
